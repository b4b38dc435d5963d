#pragma once
// Screen files (".scr"): one screen's diagram and screen section, exported from one project and
// merged into another. The project owns one and hands it out (Project::screenFiles()); what an
// import changes is announced through the project's operations.
// Failed file operations throw FileError out of ExportScreenToFile and ImportScreen; the dialog
// commands catch it, show it, and report failure.
#include "model/NameSettling.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class Project;
class TMyScreen;
struct ComponentObject;

class ScreenFiles {
public:
    explicit ScreenFiles(Project& project);
    ScreenFiles(const ScreenFiles&) = delete;
    ScreenFiles& operator=(const ScreenFiles&) = delete;

    bool ExportScreenFromDialog();
    bool ImportScreenFromDialog();
    bool CanExportScreen() const;
    bool CanImportScreen() const;
    // Writes the screen's diagram and its screen section to a screen file. Throws FileError.
    void ExportScreenToFile(const TMyScreen& screen, const QString& fileName);
    // Merges a screen file into the project as a new last screen; returns whether it did
    // (nothing happens without an open project or when the file does not exist). Throws
    // FileError; the project is then left as it was.
    bool ImportScreen(const QString& fileName);

private:
    // The names of a screen file being imported, settled before its screen joins the project:
    // the screen name of lines[nameLine] (none when -1) and the names of the diagram's objects,
    // each changed in place where it cannot stay; the names of the project count as taken.
    std::vector<ImportRename> SettleImportedNames(ComponentObject& diagram, QStringList& lines, int nameLine);

    Project& m_project;
};

} // namespace pw
