#include "model/files/UserCodeRoutines.h"

#include "model/Constants.h"

#include <QSet>

namespace pw {

namespace {

// The memory and interrupt qualifiers of the target compilers, reserved in all three dialects.
const char* const kDialectWords[] = {
    "absolute", "at",    "bdata", "bit", "code",  "compact", "data", "dma", "far",   "ics",   "idata", "ilevel",
    "iv",       "large", "ldm",   "org", "pdata", "rx",      "sbit", "sfr", "small", "xdata", "ydata",
};

const char* const kCWords[] = {
    "asm",    "auto",   "break",    "case",     "char",     "const", "continue", "default", "do",
    "double", "else",   "enum",     "extern",   "float",    "for",   "goto",     "if",      "inline",
    "int",    "long",   "register", "restrict", "return",   "short", "signed",   "sizeof",  "static",
    "struct", "switch", "typedef",  "union",    "unsigned", "void",  "volatile", "while",   "_Bool",
};

const char* const kPascalWords[] = {
    "and",
    "array",
    "as",
    "asm",
    "begin",
    "case",
    "const",
    "constructor",
    "destructor",
    "div",
    "do",
    "downto",
    "else",
    "end",
    "except",
    "exports",
    "file",
    "finalization",
    "finally",
    "for",
    "forward",
    "function",
    "goto",
    "if",
    "implementation",
    "in",
    "inherited",
    "initialization",
    "inline",
    "interface",
    "is",
    "label",
    "library",
    "mod",
    "nil",
    "not",
    "object",
    "of",
    "or",
    "out",
    "packed",
    "procedure",
    "program",
    "property",
    "raise",
    "record",
    "register",
    "repeat",
    "resourcestring",
    "set",
    "shl",
    "shr",
    "string",
    "then",
    "threadvar",
    "to",
    "try",
    "type",
    "unit",
    "until",
    "uses",
    "var",
    "volatile",
    "while",
    "with",
    "xor",
};

const char* const kBasicWords[] = {
    "and",      "as",       "asm",     "boolean", "byref",  "byte",       "byval",   "call",      "case",    "char",
    "const",    "dim",      "div",     "do",      "double", "dword",      "else",    "end",       "exit",    "float",
    "for",      "function", "gosub",   "goto",    "if",     "implements", "include", "integer",   "is",      "longint",
    "longword", "loop",     "mod",     "module",  "next",   "not",        "or",      "procedure", "program", "real",
    "rem",      "return",   "select",  "short",   "single", "step",       "string",  "structure", "sub",     "symbol",
    "then",     "to",       "typedef", "until",   "wend",   "while",      "with",    "word",      "xor",
};

template <size_t N>
void AddWords(QSet<QString>& set, const char* const (&words)[N], bool lower)
{
    for (const char* word : words)
        set.insert(lower ? QString::fromLatin1(word).toLower() : QString::fromLatin1(word));
}

QSet<QString> WordsOf(int language)
{
    QSet<QString> words;
    AddWords(words, kDialectWords, false);
    if (language == LanguageC)
        AddWords(words, kCWords, false);
    else if (language == LanguagePascal)
        AddWords(words, kPascalWords, true);
    else if (language == LanguageBasic)
        AddWords(words, kBasicWords, true);
    return words;
}

// The line the search for a header stops at (see FindEventsRoutine).
int SearchStartLine(const QStringList& lines, int language)
{
    const QString boundary = language == LanguagePascal  ? QStringLiteral("implementation")
                             : language == LanguageBasic ? QStringLiteral("implements")
                                                         : QString();
    if (boundary.isEmpty())
        return 0;
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(boundary))
            return int(i);
    return 0;
}

} // namespace

QString RoutineHeader(int language, const QString& name)
{
    switch (language) {
    case LanguageC: return QStringLiteral("void ") + name + QStringLiteral("() {");
    case LanguagePascal: return QStringLiteral("procedure ") + name + QStringLiteral("();");
    case LanguageBasic: return QStringLiteral("sub procedure ") + name + QStringLiteral("()");
    default: return {};
    }
}

int GetLineNo(const QStringList& lines, const QString& text)
{
    return int(lines.indexOf(text));
}

int FindEventsRoutine(const QStringList& lines, int language, const QString& name)
{
    const QString header = RoutineHeader(language, name);
    if (header.isEmpty())
        return -1;
    int found = -1;
    for (int i = int(lines.size()) - 1; i >= SearchStartLine(lines, language) && i >= 0; --i)
        if (lines[i].contains(header))
            found = i;
    return found;
}

int AddEventsRoutine(QStringList& lines, int language, const QString& name)
{
    lines.append(QString());
    const QString header = RoutineHeader(language, name);
    if (header.isEmpty())
        return -1;
    if (language == LanguageC) {
        lines << header << QString() << QStringLiteral("}");
        return int(lines.size()) - 3;
    }
    QStringList skeleton{header};
    if (language == LanguagePascal)
        skeleton << QStringLiteral("begin") << QString() << QStringLiteral("end;");
    else
        skeleton << QString() << QStringLiteral("end sub");
    const int end = GetLineNo(lines, QStringLiteral("end."));
    if (end < 0) {
        const int at = int(lines.size());
        lines << skeleton;
        return at;
    }
    skeleton << QString();
    for (qsizetype i = 0; i < skeleton.size(); ++i)
        lines.insert(end + i, skeleton[i]);
    return end;
}

int RenameEventsRoutine(QStringList& lines, int language, const QString& oldName, const QString& newName)
{
    const QString oldHeader = RoutineHeader(language, oldName);
    const QString newHeader = RoutineHeader(language, newName);
    if (oldHeader.isEmpty())
        return 0;
    int renamed = 0;
    // Only the header is replaced: what follows it on the line (a one-line routine's body) stays.
    for (QString& line : lines) {
        if (line.startsWith(oldHeader)) {
            line.replace(0, oldHeader.size(), newHeader);
            ++renamed;
        }
    }
    return renamed;
}

bool IsReservedWord(int language, const QString& name)
{
    static const QSet<QString> c = WordsOf(LanguageC);
    static const QSet<QString> pascal = WordsOf(LanguagePascal);
    static const QSet<QString> basic = WordsOf(LanguageBasic);
    switch (language) {
    case LanguageC: return c.contains(name);
    case LanguagePascal: return pascal.contains(name.toLower());
    case LanguageBasic: return basic.contains(name.toLower());
    default: return false;
    }
}

} // namespace pw
