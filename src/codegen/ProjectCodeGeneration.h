#pragma once
// The code generator as the project save reaches it (ProjectFiles::SetCodeGeneration): keeps the
// generator state across saves and runs the generation on the open project.
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "model/ProjectServices.h"

namespace pw {

class Project;

// What the run reads of a Project, and the views it refreshes through it.
class ProjectGenerationView : public GenerationProject {
public:
    explicit ProjectGenerationView(Project& project) : m_project(project) {}
    std::vector<const TMyScreen*> Screens() const override;
    const TMyScreen* CurrentScreen() const override;
    TargetConfig Target() const override;
    bool WritesDeviceConfigFile() const override;
    int LanguageBeforeChange() const override;
    QString ProjectFileName() const override;
    QStringList HandlerNames() const override;
    QStringList UserCodeLines() const override;
    int CaretLine() const override;
    int CaretColumn() const override;
    const TMyScreen* ResourceCollection() const override;
    // A change made outside to the file since the project last read or wrote it is put to the
    // user (Project::AskAboutOutsideChange): Yes keeps the file (its text now the user code), No
    // writes the run's, Cancel stops the run.
    PutInPlace BeforeEventsCodeWrite(const QString& path) const override;
    void ShowGeneratedFiles() const override;
    void UpdateLocateResourceButton(bool binaryResourceFileExists) const override;

private:
    Project& m_project;
};

class ProjectCodeGenerator : public CodeGenerationHook {
public:
    GeneratorState& state() { return m_state; }
    // The compiler-version flag and the hit-loop names of the save.
    void BeforeSave(Project& project) override;
    // The run, with the per-save values the save set on the project (grid size, events file) and
    // the project's generation counter. Throws FileError when the run fails, SaveStopped when the
    // user stopped it at its events-code file.
    bool Generate(Project& project) override;
    QStringList LongestOutputPaths(const Project& project, const QString& projectFile) const override;
    // The user code, or its carried form (CarriedUserParts) while it is still another language's
    // than target's and eventsFile does not exist.
    QStringList UserCodeToSave(Project& project, const QString& eventsFile, const TargetConfig& target,
                               int textLanguage) const override;
    // The buttons' OnUp routines of fromFile carried into the user code (CarryEventHandlers, the
    // OnUp names set where carried), and every routine the project names that the user code still
    // lacks added, with fromFile's lines of it as comments. Throws FileError when fromFile cannot
    // be read.
    void CarryEventRoutines(Project& project, const QString& fromFile, int fromLanguage) override;

private:
    GeneratorState m_state;
};

} // namespace pw
