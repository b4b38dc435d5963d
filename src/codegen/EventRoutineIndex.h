#pragma once
// The event routines an events-code file defines, read in one pass over the file: the routine
// headers that stand in its code (outside comments and literals, SourceScanner.h) and, in Pascal
// and Basic, inside the unit (after its "implementation" or "implements" line and before the
// "end." that closes it: the compiler reads nothing after that). A routine is then found by its
// name at once, so that looking up every routine of a project is linear in the file and the names.
//
// Headers: C "void <name>" at the start of a line that is no declaration without a body
// ("void X();"); Pascal "procedure <name>"; Basic "sub procedure <name>". The name must end where
// the identifier ends. C compares names in letter case, Pascal and Basic without (their keywords
// too). Where a name has several headers, the first counts.
#include "codegen/GenerationHelpers.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace pw {

class EventRoutineIndex {
public:
    EventRoutineIndex(const QStringList& lines, int language);

    // Where the routine stands (see EventRoutineRange); found is false when the file does not
    // define it.
    EventRoutineRange Find(const QString& routineName) const;
    bool Defines(const QString& routineName) const;
    // The names the file does not define, in the order given.
    QStringList Missing(const QStringList& routineNames) const;
    // The line of the "end." that closes a Pascal or Basic unit, -1 when none does (and in C).
    int UnitEnd() const { return m_unitEnd; }
    // The column of that "end" in its line.
    qsizetype UnitEndColumn() const { return m_unitEndColumn; }
    // The code of each line (CodeLines).
    const QStringList& Code() const { return m_code; }

private:
    QString Key(const QString& name) const;
    int HeaderLine(const QString& routineName) const;

    int m_language;
    QStringList m_code;
    QHash<QString, int> m_headers; // Key(name) -> header line
    int m_unitEnd = -1;
    qsizetype m_unitEndColumn = 0;
};

} // namespace pw
