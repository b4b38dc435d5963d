/*
 * Builds the shared shape of each generated draw routine in C, Pascal or Basic from one
 * description. The constructor writes the head and the Visible guard and sets the body level.
 * statement and flagTest then write body lines given in C syntax, turning field access and final
 * semicolons into the run's language. close comes last and ends the guard and the routine,
 * matching what the constructor opened.
 */
#include "codegen/runtime/DrawRoutineFrame.h"

#include <QRegularExpression>

namespace pw {

QString RenderFields(const RuntimeWriter& w, const QString& cText)
{
    if (w.isC())
        return cText;
    QString text = cText;
    if (w.isBasic()) {
        // Basic renames the field Left to Left_. This runs before the general '->' replacement,
        // which would otherwise remove the '->' it needs, and \b leaves names such as ->LeftX
        // alone, so 'p->Left + p->Width' becomes 'p^.Left_ + p^.Width'.
        static const QRegularExpression left(QStringLiteral("->Left\\b"));
        text.replace(left, QStringLiteral("^.Left_"));
    }
    text.replace(QStringLiteral("->"), QStringLiteral("^."));
    return text;
}

DrawRoutineFrame::DrawRoutineFrame(RuntimeWriter& w, const QString& routine, const QString& type,
                                   const QString& parameter, bool guardBlock, int extraIndent)
    : m_w(w), m_parameter(parameter), m_guardBlock(guardBlock), m_extra(extraIndent)
{
    w << QString();
    if (w.isC()) {
        w << QStringLiteral("void %1(%2 *%3) {").arg(routine, type, parameter)
          << indent(1 + m_extra) + QStringLiteral("if (%1->Visible == 1) {").arg(parameter);
        m_bodyLevel = 2 + m_extra;
    } else if (w.isPascal()) {
        // Pascal's begin stays at level 1 whatever extraIndent is. With guardBlock the guard gets
        // its own begin at 3 + extra and the body goes one level deeper: extraIndent 0 gives body
        // level 4, or 3 without the block.
        w << QStringLiteral("procedure %1(%2 : ^%3);").arg(routine, parameter, type)
          << indent(1) + QStringLiteral("begin")
          << indent(2 + m_extra) + QStringLiteral("if (%1^.Visible = 1) then").arg(parameter);
        if (guardBlock) {
            w << indent(3 + m_extra) + QStringLiteral("begin");
            m_bodyLevel = 4 + m_extra;
        } else {
            m_bodyLevel = 3 + m_extra;
        }
    } else {
        w << QStringLiteral("sub procedure %1(dim %2 as ^%3)").arg(routine, parameter, type)
          << indent(1 + m_extra) + QStringLiteral("if (%1^.Visible = 1) then").arg(parameter);
        m_bodyLevel = 2 + m_extra;
    }
}

void DrawRoutineFrame::statement(const QStringList& cLines, int level, bool pascalSemicolon)
{
    for (int i = 0; i < cLines.size(); ++i) {
        QString text = RenderFields(m_w, cLines[i]);
        const bool last = i == cLines.size() - 1;
        // Only the last line loses its ';': always in Basic, and in Pascal when pascalSemicolon is
        // false. In Basic, {"Foo(a,", "b);"} at level 2 becomes "    Foo(a," and "        b)".
        if (last && text.endsWith(QLatin1Char(';')) && (m_w.isBasic() || (m_w.isPascal() && !pascalSemicolon)))
            text.chop(1);
        m_w << indent(level) + (i == 0 ? QString() : QStringLiteral("    ")) + text;
    }
}

void DrawRoutineFrame::flagTest(const QString& flag, const QStringList& thenLines, const QStringList& elseLines,
                                int level)
{
    const QString test = m_w.isC() ? QStringLiteral("if (%1->%2 == 1) {").arg(m_parameter, flag)
                                   : QStringLiteral("if (%1^.%2 = 1) then").arg(m_parameter, flag);
    m_w << indent(level) + test;
    // Branches pass pascalSemicolon false because Pascal rejects a ';' before else; each branch is
    // one statement, so no begin/end is written around it.
    statement(thenLines, level + 1, false);
    if (m_w.isC())
        m_w << indent(level) + QStringLiteral("}") << indent(level) + QStringLiteral("else {");
    else
        m_w << indent(level) + QStringLiteral("else");
    statement(elseLines, level + 1, false);
    if (m_w.isC())
        m_w << indent(level) + QStringLiteral("}");
    else if (m_w.isBasic())
        m_w << indent(level) + QStringLiteral("end if");
}

void DrawRoutineFrame::close(bool pascalEndAtMargin)
{
    if (m_w.isC()) {
        m_w << indent(1 + m_extra) + QStringLiteral("}") << QStringLiteral("}");
    } else if (m_w.isPascal()) {
        if (m_guardBlock)
            m_w << indent(3 + m_extra) + QStringLiteral("end;");
        // Pascal's guard 'end;' is written only when the constructor opened the guard's begin,
        // keeping the blocks balanced.
        m_w << (pascalEndAtMargin ? QString() : indent(1)) + QStringLiteral("end;");
    } else {
        m_w << indent(1 + m_extra) + QStringLiteral("end if") << QStringLiteral("end sub");
    }
}

} // namespace pw
