#pragma once
// Fonts that come with the program's packages but lie outside the system's font folders. The
// default face "Tahoma" is one of them; registering the files at start-up makes it exist on every
// machine, and the font importer reads the same files.
#include <QStringList>

namespace pw {

// The bundled font files present on this machine, as absolute paths.
QStringList BundledFontFiles();
// Registers the bundled font files with the application's font database (needs a
// QGuiApplication); returns how many were registered.
int RegisterBundledFonts();

} // namespace pw
