#include "shell/AppFonts.h"

#include "codegen/FontImport.h"

#include <QFontDatabase>

namespace pw {

QStringList BundledFontFiles()
{
    // The same files the font importer adds to fontconfig's, so designer and generator agree.
    return ExtraFontFiles();
}

int RegisterBundledFonts()
{
    int registered = 0;
    for (const QString& file : BundledFontFiles()) {
        if (QFontDatabase::addApplicationFont(file) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace pw
