#pragma once
// Statements of a generated routine written once in C form and rendered into the run's language:
// assignments, calls and if/else blocks, with the expression rules of the three languages.
#include "codegen/runtime/RuntimeText.h"

namespace pw {

class StatementWriter {
public:
    // level: the nesting level (two blanks each) of the first statement. pascalDiv: Pascal and
    // Basic write integer division as "div".
    StatementWriter(RuntimeWriter& w, int level, bool pascalDiv = true);

    // A C expression in the run's language: "->" "==" "!=" "&&" "||" "(unsigned long)(",
    // " / " (as "div" when asked), the Basic field name "Left_".
    QString expr(const QString& c) const;
    // A call or other statement without its end: C and Pascal add ";".
    void stmt(const QString& c);
    // One statement over several lines; continuation lines two levels deeper.
    void stmt(const QStringList& cLines);
    void assign(const QString& lhs, const QString& rhs);
    // if (cond) with a block: C "{", Pascal "begin".
    void ifBlock(const QString& cond);
    void elseBlock();
    void endBlock();
    // if (cond) governing one statement, without a block (Basic still closes with "end if").
    void ifSingle(const QString& cond, const QString& statement);
    void ifSingleAssign(const QString& cond, const QString& lhs, const QString& rhs);
    void comment(const QString& text);
    int level() const { return m_level; }

private:
    QString pad() const { return QString(m_level * 2, QLatin1Char(' ')); }
    RuntimeWriter& m_w;
    int m_level;
    bool m_div;
};

} // namespace pw
