/*
 * Holds the open project's screens, the current screen, the target configuration, file names,
 * recent projects and the sorted event-routine names, and announces changes through Qt signals.
 * Edits are recorded through ProjectEdit::Commit. Names are asked of m_names, a NameIndex that is
 * refreshed from m_screens before every query, so UniqueName and IsNameUsed see the screens as
 * they stand. The DisplayContext shared with the screens is refreshed from the target and the
 * current screen whenever either changes. Screens join either announced (AddScreen, InitScreen) or
 * unannounced while a file is read (AdoptScreen), and each one's diagram edits are committed as
 * project edits.
 */
#include "model/Project.h"

#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "model/objects/DisplayObjects.h"
#include "model/ProjectEdit.h"
#include "model/settings/SettingsController.h"
#include "platform/ColorText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

namespace pw {

// ----- construction and services -------------------------------------------------------------------

Project::Project(ProgramSettings& program)
    : m_program(program), m_context(std::make_shared<DisplayContext>()), m_files(*this), m_screenFiles(*this),
      m_clipboardCommands(*this)
{
    RegisterObjectKinds();
    // Objects reach the project's free-name rule through the shared context. The lambda holds
    // this, so it can answer only while the project exists.
    m_context->UniqueName = [this](const QString& className) { return UniqueName(className); };
    RefreshDisplayContext();
    m_ownResources = std::make_unique<ResourceCollection>(*this);
    // By default the project's own collection is used; SetResourceCollection(nullptr) returns to
    // it.
    m_resources = m_ownResources.get();
}

Project::~Project()
{
    // The controller is detached first, so that it keeps no pointer to the project being
    // destroyed. The current screen is cleared before the screens are destroyed.
    if (m_settingsLogic)
        m_settingsLogic->SetProject(nullptr);
    m_currentScreen = nullptr;
    m_screens.clear();
}

void Project::AttachSettingsLogic(SettingsController* logic)
{
    // Signals from a previous controller no longer reach this project.
    if (m_settingsLogic)
        disconnect(m_settingsLogic, nullptr, this, nullptr);
    m_settingsLogic = logic;
    if (!logic)
        return;
    // What the settings change of the project comes back here first.
    connect(logic, &SettingsController::projectModified, this, [this] { ProjectEdit(*this).Commit(); });
    connect(logic, &SettingsController::outputFolderChanged, this,
            [this](const QString& folder) { m_outputFolder = folder; });
}

void Project::FollowDisplayPixels()
{
    // The third argument is true only while a current screen has a non-zero orientation; with no
    // current screen it is false.
    SetDisplayPixels(m_target, m_target.DisplaySize, m_currentScreen && m_currentScreen->Orientation != 0);
}

void Project::FollowScreenOrientation()
{
    FollowDisplayPixels();
    if (m_settingsLogic)
        m_settingsLogic->RefreshDisplaySize(); // the design surface takes the size too
}

void Project::SetDialogs(ProjectDialogs* dialogs)
{
    // A null pointer selects the project's built-in m_noDialogs, so m_dialogs is never null.
    // SetFileDialogs keeps the same rule.
    m_dialogs = dialogs ? dialogs : &m_noDialogs;
}
void Project::SetFileDialogs(ProjectFileDialogs* dialogs)
{
    m_fileDialogs = dialogs ? dialogs : &m_noFileDialogs;
}
void Project::SetResourceCollection(ResourceCollectionStore* store)
{
    m_resources = store ? store : m_ownResources.get();
}

// ----- file name, caption, code folder ---------------------------------------------------------------

QString Project::WindowCaption(const QString& path)
{
    QString caption = QStringLiteral(" Tessellon Panelwright v.") + ProgramVersion;
    if (!path.isEmpty())
        caption += QStringLiteral(" - ") + QFileInfo(path).fileName();
    return caption;
}

void Project::setModified(bool modified)
{
    // Nothing is emitted unless the value actually changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void Project::SetSaving(bool saving)
{
    // While saving, closing is refused. The two signals are emitted in mirrored order: saving
    // before busy at the start, busy before saving at the end.
    if (saving) {
        m_closeAllowed = false;
        emit savingChanged(true);
        emit busyChanged(true);
    } else {
        // Allowed again before anyone hears of it: the window enables its commands from this.
        m_closeAllowed = true;
        emit busyChanged(false);
        emit savingChanged(false);
    }
}

void Project::SetLoadingProject(bool loading)
{
    m_loadingProject = loading;
    // Listeners hear that the screens were read only when loading ends.
    if (!loading)
        emit screensRead();
}

void Project::SetTarget(const TargetConfig& target)
{
    if (target == m_target)
        return;
    m_target = target;
    // The controller is told only when its target differs, so a change that came from the
    // controller is not sent back to it.
    if (m_settingsLogic && m_settingsLogic->target() != target)
        m_settingsLogic->ShowReadTarget(target);
    // Without an open project the target is taken but no edit is committed.
    if (IsProjectOpen())
        ProjectEdit(*this).Commit();
}

void Project::TakeReadTarget(const TargetConfig& target)
{
    // Unlike SetTarget, the target is taken even when it is equal and no edit is committed;
    // m_previousLanguage returns to 0.
    m_target = target;
    m_previousLanguage = 0;
    FollowDisplayPixels();
    if (m_settingsLogic)
        m_settingsLogic->ShowReadTarget(m_target); // the dialog's lists and states follow it
}

void Project::SetProjectFileName(const QString& path)
{
    m_projectFileName = path;
    emit fileNameChanged(path);
}

QString Project::CodeFolderOf(const QString& projectFile, const QString& compiler)
{
    const QFileInfo info(projectFile);
    // completeBaseName cuts at the last dot. For example, "/work/My.Demo.pnwrt" with compiler "cc"
    // gives "/work/My.Demo_Code/cc/".
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("_Code/") + compiler + u'/';
}

QString Project::OutputFolderOf(const QString& projectFile) const
{
    return CodeFolderOf(projectFile, target().Compiler);
}

namespace {

QString EventsFileIn(const QString& codeFolder, const QString& projectFile, int language)
{
    // Continuing that example, the file is "/work/My.Demo_Code/cc/My.Demo_events_code" followed by
    // the language's source extension.
    return codeFolder + QFileInfo(projectFile).completeBaseName() + QStringLiteral("_events_code") +
           SourceExtensionOf(language);
}

} // namespace

QString Project::EventsFileName(const QString& projectFile) const
{
    return EventsFileIn(OutputFolderOf(projectFile), projectFile, target().Language);
}

QString Project::EventsFileOfCompiler(const QString& projectFile, const QString& compiler)
{
    // The language is taken from the compiler's name, not from the project's target, so this finds
    // the events file another compiler's code would use.
    return EventsFileIn(CodeFolderOf(projectFile, compiler), projectFile, CompilerKindOfName(compiler));
}

void Project::SetProjectNameAndOutputFolder(const QString& projectFile)
{
    m_projectName = QFileInfo(projectFile).completeBaseName();
    m_outputFolder = OutputFolderOf(projectFile);
}

void Project::RemoveRecentProject(const QString& path)
{
    // Every entry equal to path is removed, with letter case ignored.
    m_mruProjects.removeIf([&](const QString& p) { return p.compare(path, Qt::CaseInsensitive) == 0; });
}

void Project::AddRecentProject(const QString& path)
{
    // A path added again moves to the front; the list is then trimmed to kMaxRecentProjects from
    // its end.
    RemoveRecentProject(path);
    m_mruProjects.prepend(path);
    while (m_mruProjects.size() > kMaxRecentProjects)
        m_mruProjects.removeLast();
    emit recentProjectsChanged();
}

void Project::ShowGeneratedFiles()
{
    if (!m_projectFileName.isEmpty()) {
        const QString events = EventsFileName(m_projectFileName);
        if (QFileInfo(events).isFile()) {
            try {
                // A file error while loading is shown to the user rather than passed to the
                // caller.
                LoadUserCode(events);
            } catch (const FileError& e) {
                ShowErrorMessage(e.message());
            }
        } else {
            // A file made there outside before the next save is asked about.
            SeeUserCodeFile(events, FileSeen::Missing());
        }
    }
    // This is emitted even when the project has no file name.
    emit generatedFilesChanged();
}

// ----- screens ----------------------------------------------------------------------------------------

void Project::RefreshDisplayContext()
{
    const TargetConfig t = target();
    DisplayContext& c = *m_context;
    // A target without a positive display size falls back to 128 by 64 pixels.
    c.DisplayWidth = t.DisplayWidth > 0 ? t.DisplayWidth : 128;
    c.DisplayHeight = t.DisplayHeight > 0 ? t.DisplayHeight : 64;
    c.ControllerName = t.ShownController.isEmpty() ? t.Controller : t.ShownController;
    c.HasCurrentScreen = m_currentScreen != nullptr;
    // The grid of the current screen's diagram is used, or 1 by 1 when there is no current screen.
    c.GridSizeX = m_currentScreen ? m_currentScreen->Diagram->Grid.SizeX : 1;
    c.GridSizeY = m_currentScreen ? m_currentScreen->Diagram->Grid.SizeY : 1;
}

void Project::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer)
{
    m_context->Measurer = std::move(measurer);
}

int Project::IndexOfScreen(const TMyScreen* screen) const
{
    // Screens are matched by address; -1 is returned when the screen is not in the list.
    for (size_t i = 0; i < m_screens.size(); ++i)
        if (m_screens[i].get() == screen)
            return int(i);
    return -1;
}

TMyScreen* Project::FindScreen(const QString& name) const
{
    // Unlike the name index, this match is exact and case-sensitive, and the first matching screen
    // is returned.
    for (const auto& screen : m_screens)
        if (screen->Name == name)
            return screen.get();
    return nullptr;
}

QString Project::UniqueName(const QString& className)
{
    // Refreshing before each query counts names changed since the last one. Only screens whose
    // diagram revision moved are read again.
    m_names.Refresh(m_screens);
    return m_names.FreeName(className);
}

bool Project::IsNameUsed(const QString& name)
{
    m_names.Refresh(m_screens);
    return m_names.Contains(name);
}

std::unique_ptr<TMyScreen> Project::NewScreen()
{
    RefreshDisplayContext();
    auto screen = std::make_unique<TMyScreen>(m_context);
    // The new screen is not yet in m_screens, so its names are counted from the first Refresh
    // after it is appended.
    screen->Name = UniqueName(QStringLiteral("TMyScreen"));
    screen->Diagram->Name = UniqueName(QStringLiteral("TatDiagram"));
    screen->Diagram->ShowHint = settings().ShowObjectHints;
    return screen;
}

TMyScreen* Project::AddScreen(TMyScreen* screen)
{
    // With a null screen, a new screen is made and appended. While loading, the added screen is
    // neither shown nor made current.
    if (!screen)
        screen = &AppendScreenUnannounced(NewScreen());
    emit screenAdded(*screen, !m_loadingProject);
    if (!m_loadingProject)
        ShowScreen(screen);
    if (m_currentScreen)
        emit statusChanged(QStringLiteral("No object selected"), m_currentScreen->Name, m_projectFileName);
    ApplyDisplayColours();
    ProjectEdit(*this).Commit(QStringLiteral("ScreenAdd"));
    return screen;
}

void Project::SetCurrentScreen(TMyScreen* screen)
{
    m_currentScreen = screen;
    // Only the current screen's diagram is enabled; a null screen disables every diagram.
    for (const auto& s : m_screens)
        s->Diagram->Enabled = s.get() == screen;
    // The context is refreshed before the signal so listeners see the new grid. It is refreshed
    // again after the orientation is followed so that it carries the display size as it stands
    // then.
    RefreshDisplayContext();
    emit currentScreenChanged(screen);
    FollowScreenOrientation();
    RefreshDisplayContext();
}

bool Project::RemoveScreen(TMyScreen* screen)
{
    const int index = IndexOfScreen(screen);
    if (index < 0)
        return false;
    const bool wasCurrent = m_currentScreen == screen;
    // The signal is emitted before the erase, so listeners still see the screen. The erase
    // destroys the screen, so the pointer must not be used after this call.
    emit screenRemoved(*screen);
    if (wasCurrent)
        m_currentScreen = nullptr;
    m_screens.erase(m_screens.begin() + index);

    if (m_screens.empty()) {
        emit selectionCleared();
        SetCurrentScreen(nullptr);
        emit currentScreenNameChanged();
    } else if (wasCurrent && !m_closingProject) {
        // The screen before the removed one, or the next one when the first was removed.
        SelectScreen(m_screens[size_t(index > 0 ? index - 1 : 0)].get());
        emit currentScreenNameChanged();
    }
    ProjectEdit(*this).Commit();
    return true;
}

TMyScreen& Project::AppendScreenUnannounced(std::unique_ptr<TMyScreen> screen)
{
    // What is edited on the screen's diagram itself (a drop, a drag, a nudge) is an edit of the
    // project, whichever view made it.
    Diagram* diagram = screen->Diagram.get();
    // The diagram pointer is captured so the edit names the diagram that changed.
    diagram->EditCommitted = [this, diagram] { ProjectEdit(*this, diagram).Commit(); };
    return *m_screens.emplace_back(std::move(screen));
}

// Unlike RemoveScreen, no other screen is selected and no edit is committed. The erase destroys
// the screen, so the reference must not be used afterwards.
void Project::WithdrawScreen(TMyScreen& screen)
{
    const int index = IndexOfScreen(&screen);
    if (index < 0)
        return;
    emit screenRemoved(screen);
    if (m_currentScreen == &screen)
        m_currentScreen = nullptr;
    m_screens.erase(m_screens.begin() + index);
}

TMyScreen& Project::AdoptScreen(std::unique_ptr<TMyScreen> screen, bool makeCurrent)
{
    TMyScreen& adopted = AppendScreenUnannounced(std::move(screen));
    // No signal is emitted and the context is not refreshed here.
    if (makeCurrent || !m_currentScreen)
        m_currentScreen = &adopted;
    return adopted;
}

void Project::NameUnnamedReadScreen(TMyScreen& screen)
{
    // Each NamesChanged moves the diagram's revision. The Refresh inside UniqueName therefore
    // reads this screen without its old name, and the next Refresh counts the new one.
    screen.Name.clear();
    screen.Diagram->NamesChanged();
    screen.Name = UniqueName(QStringLiteral("TMyScreen"));
    screen.Diagram->NamesChanged();
    emit screenAdded(screen, false);
}

void Project::SetCurrentScreenWhileReading(TMyScreen* screen)
{
    // This is the reading counterpart of SetCurrentScreen: diagrams are not enabled or disabled,
    // and screenReadAsCurrent is emitted instead of currentScreenChanged.
    m_currentScreen = screen;
    RefreshDisplayContext();
    emit screenReadAsCurrent(*screen);
    FollowScreenOrientation();
    RefreshDisplayContext();
}

void Project::SelectScreen(TMyScreen* screen)
{
    ShowScreen(screen);
    // Each screen takes its first state when it is first shown, rather than all as a project opens.
    if (screen && !screen->Diagram->HasUndoState())
        screen->Diagram->SetUndoBaseline();
}

void Project::ShowScreen(TMyScreen* screen)
{
    SetCurrentScreen(screen);
    if (!screen)
        return;
    NotifyZoomChanged();
    // The first screen shown becomes the start screen when the project has none.
    if (!screen->StartScreen && !GetStartScreen())
        screen->StartScreen = true;
    TatDiagram& d = *screen->Diagram;
    // A diagram without layers gets "Layer0", and its current layer becomes 0.
    if (d.Layers.empty()) {
        d.AddLayer(QStringLiteral("Layer") + QString::number(d.Layers.size()));
        screen->CurrentLayer = int(d.Layers.size()) - 1;
    }
}

void Project::SetStatus(const QString& selection)
{
    emit statusChanged(selection, m_currentScreen ? m_currentScreen->Name : QString(), m_projectFileName);
}

void Project::NotifySelectionCleared()
{
    emit selectionCleared();
}

void Project::NotifyCurrentScreenNameChanged()
{
    emit currentScreenNameChanged();
}

void Project::NotifyResourceFileChanged()
{
    emit resourceFileChanged();
}

void Project::NotifyZoomChanged()
{
    // For example, a zoom of 150 is shown as "150%".
    if (m_currentScreen)
        emit zoomTextChanged(QString::number(m_currentScreen->Diagram->Zoom) + u'%');
}

void Project::NotifyOpened()
{
    emit opened();
}

void Project::InitScreen(TMyScreen* screen, const QString& name, int currentLayer, const QString& gridColorText,
                         bool showGrid, int orientation, const QString& screenColorText, bool staticScreen,
                         bool startScreen)
{
    if (!screen)
        return;
    // Convert first, so that a bad colour leaves the screen as it was.
    TColor screenColor = screen->ScreenColor;
    if (!screenColorText.isEmpty() && !StringToColor(screenColorText, &screenColor))
        throw FileError(QStringLiteral("'%1' is not a valid colour").arg(screenColorText));
    TColor gridColor = screen->GridColor;
    if (!gridColorText.isEmpty() && !StringToColor(gridColorText, &gridColor))
        throw FileError(QStringLiteral("'%1' is not a valid colour").arg(gridColorText));

    // The name is cut to 255 characters; no identifier check is made here.
    screen->Name = name.left(255);
    screen->Diagram->NamesChanged();
    screen->StartScreen = startScreen;
    screen->StaticScreen = staticScreen;
    screen->ScreenColor = screenColor;
    screen->CurrentLayer = currentLayer;
    screen->SetOrientation(orientation);
    screen->SetShowGrid(showGrid);
    if (!gridColorText.isEmpty())
        screen->SetGridColor(gridColor);
    // While a project is loading, the screen is made current without being selected, so no undo
    // baseline is set. Otherwise SelectScreen shows it again and sets its baseline.
    if (m_loadingProject) {
        SetCurrentScreenWhileReading(screen);
        emit screenAdded(*screen, false);
        return;
    }
    SetCurrentScreen(screen);
    emit screenAdded(*screen, true);
    SelectScreen(screen);
}

TMyScreen* Project::GetStartScreen() const
{
    // The first start screen in list order is returned.
    for (const auto& screen : m_screens)
        if (screen->StartScreen)
            return screen.get();
    return nullptr;
}

DiagramControl* Project::FindObjectOnScreen(const QString& className, const QString& objectName, int screenIndex) const
{
    // An index outside the list gives nullptr. Otherwise the first control with that class and
    // exact name is returned.
    if (screenIndex < 0 || screenIndex >= int(m_screens.size()))
        return nullptr;
    const TatDiagram& d = *m_screens[size_t(screenIndex)]->Diagram;
    for (int i = 0; i < d.ControlCount(); ++i) {
        DiagramControl* c = d.Control(i);
        if (c->ClassName() == className && c->Name == objectName)
            return c;
    }
    return nullptr;
}

void Project::ApplyDisplayColours()
{
    RefreshDisplayContext();
    // Colours are derived from the refreshed controller name and then passed to every screen.
    const DisplayColors colors = DrawColors(m_context->ControllerName);
    emit displayColoursChanged(colors);
    for (const auto& screen : m_screens)
        screen->ApplyDisplayColors(colors);
}

// ----- event-routine names ----------------------------------------------------------------------------

void Project::SortUniqueHandlerNames(QStringList& names)
{
    // Each name is folded once, and the first of the names that fold alike is kept: every
    // generation sorts all the routines the objects name, a thousand and more in a large project,
    // and comparing without regard to case folds both names at every comparison.
    struct Entry {
        QString key;
        qsizetype at;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    QSet<QString> seen;
    seen.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString key = FoldedName(names[i]);
        const qsizetype before = seen.size();
        seen.insert(key);
        // The set grows only for the first name of each folded key, so that name keeps its
        // original spelling and position index.
        if (seen.size() != before)
            entries.push_back({std::move(key), i});
    }
    // Sorting by the folded key orders names without regard to case. For example, "onClick",
    // "OnClick", "alpha" becomes "alpha", "onClick".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    QStringList unique;
    unique.reserve(qsizetype(entries.size()));
    for (const Entry& entry : entries)
        unique.append(names[entry.at]);
    names = unique;
}

void Project::SetHandlerNames(const QStringList& names)
{
    m_handlerNames = names;
    SortUniqueHandlerNames(m_handlerNames);
}

void Project::RenameHandlerName(const QString& previousName, const QString& name)
{
    // indexOf matches case-sensitively. An unmatched previous name leaves the list as it was and
    // appends the new name, which the sort then drops if it folds like a name already present.
    const qsizetype at = m_handlerNames.indexOf(previousName);
    if (at >= 0)
        m_handlerNames[at] = name;
    else
        m_handlerNames.append(name);
    SortUniqueHandlerNames(m_handlerNames);
}

void Project::SetMRUProjects(const QStringList& paths)
{
    m_mruProjects = paths;
}

void Project::AddHandlerName(const QString& name)
{
    if (name.isEmpty())
        return;
    const auto less = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // The binary search assumes the list is in case-insensitive order. A name already present in
    // any letter case is not added; empty names never are.
    const auto at = std::lower_bound(m_handlerNames.begin(), m_handlerNames.end(), name, less);
    if (at != m_handlerNames.end() && at->compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_handlerNames.insert(at, name);
}

void Project::CollectHandlerNames(const TMyScreen& screen)
{
    const TatDiagram& d = *screen.Diagram;
    for (int i = 0; i < d.ControlCount(); ++i)
        if (const DisplayObject* object = AsDisplayObject(d.Control(i)))
            for (const QString* name : {&object->OnUp, &object->OnDown, &object->OnClick, &object->OnPress})
                AddHandlerName(*name);
}

} // namespace pw
