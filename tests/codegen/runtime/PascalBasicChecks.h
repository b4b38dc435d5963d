#pragma once
// Name-level checks of generated Pascal and Basic files, where no compiler is at hand: every
// block is closed, no name is declared twice, every routine called is defined in the program or
// is a library routine, and no line of another language stands outside a comment.
#include "model/Constants.h"
#include "platform/TextFile.h"
#include "target/TargetRun.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw::test {

// A line of Pascal or Basic without its comment, trimmed and in lower case.
inline QString CodeOf(const QString& line, int language)
{
    QString text = line;
    const int comment = text.indexOf(language == LanguageBasic ? QStringLiteral("'") : QStringLiteral("//"));
    if (comment >= 0)
        text.truncate(comment);
    return text.trimmed().toLower();
}

// Every block of a whole Pascal or Basic file is closed, in the order opened. Pascal: the unit
// (closed by "end."), begin, record and case ... of, each closed by "end" ("end; code;" for a
// record in code memory); a "begin" followed by code on its line opens too, and a line of code
// that ends in "end;" closes (both on one line leave the depth as it was). Basic: the module or
// program (closed by "end."), the routines after "implements" (their heads before it only
// declare them), structures, if ... then, while, for and select case, each by its end line.
inline ::testing::AssertionResult BlocksBalanced(const QStringList& lines, int language)
{
    static const QRegularExpression pascalOpen(QStringLiteral("^unit\\b|\\bbegin\\b|\\brecord$|\\bcase\\b.*\\bof$"));
    static const QRegularExpression pascalClose(QStringLiteral("^end(;.*|\\.)?$|\\bend;$"));
    static const QRegularExpression pascalString(QStringLiteral("'[^']*'"));
    static const QRegularExpression basicOpen(
        QStringLiteral("^(module|program)\\b|^structure\\b|\\bthen$|^while\\b|^for\\b|^select case\\b"));
    static const QRegularExpression basicRoutine(QStringLiteral("^sub (procedure|function)\\b"));
    static const QRegularExpression basicClose(
        QStringLiteral("^(end sub|end if|wend|next\\b.*|end select|end structure\\b.*|end\\.)$"));
    int depth = 0;
    bool implementation = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString t = CodeOf(lines[i], language);
        if (language == LanguagePascal)
            t.remove(pascalString);
        if (t == QLatin1String("implements"))
            implementation = true;
        const bool opens = language == LanguagePascal
                               ? pascalOpen.match(t).hasMatch()
                               : basicOpen.match(t).hasMatch() || (implementation && basicRoutine.match(t).hasMatch());
        const bool closes = (language == LanguagePascal ? pascalClose : basicClose).match(t).hasMatch();
        depth += int(opens) - int(closes);
        if (depth < 0)
            return ::testing::AssertionFailure()
                   << "closed once too often at line " << (i + 1) << ": " << lines[i].toStdString();
    }
    if (depth != 0)
        return ::testing::AssertionFailure() << depth << " block(s) left open at the end";
    return ::testing::AssertionSuccess();
}

// The names a Pascal or Basic line declares: routine heads, "var"/"dim" lists, constants, types
// and symbols. Forward declarations are left out: their definition follows.
inline QStringList DeclaredNames(const QString& code)
{
    static const QRegularExpression routine(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s+(\\w+)"));
    static const QRegularExpression variables(QStringLiteral("^(?:var|dim)\\s+([\\w\\s,]+?)\\s*(?::|\\bas\\b)"));
    static const QRegularExpression single(QStringLiteral("^(?:const|type|symbol|structure)\\s+(\\w+)"));
    if (code.contains(QLatin1String("forward")))
        return {};
    if (const auto m = routine.match(code); m.hasMatch())
        return {m.captured(1)};
    if (const auto m = variables.match(code); m.hasMatch()) {
        QStringList names = m.captured(1).split(u',', Qt::SkipEmptyParts);
        for (QString& name : names)
            name = name.trimmed();
        return names;
    }
    if (const auto m = single.match(code); m.hasMatch())
        return {m.captured(1)};
    return {};
}

// No name is declared twice at the top level of a file's interface part, nor defined twice after
// it, and no routine defined after it bears the name of a variable, constant or type of the
// interface part (both languages compare names without regard to letter case, as CodeOf gives
// them). Fields of records and structures and the locals of routines live in scopes of their own.
inline ::testing::AssertionResult NoDuplicateDeclarations(const QStringList& lines, int language)
{
    static const QRegularExpression routineHead(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s"));
    QSet<QString> seen;
    QSet<QString> interfaceData; // what the interface part declares besides routines
    bool implementation = false;
    bool inRecord = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = CodeOf(lines[i], language);
        if (!implementation && (t == QLatin1String("implementation") || t == QLatin1String("implements"))) {
            implementation = true;
            seen.clear();
            continue;
        }
        if (t.endsWith(QLatin1String(" record")) || t.startsWith(QLatin1String("structure "))) {
            inRecord = true;
        } else if (inRecord) {
            inRecord = !(t.startsWith(QLatin1String("end;")) || t.startsWith(QLatin1String("end structure")));
            continue;
        }
        // After the interface part only the routines themselves are top-level names.
        if (implementation && !lines[i].startsWith(QLatin1String("sub ")) &&
            !lines[i].startsWith(QLatin1String("procedure ")) && !lines[i].startsWith(QLatin1String("function ")))
            continue;
        const bool routine = routineHead.match(t).hasMatch();
        for (const QString& name : DeclaredNames(t)) {
            if (seen.contains(name) || (implementation && interfaceData.contains(name)))
                return ::testing::AssertionFailure()
                       << name.toStdString() << " declared again at line " << (i + 1) << ": " << lines[i].toStdString();
            seen.insert(name);
            if (!implementation && !routine)
                interfaceData.insert(name);
        }
    }
    return ::testing::AssertionSuccess();
}

// What a generated program holds besides its checks' verdicts (in Pascal and Basic in lower case,
// as those languages compare names): the names it declares at file scope, the names it calls or
// uses as a type (in Pascal and Basic only those it does not define), and the names of the target
// library it uses.
struct ProgramNameSets {
    QSet<QString> declared;
    QSet<QString> used;
    QSet<QString> library;
};

// The names of the target library as the emulation spells them: the routines it declares
// (target_lib.h, the family macro's included, and the shim's), and unless routinesOnly also the
// constants and arrays of target_lib.h (colours, orientations, built-in fonts).
inline QSet<QString> TargetLibraryNames(bool routinesOnly)
{
    // Plain declarations, and the routines the family macro declares for each family: its fixed
    // ones (P##_Name) and the five shapes it is given.
    static const QRegularExpression declaration(QStringLiteral("\\b(\\w+)\\s*\\((?:[^;()]|\\([^;()]*\\))*\\)\\s*;"));
    static const QRegularExpression familyRoutine(QStringLiteral("P##(_\\w+)\\("));
    static const QRegularExpression family(QStringLiteral("^PW_DECLARE_FAMILY\\((\\w+),([^)]*)\\)"));
    static const QRegularExpression constant(QStringLiteral("^#define\\s+(\\w+)|^extern\\b.*\\b(\\w+)\\[\\];"));
    QSet<QString> names;
    QStringList fixedRoutines;
    for (const char* file : {"target_lib.h", "target_shim.h"}) {
        const QStringList lines = ReadTextLines(TargetEmulationDir() + u'/' + QLatin1String(file));
        const bool ownNames = QLatin1String(file) == QLatin1String("target_lib.h");
        for (auto it = declaration.globalMatch(lines.join(u' ')); it.hasNext();)
            names.insert(it.next().captured(1));
        for (const QString& line : lines) {
            if (const auto m = familyRoutine.match(line); m.hasMatch())
                fixedRoutines << m.captured(1);
            if (const auto m = family.match(line); m.hasMatch()) {
                const QStringList shapes = m.captured(2).split(u',', Qt::SkipEmptyParts);
                for (const QString& suffix : shapes + fixedRoutines)
                    names.insert(m.captured(1) + suffix.trimmed());
            }
            if (const auto m = constant.match(line); m.hasMatch() && !routinesOnly && ownNames)
                names.insert(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
    }
    return names;
}

// The routines of the target library and the ones the compilers know without a declaration, in
// lower case.
inline QSet<QString> LibraryRoutineNames()
{
    // The string routines the shim takes from the C library, which the compilers know too.
    QSet<QString> names = {"strlen", "strcpy", "strcat", "memset", "memcpy"};
    for (const QString& name : TargetLibraryNames(true))
        names.insert(name.toLower());
    return names;
}

// A line's code without its comment and its string literals, in lower case.
inline QString CodeWithoutStrings(const QString& line, int language)
{
    const QChar quote = language == LanguageBasic ? u'"' : u'\'';
    QString code;
    code.reserve(line.size());
    bool inString = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == quote) {
            inString = !inString;
            continue;
        }
        if (inString)
            continue;
        if (language == LanguageBasic ? c == u'\'' : c == u'/' && i + 1 < line.size() && line.at(i + 1) == u'/')
            break;
        code += c;
    }
    return code.trimmed().toLower();
}

// Every routine a set of Pascal or Basic files calls (a name followed by "(", or a statement of
// one name) is defined in one of them, or is a routine of the library or of the language; no
// variable or constant of theirs hides a routine they call or a type they use. When
// names is given, each name of the target library the files use is added to its library names,
// and each other name called or used as a type that the files do not define (the language's own
// words among them) to its used names.
inline ::testing::AssertionResult CalledRoutinesAreKnown(const std::vector<QStringList>& files, int language,
                                                         ProgramNameSets* names = nullptr)
{
    static const QRegularExpression head(QStringLiteral("^(?:sub\\s+)?(?:procedure|function)\\s+(\\w+)"));
    static const QRegularExpression type(QStringLiteral("^(?:type|typedef|structure)\\s+(\\w+)"));
    static const QRegularExpression call(QStringLiteral("(?<![\\w.@^])([a-z_]\\w*)\\s*\\("));
    static const QRegularExpression bareCall(QStringLiteral("^([a-z_]\\w*)\\s*;?$"));
    static const QRegularExpression dataHead(QStringLiteral("^(?:var|dim|const)\\s"));
    // Operators, types used as casts and routines the compilers build in.
    static const QSet<QString> language_words = {"if",         "while",
                                                 "and",        "or",
                                                 "not",        "xor",
                                                 "div",        "mod",
                                                 "then",       "of",
                                                 "case",       "until",
                                                 "return",     "for",
                                                 "to",         "byte",
                                                 "word",       "dword",
                                                 "integer",    "longint",
                                                 "longword",   "char",
                                                 "short",      "string",
                                                 "real",       "boolean",
                                                 "sizeof",     "lo",
                                                 "hi",         "higher",
                                                 "highest",    "inc",
                                                 "dec",        "chr",
                                                 "ord",        "addr",
                                                 "abs",        "exit",
                                                 "break",      "continue",
                                                 "end",        "begin",
                                                 "else",       "do",
                                                 "repeat",     "wend",
                                                 "select",     "next",
                                                 "step",       "dim",
                                                 "as",         "const",
                                                 "var",        "sub",
                                                 "procedure",  "function",
                                                 "external",   "forward",
                                                 "code",       "far",
                                                 "implements", "implementation",
                                                 "interface",  "uses",
                                                 "include",    "unit",
                                                 "module",     "program",
                                                 "true",       "false",
                                                 "nil",        "result",
                                                 "goto",       "asm",
                                                 "main"};
    static const QSet<QString> library = LibraryRoutineNames();
    // The library's names besides its routines (which the calls give), each a whole word.
    static const QRegularExpression libraryConstant([] {
        QStringList alternatives;
        const QSet<QString> routines = TargetLibraryNames(true);
        for (const QString& name : TargetLibraryNames(false))
            if (!routines.contains(name))
                alternatives << QRegularExpression::escape(name.toLower());
        return QStringLiteral("\\b(?:") + alternatives.join(u'|') + QStringLiteral(")\\b");
    }());
    // A type after ":" (not ":="), "as" or "array[...] of", with or without "^".
    static const QRegularExpression typeUse(
        QStringLiteral("(?::(?!=)|\\bas\\b|\\]\\s*of\\b)\\s*\\^?([a-z_]\\w*)\\s*(?=[;)=,\\[]|$)"));
    // Each line's code once: the files are read twice, for what they define and what they call.
    std::vector<QStringList> codes;
    codes.reserve(files.size());
    for (const QStringList& lines : files) {
        QStringList& fileCodes = codes.emplace_back();
        fileCodes.reserve(lines.size());
        for (const QString& line : lines)
            fileCodes << CodeWithoutStrings(line, language);
    }
    QSet<QString> defined;
    QSet<QString> data; // variables and constants, which hide a routine or type of the same name
    for (const QStringList& fileCodes : codes)
        for (const QString& code : fileCodes) {
            for (const QRegularExpression* declares : {&head, &type})
                if (const auto m = declares->match(code); m.hasMatch())
                    defined.insert(m.captured(1));
            if (const auto m = dataHead.match(code); m.hasMatch())
                for (const QString& name : DeclaredNames(code))
                    data.insert(name);
        }
    std::string unknown; // the first fault found
    for (size_t f = 0; f < files.size(); ++f) {
        const QStringList& lines = files[f];
        bool body = false;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& code = codes[f][i];
            const auto fault = [&](const QString& name, const char* use, const char* but) {
                if (unknown.empty())
                    unknown = name.toStdString() + use + " at line " + std::to_string(i + 1) + but + ": " +
                              lines[i].toStdString();
            };
            if (names)
                for (auto it = libraryConstant.globalMatch(code); it.hasNext();)
                    names->library.insert(it.next().captured());
            for (auto it = typeUse.globalMatch(code); it.hasNext();) {
                const QString typeName = it.next().captured(1);
                if (defined.contains(typeName))
                    continue;
                if (data.contains(typeName))
                    fault(typeName, " is a type", " but declared as a variable or constant");
                if (names)
                    names->used.insert(typeName);
            }
            if (code == QLatin1String("implementation") || code == QLatin1String("implements"))
                body = true;
            if (!body || head.match(code).hasMatch())
                continue;
            QStringList called;
            for (auto it = call.globalMatch(code); it.hasNext();)
                called << it.next().captured(1);
            if (const auto m = bareCall.match(code); m.hasMatch())
                called << m.captured(1);
            for (const QString& name : called) {
                if (defined.contains(name))
                    continue;
                if (data.contains(name))
                    fault(name, " is called", " but declared as a variable or constant");
                if (names)
                    (library.contains(name) ? names->library : names->used).insert(name);
                if (!library.contains(name) && !language_words.contains(name))
                    fault(name, " is called", " but defined nowhere");
            }
        }
    }
    if (!unknown.empty())
        return ::testing::AssertionFailure() << unknown;
    return ::testing::AssertionSuccess();
}

// No line holds code of another language outside a comment: C in Pascal or Basic, Pascal in
// Basic, Basic in Pascal, as the marks only that language writes give it away.
inline ::testing::AssertionResult NoForeignCode(const QStringList& lines, int language)
{
    static const QRegularExpression cMarks(
        QStringLiteral("^#|\\b(unsigned|void|int|static|struct)\\s|[{}]|==|!=|&&|\\|\\||\\+\\+|->|/\\*"));
    static const QRegularExpression pascalMarks(QStringLiteral(":=|^begin$|\\bbegin$|^end;$|^procedure\\b.*\\);$|;$"));
    static const QRegularExpression basicMarks(
        QStringLiteral("^dim\\b|^sub\\b|^end (sub|if|select)$|^wend$|\\bas\\s+\\^?t\\w+\\b.*\\bexternal$"));
    bool braceComment = false; // Pascal's { ... } comments, over several lines
    for (int i = 0; i < lines.size(); ++i) {
        QString code = CodeWithoutStrings(lines[i], language);
        if (language == LanguagePascal) {
            QString outside;
            outside.reserve(code.size());
            for (const QChar c : code) {
                if (braceComment)
                    braceComment = c != u'}';
                else if (c == u'{')
                    braceComment = true;
                else
                    outside += c;
            }
            code = outside.trimmed();
        }
        const bool foreign = cMarks.match(code).hasMatch() ||
                             (language == LanguagePascal ? basicMarks : pascalMarks).match(code).hasMatch();
        if (foreign)
            return ::testing::AssertionFailure()
                   << "line " << (i + 1) << " is of another language: " << lines[i].toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace pw::test
