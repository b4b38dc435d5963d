#include "platform/LanguageKeywords.h"

#include <QSet>

namespace pw {

namespace {

const char* const kCKeywords[] = {
    "__asm",
    "__automated",
    "__cdecl",
    "__classid",
    "__closure",
    "__declspec",
    "__dispid",
    "__except",
    "__export",
    "__fastcall",
    "__finally",
    "__import",
    "__inline",
    "__int16",
    "__int32",
    "__int64",
    "__int8",
    "__pascal",
    "__property",
    "__published",
    "__rtti",
    "__stdcall",
    "__thread",
    "__try",
    "_asm",
    "_cdecl",
    "_export",
    "_fastcall",
    "_import",
    "_pascal",
    "_stdcall",
    "absolute",
    "asm",
    "at",
    "auto",
    "bit",
    "bool",
    "break",
    "case",
    "catch",
    "cdecl",
    "char",
    "class",
    "code",
    "const",
    "const_cast",
    "continue",
    "data",
    "default",
    "delete",
    "do",
    "double",
    "dynamic_cast",
    "else",
    "enum",
    "explicit",
    "extern",
    "false",
    "float",
    "for",
    "friend",
    "goto",
    "ics",
    "if",
    "inline",
    "int",
    "iv",
    "ldm",
    "long",
    "mutable",
    "namespace",
    "operator",
    "org",
    "pascal",
    "private",
    "protected",
    "public",
    "register",
    "reinterpret_cast",
    "return",
    "rx",
    "sbit",
    "sfr",
    "short",
    "signed",
    "sizeof",
    "static",
    "static_cast",
    "struct",
    "switch",
    "template",
    "this",
    "throw",
    "true",
    "try",
    "typedef",
    "typeid",
    "typename",
    "union",
    "unsigned",
    "using",
    "virtual",
    "void",
    "volatile",
    "while",
};

const char* const kPascalKeywords[] = {
    "Absolute",
    "Abstract",
    "And",
    "Array",
    "As",
    "Asm",
    "Assembler",
    "at",
    "Atomic",
    "Automated",
    "bdata",
    "Begin",
    "Case",
    "Ccm",
    "Cdecl",
    "Class",
    "code",
    "compact",
    "Const",
    "Constructor",
    "contains",
    "data",
    "Default",
    "deprecated",
    "Destructor",
    "Dispid",
    "Dispinterface",
    "Div",
    "dma",
    "Do",
    "Downto",
    "Dynamic",
    "Else",
    "End",
    "Except",
    "Export",
    "Exports",
    "External",
    "Far",
    "File",
    "Final",
    "Finalization",
    "Finally",
    "For",
    "Forward",
    "Function",
    "Goto",
    "Helper",
    "ics",
    "idata",
    "If",
    "ilevel",
    "Implementation",
    "In",
    "Inherited",
    "Initialization",
    "Inline",
    "Interface",
    "io",
    "Is",
    "iv",
    "Label",
    "large",
    "ldm",
    "Library",
    "Message",
    "Mod",
    "Near",
    "Not",
    "Object",
    "Of",
    "on",
    "Operator",
    "Or",
    "org",
    "Out",
    "overload",
    "Override",
    "package",
    "Packed",
    "Pascal",
    "pdata",
    "platform",
    "Private",
    "Procedure",
    "Program",
    "Property",
    "Protected",
    "psvmem",
    "Public",
    "Published",
    "Raise",
    "Record",
    "Register",
    "Reintroduce",
    "Repeat",
    "requires",
    "Resourcestring",
    "rx",
    "Safecall",
    "Sealed",
    "Set",
    "sfr",
    "Shl",
    "Shr",
    "small",
    "Stdcall",
    "String",
    "Stringresource",
    "Then",
    "Threadvar",
    "To",
    "Try",
    "Type",
    "Unit",
    "Until",
    "Uses",
    "Var",
    "Virtual",
    "Volatile",
    "While",
    "With",
    "xdata",
    "Xor",
    "ydata",
};

const char* const kBasicKeywords[] = {
    "absolute",  "and",      "appactivate", "array",     "as",         "asc",          "asm",      "at",
    "atn",       "atomic",   "attribute",   "base",      "bdata",      "begin",        "bit",      "boolean",
    "byref",     "byte",     "call",        "case",      "cbool",      "cbyte",        "ccm",      "ccur",
    "cdbl",      "char",     "chdir",       "chdrive",   "chr",        "cint",         "circle",   "clear",
    "clng",      "close",    "code",        "command",   "compact",    "compare",      "const",    "createobject",
    "csng",      "cstr",     "curdir",      "currency",  "cvar",       "cverr",        "data",     "dateadd",
    "datediff",  "datepart", "dateserial",  "datevalue", "ddb",        "deftype",      "dim",      "dir",
    "div",       "dma",      "do",          "doevents",  "double",     "each",         "eio",      "else",
    "empty",     "end",      "environ",     "eof",       "eqv",        "erase",        "exit",     "explicit",
    "extended",  "external", "far",         "fileattr",  "filecopy",   "filedatetime", "filelen",  "fix",
    "float",     "for",      "form",        "format",    "forward",    "freefile",     "function", "fv",
    "get",       "getattr",  "getobject",   "gosub",     "goto",       "hex",          "ics",      "idata",
    "if",        "iif",      "ilevel",      "imp",       "implements", "include",      "input",    "instr",
    "int",       "int64",    "integer",     "io",        "ipmt",       "irr",          "is",       "isarray",
    "isdate",    "isempty",  "iserror",     "ismissing", "isnull",     "isnumeric",    "isobject", "iv",
    "kill",      "large",    "lbound",      "lcase",     "ldm",        "left",         "let",      "line",
    "loc",       "lock",     "lof",         "long",      "longint",    "longword",     "loop",     "lset",
    "mid",       "mirr",     "mkdir",       "mod",       "module",     "msgbox",       "near",     "next",
    "not",       "nothing",  "now",         "nper",      "npv",        "object",       "oct",      "on",
    "option",    "or",       "org",         "pdata",     "pmt",        "ppmt",         "print",    "private",
    "procedure", "program",  "property",    "pset",      "psvmem",     "public",       "put",      "pv",
    "qbcolor",   "raise",    "randomize",   "rate",      "redim",      "register",     "resume",   "return",
    "rgb",       "right",    "rmdir",       "rnd",       "rset",       "rx",           "sbit",     "seek",
    "select",    "sendkeys", "set",         "setattr",   "sfr",        "sgn",          "shell",    "short",
    "single",    "sln",      "small",       "space",     "spc",        "sqr",          "static",   "step",
    "stop",      "strcomp",  "strconv",     "string",    "structure",  "sub",          "switch",   "syd",
    "symbol",    "system",   "tab",         "then",      "timeserial", "timevalue",    "to",       "typedef",
    "typename",  "ubound",   "ucase",       "uint64",    "unlock",     "until",        "val",      "variant",
    "vartype",   "version",  "volatile",    "weekday",   "wend",       "while",        "with",     "word",
    "write",     "xdata",    "xor",         "ydata",
};

// The memory and interrupt qualifiers of the target compilers, reserved in all three languages.
const char* const kDialectWords[] = {
    "absolute", "at",    "bdata", "bit", "code",  "compact", "data", "dma", "far",   "ics",   "idata", "ilevel",
    "iv",       "large", "ldm",   "org", "pdata", "rx",      "sbit", "sfr", "small", "xdata", "ydata",
};

const char* const kCWords[] = {
    "asm",      "auto",       "break",     "case",           "char",          "const",    "continue", "default",
    "do",       "double",     "else",      "enum",           "extern",        "float",    "for",      "goto",
    "if",       "inline",     "int",       "long",           "register",      "restrict", "return",   "short",
    "signed",   "sizeof",     "static",    "struct",         "switch",        "typedef",  "union",    "unsigned",
    "void",     "volatile",   "while",     "_Alignas",       "_Alignof",      "_Atomic",  "_Bool",    "_Complex",
    "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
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
    "external",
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
    "and",     "as",       "asm",      "boolean", "byref",  "byte",   "byval",      "call",    "case",      "char",
    "const",   "dim",      "div",      "do",      "double", "dword",  "else",       "end",     "exit",      "external",
    "float",   "for",      "function", "gosub",   "goto",   "if",     "implements", "include", "integer",   "is",
    "longint", "longword", "loop",     "mod",     "module", "next",   "not",        "or",      "procedure", "program",
    "real",    "rem",      "return",   "select",  "short",  "single", "step",       "string",  "structure", "sub",
    "symbol",  "then",     "to",       "typedef", "until",  "wend",   "while",      "with",    "word",      "xor",
};

// What the compilers know without a declaration and the generated program uses: a screen or
// object declared under one of these names would hide it from the generated routines.
const char* const kCBuiltIns[] = {"main", "memcpy", "memset", "strcat", "strcpy", "strlen"};
const char* const kPascalBuiltIns[] = {
    "break",  "chr",    "continue", "dec",    "exit",   "false",  "inc",  "memcpy",
    "memset", "result", "sizeof",   "strcat", "strcpy", "strlen", "true",
};
const char* const kBasicBuiltIns[] = {
    "break",  "chr",    "continue", "dec",    "false",  "inc",    "memcpy",
    "memset", "result", "sizeof",   "strcat", "strcpy", "strlen", "true",
};

template <size_t N>
void AddWords(QSet<QString>& set, const char* const (&words)[N], bool anyCase)
{
    for (const char* word : words)
        set.insert(anyCase ? QString::fromLatin1(word).toLower() : QString::fromLatin1(word));
}

QSet<QString> WordsOf(int language)
{
    QSet<QString> words;
    const bool anyCase = language != kKeywordsC;
    AddWords(words, kDialectWords, anyCase);
    if (language == kKeywordsC) {
        AddWords(words, kCWords, false);
        AddWords(words, kCBuiltIns, false);
    } else if (language == kKeywordsPascal) {
        AddWords(words, kPascalWords, true);
        AddWords(words, kPascalBuiltIns, true);
    } else {
        AddWords(words, kBasicWords, true);
        AddWords(words, kBasicBuiltIns, true);
    }
    return words;
}

// Only ASCII letters are folded: a locale-aware lower case could turn other letters into ones
// that spell a keyword.
QString AsciiLower(const QString& word)
{
    QString lower = word;
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() - u'A' + u'a');
    return lower;
}

} // namespace

std::span<const char* const> CKeywords()
{
    return kCKeywords;
}

std::span<const char* const> PascalKeywords()
{
    return kPascalKeywords;
}

std::span<const char* const> BasicKeywords()
{
    return kBasicKeywords;
}

bool IsKeywordOf(int language, const QString& word)
{
    static const QSet<QString> c = WordsOf(kKeywordsC);
    static const QSet<QString> pascal = WordsOf(kKeywordsPascal);
    static const QSet<QString> basic = WordsOf(kKeywordsBasic);
    switch (language) {
    case kKeywordsC: return c.contains(word);
    case kKeywordsPascal: return pascal.contains(AsciiLower(word));
    case kKeywordsBasic: return basic.contains(AsciiLower(word));
    default: return c.contains(word) || pascal.contains(AsciiLower(word)) || basic.contains(AsciiLower(word));
    }
}

} // namespace pw
