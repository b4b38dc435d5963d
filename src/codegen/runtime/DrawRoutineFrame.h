#pragma once
// The frame every draw routine of the driver file shares: head, visibility guard, body
// statements written once in C form and rendered into the run's language, and the closing.
#include "codegen/runtime/RuntimeText.h"

#include <QStringList>

namespace pw {

// A C expression or call rendered for the run's language: "->" becomes "^." in Pascal and Basic,
// and Basic names the field Left "Left_".
QString RenderFields(const RuntimeWriter& w, const QString& cText);

class DrawRoutineFrame {
public:
    // Writes the empty line, the head and the guard "if (P->Visible == 1)". guardBlock: Pascal opens
    // a "begin" block under the guard (every member but the line). extraIndent: levels added to
    // the guard and body (the Basic rounded box).
    DrawRoutineFrame(RuntimeWriter& w, const QString& routine, const QString& type, const QString& parameter,
                     bool guardBlock = true, int extraIndent = 0);
    // The level of the body statements under the guard.
    int bodyLevel() const { return m_bodyLevel; }
    // One statement in C form (its lines, the last ending in ";"), at a nesting level below the body;
    // continuation lines are indented four blanks deeper. semicolon: whether Pascal keeps the ";"
    // (not for the branches of a then/else pair).
    void statement(const QStringList& cLines, int level, bool pascalSemicolon = true);
    // if (P->Flag == 1) { then } else { otherwise }: each branch one statement.
    void flagTest(const QString& flag, const QStringList& thenLines, const QStringList& elseLines, int level);
    // Closes the guard and the routine.
    void close(bool pascalEndAtMargin = false);

    static QString indent(int level) { return QString(level * 2, QLatin1Char(' ')); }

private:
    RuntimeWriter& m_w;
    QString m_parameter;
    bool m_guardBlock;
    int m_extra;
    int m_bodyLevel;
};

} // namespace pw
