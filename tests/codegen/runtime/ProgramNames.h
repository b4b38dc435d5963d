#pragma once
// The names a generated program declares at file scope and the routines it calls, read from its
// files as a compiler would see them: in C every declaration outside braces (routines, variables,
// constants, types, enumerators, macros; struct tags live apart and are left out), in Pascal and
// Basic the declarations of the interface part and those between routines, with the routines
// themselves. Locals of routines and fields of records and structures are not file-scope names.
#include "PascalBasicChecks.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace pw::test {

// C text with comments, string and character literals blanked (line ends kept).
inline QString CCodeOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            while (i < text.size() && text[i] != u'\n')
                ++i;
            out += u'\n';
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? text.size() : end + 2;
            out += QString(text.mid(i, stop - i).count(u'\n'), u'\n') + u' ';
            i = stop - 1;
        } else if (c == u'"' || c == u'\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == u'\\')
                    ++i;
            out += u'0';
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at the commas outside parentheses and brackets.
inline QStringList SplitTopLevel(const QString& text)
{
    QStringList parts;
    QString part;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[')
            ++depth;
        else if (c == u')' || c == u']')
            --depth;
        if (c == u',' && depth == 0) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

// The name one C declarator (with what declares its type in front) introduces.
inline QString CDeclaratorName(QString declarator)
{
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
    static const QRegularExpression pointerName(QStringLiteral("\\(\\s*\\*\\s*(?:const\\s+)?([A-Za-z_]\\w*)"));
    static const QRegularExpression pinAt(QStringLiteral("\\bat\\b.*"));
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]"));
    const qsizetype assign = declarator.indexOf(u'=');
    if (assign >= 0)
        declarator.truncate(assign);
    if (const auto m = pointerName.match(declarator); m.hasMatch())
        return m.captured(1);
    const qsizetype paren = declarator.indexOf(u'(');
    if (paren >= 0)
        declarator.truncate(paren); // a routine: the name stands before its parameters
    declarator.remove(pinAt).remove(brackets);
    QString last;
    for (auto it = identifier.globalMatch(declarator); it.hasNext();)
        last = it.next().captured();
    return last;
}

// The names one C declaration outside braces introduces (brace contents left out).
inline QStringList CDeclarationNames(const QString& statement)
{
    static const QRegularExpression tagOnly(QStringLiteral("^(?:const\\s+)?(?:struct|union|enum)\\s+\\w+$"));
    const QString s = statement.simplified();
    if (s.isEmpty() || tagOnly.match(s).hasMatch())
        return {};
    QStringList names;
    for (const QString& declarator : SplitTopLevel(s))
        if (const QString name = CDeclaratorName(declarator); !name.isEmpty())
            names << name;
    return names;
}

// Whether the first character from index i on that is not white space (on this line or a later
// one) is c.
inline bool FirstNonSpaceIs(const QString& text, qsizetype i, QChar c)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i < text.size() && text.at(i) == c;
}

inline bool IsCWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The name a C call ends in, when text[open] is its "(": the identifier before it, unless that is
// a member reached through "." or "->".
inline QString CCalledBefore(const QString& text, qsizetype open)
{
    qsizetype end = open;
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    qsizetype start = end;
    while (start > 0 && IsCWordChar(text.at(start - 1)))
        --start;
    if (start == end || text.at(start).isDigit())
        return {};
    qsizetype before = start;
    while (before > 0 && text.at(before - 1).isSpace())
        --before;
    if (before > 0 && (text.at(before - 1) == u'.' || text.at(before - 1) == u'>'))
        return {};
    return text.mid(start, end - start);
}

// One pass over a C file: its file-scope names, the names it calls (each a routine, or a keyword
// such as "if") and the names of the target library (library) it uses.
inline void GatherCNames(const QString& source, const QSet<QString>& library, ProgramNameSets& sets)
{
    static const QRegularExpression define(QStringLiteral("^\\s*#\\s*define\\s+(\\w+)"));
    static const QRegularExpression enumHead(QStringLiteral("\\benum\\b"));
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
    const auto declare = [&sets](const QStringList& names) {
        for (const QString& name : names)
            sets.declared.insert(name);
    };
    const QString text = CCodeOnly(source);
    QString statement, enumBody;
    int depth = 0;
    bool inEnum = false;
    bool lineStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (lineStart && depth == 0 && FirstNonSpaceIs(text, i, u'#')) {
            const qsizetype end = text.indexOf(u'\n', i);
            const QString line = text.mid(i, end < 0 ? -1 : end - i);
            if (const auto m = define.match(line); m.hasMatch())
                sets.declared.insert(m.captured(1));
            i = end < 0 ? text.size() : end;
            continue;
        }
        lineStart = c == u'\n';
        if (IsCWordChar(c)) { // a word (or a number) whole
            qsizetype end = i + 1;
            while (end < text.size() && IsCWordChar(text.at(end)))
                ++end;
            const QString word = text.mid(i, end - i);
            if (library.contains(word))
                sets.library.insert(word);
            if (depth == 0)
                statement += word;
            else if (inEnum)
                enumBody += word;
            i = end - 1;
            continue;
        }
        if (c == u'(')
            if (const QString called = CCalledBefore(text, i); !called.isEmpty())
                sets.used.insert(called);
        if (depth > 0) {
            if (c == u'{') {
                ++depth;
            } else if (c == u'}' && --depth == 0 && inEnum) {
                // Enumerators are ordinary names of the file.
                for (const QString& item : SplitTopLevel(enumBody))
                    if (const auto m = identifier.match(item); m.hasMatch())
                        sets.declared.insert(m.captured());
                inEnum = false;
            } else if (inEnum) {
                enumBody += c;
            }
            continue;
        }
        if (c == u'{') {
            depth = 1;
            const QString head = statement.simplified();
            if (head.contains(u'(') && !head.contains(u'=')) { // a routine's body follows its head
                declare(CDeclarationNames(head));
                statement.clear();
            }
            inEnum = enumHead.match(head).hasMatch() && !head.contains(u'=');
            enumBody.clear();
        } else if (c == u';') {
            declare(CDeclarationNames(statement));
            statement.clear();
        } else {
            statement += c;
        }
    }
}

// Pascal and Basic: the declarations of the interface part (var and dim sections with their
// continuation lines included, records and structures left out), and after it the routines and
// what stands between them.
inline QStringList PascalBasicFileScopeNames(const QStringList& lines, int language)
{
    static const QRegularExpression pascalContinued(QStringLiteral("^(\\w+(?:\\s*,\\s*\\w+)*)\\s*:[^=]"));
    static const QRegularExpression basicContinued(QStringLiteral("^(\\w+(?:\\s*,\\s*\\w+)*)\\s+as\\s"));
    static const QRegularExpression pascalOpen(QStringLiteral("\\bbegin$|\\bcase\\b.*\\bof$|^asm$"));
    static const QRegularExpression pascalClose(QStringLiteral("^end(;.*|\\.)?$"));
    static const QRegularExpression routineHead(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s+\\w+"));
    static const QRegularExpression typeAlias(QStringLiteral("^typedef\\s+(\\w+)"));
    const bool pascal = language == LanguagePascal;
    QStringList names;
    bool implementation = false, inRecord = false, inVarSection = false, inRoutine = false;
    int depth = 0;
    for (const QString& line : lines) {
        const QString t = CodeOf(line, language);
        if (t.isEmpty())
            continue;
        if (t == QLatin1String("implementation") || t == QLatin1String("implements")) {
            implementation = true;
            continue;
        }
        if (inRecord) {
            inRecord = !(t.startsWith(QLatin1String("end;")) || t == QLatin1String("end") ||
                         t.startsWith(QLatin1String("end structure")));
            continue;
        }
        if (inRoutine) {
            // A Pascal routine ends where its begin is closed, a Basic one at "end sub".
            if (pascal) {
                const bool closes = pascalClose.match(t).hasMatch();
                depth += int(pascalOpen.match(t).hasMatch()) - int(closes);
                inRoutine = !(closes && depth <= 0);
            } else if (t == QLatin1String("end sub")) {
                inRoutine = false;
            }
            continue;
        }
        const bool column0 = !line.isEmpty() && !line[0].isSpace();
        if (column0 && routineHead.match(t).hasMatch()) {
            names << DeclaredNames(t);
            inVarSection = false;
            // A routine's head in the implementation part opens its body; one in the interface part
            // only declares it (as do forward and external heads).
            if (implementation && !t.contains(QLatin1String("forward")) && !t.contains(QLatin1String("external"))) {
                inRoutine = true;
                depth = 0;
            }
            continue;
        }
        if (t.endsWith(QLatin1String(" record")) || t.startsWith(QLatin1String("structure "))) {
            names << DeclaredNames(t);
            inRecord = true;
            inVarSection = false;
            continue;
        }
        if (column0) {
            names << DeclaredNames(t);
            if (const auto m = typeAlias.match(t); m.hasMatch())
                names << m.captured(1);
            inVarSection = t.startsWith(QLatin1String(pascal ? "var" : "dim"));
            continue;
        }
        if (inVarSection)
            if (const auto m = (pascal ? pascalContinued : basicContinued).match(t); m.hasMatch())
                for (const QString& name : m.captured(1).split(u',', Qt::SkipEmptyParts))
                    names << name.trimmed();
    }
    return names;
}

} // namespace pw::test
