/*
 * Connects the project save to the code generator. ProjectGenerationView answers the run's
 * questions by forwarding each to the wrapped Project, and asks the user before the events-code
 * file is overwritten. ProjectCodeGenerator keeps one GeneratorState across saves. BeforeSave
 * refreshes the compiler flag and clears the hit-loop names. Generate copies this save's values
 * from the project into that state, runs GenerateCode through a view, and writes the counter and
 * import flag back even when the run throws. UserCodeToSave and CarryEventRoutines rework the user
 * code when the target language changes.
 */
#include "codegen/ProjectCodeGeneration.h"

#include "model/files/EventRoutineIndex.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/GenerationHelpers.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <utility>
#include <vector>

namespace pw {

std::vector<const TMyScreen*> ProjectGenerationView::Screens() const
{
    return m_project.ScreenList();
}
const TMyScreen* ProjectGenerationView::CurrentScreen() const
{
    return m_project.CurrentScreen();
}
TargetConfig ProjectGenerationView::Target() const
{
    return m_project.target();
}
bool ProjectGenerationView::WritesDeviceConfigFile() const
{
    return m_project.settings().GenerateConfigFile;
}
int ProjectGenerationView::LanguageBeforeChange() const
{
    return m_project.PreviousLanguage();
}
QString ProjectGenerationView::ProjectFileName() const
{
    return m_project.ProjectFileName();
}
QStringList ProjectGenerationView::HandlerNames() const
{
    return m_project.HandlerNames();
}
QStringList ProjectGenerationView::UserCodeLines() const
{
    return m_project.SrcEditor().Lines;
}
int ProjectGenerationView::CaretLine() const
{
    return m_project.SrcEditor().CaretLine;
}
int ProjectGenerationView::CaretColumn() const
{
    return m_project.SrcEditor().CaretColumn;
}
// A collection file named but not read yet is read now; the dialog still rebuilds its lists from it.
const TMyScreen* ProjectGenerationView::ResourceCollection() const
{
    ResourceCollectionStore& store = m_project.resourceCollection();
    // Without resources the run gets nullptr, which ScreenResourceCollection reads as no pictures
    // and no fonts.
    return store.HasResources() ? store.GetResourceDiagram(true) : nullptr;
}

PutInPlace ProjectGenerationView::BeforeEventsCodeWrite(const QString& path) const
{
    // Loaded leaves the file as it now is (Keep), Cancelled stops the run, and both None and Kept
    // fall through to Write, so the run's text replaces the file.
    switch (m_project.AskAboutOutsideChange(path, true)) {
    case OutsideChange::Loaded: return PutInPlace::Keep;
    case OutsideChange::Cancelled: return PutInPlace::Stop;
    case OutsideChange::None:
    case OutsideChange::Kept: break;
    }
    return PutInPlace::Write;
}

void ProjectGenerationView::ShowGeneratedFiles() const
{
    m_project.ShowGeneratedFiles();
}

void ProjectGenerationView::UpdateLocateResourceButton(bool) const
{
    // The existence flag is not passed on; only the notification reaches the project.
    m_project.NotifyResourceFileChanged();
}

void ProjectCodeGenerator::BeforeSave(Project& project)
{
    m_state.CompilerIsRecent = IsCompilerRecent(project.target());
    // Each name is emptied in place rather than the list cleared, so the list keeps its length for
    // the next run.
    for (QString& name : m_state.HitLoopNames)
        name.clear();
}

bool ProjectCodeGenerator::Generate(Project& project)
{
    // Copied before every run so the long-lived state holds this save's grid and events-file
    // values, not the previous save's.
    m_state.GridSizeX = project.files().GridSizeX();
    m_state.GridSizeY = project.files().GridSizeY();
    m_state.EventsFileExisted = project.files().EventsFileExisted();
    m_state.GenerationCount = project.GenerationCount();
    m_state.ProjectWasImported = project.ProjectWasImported();
    // The project keeps the program-wide values (New Project resets them there).
    const auto giveBack = qScopeGuard([&] {
        // Runs on every exit, including the SaveStopped throw below and any exception out of
        // GenerateCode, so what the run left in these two fields always reaches the project.
        project.SetGenerationCount(m_state.GenerationCount);
        project.SetProjectWasImported(m_state.ProjectWasImported);
    });
    const ProjectGenerationView view(project);
    // A false result turns into SaveStopped, so the save ends without being treated as done.
    if (!GenerateCode(m_state, view))
        throw SaveStopped();
    return true;
}

QStringList ProjectCodeGenerator::LongestOutputPaths(const Project& project, const QString& projectFile) const
{
    return pw::LongestOutputPaths(projectFile, project.target());
}

QStringList ProjectCodeGenerator::UserCodeToSave(Project& project, const QString& eventsFile,
                                                 const TargetConfig& target, int textLanguage) const
{
    // A local state: m_state is neither read nor changed here.
    GeneratorState g;
    const ProjectGenerationView view(project);
    g.Project = &view;
    g.Target = target;
    g.LanguageBeforeChange = textLanguage;
    g.EventsFileExisted = QFileInfo(eventsFile).isFile();
    // When no carry applies, the editor's lines are saved as they are. Screens and handler names
    // are gathered only otherwise, for CarriedUserParts.
    if (!CarriedLanguage(g))
        return view.UserCodeLines();
    g.Screens = view.Screens();
    g.HandlerNames = view.HandlerNames();
    return CarriedUserParts(g);
}

void ProjectCodeGenerator::CarryEventRoutines(Project& p, const QString& fromFile, int from)
{
    const int to = p.target().Language;
    QStringList lines = p.SrcEditor().Lines;
    std::vector<std::pair<TDgrTextButton*, QString>> buttons;
    QStringList routines;
    for (const auto& screen : p.Screens()) {
        for (DiagramControl* control : screen->Diagram->Controls()) {
            // Only controls that are text buttons and also plain or round buttons take part. Each
            // gets Name plus "Up" as its routine, so a button named Start gives StartUp.
            auto* button = dynamic_cast<TDgrTextButton*>(control);
            if (!button || (!dynamic_cast<TDgrButton*>(control) && !dynamic_cast<TDgrButtonRound*>(control)))
                continue;
            buttons.emplace_back(button, control->Name + QStringLiteral("Up"));
            routines << buttons.back().second;
        }
    }
    // OnUp is set only for the routines CarryEventHandlers reports as carried, so a button whose
    // routine was not carried keeps its OnUp.
    const QStringList carriedRoutines = CarryEventHandlers(fromFile, from, to, routines, lines);
    const QSet<QString> carriedSet(carriedRoutines.begin(), carriedRoutines.end());
    for (const auto& [button, routine] : buttons)
        if (carriedSet.contains(routine))
            button->OnUp = routine;
    // Gathered again after the OnUp changes, so the missing-routine check below sees the new
    // names.
    for (const auto& screen : p.Screens())
        p.CollectHandlerNames(*screen);
    bool carried = !carriedRoutines.isEmpty();
    // The new language's file may be older than routines written since in the previous language:
    // those come over as a first change of language brings them, without statements and with the
    // old lines as comments, so that every routine the program calls is defined. The previous
    // language's own file keeps them as written.
    const QStringList missing = MissingEventRoutines(lines, to, ProjectRoutineNames(p.HandlerNames(), p.ScreenList()));
    if (!missing.isEmpty()) {
        // A previous-language file that does not exist gives an empty text to look the routines up
        // in.
        const QStringList old = QFileInfo(fromFile).isFile() ? ReadTextLines(fromFile) : QStringList();
        const EventRoutineIndex oldRoutines(old, from);
        QList<QStringList> commented;
        for (const QString& name : missing)
            commented << CommentedEventRoutine(to, name, from, old, oldRoutines.Find(name));
        AppendEventRoutines(lines, to, commented);
        carried = true;
    }
    // The editor is changed only when something was carried or added.
    if (carried)
        p.EditUserCode(lines);
}

} // namespace pw
