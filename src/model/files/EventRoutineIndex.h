#pragma once
// The event routines an events-code text defines, read in one pass as its compiler reads it: the
// tokens of its code (CodeTokens.h: outside comments, literals and what the conditional
// compilation passes over, C's line splices joined) as one stream over the lines, whatever the
// layout of a routine over them; in Pascal and Basic inside the unit (after its "implementation"
// or "implements", and before the "end." that closes it: the compiler reads nothing after that).
// A routine is then found by its name at once, so that looking up every routine of a project is
// linear in the text and the names. The designer (finding, adding and renaming the routine of an
// event row) and the generator (the routines the events code lacks, carrying routines over to
// another language) both read events code through it.
//
// Definitions:
// - C: a routine defined at file scope: declaration specifiers (at least one word: its type,
//   storage classes, qualifiers, a compiler's words; "__attribute__((...))" and the like anywhere
//   among them), the name, its parameters in parentheses, then its body in braces (a compiler's
//   words, such as an interrupt's vector, may stand between). The same ending in ";" declares it
//   only (a prototype). Whatever its type: a second routine of the name would not build either.
// - Pascal: "procedure", the name, its parameters, ";", then its declarations and its body, at the
//   unit's own level (a routine declared inside another is that routine's); "forward" or
//   "external" after the ";" declare it only, as do the headers before "implementation".
// - Basic: "sub procedure", the name, its parameters; "forward" or "external" after them declare it
//   only, as do the headers before "implements". The body ends with "end sub".
// C compares names in letter case, Pascal and Basic without (their keywords too). Where a name has
// several definitions, the first one the compiler certainly reads counts, else the first under a
// condition the text does not decide (which counts as defined: the user's compiler may well read
// it).
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

// Where an event routine stands in the lines of an events-code text: the header line, the body
// (from bodyBegin up to bodyEnd, excluded) and the line that ends the routine. C's body lies
// between its braces, Pascal's between its "begin" and the matching "end", Basic's up to the line
// holding "end sub" (any case). found is false when there is no such routine; complete is false
// when the text ends inside it (the body then runs to the end). unsure is true when the definition
// counted stands under a condition the text does not decide. The header line is the line where the
// definition starts (C: its first declaration specifier; Pascal: "procedure"; Basic: "sub").
struct EventRoutineRange {
    bool found = false;
    bool complete = false;
    bool unsure = false;
    int header = -1;
    int bodyBegin = -1;
    int bodyEnd = -1;
    int end = -1;
};

class EventRoutineIndex {
public:
    EventRoutineIndex(const QStringList& lines, int language);

    // Where the routine's definition stands (see above); found is false when the text does not
    // define it.
    EventRoutineRange Find(const QString& routineName) const;
    bool Defines(const QString& routineName) const;
    // The names the text does not define, in the order given.
    QStringList Missing(const QStringList& routineNames) const;

    // A header of a routine in the code: the line and the column where the routine's name starts,
    // and the name's characters line by line (more than one piece where C's line splices part it).
    struct Mention {
        struct Piece {
            int Line;
            qsizetype Column;
            qsizetype Length;
        };
        int Line;
        qsizetype Column;
        std::vector<Piece> Pieces;
    };
    // Every header of the routine, definitions and declarations, from the top.
    std::vector<Mention> Mentions(const QString& routineName) const;

    // The line of the "end." that closes a Pascal or Basic unit, -1 when none does (and in C).
    int UnitEnd() const { return m_unitEnd; }
    // The column of that "end" in its line.
    qsizetype UnitEndColumn() const { return m_unitEndColumn; }
    // The code of each line (ReadCode).
    const QStringList& Code() const { return m_code; }

private:
    friend class RoutineReader;
    struct Header {
        Mention Name;
        bool Definition = false;
        EventRoutineRange Range; // of a definition
    };
    QString Key(QStringView name) const;
    const Header* Counted(const QString& routineName) const;

    int m_language;
    QStringList m_code;
    QHash<QString, std::vector<Header>> m_headers; // Key(name) -> its headers, from the top
    int m_unitEnd = -1;
    qsizetype m_unitEndColumn = 0;
};

// Puts the lines into a Pascal or Basic text before the "end." that closes its unit (whatever
// follows it), or after its last line when the unit is not closed (and in C). Code before the
// "end." on its line stays before them. index is the text's index; returns where they begin.
int InsertBeforeUnitEnd(QStringList& lines, const EventRoutineIndex& index, const QStringList& inserted);

} // namespace pw
