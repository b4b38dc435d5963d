#include "shell/AppFonts.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace pw {

QStringList BundledFontFiles()
{
    static const char* const candidates[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
        "/usr/share/wine/fonts/tahomabd.ttf",
    };
    QStringList files;
    for (const char* path : candidates) {
        const QString file = QString::fromLatin1(path);
        if (QFileInfo(file).isFile())
            files.append(file);
    }
    return files;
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
