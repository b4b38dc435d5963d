#pragma once
// The open project: the main window's project state (the screens in project order, the current
// screen, the project file name, the modified and close-allowed flags, the event-routine names,
// ...), the user-code buffer that the user-code editor shows, and the flows that change the
// document as a whole: closing it, New Project and Project Settings. The file work (saving,
// opening and reading, Save As, Close asking to save, the copy of a project with its code folder),
// the screen files and the clipboard commands on the current screen are parts the project owns
// (files(), screenFiles(), clipboardCommands()); they announce what they change through the
// project's operations.
//
// The project is a QObject document: it emits what changed (screens added, removed or made
// current, the file name, the status, the user code, closing and closed, ...) and each panel of
// the window connects to what it shows. The flows ask the user only through the message dialogs
// (dmDialogs()) and the request interfaces of ProjectServices.h. The project owns its target; the
// program's options and its catalogue of boards, controllers and devices are the program's
// (ProgramSettings), and the settings dialog's logic (SettingsController), when the program has
// one, attaches itself to the project.
#include "model/ClipboardCommands.h"
#include "model/NameIndex.h"
#include "model/NameSettling.h"
#include "model/ProjectFiles.h"
#include "model/ProjectServices.h"
#include "model/ResourceCollection.h"
#include "model/ScreenFiles.h"
#include "model/Screen.h"
#include "model/settings/SettingsController.h"
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

class DisplayObject;

// The user-code editor's text (SrcEditor) and the events-code file it belongs to.
struct UserCodeBuffer {
    QStringList Lines;
    bool Modified = false;
    // The events-code file the text belongs to: the file of the compiler it was typed for. That is
    // the one it was last loaded from or written to until the user types in it for a compiler
    // chosen since that has no events code yet: from then on, that compiler's (not there yet).
    // Empty while it came from none.
    QString FileName;
    // The language the text is written in while it is not FileName's (it was typed for a compiler
    // of another language than the one it was written in); 0 when it is FileName's.
    int WrittenIn = 0;
    int CaretLine = 0;
    int CaretColumn = 1;

    void Clear();
};

// What the program last read or wrote of a file, or that it was missing: its size and time, and
// a digest of its content, so that a change made outside the program is told even when it keeps
// the size and falls within the same time stamp.
struct FileSeen {
    bool Exists = false;
    qint64 Size = 0;
    QDateTime Modified;
    // The content itself, shared with the text read or written (no copy): comparing it costs less
    // than a digest of it, at every look before a write, and no two contents are taken for one.
    QByteArray Bytes;

    static FileSeen Missing() { return {}; }
    // A file that holds bytes, with the size and time it had when they were read or written.
    static FileSeen Holding(const QByteArray& bytes, const QFileInfo& info);
    // The file as it stands. Its content is read unless its size and time are those of known
    // (readAnyway: read even then). Throws FileError when it cannot be read.
    static FileSeen Look(const QString& path, const FileSeen* known, bool readAnyway);
    // The same content: both missing, or both there with the same bytes.
    bool SameContent(const FileSeen& other) const
    {
        return Exists == other.Exists && (!Exists || Bytes == other.Bytes);
    }
};

// What became of a change made outside the program to an events-code file (AskAboutOutsideChange).
enum class OutsideChange {
    None,     // no change since the program last read or wrote the file (or first looked at it)
    Loaded,   // the user code took the file's new content
    Kept,     // the user code kept its text, to be written over the file
    Cancelled // the user left both as they are: nothing may be written over the file
};

class Project : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRecentProjects = 10;

    explicit Project(ProgramSettings& program);
    ~Project() override;

    // ----- services (not owned; nullptr restores the stand-in) -------------------------------
    void SetDialogs(ProjectDialogs* dialogs);
    void SetFileDialogs(ProjectFileDialogs* dialogs);
    void SetResourceCollection(ResourceCollectionStore* store);
    ProjectDialogs& dialogs() const { return *m_dialogs; }
    ProjectFileDialogs& fileDialogs() const { return *m_fileDialogs; }
    ResourceCollectionStore& resourceCollection() const { return *m_resources; }
    // The project's own collection (the one in use unless another store was set).
    ResourceCollection& ownResourceCollection() const { return *m_ownResources; }

    // The program's options and catalogue.
    ProgramSettings& settings() const { return m_program; }
    // The settings dialog's logic attached to the project (SettingsController::SetProject); only
    // where one is attached, as in the main window.
    SettingsController& settingsLogic() const { return *m_settingsLogic; }
    bool HasSettingsLogic() const { return m_settingsLogic != nullptr; }
    void AttachSettingsLogic(SettingsController* logic);

    // ----- target -----------------------------------------------------------------------------
    // What the project is built for: read with the project, changed by the settings, written
    // with the project and read by the code generator.
    // It changes only through the operations below.
    const TargetConfig& target() const { return m_target; }
    // The target changes (Project Settings' OK, a choice the settings made outside their dialog,
    // a project set up by hand): an edit of the open project when it differs. The settings' logic,
    // when one is attached, shows it.
    void SetTarget(const TargetConfig& target);
    // Takes the target read from a project file: the settings' logic shows it when one is
    // attached. Not an edit.
    void TakeReadTarget(const TargetConfig& target);
    // The display pixels follow the current screen's orientation (not an edit: the file keeps
    // the size, not the pixels); the settings and the design surface follow too.
    void FollowScreenOrientation();
    // The language the user code is written in while it differs from the target's (0 when they
    // agree), for the code generator's conversion of the events code; not stored in the project.
    quint8 PreviousLanguage() const { return m_previousLanguage; }
    void SetPreviousLanguage(quint8 language) { m_previousLanguage = language; }
    // The user code is now in the target's language (saved or generated as such, loaded from the
    // target's events-code file, or emptied): here and in the settings' logic.
    void ForgetPreviousLanguage();

    // ----- project state ----------------------------------------------------------------------
    // The project file; empty when no project is open (SetProjectFileName below).
    const QString& ProjectFileName() const { return m_projectFileName; }
    // The screens in project order; they join and leave through AddScreen, AdoptScreen and
    // RemoveScreen.
    const std::vector<std::unique_ptr<TMyScreen>>& Screens() const { return m_screens; }
    TMyScreen* CurrentScreen() const { return m_currentScreen; }
    // False while a save runs.
    bool CloseAllowed() const { return m_closeAllowed; }
    // A save starts (true) or ends (false): the program cannot be closed meanwhile, and the
    // views hear of it (savingChanged, busyChanged).
    void SetSaving(bool saving);
    // EXT_RSRC: the resources live in a file of their own beside the program.
    bool ExternalResources() const { return m_externalResources; }
    void SetExternalResources(bool external) { m_externalResources = external; }
    // The event-routine names: sorted, no duplicates (letter case ignored).
    const QStringList& HandlerNames() const { return m_handlerNames; }
    void SetHandlerNames(const QStringList& names);
    bool ClosingProject() const { return m_closingProject; }
    bool KeepProjectName() const { return m_keepProjectName; }
    void SetKeepProjectName(bool keep) { m_keepProjectName = keep; }
    bool ResourceCollectionShown() const { return m_resourceCollectionShown; }
    void SetResourceCollectionShown(bool shown) { m_resourceCollectionShown = shown; }
    bool LoadingProject() const { return m_loadingProject; }
    // While a project is read its screens join without being shown; when the reading ends
    // (false) the views catch up (screensRead).
    void SetLoadingProject(bool loading);
    // The size rules changed a stored object while the project was read.
    bool SizesChangedWhileLoading() const { return m_sizesChangedWhileLoading; }
    void SetSizesChangedWhileLoading(bool changed) { m_sizesChangedWhileLoading = changed; }
    // The user code the user-code editor shows (a buffer the project owns). It changes only
    // through the operations below: an edit of its text marks the project modified.
    const UserCodeBuffer& SrcEditor() const { return m_srcEditor; }
    // Replaces the user code by an events-code file's (userCodeReplaced), the file it now belongs
    // to. Throws FileError.
    void LoadUserCode(const QString& path);
    // An edit of the user code: its text is now these lines. The project is marked modified (while
    // one is open) unless the text is the one it had.
    void EditUserCode(const QStringList& lines);
    // Where the editor's caret stands (the next generation keeps it in the caret file).
    void SetUserCodeCaret(int line, int column);
    // The one way the user code reaches its events-code file (every save, with or without a
    // generation run, and the change of compiler): lines (the user code's own, or the form a save
    // gives them, ProjectFiles) are written whole to the file at path, its folder made where
    // missing, unless the file holds exactly them; then they are the user code, no longer
    // modified, belonging to that file. Right before the write, a change made to the file outside
    // is put to the user (AskAboutOutsideChange): No writes the lines over it, Yes makes the
    // outside text the user code and writes nothing, Cancel writes nothing and gives false.
    // Throws FileError; the user code then stays as it was, still modified.
    bool WriteUserCode(const QString& path, const QStringList& lines);
    // The user code was emptied or replaced by the file it came from: not modified.
    void MarkUserCodeSaved();
    // A change of the events-code file at path made outside the program that the user chose to
    // ignore: the text stays, belongs to that file, and the file as it is now is not reported
    // again. The file no longer holds the text: the project is modified, and the next save writes
    // the text over it.
    void IgnoreUserCodeFileChange(const QString& path);
    // Whether the events-code file at path changed outside the program since the program last
    // read or wrote it (a file never looked at before is taken as it stands); when it did, the
    // user is asked, unless the program's options say not to warn (then it is loaded), with the
    // question that offers to load the new content. Yes loads it into the user code, No keeps the
    // user code (IgnoreUserCodeFileChange), Cancel leaves both. beforeWrite: the file is about to
    // be written, so its content is compared even when its size and time are unchanged, and a
    // change answered Cancel before is asked about again (at idle time it is not). A file deleted
    // outside is no change to ask about: writing it again loses nothing. Throws FileError when the
    // file cannot be read.
    OutsideChange AskAboutOutsideChange(const QString& path, bool beforeWrite);
    // The settings' OK chose another compiler than previousCompiler: the user code goes first to
    // the events-code file it belongs to (previousCompiler's when it belongs to none), after any
    // change made there outside was put to the user, in the form a save of that compiler gives it
    // (CodeGenerationHook::UserCodeToSave; the file and its folder made where missing); then it is
    // the chosen compiler's own events code where that file exists (with the buttons' routines
    // carried over when its language is another, CodeGenerationHook::CarryEventRoutines), else it
    // stays as it is, in its language, for the next save to write into the chosen compiler's file.
    // The code views follow (generatedFilesChanged). False when the user cancelled the question:
    // the user code stays where it belongs. Throws FileError (the user code then stays too).
    bool TakeUserCodeToCompiler(const QString& previousCompiler);
    // Before a save writes the user code into the events-code file at path: a change made there
    // outside is put to the user first, and user code that still belongs to another compiler's
    // file of the same project (the settings' OK could not take it over) goes there first. False
    // when the user cancelled: nothing may be written. Throws FileError.
    bool PrepareUserCodeForSave(const QString& path);
    // The recent projects, most recent first, at most kMaxRecentProjects.
    const QStringList& MRUProjects() const { return m_mruProjects; }
    void SetMRUProjects(const QStringList& paths);

    // Generation-run state that the save and the opening set (read by the code generator).
    const QString& ProjectName() const { return m_projectName; }
    // Ends with "/".
    const QString& OutputFolder() const { return m_outputFolder; }
    bool ProjectWasImported() const { return m_projectWasImported; }
    void SetProjectWasImported(bool imported) { m_projectWasImported = imported; }
    int GenerationCount() const { return m_generationCount; }
    void SetGenerationCount(int count) { m_generationCount = count; }

    bool IsProjectOpen() const { return !m_projectFileName.isEmpty(); }
    // Whether the project has changes not yet saved (the user code's among them); modifiedChanged
    // follows every change of it. Only an edit marks it (ProjectEdit); MarkSaved clears it where the
    // project is as its file again (saved, opened, closed).
    bool IsModified() const { return m_modified; }
    void MarkSaved() { setModified(false); }
    // Sets the file name and the window caption; the current diagram is shown with a name and
    // hidden without one.
    void SetProjectFileName(const QString& path);
    static QString WindowCaption(const QString& path);

    // The events-code file and the code folder of a project file (in the present language).
    QString EventsFileName(const QString& projectFile) const;
    QString OutputFolderOf(const QString& projectFile) const;
    // The same for the compiler named (its language taken from the name).
    static QString EventsFileOfCompiler(const QString& projectFile, const QString& compiler);
    static QString CodeFolderOf(const QString& projectFile, const QString& compiler);
    // ProjectName and OutputFolder from a project file: the name drops the last extension only.
    void SetProjectNameAndOutputFolder(const QString& projectFile);

    // ----- screens ----------------------------------------------------------------------------
    // What the screens and the object constructors read: the settings' display size and
    // controller, the current screen's grid, the naming service over this project. Shared by
    // every screen of the project and kept up to date by RefreshDisplayContext.
    std::shared_ptr<const DisplayContext> displayContext() const { return m_context; }
    void RefreshDisplayContext();
    // Replaces the measurer the object constructors use (nullptr: Qt's font metrics).
    void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

    std::vector<const TMyScreen*> ScreenList() const { return ScreenPointers(m_screens); }
    // A free name for a new screen, diagram, object or group of the class (GenerateUniqueName's
    // rule over the project's names), and whether a name is taken; both from the name index.
    QString UniqueName(const QString& className);
    bool IsNameUsed(const QString& name);
    // The names the project's screens, diagrams and objects bear, as counted now: a copy to settle
    // further names against.
    NameIndex NamesInUse();
    int IndexOfScreen(const TMyScreen* screen) const; // -1 when not in the project
    TMyScreen* FindScreen(const QString& name) const; // exact name
    // A new screen named for this project (not added to it).
    std::unique_ptr<TMyScreen> NewScreen();
    // Appends a new screen (none given) or registers a screen already appended; unless a project
    // is being read, it becomes the selected screen. Recolours, records "ScreenAdd", marks the
    // project modified. Returns the screen.
    TMyScreen* AddScreen(TMyScreen* screen = nullptr);
    // Takes the screen out of the project and frees it: screenRemoved first, then, when it was
    // the current screen, the one before it (the next when it was the first) becomes current;
    // with none left, no screen is current. Marks the project modified. False (nothing done)
    // for a screen that is not in the project.
    bool RemoveScreen(TMyScreen* screen);
    // Appends a screen whose settings are still to be read, without a word to the views (the
    // screen section's reader announces it) and without making it current. Returns the screen.
    TMyScreen& AppendScreenUnannounced(std::unique_ptr<TMyScreen> screen);
    // Takes such a screen back out when its reading failed: screenRemoved, then it is freed; no
    // screen is current when it was. The project is not marked modified.
    void WithdrawScreen(TMyScreen& screen);
    // Appends a screen made elsewhere without a word to the views, as a project being read
    // appends its screens; it becomes the current screen when asked or when none is (again
    // without a word). Returns the screen.
    TMyScreen& AdoptScreen(std::unique_ptr<TMyScreen> screen, bool makeCurrent = false);
    void SetCurrentScreen(TMyScreen* screen);
    // A screen read from a project file whose screen section did not name it: it gets a free
    // name, and the views hear of it as of every screen read.
    void NameUnnamedReadScreen(TMyScreen& screen);
    // What making a screen current does to the screen itself (the display size on its page and
    // zoom, a first layer, its objects' minimum sizes), without the views showing it: a project
    // being read goes through its screens this way and shows one of them once at the end.
    void SetCurrentScreenWhileReading(TMyScreen* screen);
    // Switches the designer to the screen: current screen, start screen when the
    // project has none, a first layer "Layer0" for a diagram without layers, and the first state
    // on its undo stack when it has none yet, so that the first edit on it can be undone.
    void SelectScreen(TMyScreen* screen);
    // Applies the settings read from a project or screen file to a screen and makes it current
    // (while a project is read, only as far as the screen itself goes: see above).
    // Throws FileError for a colour text that names no colour.
    void InitScreen(TMyScreen* screen, const QString& name, int currentLayer, const QString& gridColorText,
                    bool showGrid, int orientation, const QString& screenColorText, bool staticScreen,
                    bool startScreen);
    TMyScreen* GetStartScreen() const;

    // ----- what the views report --------------------------------------------------------------
    // The status bar's selection text, with the current screen's name and the project file.
    void SetStatus(const QString& selection);
    // The objects shown in the object inspector are no longer selected.
    void NotifySelectionCleared();
    // The current screen's name may read differently (renamed, undone, another screen shown).
    void NotifyCurrentScreenNameChanged();
    // The binary resource file may have come or gone.
    void NotifyResourceFileChanged();
    // The zoom the current screen is shown at, for the zoom controls (nothing without one).
    void NotifyZoomChanged();
    // A project was opened or created (opened).
    void NotifyOpened();
    // The first object of the screen at index whose class and name equal the texts, or none.
    DiagramControl* FindObjectOnScreen(const QString& className, const QString& objectName, int screenIndex) const;
    // Draw and clear colours from the controller, applied to every screen.
    void ApplyDisplayColours();

    // ----- event-routine names -----------------------------------------------------------------
    // Sorts and removes duplicates, names differing only in letter case counting as one.
    static void SortUniqueHandlerNames(QStringList& names);
    void AddHandlerName(const QString& name);
    // The routine previousName now bears name (added when previousName was not listed).
    void RenameHandlerName(const QString& previousName, const QString& name);
    // The names of every object's OnUp, OnDown, OnClick and OnPress routines (empty ones skipped).
    void CollectHandlerNames(const TMyScreen& screen);

    // Empties the project state (screens, names, user code, views); byCommand: the user's Close
    // command closed it (closedByCommand follows closed).
    void CloseProject(bool byCommand = false);

    // ----- commands of the main window (each returns whether it did its work) ------------------
    bool NewProjectFromDialog();
    // Settings accepted with another display width or height refill every image's matrix.
    bool EditSettings();
    // Every image object of every screen: its matrix sized and filled again for the present
    // display, as the project reader does.
    void ReloadImagePixels();

    bool CanEditSettings() const { return IsProjectOpen(); }

    void AddRecentProject(const QString& path);
    // Takes the path (letter case ignored) off the recent projects.
    void RemoveRecentProject(const QString& path);
    // Loads the events-code file (when it exists) into SrcEditor and lets the views show the
    // generated files. Only where the user code is the file's (just generated, or opened).
    void ShowGeneratedFiles();

    // ----- the file work, screen files and clipboard commands: parts the project owns ------------
    ProjectFiles& files() { return m_files; }
    const ProjectFiles& files() const { return m_files; }
    ScreenFiles& screenFiles() { return m_screenFiles; }
    const ScreenFiles& screenFiles() const { return m_screenFiles; }
    ClipboardCommands& clipboardCommands() { return m_clipboardCommands; }
    const ClipboardCommands& clipboardCommands() const { return m_clipboardCommands; }
    // Renames the new controls (pasted, or about to be placed) whose names are empty, cannot be
    // declared (IsDeclarableName) or are borne by another screen, diagram or object of the project.
    void MakePastedNamesUnique(const std::vector<DiagramControl*>& pasted);
    // Renames the screens and objects whose names cannot stay (SettleNames, for the project's
    // language and architecture) in place, the views left to the caller. Returns the renames,
    // screens first, then objects in screen order.
    std::vector<ImportRename> SettleDeclaredNames();
    // After the target changed from before: when the compiler's language or architecture changed,
    // renames what the new compiler cannot declare, shows the new names and lists the renames in
    // one message, as the opening does.
    void SettleNamesForCompiler(const TargetConfig& before);
    // Whether a screen (maxLength kMaxScreenNameLength) or object may be renamed to name: one the
    // project's language can declare for its architecture that no other screen, diagram or object
    // bears.
    bool CanTakeName(const QString& name, int maxLength);

signals:
    // What changed, for the panels that show it. Every connection is direct: a panel has caught
    // up when the emit returns, and panels connected earlier (the design surface, which connects
    // as it is built) hear it before those connected later (the window's).

    // The project file name changed (empty: no project): the window caption (WindowCaption) and
    // the current diagram, shown only with a name.
    void fileNameChanged(const QString& path);
    // The project's unsaved-changes flag changed: the window's caption, Save and the close
    // question follow it.
    void modifiedChanged(bool modified);
    // A save or an export runs: hourglass over the window and the diagram.
    void busyChanged(bool busy);
    // A save runs: Generate Code and Save Project are disabled meanwhile; when it ends, the user
    // code it wrote is no longer marked modified.
    void savingChanged(bool saving);

    // A screen joined the project (its tab); select: it is the one shown (false while a project
    // is being read).
    void screenAdded(pw::TMyScreen& screen, bool select);
    // The screens of a project being read were all added (screenAdded came for each while
    // LoadingProject was set): a view that held back its updates meanwhile catches up once.
    void screensRead();
    // While a project is read: the screen (now CurrentScreen) gets what being made current does
    // to the screen itself, without being shown (the screen shown is made current through
    // currentScreenChanged once the read is done).
    void screenReadAsCurrent(pw::TMyScreen& screen);
    // A screen leaves the project (before it is freed).
    void screenRemoved(pw::TMyScreen& screen);
    // The current screen changed (diagram, palette, display caption, zoom, inspector rows, layer
    // list); nullptr: no screen.
    void currentScreenChanged(pw::TMyScreen* screen);
    // The current screen's name may read differently (renamed, undone, another screen made
    // current): the display caption and the status bar's screen name.
    void currentScreenNameChanged();
    // The zoom the current screen is shown at ("150%").
    void zoomTextChanged(const QString& text);
    // The display colours were applied to every screen.
    void displayColoursChanged(const pw::DisplayColors& colors);
    // The status bar's texts: the selection, the screen, the project file.
    void statusChanged(const QString& selection, const QString& screen, const QString& file);
    // The objects the object inspector showed are no longer selected (deleted, cut, another
    // screen made current).
    void selectionCleared();

    // A project was opened or created: its display comes forward.
    void opened();
    // The project was emptied: screens, inspectors, display caption, code pages, status bar,
    // zoom controls, resource panel and undo are reset.
    void closed();
    // The user's Close command closed the project: the welcome page comes forward.
    void closedByCommand();
    // The recent-project list (MRUProjects) changed.
    void recentProjectsChanged();

    // The generated source files of the output folder are to be shown again (the events-code
    // file is already loaded into SrcEditor, whose caret the user-code view takes).
    void generatedFilesChanged();
    // There are no generated files to show.
    void generatedFilesCleared();
    // The SrcEditor buffer was replaced (loaded from a file or emptied).
    void userCodeReplaced();
    // The binary resource file may have come or gone.
    void resourceFileChanged();

private:
    friend class ProjectEdit;
    void setModified(bool modified);

    // SelectScreen without the first undo state: a new screen's first state is its "ScreenAdd".
    void ShowScreen(TMyScreen* screen);
    QString m_projectFileName;
    std::vector<std::unique_ptr<TMyScreen>> m_screens;
    TMyScreen* m_currentScreen = nullptr;
    bool m_closeAllowed = true;
    bool m_externalResources = false;
    QStringList m_handlerNames;
    bool m_closingProject = false;
    bool m_keepProjectName = false;
    bool m_resourceCollectionShown = false;
    bool m_loadingProject = false;
    bool m_sizesChangedWhileLoading = false;
    UserCodeBuffer m_srcEditor;
    // What the program last read or wrote of each events-code file it looked at (absolute paths).
    QHash<QString, FileSeen> m_filesSeen;
    // The last outside change answered Cancel at idle time, not asked about there again.
    QString m_declinedFile;
    FileSeen m_declinedChange;
    bool m_askingOutsideChange = false;
    void SeeUserCodeFile(const QString& path, const FileSeen& seen);
    void KeepUserCodeOver(const QString& path, const FileSeen& seen);
    // The user code belongs to another compiler's events-code file of the project (FileName) than
    // the one of its target.
    bool UserCodeBelongsToAnotherCompiler(const QString& eventsFile) const;
    // The user code, unchanged since it was read or written, is typed in: it is typed for the
    // chosen compiler, and belongs to its events-code file from now on where that has none yet.
    void TakeUserCodeForTypingCompiler();
    // The language the user code is written in: the project's previous language from now on.
    void SetUserCodeLanguage(int language);
    QStringList m_mruProjects;
    QString m_projectName;
    QString m_outputFolder;
    bool m_projectWasImported = false;
    int m_generationCount = 0;

    // The target's display pixels for the current screen's orientation.
    void FollowDisplayPixels();

    ProgramSettings& m_program;
    SettingsController* m_settingsLogic = nullptr;
    TargetConfig m_target = InitialTarget();
    quint8 m_previousLanguage = 0;
    std::shared_ptr<DisplayContext> m_context;
    bool m_modified = false;
    NameIndex m_names; // follows Screens; refreshed by UniqueName and IsNameUsed

    CancellingProjectDialogs m_noDialogs;
    CancellingFileDialogs m_noFileDialogs;
    std::unique_ptr<ResourceCollection> m_ownResources;

    ProjectDialogs* m_dialogs = &m_noDialogs;
    ProjectFileDialogs* m_fileDialogs = &m_noFileDialogs;
    ResourceCollectionStore* m_resources = nullptr;

    ProjectFiles m_files;
    ScreenFiles m_screenFiles;
    ClipboardCommands m_clipboardCommands;
};

// The target of a project file's lines, as a new project on the stored board with the stored
// compiler has it with everything the project information stores put over it; externalResources
// receives EXT_RSRC when the lines hold it.
TargetConfig ReadProjectTarget(const QStringList& lines, const TargetCatalogue& catalogue, bool& externalResources);

} // namespace pw
