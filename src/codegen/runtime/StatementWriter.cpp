/*
 * Renders statements written in C syntax as C, Pascal or Basic lines on the RuntimeWriter, each
 * indented by the current level at two blanks a level. Expressions pass through expr. The block
 * methods change m_level, so each ifBlock needs a matching endBlock, with at most one elseBlock
 * between them, to bring the level back.
 */
#include "codegen/runtime/StatementWriter.h"

#include "codegen/runtime/DrawRoutineFrame.h"

namespace pw {

StatementWriter::StatementWriter(RuntimeWriter& w, int level, bool pascalDiv) : m_w(w), m_level(level), m_div(pascalDiv)
{
}

// After RenderFields, C text is returned as it is, and the other languages get the C operators
// swapped for their own: "a != b && c == 0" becomes "a <> b and c = 0". Only " / " with blanks on
// both sides turns into div, and only when pascalDiv was set.
QString StatementWriter::expr(const QString& c) const
{
    QString text = RenderFields(m_w, c);
    if (m_w.isC())
        return text;
    text.replace(QStringLiteral("=="), QStringLiteral("="));
    text.replace(QStringLiteral("!="), QStringLiteral("<>"));
    text.replace(QStringLiteral("&&"), QStringLiteral("and"));
    text.replace(QStringLiteral("||"), QStringLiteral("or"));
    text.replace(QStringLiteral("(unsigned long)("),
                 m_w.isPascal() ? QStringLiteral("dword(") : QStringLiteral("longword("));
    if (m_div)
        text.replace(QStringLiteral(" / "), QStringLiteral(" div "));
    return text;
}

void StatementWriter::stmt(const QString& c)
{
    m_w << pad() + expr(c) + (m_w.isBasic() ? QString() : QStringLiteral(";"));
}

void StatementWriter::stmt(const QStringList& cLines)
{
    for (int i = 0; i < cLines.size(); ++i) {
        const bool last = i == cLines.size() - 1;
        // Each line goes through expr on its own, so an operator split across two lines is not
        // recognised; lines after the first get four extra blanks, and only the last line takes
        // the terminator.
        m_w << pad() + (i ? QStringLiteral("    ") : QString()) + expr(cLines[i]) +
                   (last && !m_w.isBasic() ? QStringLiteral(";") : QString());
    }
}

void StatementWriter::assign(const QString& lhs, const QString& rhs)
{
    const QString op = m_w.isPascal() ? QStringLiteral(" := ") : QStringLiteral(" = ");
    m_w << pad() + expr(lhs) + op + expr(rhs) + (m_w.isBasic() ? QString() : QStringLiteral(";"));
}

void StatementWriter::ifBlock(const QString& cond)
{
    // The C condition is written as given, without passing through expr.
    if (m_w.isC()) {
        m_w << pad() + QStringLiteral("if (") + cond + QStringLiteral(") {");
    } else {
        m_w << pad() + QStringLiteral("if (") + expr(cond) + QStringLiteral(") then");
        if (m_w.isPascal())
            m_w << pad() + QStringLiteral("  begin");
    }
    // A Pascal body sits two levels in: "begin" is one level deeper than the if, and the
    // statements one level deeper again.
    ++m_level;
    if (m_w.isPascal())
        ++m_level;
}

void StatementWriter::elseBlock()
{
    // Pascal drops the two levels ifBlock added, writes end, else and begin, then raises them
    // again, so the level is unchanged after the call.
    --m_level;
    if (m_w.isPascal()) {
        --m_level;
        m_w << pad() + QStringLiteral("  end") << pad() + QStringLiteral("else") << pad() + QStringLiteral("  begin");
        m_level += 2;
        return;
    }
    m_w << pad() + (m_w.isC() ? QStringLiteral("} else {") : QStringLiteral("else"));
    ++m_level;
}

void StatementWriter::endBlock()
{
    --m_level;
    if (m_w.isPascal()) {
        --m_level;
        m_w << pad() + QStringLiteral("  end;");
        return;
    }
    m_w << pad() + (m_w.isC() ? QStringLiteral("}") : QStringLiteral("end if"));
}

void StatementWriter::ifSingle(const QString& cond, const QString& statement)
{
    // No block is opened: the statement is written one level deeper and the level is restored, and
    // only Basic needs a closing line.
    m_w << pad() + QStringLiteral("if (") + expr(cond) + (m_w.isC() ? QStringLiteral(")") : QStringLiteral(") then"));
    ++m_level;
    stmt(statement);
    --m_level;
    if (m_w.isBasic())
        m_w << pad() + QStringLiteral("end if");
}

void StatementWriter::ifSingleAssign(const QString& cond, const QString& lhs, const QString& rhs)
{
    m_w << pad() + QStringLiteral("if (") + expr(cond) + (m_w.isC() ? QStringLiteral(")") : QStringLiteral(") then"));
    ++m_level;
    assign(lhs, rhs);
    --m_level;
    if (m_w.isBasic())
        m_w << pad() + QStringLiteral("end if");
}

void StatementWriter::comment(const QString& text)
{
    m_w << pad() + (m_w.isBasic() ? QStringLiteral("' ") : QStringLiteral("// ")) + text;
}

} // namespace pw
