#pragma once
// The event routines an events-code text defines, read in one pass as its compiler reads it
// (ReadCode, SourceScanner.h): the routine headers that stand in its code (outside comments,
// literals and what the conditional compilation passes over) and, in Pascal and Basic, inside the
// unit (after its "implementation" or "implements" line, and before the "end." that closes it: the
// compiler reads nothing after that). A routine is then
// found by its name at once, so that looking up every routine of a project is linear in the text
// and the names. The designer (finding, adding and renaming the routine of an event row) and the
// generator (the routines the events code lacks, carrying routines over to another language) both
// read events code through it.
//
// Headers: C "void <name>" at the start of a line (compiler extensions such as
// "__attribute__((...))" may stand between); Pascal "procedure <name>"; Basic
// "sub procedure <name>". The name must end where the identifier ends. A header is a definition
// unless it declares the routine only: a C prototype ("void X();"), Pascal's and Basic's interface
// part, "forward" and "external". C compares names in letter case, Pascal and Basic without (their
// keywords too). Where a name has several definitions, the first one the compiler certainly reads
// counts, else the first under a condition the text does not decide (which counts as defined: the
// user's compiler may well read it).
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

// Where an event routine stands in the lines of an events-code text: the header line, the body
// (from bodyBegin up to bodyEnd, excluded) and the line that ends the routine. C's body lies
// between its braces, Pascal's between its "begin" and the matching "end", Basic's up to the line
// holding "end sub" (any case). found is false when there is no such routine; complete is false
// when the text ends inside it (the body then runs to the end).
struct EventRoutineRange {
    bool found = false;
    bool complete = false;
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

    // A header of a routine in the code: its line and the column of the routine's name there.
    struct Mention {
        int Line;
        qsizetype Column;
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
    struct Header {
        int Line;
        qsizetype Column;
        bool Definition;
        bool Unsure;
    };
    QString Key(const QString& name) const;
    int HeaderLine(const QString& routineName) const;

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
