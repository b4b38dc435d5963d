/*
 * Defines the program version text, empty until assigned, and maps each language code to its
 * source extension.
 */
#include "model/Constants.h"

namespace pw {

QString ProgramVersion;

QString SourceExtensionOf(int language)
{
    switch (language) {
    case LanguageC: return SourceExtensionC;
    case LanguagePascal: return SourceExtensionPascal;
    case LanguageBasic: return SourceExtensionBasic;
    }
    return {};
}

} // namespace pw
