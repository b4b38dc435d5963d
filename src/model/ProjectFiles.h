#pragma once
// The project's file work: saving, opening and reading a project file, the main window's Open,
// Open Example, Open Recent, Save, Save As and Close commands, and the copy of a project with its
// code folder. The project owns one and hands it out (Project::files()); what the file work
// changes is announced through the project's operations.
// Failed file operations throw FileError out of SaveProject and the readers; the commands catch
// it, show it, and report failure.
#include "model/NameSettling.h"
#include "model/ProjectServices.h"
#include "platform/ComponentText.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class Project;
class ProjectImporter;
class TMyScreen;
class TextFileBuffer;
class ImageReading;

class ProjectFiles {
public:
    explicit ProjectFiles(Project& project);
    ~ProjectFiles();
    ProjectFiles(const ProjectFiles&) = delete;
    ProjectFiles& operator=(const ProjectFiles&) = delete;

    // ----- services (not owned; nullptr restores the stand-in) -------------------------------
    void SetCodeGeneration(CodeGenerationHook* hook);
    CodeGenerationHook& generation() const { return *m_generation; }
    void SetMigration(ProjectMigration* migration);
    // The project's own converter of older files (the one in use unless another was set).
    ProjectImporter& importer() const { return *m_importer; }

    // The initial folder of the open dialog.
    const QString& OpenDialogFolder() const { return m_openDialogFolder; }
    // What the last save took from the current screen and found (read by the code generator).
    int GridSizeX() const { return m_gridSizeX; }
    int GridSizeY() const { return m_gridSizeY; }
    bool EventsFileExisted() const { return m_eventsFileExisted; }

    // ----- saving -------------------------------------------------------------------------------
    // Writes the project file whole (the old file stays when writing fails), the resource
    // collection, runs the generation when asked, and puts the user code into the events-code
    // file of the project's compiler wherever that file does not hold it yet (also after a run
    // that failed). Before anything is written, a change made outside to that events-code file is
    // put to the user (Project::PrepareUserCodeForSave): false, nothing written and the project
    // still modified, when the user cancelled there. Throws FileError; when the user code could
    // not be written the project stays marked modified.
    bool SaveProject(const QString& fileName, bool loadEventsFile, bool generateCode);
    // The bytes a save would write to the project file now, built in memory: what is on disk
    // holds them exactly while the project is as its file.
    QByteArray ProjectFileBytes() const;
    // Copies a project file and its code folder into a folder: 0 done, 1 failed or refused. The
    // code folder's links that were not copied (CopyFolder) are added to skippedLinks when given.
    int CopyProjectToFolder(const QString& projectFile, const QString& targetFolder,
                            QStringList* skippedLinks = nullptr);

    // ----- opening ------------------------------------------------------------------------------
    // Reads and checks the file whole, closes the open project (it may ask to save), then reads
    // the project. True when the project was read; false when nothing was opened: a file that is
    // not a project or is damaged is reported before anything is closed; a reader error has been
    // shown and the half-read project closed. What the readers kept or mended is shown as one
    // warning after the opening.
    bool OpenProject(const QString& fileName);
    // True while OpenProject runs, the questions it asks on the way included.
    bool IsOpening() const { return m_opening; }
    // The three readers over the file's lines (OpenProject runs them in this order).
    void LoadProject_Settings(const QStringList& lines);
    // Appends one screen per diagram text; throws FileError when the diagram texts do not match
    // ScreenCount (nothing is added then) or a diagram cannot be read.
    void LoadDiagramsFromFile(const QStringList& lines);
    // Screen section of the file's lines (to the screens from the first on), or of a screen
    // file's lines (to the last screen). Throws FileError for a value that does not convert;
    // false (after the "Cannot load project file" message) for a legacy object block without
    // its class line.
    bool LoadScreens(const QString& fileName, const QStringList& lines, bool linesGiven);
    // Reads the stored diagram into the screen's diagram and fills its images' pixels; images is
    // shared by the screens of one file.
    void ReadScreenDiagram(TMyScreen& screen, const ComponentObject& stored, const QString& projectFolder,
                           const std::shared_ptr<ImageReading>& images);

    // ----- commands of the main window (each returns whether it did its work) ------------------
    bool OpenProjectFromDialog();
    bool OpenExampleFromDialog(const QString& examplesFolder);
    // Opens an example project; one installed with the program is copied into the user's
    // examples folder first (once) and the copy is opened.
    bool OpenExampleProject(const QString& fileName);
    bool OpenRecentProject(const QString& path);
    // Saves to the project's own file, generating the code when the settings ask for it; a
    // failure is shown to the user.
    bool Save();
    // Asks for a new file name, saves there and opens the new file as the project.
    bool SaveAs();
    // Asks to save a modified project; false when the project stays open (Cancel, failed save).
    bool CloseAskingToSave();

    bool CanClose() const;
    bool CanSave() const;
    bool CanSaveAs() const;

private:
    // The project file as the save writes it.
    void WriteProjectFile(TextFileBuffer& out) const;
    // Throws FileError when the file system cannot take the name of a file the save writes (the
    // project, its resource collection, the events code, the generated files).
    void CheckSavedNamesFit(const QString& fileName, const QString& eventsFile, bool generateCode) const;
    struct ScreenSectionResult {
        bool ok = true;  // false: a legacy object block without its class line
        int applied = 0; // screen blocks applied
    };
    ScreenSectionResult ReadScreenSection(const QString& fileName, const QStringList& lines, bool linesGiven);
    // What reading a project noticed and kept or mended (values not understood, pictures that
    // could not be read, geometry brought within bounds); shown once, as one warning, when the
    // project has been opened.
    void ShowReadingNotes(const QString& fileName);

    Project& m_project;
    struct ReadingNotes {
        QStringList KeptValues;            // "Button1: Pen.Style = psFancy"
        QString KeptMark;                  // the file's mark of the values it keeps (NotUnderstood.h)
        QStringList Pictures;              // image objects whose picture could not be read
        QStringList Bounded;               // objects whose geometry was brought within bounds
        std::vector<ImportRename> Renamed; // names that could not stay
        void Clear() { *this = {}; }
    } m_readingNotes;
    // The values no field understands that the user has been told of, as written (NotUnderstood.h):
    // a save marks the file for them.
    QSet<QString> m_namedKeptValues;
    QString m_openDialogFolder;
    int m_gridSizeX = 1;
    int m_gridSizeY = 1;
    bool m_eventsFileExisted = false;
    bool m_opening = false;

    NoCodeGeneration m_noGeneration;
    std::unique_ptr<ProjectImporter> m_importer;
    CodeGenerationHook* m_generation = &m_noGeneration;
    ProjectMigration* m_migration = nullptr; // the importer unless another was set
};

} // namespace pw
