#pragma once
// What one source file of a generated program declares at file scope and which routines it
// calls, read from its code in one pass as far as the check of the generated program needs it
// (ProgramCheck.h). The file is read through the one reader of source text (SourceScanner.h,
// Conditionals.h): nothing inside a comment or a literal counts, nor what the conditional
// compilation certainly passes over; what stands under a condition the file does not decide is
// read and marked unsure (in C every branch of such a conditional is read from where it began).
//   C       every declaration outside braces: routines (with or without their body), variables
//           and constants (with their type: base type, pointer depth, array), types (typedef),
//           enumerators and macros; struct, union and enum tags live apart and are left out;
//   Pascal  the unit's or program's name and the units it uses; the declarations of the
//   Basic   interface part and, after its "implementation" ("implements") line, the routines and
//           what stands between them; nothing after the "end." that closes the unit. Locals of
//           routines and fields of records and structures are not file-scope names.
// A call is a name followed by "(" in code that is no declaration (not after ".", "->", "^" or
// "@", and no word of the language). A declaration the reader is not sure it read right (a
// construct it does not know) is marked unsure too.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

namespace pw {

enum class DeclarationKind { Object, Routine, Type, Macro, Enumerator };

// Names are kept as the files hold them: bytes of the system's code page.
struct SourceDeclaration {
    QByteArray Name;
    DeclarationKind Kind = DeclarationKind::Object;
    QByteArray TypeKey; // C objects and types: the words of their type as the text holds them
                        // (qualifiers and storage among them), "(*)" for a pointer to a
                        // routine; with TypePointers and TypeArray, what ProgramCheck compares
    quint8 TypePointers = 0;
    bool TypeArray = false;
    // C objects: const and volatile as the declaration's words give them (a typedef's own aside),
    // two bits a level (const, volatile) from the base type up through two pointers;
    // kQualifiersUnknown where the reader cannot tell.
    quint8 TypeQualifiers = 0;
    static constexpr quint8 kQualifiersUnknown = 0x80;
    // C routines (with TypeKey and TypePointers their result): the parameters, "" where this
    // reader does not know them, "-" for none given ("f()"), otherwise "(" and each parameter's
    // type words and its "*" (an array counts as one), each ended by ";" ("(" alone for "(void)";
    // "?;" for a parameter whose type the reader does not know, "...;" for the variable part).
    QByteArray Parameters;
    int Undefined = 0;     // C macros: the line of the file's "#undef" that ends it, 0 when none
    bool Defines = false;  // a routine with its body, an object with its value (C); Pascal and
                           // Basic: a declaration that is neither external nor forward
    bool External = false; // stands for the definition elsewhere ("extern", "external")
    bool Forward = false;  // Pascal and Basic: the definition follows ("forward", or a routine
                           // head of the interface part)
    bool Private = false;  // C "static"; Pascal and Basic: after the implementation line
    bool Callable = false; // routines, macros with parameters, pointers to routines and
                           // variables of a routine type
    bool Unsure = false;   // under a condition the file does not decide, or read with doubt
    bool User = false;     // in the lines of the user's own text (UserLines)
    int Line = 0;          // from 1
};

// A routine called: its name as written and the first line that calls it, the first the compiler
// certainly reads and outside the user's text where there is one.
struct SourceCall {
    QByteArray Name;
    int Line = 0;
    bool Unsure = false;
    bool User = false;
};

// Lines of a file, from First to Last (from 1, both included), in order.
struct LineRange {
    int First;
    int Last;
};

struct SourceFacts {
    QString FileName;
    int Language = 0;
    // The file's text. The names below keep their bytes in it: they live as long as it does.
    QByteArray Code;
    QByteArray Unit;        // Pascal and Basic: the unit's, module's or program's name, lower case
    QList<QByteArray> Uses; // Pascal and Basic: the units it uses or includes, lower case; C: the
                            // files it includes in quotes, as written
    std::vector<SourceDeclaration> Declarations;
    // Each routine called, by its key (NameKey).
    QHash<QByteArray, SourceCall> Calls;
    // The keys of the types that hold routines (Pascal and Basic).
    QSet<QByteArray> RoutineTypes;
    // Some code stood under a condition the file does not decide.
    bool Unsure = false;
};

// The facts of a file of the language (1 C, 2 Pascal, 3 Basic) from its bytes, read once.
// userLines are the lines the user wrote (sorted); what is declared or called there is marked User.
SourceFacts ReadSourceFacts(const QString& fileName, QByteArray text, int language,
                            const std::vector<LineRange>& userLines = {});

// The key under which a language compares names: the name in C, its lower case otherwise.
QByteArray NameKey(const QByteArray& name, int language);

// Whether a word is one of C proper (the assembler keywords among them), which no C compiler takes
// as a name.
bool IsCLanguageWord(QByteArrayView word);
// Whether a word is one that some target compiler's dialect of C reads as its own (memory spaces,
// pins, qualifiers), which another may well take as a name.
bool IsCDialectWord(QByteArrayView word);
// Whether a word is one a C declaration carries besides its type: storage, qualifiers and the
// dialect's memory spaces.
bool IsCQualifier(QByteArrayView word);

} // namespace pw
