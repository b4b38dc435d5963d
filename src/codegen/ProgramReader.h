#pragma once
// What one source file of a generated program declares at file scope and which routines it
// calls, read from its code (SourceScanner.h: nothing inside a comment or a literal counts) in one
// pass, as far as the check of the generated program needs it (ProgramCheck.h):
//   C       every declaration outside braces: routines (with or without their body), variables
//           and constants (with their type: base type, pointer depth, array), types (typedef),
//           enumerators and macros; struct, union and enum tags live apart and are left out;
//   Pascal  the unit's or program's name and the units it uses; the declarations of the
//   Basic   interface part and, after its "implementation" ("implements") line, the routines and
//           what stands between them; nothing after the "end." that closes the unit. Locals of
//           routines and fields of records and structures are not file-scope names.
// A call is a name followed by "(" in code that is no declaration (not after ".", "->", "^" or
// "@", and no word of the language).
#include <QByteArray>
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
    QByteArray TypeKey;    // C objects: their type (qualifiers and storage left out)
    bool Defines = false;  // a routine with its body, an object with its value (C); Pascal and
                           // Basic: a declaration that is neither external nor forward
    bool External = false; // stands for the definition elsewhere ("extern", "external")
    bool Forward = false;  // Pascal and Basic: the definition follows ("forward", or a routine
                           // head of the interface part)
    bool Private = false;  // C "static"; Pascal and Basic: after the implementation line
    bool Callable = false; // routines, macros with parameters, pointers to routines and
                           // variables of a routine type
    int Line = 0;          // from 1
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
    // Each routine called: its key (NameKey) to its name and the first line that calls it.
    QHash<QByteArray, std::pair<QByteArray, int>> Calls;
    // The keys of the types that hold routines (Pascal and Basic).
    QSet<QByteArray> RoutineTypes;
};

// The facts of a file of the language (1 C, 2 Pascal, 3 Basic) from its bytes, read once.
SourceFacts ReadSourceFacts(const QString& fileName, QByteArray text, int language);

// The key under which a language compares names: the name in C, its lower case otherwise.
QByteArray NameKey(const QByteArray& name, int language);

// Whether a word is one that C reads as its own (a keyword of the language or of the target
// compilers' dialect, the assembler keywords among them), not as a name.
bool IsCWord(QByteArrayView word);

} // namespace pw
