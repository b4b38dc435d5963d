#pragma once
// Program-wide constants and the two program-wide texts: the program version and the source-file
// extension of the chosen compiler family.
#include <QString>

namespace pw {

// Target architecture of the chosen compiler. Board definition files store the name without the
// "_ar" prefix, in upper case.
enum TArchitecture {
    _arUnknown = 0,
    _arPIC = 1,
    _arDsPIC = 2,
    _arAVR = 3,
    _ar8051 = 4,
    _arPIC32 = 5,
    _arARM = 6,
    _arARM_ST = 7, // ARM devices whose name starts with "STM"
    _arFT90x = 8,
};

// Language codes of the compiler families.
constexpr int LanguageC = 1;
constexpr int LanguagePascal = 2;
constexpr int LanguageBasic = 3;

// Source-file extensions of the compiler families, dot included.
inline const QString SourceExtensionC = QStringLiteral(".c");
inline const QString SourceExtensionPascal = QStringLiteral(".qpas");
inline const QString SourceExtensionBasic = QStringLiteral(".qbas");

// The extension of a language code; empty for a code that names no language.
QString SourceExtensionOf(int language);

// The application title: the caption of the plain message boxes.
inline const QString ApplicationTitle = QStringLiteral("Tessellon Panelwright");

// The program's version, set once at start-up and read by the update check and the about box.
extern QString ProgramVersion;

} // namespace pw
