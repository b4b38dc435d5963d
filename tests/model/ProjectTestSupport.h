#pragma once
// Shared set-up of the project tests: folders of their own with the shipped board definitions,
// the test boards and the program's pictures; sessions of a settings store, its controller and a
// project whose signals a recorder hears, with scripted dialogs, scripted file dialogs and a recording code generator; and the
// golden project (one screen with an object of every kind on a defined board).
#include "AcceptingMigration.h"
#include "BmpBuilder.h"
#include "SettingsTestSupport.h"

#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/files/ProjectFileFormat.h"
#include "model/settings/SettingsForms.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace pw {

// A target in assertion messages: its project information lines and what the file does not hold.
inline void PrintTo(const TargetConfig& t, std::ostream* out)
{
    const auto pin = [](const TouchPin& p) { return (p.Listed ? QStringLiteral("+") : QStringLiteral("-")) + p.Pin; };
    *out << "\n"
         << ProjectInfoLines(t, false).join(u'\n').toStdString() << "\nlanguage " << t.Language << " architecture "
         << int(t.Architecture) << " shown " << t.ShownController.toStdString() << ' ' << t.DisplayWidth << 'x'
         << t.DisplayHeight << " wide " << t.WideCaptionCounters << " medium " << t.Resources.Medium.toStdString()
         << " touch " << pin(t.TouchPanel.DriveA).toStdString() << ' ' << pin(t.TouchPanel.DriveB).toStdString() << ' '
         << pin(t.TouchPanel.DriveADirection).toStdString() << ' ' << pin(t.TouchPanel.DriveBDirection).toStdString()
         << " slots";
    for (const DisplayPin& p : t.DisplayPins)
        *out << ' ' << p.Slot;
    *out << '\n';
}

} // namespace pw

namespace pw::test {

// Records what the project tells its panels, and answers the project's dialogs.
class RecordingViews : public ProjectDialogs {
public:
    QStringList calls;
    QString caption;
    QStringList newProjectPaths; // answers of the new-project dialog; none left: Cancel
    QList<int> settingsAnswers;  // answers of the settings dialog; none left: OK
    // When set, plays the settings dialog (shows it, chooses, OK or Cancel) in place of the answers.
    std::function<int()> settingsDialog;

    void Attach(Project& project)
    {
        project.SetDialogs(this);
        QObject::connect(&project, &Project::fileNameChanged,
                         [this](const QString& path) { caption = Project::WindowCaption(path); });
        QObject::connect(&project, &Project::screenAdded, [this](TMyScreen& screen, bool select) {
            calls << QStringLiteral("added %1%2").arg(screen.Name, select ? QStringLiteral(" selected") : QString());
        });
        QObject::connect(&project, &Project::screenRemoved,
                         [this](TMyScreen& screen) { calls << QStringLiteral("removed ") + screen.Name; });
        QObject::connect(&project, &Project::closed, [this] { calls << QStringLiteral("closed"); });
        QObject::connect(&project, &Project::generatedFilesChanged,
                         [this] { calls << QStringLiteral("show generated"); });
        QObject::connect(&project, &Project::closedByCommand, [this] { calls << QStringLiteral("welcome"); });
    }
    bool ShowNewProjectDialog(NewProjectForm& form) override;
    int ShowProjectSettingsDialog() override
    {
        calls << QStringLiteral("settings dialog");
        if (settingsDialog)
            return settingsDialog();
        return settingsAnswers.isEmpty() ? mrOk : settingsAnswers.takeFirst();
    }
};

class ScriptedFileDialogs : public ProjectFileDialogs {
public:
    QStringList answers; // consumed front first; none left: cancelled
    QString GetOpenFileName(Kind, const QString&) override { return next(); }
    QString GetSaveFileName(Kind, const QString&) override { return next(); }
    QString GetFolder(const QString&) override { return next(); }

private:
    QString next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

class RecordingGeneration : public CodeGenerationHook {
public:
    int runs = 0;
    QString failure;              // a run fails with this message when it is set
    std::function<void()> during; // what happens outside while a run goes on
    bool Generate(Project&) override
    {
        ++runs;
        if (during)
            during();
        if (!failure.isEmpty())
            throw FileError(failure);
        return true;
    }
};

// One program instance: settings store, controller, project and its fakes.
struct Session {
    ProgramSettings settings;
    SettingsController controller{settings};
    RecordingViews views;
    ScriptedFileDialogs files;
    RecordingGeneration generation;
    MemoryDiagramClipboard clipboard;
    std::unique_ptr<Project> project;

    Session()
    {
        controller.Initialize();
        project = std::make_unique<Project>(controller.settings());
        controller.SetProject(project.get());
        views.Attach(*project);
        project->SetFileDialogs(&files);
        project->files().SetCodeGeneration(&generation);
        project->clipboardCommands().SetClipboard(&clipboard);
        project->SetTextMeasurer(std::make_shared<FixedTextMeasurer>());
        settings.GenerateCodeOnSave = false;
    }
    Project& p() { return *project; }
    ProgramSettings& s() { return settings; }
    SettingsController& c() { return controller; }
};

class ProjectHarness {
public:
    ProjectHarness()
    {
        env.UseShippedBoardDefs();
        for (const char* board : {"PwGoldenBoard.xml", "PwTwelveBoard.xml"})
            QFile::copy(Fixture(QStringLiteral("project/boards/")) + QLatin1String(board),
                        env.programBoards() + u'/' + QLatin1String(board));
        CopyTree(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Images"), env.dataDir() + QStringLiteral("/Images"));
    }

    std::unique_ptr<Session> NewSession() { return std::make_unique<Session>(); }
    QString Path(const QString& name) const { return work.filePath(name); }

    FolderEnvironment env;
    ScopedFakeDialogs dialogs;
    QTemporaryDir work;
};

inline bool RecordingViews::ShowNewProjectDialog(NewProjectForm& form)
{
    calls << QStringLiteral("new project dialog");
    if (newProjectPaths.isEmpty())
        return false;
    form.FileName = newProjectPaths.takeFirst();
    return true;
}

// The instructions (message texts) of the dialogs shown, in order.
// The peak of the process's resident memory since ResetPeakMemory, in KiB; -1 when the system
// does not tell.
inline qint64 PeakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

inline bool ResetPeakMemory()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    return reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
}

// The sanitizers' allocator keeps what is freed and copies what is resized: peaks mean nothing
// under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocatorKeepsFreedMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAllocatorKeepsFreedMemory = true;
#else
constexpr bool kAllocatorKeepsFreedMemory = false;
#endif
#else
constexpr bool kAllocatorKeepsFreedMemory = false;
#endif

inline QStringList ShownInstructions(const FakeDialogs& fake)
{
    QStringList out;
    for (const auto& shown : fake.shown)
        out << shown.instruction;
    return out;
}

// Byte-identical files; on a difference the first differing line is named.
inline void ExpectSameFile(const QString& actual, const QString& expected)
{
    const QByteArray a = ReadFile(actual);
    const QByteArray e = ReadFile(expected);
    if (a == e)
        return;
    const QStringList al = SplitLines(DecodeCp1252(a));
    const QStringList el = SplitLines(DecodeCp1252(e));
    for (int i = 0; i < std::max(al.size(), el.size()); ++i) {
        const QString x = al.value(i, QStringLiteral("<none>"));
        const QString y = el.value(i, QStringLiteral("<none>"));
        if (x != y) {
            ADD_FAILURE() << "line " << i + 1 << ": got [" << x.toStdString() << "] expected [" << y.toStdString()
                          << "]";
            return;
        }
    }
    ADD_FAILURE() << "files differ in their line ends";
}

template <typename T>
T* AddObject(Project& project, ObjectKind kind, double left, double top)
{
    auto control = CreateDisplayObject(kind, *project.displayContext());
    auto* block = dynamic_cast<Block*>(control.get());
    if (block)
        block->SetBounds(left, top, block->Width(), block->Height());
    T* object = dynamic_cast<T*>(control.get());
    project.CurrentScreen()->Diagram->AddControl(std::move(control));
    return object;
}

// A small one-bit picture (8 x 4, a diagonal lit).
inline QByteArray SmallPicture()
{
    BmpSpec spec;
    spec.lit = [](int x, int y) { return x == y; };
    return BuildBmp(spec);
}

// The golden project on the current session: board PwGoldenBoard, one screen with an object of
// every kind, event routines on some, an empty code box.
inline void BuildGoldenProject(Session& session, const QString& path)
{
    SettingsController& c = session.c();
    ASSERT_TRUE(c.SelectComboItem(SettingsField::Board, QStringLiteral("PwGoldenBoard")));
    TargetConfig t = c.target();
    t.Resources.DeclarationCode.clear();
    t.Resources.InitCode = {QStringLiteral("void Init_Ext_Mem() {"), QString(), QStringLiteral("}")};
    c.SetTarget(t);
    Project& p = session.p();
    p.SetProjectFileName(path);
    p.AddScreen();
    ASSERT_NE(p.CurrentScreen(), nullptr);

    auto* button = AddObject<TDgrButton>(p, ObjectKind::Button, 2, 2);
    button->OnUp = QStringLiteral("Button1Up");
    button->OnClick = QStringLiteral("Button1Click");
    AddObject<TDgrButtonRound>(p, ObjectKind::ButtonRound, 40, 2)->OnPress = QStringLiteral("Button1Up");
    AddObject<TDgrCircleButton>(p, ObjectKind::CircleButton, 80, 2);
    auto* label = AddObject<TDgrLabel>(p, ObjectKind::Label, 2, 30);
    label->TextCells[0].Text = QStringLiteral("It's 25") + QChar(0xB0) + u'C';
    label->OnDown = QStringLiteral("LabelDown");
    auto* image = AddObject<TDgrImage>(p, ObjectKind::Image, 30, 30);
    image->Picture = SmallPicture();
    image->PicturePath.clear();
    image->PictureWidth = 8;
    image->PictureHeight = 4;
    AddObject<TDgrCheckBox>(p, ObjectKind::CheckBox, 50, 30);
    AddObject<TDgrRadioButton>(p, ObjectKind::RadioButton, 70, 30);
    AddObject<TDgrProgressBar>(p, ObjectKind::ProgressBar, 90, 30);
    AddObject<TDgrBox>(p, ObjectKind::Box, 2, 50);
    AddObject<TDgrBoxRound>(p, ObjectKind::BoxRound, 20, 50);
    AddObject<TDgrCircle>(p, ObjectKind::Circle, 40, 50);
    AddObject<TDgrLine>(p, ObjectKind::Line, 0, 0);
    // As the designer leaves them: every object in the display colours.
    p.ApplyDisplayColours();
}

} // namespace pw::test
