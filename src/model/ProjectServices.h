#pragma once
// What the project flows ask of the world around the core: the project's dialogs, the file
// dialogs, the code generator, the migration of older project files, the resource collection and
// the clipboard. (What changed reaches the panels through the project's signals instead.) The
// main window plugs in its implementations; until it does (and in tests) the stand-ins below
// answer: dialogs cancel, no code is generated, the resource collection file is left alone. Older
// project files are converted by the project's own ProjectImporter.
#include "model/objects/DisplayContext.h"
#include "platform/Dialogs.h"
#include <QString>
#include <QStringList>

namespace pw {

class Project;
class TMyScreen;
class NewProjectForm;
struct TargetConfig;

// The project's own modal dialogs, asked by the New Project and Project Settings commands. The
// new-project dialog returns true on OK with form.FileName holding the full path; the settings
// dialog returns mrOk or mrCancel.
class ProjectDialogs {
public:
    virtual ~ProjectDialogs() = default;
    virtual bool ShowNewProjectDialog(NewProjectForm& form) = 0;
    virtual int ShowProjectSettingsDialog() = 0;
};

// The file dialogs. Each returns the chosen path, or an empty text when the user cancelled.
class ProjectFileDialogs {
public:
    enum class Kind {
        Project,      // the project file filter set at start-up
        Screen,       // "Screen files(*.scr)|*.scr"
        CustomObject, // " Panelwright Object (*.vto)|*.vto"
    };
    virtual ~ProjectFileDialogs() = default;
    virtual QString GetOpenFileName(Kind kind, const QString& initialFolder) = 0;
    virtual QString GetSaveFileName(Kind kind, const QString& initialFolder) = 0;
    // Folder dialog (backups); empty when cancelled.
    virtual QString GetFolder(const QString& initialFolder) = 0;
};

// Thrown by a generation run the user stopped at a question on the way (a change made outside to
// the events code, answered Cancel right before the run wrote over it): the save ends there,
// unsaved and without a message of failure.
struct SaveStopped {};

// The code generator as the save reaches it.
class CodeGenerationHook {
public:
    virtual ~CodeGenerationHook() = default;
    // At the start of every save, before anything is written: the generator's per-save state
    // (the compiler-version flag, the hit-loop names).
    virtual void BeforeSave(Project& project) { (void)project; }
    // The generation run, after the project file was written. The project's ProjectName,
    // OutputFolder, GridSizeX/Y and EventsFileExisted are set, SrcEditor holds the user code.
    // Returns true when code was generated; throws FileError when the run fails, SaveStopped when
    // the user stopped it.
    virtual bool Generate(Project& project) = 0;
    // The files a run would write for the project saved as projectFile whose names are the
    // longest: where the file system takes them it takes every name of the run. The save checks
    // them before it writes anything.
    virtual QStringList LongestOutputPaths(const Project& project, const QString& projectFile) const
    {
        (void)project;
        (void)projectFile;
        return {};
    }
    // What a save writes to the events-code file eventsFile of target's compiler from the user
    // code, written in textLanguage (0: target's language), when no run writes it: the user code's
    // lines; while they are another language's and eventsFile does not exist yet (the language
    // changed and no file of the new one was written since), the form the next run carries over
    // unchanged, the old language's code as comments.
    virtual QStringList UserCodeToSave(Project& project, const QString& eventsFile, const TargetConfig& target,
                                       int textLanguage) const;
    // The user code was just taken from the events-code file of the project's compiler, after it
    // belonged to fromFile, written in fromLanguage, another language: what of it the new file
    // lacks comes over (Project::TakeUserCodeToCompiler). Without a code generator, nothing.
    virtual void CarryEventRoutines(Project& project, const QString& fromFile, int fromLanguage)
    {
        (void)project;
        (void)fromFile;
        (void)fromLanguage;
    }
};

// The conversion of pre-2.0 XML projects and the migration of older text versions.
class ProjectMigration {
public:
    virtual ~ProjectMigration() = default;
    // Backs up and converts an XML project into the current format over the same file. True when
    // it was converted (the opening then goes on and saves and generates at its end).
    virtual bool ConvertXmlProject(Project& project, const QString& fileName) = 0;
    // Brings a file of an older version to the current one in place: 0 done or nothing to do,
    // 1 no screen section, 2 no project information, 3 unreadable diagram texts, -1 a newer
    // version. cancelled is set when the opening must stop (the user cancelled the backup, or a
    // step failed and the file was left as it was).
    virtual int UpgradeProjectFile(Project& project, const QString& fileName, bool& cancelled, bool offerBackup,
                                   bool neverAsk) = 0;
};

// The project's resource collection (fonts and images kept in the ".ers" file beside the project).
class ResourceCollectionStore {
public:
    virtual ~ResourceCollectionStore() = default;
    // Writes the collection to file when force is set or it changed since it was last saved.
    virtual void SaveResourceCollection(const QString& fileName, bool force) = 0;
    // Names the project's collection file; deferred: read when first needed.
    virtual void SetResourceCollectionFile(const QString& fileName, bool deferred) = 0;
    virtual void ResetResourceCollection() = 0;
    // The collection has objects or a file pending.
    virtual bool HasResources() const = 0;
    // The collection changed since it was last saved (the next save writes the file).
    virtual bool NeedsSaving() const = 0;
    // The hidden screen of the collection's label and image objects; with loadPending a named
    // file not read yet is read first.
    virtual const TMyScreen* GetResourceDiagram(bool loadPending) = 0;
};

// The clipboard as the diagram commands use it: the component text of copied controls.
class DiagramClipboard {
public:
    virtual ~DiagramClipboard() = default;
    // The copied controls' text, or empty when the clipboard holds none.
    virtual QString DiagramText() const = 0;
    virtual void SetDiagramText(const QString& text) = 0;
};

// ----- stand-ins ----------------------------------------------------------------------------

// Cancels both dialogs.
class CancellingProjectDialogs : public ProjectDialogs {
public:
    bool ShowNewProjectDialog(NewProjectForm&) override { return false; }
    int ShowProjectSettingsDialog() override { return mrCancel; }
};

// Cancels every dialog.
class CancellingFileDialogs : public ProjectFileDialogs {
public:
    QString GetOpenFileName(Kind, const QString&) override { return {}; }
    QString GetSaveFileName(Kind, const QString&) override { return {}; }
    QString GetFolder(const QString&) override { return {}; }
};

// Generates nothing.
class NoCodeGeneration : public CodeGenerationHook {
public:
    bool Generate(Project&) override { return false; }
};

// The system clipboard, under the diagram's own MIME type.
class SystemDiagramClipboard : public DiagramClipboard {
public:
    QString DiagramText() const override;
    void SetDiagramText(const QString& text) override;
};

// A clipboard of the program's own (tests, and a program without a clipboard).
class MemoryDiagramClipboard : public DiagramClipboard {
public:
    QString DiagramText() const override { return m_text; }
    void SetDiagramText(const QString& text) override { m_text = text; }

private:
    QString m_text;
};

} // namespace pw
