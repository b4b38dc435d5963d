// Reading project files: the settings reader's key rules, the screen section (legacy object
// blocks, Booleans written as numbers, a missing ActiveScreen line), the checks that refuse a
// file, and every prefix of the golden file.
#include "ProjectTestSupport.h"
#include "diagram/DiagramText.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/objects/ObjectPainters.h"
#include "model/ProjectEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <functional>
#include <sys/stat.h>

using namespace pw;
using namespace pw::test;

namespace {

QStringList GoldenLines()
{
    return ReadTextLines(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")));
}

// The golden file with its screen section replaced.
QStringList WithScreenSection(const QStringList& section)
{
    QStringList lines = GoldenLines();
    const int start = lines.indexOf(QStringLiteral("SCREEN_SECTION"));
    const int end = lines.indexOf(QStringLiteral("SCREEN_SECTION_END"));
    lines.erase(lines.begin() + start + 1, lines.begin() + end);
    for (int i = 0; i < section.size(); ++i)
        lines.insert(start + 1 + i, section[i]);
    return lines;
}

QStringList GoldenReplacing(const QString& from, const QString& to)
{
    QStringList lines = GoldenLines();
    const int i = lines.indexOf(from);
    EXPECT_GE(i, 0) << from.toStdString();
    if (i >= 0)
        lines[i] = to;
    return lines;
}

struct Opened {
    std::unique_ptr<Session> session;
    bool ok = false;
};

Opened OpenLines(ProjectHarness& h, const QStringList& lines, const QString& name = QStringLiteral("Read.pnwrt"))
{
    const QString path = h.Path(name);
    WriteTextLines(path, lines);
    Opened o{h.NewSession()};
    o.ok = o.session->p().files().OpenProject(path);
    return o;
}

// The one warning an opening showed (a failure is recorded when there is not exactly one).
QString OneWarning(ProjectHarness& h, const Opened& o)
{
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(h.dialogs.fake.shown.size(), 1);
    if (h.dialogs.fake.shown.size() != 1)
        return {};
    EXPECT_EQ(h.dialogs.fake.shown.first().icon, MsgIcon::Warning);
    return h.dialogs.fake.shown.first().instruction;
}

} // namespace

// Each case reads a section that names the golden board, whose definition gives what the section
// leaves out (clock 24000000, threshold 700, XMin 90, YMin 100).
TEST(ProjectReader, SettingsKeyRules)
{
    ProjectHarness h;
    struct Case {
        const char* what;
        QStringList lines;
        std::function<void(const TargetConfig&, Session&)> check;
    };
    const auto L = [](std::initializer_list<const char*> lines) {
        QStringList out = {QStringLiteral("CLOCK = 111"), QStringLiteral("PROJECT_INFO_START"),
                           QStringLiteral("BOARD = PwGoldenBoard")};
        for (const char* line : lines)
            out << QString::fromLatin1(line);
        return out;
    };
    const std::vector<Case> cases = {
        {"nothing before the start line is read", L({}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.Clock, QStringLiteral("24000000")); }},
        {"BOARD only at the line start", L({" BOARD = PwTwelveBoard"}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.Board, QStringLiteral("PwGoldenBoard")); }},
        {"BOARD in any letter case", L({"BOARD = pwtwelveboard"}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.Board, QStringLiteral("PwTwelveBoard")); }},
        {"a board the definitions lack reads as the Custom board", L({"BOARD = Vanished"}),
         [](const TargetConfig& t, Session&) {
             EXPECT_EQ(t.Board, kCustomBoard);
             EXPECT_EQ(t.Clock, QStringLiteral("8000000"));
         }},
        {"the first key of the table decides", L({"DEVICE_CLOCK = 1234"}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.Clock, QStringLiteral("24000000")); }},
        {"keys anywhere in the line", L({"my CLOCK = 1234"}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.Clock, QStringLiteral("1234")); }},
        {"an empty value changes nothing", L({"THRESHOLD     = ", "CLOCK ="}),
         [](const TargetConfig& t, Session&) {
             EXPECT_EQ(t.TouchPanel.Threshold, QStringLiteral("700"));
             EXPECT_EQ(t.Clock, QStringLiteral("24000000"));
         }},
        {"code block lines are code, not keys", L({"ADC_CODE_START", "XMIN = 5", "", "ADC_CODE_ENDING", "XMAX = 6"}),
         [](const TargetConfig& t, Session&) {
             EXPECT_EQ(t.TouchPanel.AdcInitCode, QStringList({QStringLiteral("XMIN = 5"), QString()}));
             EXPECT_EQ(t.TouchPanel.Calibration.XMin, QStringLiteral("90"));
             EXPECT_EQ(t.TouchPanel.Calibration.XMax, QStringLiteral("6"));
         }},
        {"a code block without its end runs to the end", L({"GET_DATA_CODE_START", "YMIN = 1"}),
         [](const TargetConfig& t, Session&) {
             EXPECT_EQ(t.Resources.ReadCode, QStringList({QStringLiteral("YMIN = 1")}));
             EXPECT_EQ(t.TouchPanel.Calibration.YMin, QStringLiteral("100"));
         }},
        {"an empty code block stays empty", L({"INIT_MCU_CODE_START", "INIT_MCU_CODE_END"}),
         [](const TargetConfig& t, Session&) { EXPECT_TRUE(t.McuInitCode.isEmpty()); }},
        {"touch-panel names map to their lines",
         L({"TP_CONNECTION_START", "DriveA = RB7", "Other = 1", "TP_CONNECTION_END"}),
         [](const TargetConfig& t, Session&) { EXPECT_EQ(t.TouchPanel.DriveA.Pin, QStringLiteral("RB7")); }},
        {"Booleans in words and numbers, defaults for the rest",
         L({"RSRC_JPEG2BMP = maybe", "RSRC_FILESYS = 0", "EXT_RSRC = maybe", "ONE_PIXEL_SPACE_WIDTH = -1",
            "TP_CHECKED = false"}),
         [](const TargetConfig& t, Session& s) {
             EXPECT_TRUE(t.Resources.JpegAsBmp);
             EXPECT_FALSE(t.Resources.FileSystem);
             EXPECT_FALSE(s.p().ExternalResources());
             EXPECT_TRUE(t.OnePixelSpace);
             EXPECT_FALSE(t.TouchPanel.Enabled);
         }},
        {"calibration and touch panel switch", L({"CALIBRATION   = Preset", "TP_ENABLE     = 0"}),
         [](const TargetConfig& t, Session& s) {
             EXPECT_TRUE(t.TouchPanel.Calibration.Preset);
             EXPECT_FALSE(t.TouchPanel.Enabled);
             // The settings dialog shows the touch-panel fields disabled.
             EXPECT_FALSE(s.c().dialog().IsEnabled(SettingsField::ReadXChannel));
         }},
        {"resource format", L({"RSRC_FORMAT   = BINARY"}),
         [](const TargetConfig& t, Session&) { EXPECT_TRUE(t.Resources.External); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto session = h.NewSession();
        session->p().files().LoadProject_Settings(c.lines);
        c.check(session->p().target(), *session);
    }
}

// Stored display connections on a defined board take the board's columns by their kind, whatever
// the settings showed before.
TEST(ProjectReader, DefinedBoardConnectionsTakeTheBoardsColumns)
{
    ProjectHarness h;
    auto session = h.NewSession();
    ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Board, QStringLiteral("PwTwelveBoard")));
    session->p().files().LoadProject_Settings(
        {QStringLiteral("PROJECT_INFO_START"), QStringLiteral("BOARD = PwGoldenBoard"),
         QStringLiteral("TFT_CONNECTION_START"), QStringLiteral("A = 1"), QStringLiteral("B_Direction = 2"),
         QStringLiteral("C=3"), QStringLiteral("TFT_CONNECTION_END")});
    const std::vector<DisplayPin> expected = {
        {QStringLiteral("A"), QStringLiteral("1"), 0},
        {QStringLiteral("C"), QStringLiteral("3"), 1},
        {QStringLiteral("B_Direction"), QStringLiteral("2"), kConnectionColumnRows},
    };
    EXPECT_EQ(session->p().target().DisplayPins, expected);
}

TEST(ProjectReader, LegacyObjectBlocksAndNumericBooleans)
{
    ProjectHarness h;
    const QStringList section = {
        QString(),
        QStringLiteral("\tScreenName=Main"),
        QStringLiteral("\t\tCurrentLayer=0"),
        QStringLiteral("\t\tStartScreen=-1"),
        QStringLiteral("\t\tStaticScreen=0"),
        QStringLiteral("\t\tScreenColor=$00102030"),
        QStringLiteral("\t\tScreenShowGrid=-1"),
        QStringLiteral("\t\tObjectName=Button1"),
        QStringLiteral("\t\t\tOnUp=LegacyUp"),
        QStringLiteral("\t\t\tOnPress="),
        QStringLiteral("\t\t\tClassName=TDgrButton"),
        QStringLiteral("\t\t\tStartChar=40"),
        QStringLiteral("\t\t\tStatic=True"),
        QStringLiteral("\t\tObjectName=Label1"),
        QStringLiteral("\t\t\tClassName=TDgrLabel"),
        QStringLiteral("\t\t\tFontColor=2"),
        QStringLiteral("\tScreenCount=1"),
        QStringLiteral("\tActiveScreen=Main"),
        QString(),
    };
    Opened o = OpenLines(h, WithScreenSection(section));
    ASSERT_TRUE(o.ok);
    Project& p = o.session->p();
    ASSERT_EQ(p.Screens().size(), 1u);
    TMyScreen& screen = *p.Screens()[0];
    EXPECT_EQ(p.CurrentScreen(), &screen);
    EXPECT_EQ(screen.Name, QStringLiteral("Main"));
    EXPECT_TRUE(screen.StartScreen);
    EXPECT_FALSE(screen.StaticScreen);
    EXPECT_TRUE(screen.ShowGrid);
    EXPECT_EQ(screen.ScreenColor, 0x00102030);

    auto* button = dynamic_cast<TDgrButton*>(screen.Diagram->FindControl(QStringLiteral("Button1")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->OnUp, QStringLiteral("LegacyUp"));
    EXPECT_EQ(button->OnClick, QStringLiteral("Button1Click")); // empty legacy values change nothing
    EXPECT_EQ(button->StartChar, 40);
    EXPECT_TRUE(button->Static_);
    auto* label = dynamic_cast<TDgrLabel*>(screen.Diagram->FindControl(QStringLiteral("Label1")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->FontColorCode(), 2);
    EXPECT_TRUE(p.HandlerNames().contains(QStringLiteral("LegacyUp")));
}

TEST(ProjectReader, LegacyBlockWithoutClassLineIsACorruptedFile)
{
    ProjectHarness h;
    Opened o = OpenLines(
        h, WithScreenSection({QStringLiteral("\tScreenName=Screen1"), QStringLiteral("\t\tObjectName=Button1"),
                              QStringLiteral("\t\t\tOnUp=X"), QStringLiteral("\tScreenCount=1")}));
    EXPECT_FALSE(o.ok);
    ASSERT_FALSE(h.dialogs.fake.shown.isEmpty());
    const auto& shown = h.dialogs.fake.shown.last();
    EXPECT_EQ(shown.instruction, QStringLiteral("Cannot load project file"));
    EXPECT_EQ(shown.content, QStringLiteral("File corrupted."));
    EXPECT_EQ(shown.detail,
              QStringLiteral("Project file \"%1\" is corrupted.").arg(h.Path(QStringLiteral("Read.pnwrt"))));
    EXPECT_TRUE(o.session->p().Screens().empty());
    EXPECT_TRUE(o.session->p().ProjectFileName().isEmpty());
}

TEST(ProjectReader, LastScreenBlockCountsWithoutActiveScreenLine)
{
    ProjectHarness h;
    Opened o =
        OpenLines(h, WithScreenSection({QStringLiteral("\tScreenName=Only"), QStringLiteral("\t\tStaticScreen=True"),
                                        QStringLiteral("\t\tScreenOrientation=2"), QStringLiteral("\tScreenCount=1")}));
    ASSERT_TRUE(o.ok);
    const TMyScreen& screen = *o.session->p().Screens()[0];
    EXPECT_EQ(screen.Name, QStringLiteral("Only"));
    EXPECT_TRUE(screen.StaticScreen);
    EXPECT_EQ(screen.Orientation, 2);
    EXPECT_EQ(screen.Diagram->Page.Orientation, PageOrientation::poPortrait);
    // It is the screen shown, with a first state to return to, so the first edit on it can be undone.
    EXPECT_EQ(o.session->p().CurrentScreen(), &screen);
    EXPECT_TRUE(screen.Diagram->HasUndoState());
}

TEST(ProjectReader, HandlerNamesComeFromTheObjectsNotFromText)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Names.pnwrt"));
    {
        auto session = h.NewSession();
        Project& p = session->p();
        p.SetProjectFileName(path);
        p.AddScreen();
        AddObject<TDgrLabel>(p, ObjectKind::Label, 1, 1)->TextCells[0].Text = QStringLiteral("OnUp = 'Fake'");
        auto* a = AddObject<TDgrButton>(p, ObjectKind::Button, 1, 20);
        a->OnUp = QStringLiteral("shared");
        a->OnPress = QStringLiteral("Zed");
        AddObject<TDgrButton>(p, ObjectKind::Button, 40, 20)->OnDown = QStringLiteral("Shared");
        p.files().SaveProject(path, false, false);
    }
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    ASSERT_EQ(reader->p().HandlerNames().size(), 2);
    EXPECT_EQ(reader->p().HandlerNames()[0].toLower(), QStringLiteral("shared"));
    EXPECT_EQ(reader->p().HandlerNames()[1], QStringLiteral("Zed"));
}

TEST(ProjectReader, RefusedFiles)
{
    ProjectHarness h;
    const QString golden = Fixture(QStringLiteral("expected/GoldenProject.pnwrt"));

    // Wrong extension (the comparison is case-sensitive).
    for (const char* name : {"Golden.PNWRT", "Golden.pnwrt.bak"}) {
        SCOPED_TRACE(name);
        h.dialogs.fake.clear();
        const QString path = h.Path(QLatin1String(name));
        QFile::copy(golden, path);
        auto session = h.NewSession();
        EXPECT_FALSE(session->p().files().OpenProject(path));
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        const auto& shown = h.dialogs.fake.shown.first();
        EXPECT_EQ(shown.kind, FakeDialogs::Kind::Info);
        EXPECT_EQ(shown.instruction, QStringLiteral("Wrong project file extension"));
        EXPECT_EQ(shown.content,
                  QStringLiteral("You are trying to drag in a file which seems not to be a valid project file."));
        EXPECT_EQ(shown.detail, QStringLiteral("Please try drag valid project file."));
    }

    // Missing file or no name: nothing, no message.
    h.dialogs.fake.clear();
    auto session = h.NewSession();
    EXPECT_FALSE(session->p().files().OpenProject(QString()));
    EXPECT_FALSE(session->p().files().OpenProject(h.Path(QStringLiteral("Missing.pnwrt"))));
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
}

TEST(ProjectReader, ScreenCountMismatchIsRefusedBeforeAnythingChanges)
{
    ProjectHarness h;
    for (const char* count : {"\tScreenCount=2", "\tScreenCount=0", "\tScreenCount=x"}) {
        SCOPED_TRACE(count);
        h.dialogs.fake.clear();
        Opened o = OpenLines(h, GoldenReplacing(QStringLiteral("\tScreenCount=1"), QLatin1String(count)));
        EXPECT_FALSE(o.ok);
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(h.dialogs.fake.shown.first().icon, MsgIcon::Error);
        EXPECT_TRUE(o.session->p().Screens().empty());
        EXPECT_TRUE(o.session->p().ProjectFileName().isEmpty());
        // The settings were not touched.
        EXPECT_EQ(o.session->p().target().Board, kCustomBoard);
    }
}

TEST(ProjectReader, UnknownClassIsReportedAndNothingStaysOpen)
{
    ProjectHarness h;
    Opened o = OpenLines(
        h, GoldenReplacing(QStringLiteral("  object Box1: TDgrBox"), QStringLiteral("  object Box1: TDgrNothing")));
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_TRUE(h.dialogs.fake.shown.first().instruction.contains(QStringLiteral("TDgrNothing")));
    EXPECT_TRUE(o.session->p().Screens().empty());
    EXPECT_FALSE(o.session->p().IsProjectOpen());
}

TEST(ProjectReader, EveryPrefixOfTheGoldenFileIsRejectedOrRead)
{
    ProjectHarness h;
    const QByteArray golden = ReadFile(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")));
    auto session = h.NewSession();
    AcceptingMigration migration;
    session->p().files().SetMigration(&migration);
    const QString path = h.Path(QStringLiteral("Prefix.pnwrt"));

    // Every byte from the screen section on, where the readers work; in the diagram texts before
    // it (all refused for want of a screen count) every line end and the middle of every line.
    const qsizetype section = golden.indexOf("SCREEN_SECTION");
    std::vector<qsizetype> cuts;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < section; ++i)
        if (golden[i] == '\n') {
            cuts.push_back((lineStart + i) / 2);
            cuts.push_back(i + 1);
            lineStart = i + 1;
        }
    for (qsizetype i = section; i <= golden.size(); ++i)
        cuts.push_back(i);
    // A file cut anywhere before the end of its project information is damaged: it is refused
    // with the line where it ends, before the open project is touched.
    const qsizetype whole = golden.indexOf("PROJECT_INFO_END") + qsizetype(strlen("PROJECT_INFO_END"));
    int read = 0;
    for (qsizetype cut : cuts) {
        WriteFile(path, golden.left(cut));
        h.dialogs.fake.clear();
        const QString before = session->p().ProjectFileName();
        if (session->p().files().OpenProject(path)) {
            ++read;
            EXPECT_GE(cut, whole);
            EXPECT_EQ(session->p().Screens().size(), 1u) << cut;
        } else {
            EXPECT_LT(cut, whole);
            EXPECT_EQ(session->p().ProjectFileName(), before) << cut;
            ASSERT_EQ(h.dialogs.fake.shown.size(), 1) << cut;
            EXPECT_TRUE(h.dialogs.fake.shown.first().instruction.contains(
                QStringLiteral(" is not a Panelwright project or is damaged: line ")))
                << cut << h.dialogs.fake.shown.first().instruction.toStdString();
        }
    }
    EXPECT_EQ(read, golden.size() - whole + 1);
}

TEST(ProjectReader, DamagedFileLeavesTheOpenProjectOpen)
{
    ProjectHarness h;
    auto session = h.NewSession();
    Project& p = session->p();
    const QString golden = h.Path(QStringLiteral("Golden.pnwrt"));
    QFile::copy(Fixture(QStringLiteral("expected/GoldenProject.pnwrt")), golden);
    ASSERT_TRUE(p.files().OpenProject(golden));
    ProjectEdit(p).Commit();

    const QStringList lines = GoldenLines();
    const int sectionLine = int(lines.indexOf(QStringLiteral("SCREEN_SECTION"))) + 1;
    const struct {
        QStringList lines;
        QString message;
    } cases[] = {
        // Cut inside the diagram text: the reader says where the text ended.
        {lines.mid(0, sectionLine - 5),
         QStringLiteral("line %1: 'end' expected but end of text found").arg(sectionLine - 5)},
        {lines.mid(0, sectionLine + 3),
         QStringLiteral("line %1: the file ends inside its screen section (no \"SCREEN_SECTION_END\").")
             .arg(sectionLine + 3)},
        {lines.mid(0, lines.indexOf(QStringLiteral("PROJECT_INFO_START")) - 1),
         QStringLiteral("line %1: the file ends before its project information (\"PROJECT_INFO_START\").")
             .arg(lines.indexOf(QStringLiteral("PROJECT_INFO_START")) - 1)},
        {lines.mid(0, lines.size() - 3),
         QStringLiteral("line %1: the file ends inside its project information (no \"PROJECT_INFO_END\").")
             .arg(lines.size() - 3)},
        {{QStringLiteral("just some text")}, QStringLiteral("line 1: 'object' expected but 'just' found")},
    };
    for (const auto& c : cases) {
        const QString path = h.Path(QStringLiteral("Damaged.pnwrt"));
        WriteTextLines(path, c.lines);
        h.dialogs.fake.clear();
        EXPECT_FALSE(p.files().OpenProject(path));
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(h.dialogs.fake.shown.first().icon, MsgIcon::Error);
        EXPECT_EQ(h.dialogs.fake.shown.first().instruction.toStdString(),
                  (QDir::toNativeSeparators(path) + QStringLiteral(" is not a Panelwright project or is damaged: ") +
                   c.message)
                      .toStdString());
        // Nothing was asked or closed: the open project is as it was, unsaved changes included.
        EXPECT_EQ(p.ProjectFileName(), golden);
        EXPECT_EQ(p.Screens().size(), 1u);
        EXPECT_TRUE(p.IsModified());
    }
}

// Every opening error names the file and the line at fault, also those found while the diagrams
// and the screen section are read (after the checks of the whole file), and a screen name that
// is not an identifier is refused as an object name is; an empty file is called empty.
TEST(ProjectReader, EveryOpeningErrorNamesTheFileAndItsLine)
{
    ProjectHarness h;
    const QString badName = QString::fromLatin1("Scr\xff\x81"
                                                "een1");
    const struct {
        QStringList lines;
        QString message;
    } cases[] = {
        {{}, QStringLiteral("the file is empty.")},
        {{QString(), QStringLiteral("  ")}, QStringLiteral("the file is empty.")},
        {GoldenReplacing(QStringLiteral("  Zoom = 150.0"), QStringLiteral("  Zoom = NaN")),
         QStringLiteral("line 4: Invalid property value: Zoom")},
        {GoldenReplacing(QStringLiteral("\tScreenName=Screen1"), QStringLiteral("\tScreenName=") + badName),
         QStringLiteral("line 815: the screen name \"%1\" is not an identifier.").arg(badName)},
        {GoldenReplacing(QStringLiteral("\tScreenName=Screen1"), QStringLiteral("\tScreenName=Screen 1")),
         QStringLiteral("line 815: the screen name \"Screen 1\" is not an identifier.")},
        {GoldenReplacing(QStringLiteral("\t\tCurrentLayer=0"), QStringLiteral("\t\tCurrentLayer=x")),
         QStringLiteral("line 816: CurrentLayer: 'x' is not a valid integer value")},
        {GoldenReplacing(QStringLiteral("\t\tScreenColor=clSilver"), QStringLiteral("\t\tScreenColor=clNothing")),
         QStringLiteral("line 819: 'clNothing' is not a valid colour")},
        {QStringList{QString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")} + GoldenLines(),
         QStringLiteral("line 2: 'object' expected but '<' found")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        h.dialogs.fake.clear();
        Opened o = OpenLines(h, c.lines);
        EXPECT_FALSE(o.ok);
        EXPECT_FALSE(o.session->p().IsProjectOpen());
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(h.dialogs.fake.shown.first().instruction,
                  QDir::toNativeSeparators(h.Path(QStringLiteral("Read.pnwrt"))) +
                      QStringLiteral(" is not a Panelwright project or is damaged: ") + c.message);
    }
}

// A file that does not begin as a project, in either form the reader takes, is refused from its
// head: the rest is never read, so a huge one costs neither time nor memory.
TEST(ProjectReader, AHugeFileThatIsNoProjectIsRefusedFromItsHead)
{
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak memory of the process cannot be reset here";
    const struct {
        QByteArray head;
        qint64 size;
        QString message;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n", 200ll << 20,
         QStringLiteral("line 1: 'object' expected but '<' found")},
        // The head of an older XML project, but larger than any: the converter would read it whole.
        {"<?xml version=\"1.0\"?>\r\n<TESSEL_TP_PRJ>\r\n", 1ll << 30,
         QStringLiteral("the file begins as an older XML project but holds 1024.0 MB, more than the 16 MB such a "
                        "project can hold.")},
        // 17.04 MiB: said as it is, rounded down, not as 18.
        {"<?xml version=\"1.0\"?>\r\n<TESSEL_TP_PRJ>\r\n", (17ll << 20) + 40000,
         QStringLiteral("the file begins as an older XML project but holds 17.0 MB, more than the 16 MB such a "
                        "project can hold.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ProjectHarness h;
        const QString path = h.Path(QStringLiteral("Huge.pnwrt"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.head);
            ASSERT_TRUE(file.resize(c.size)); // the rest a hole: made at once
        }
        auto session = h.NewSession();
        ASSERT_TRUE(ResetPeakMemory());
        const qint64 before = PeakMemoryKiB();
        EXPECT_FALSE(session->p().files().OpenProject(path));
        EXPECT_LT(PeakMemoryKiB() - before, 16 * 1024) << "KiB";
        // Nothing was asked before the refusal.
        ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
        EXPECT_EQ(h.dialogs.fake.shown.first().instruction,
                  QDir::toNativeSeparators(path) + QStringLiteral(" is not a Panelwright project or is damaged: ") +
                      c.message);
    }
}

// A property as large as the file, written on one line or continued over many as the program
// writes it, is read without copies of it beside the file's text: the peak stays under three
// times the file. (The sanitizers' allocator keeps what is freed and copies what is resized.)
TEST(ProjectReader, ALargePropertyIsReadWithoutCopiesOfIt)
{
    if (kAllocatorKeepsFreedMemory)
        GTEST_SKIP() << "the sanitizers' allocator holds freed memory";
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak memory of the process cannot be reset here";
    const QString hint = QStringLiteral("    Hint = 'This is a button'");
    const qsizetype characters = 24 << 20;
    const QString run(characters, u'h');
    QStringList continued;
    for (qsizetype at = 0; at < characters; at += 64)
        continued << QStringLiteral("      '") + run.mid(at, 64) + (at + 64 < characters ? "' +" : "'");
    const QStringList forms[] = {{QStringLiteral("    Hint = '") + run + u'\''},
                                 QStringList{QStringLiteral("    Hint = ")} + continued};
    for (const QStringList& form : forms) {
        SCOPED_TRACE(form.size());
        ProjectHarness h;
        QStringList lines = GoldenLines();
        const qsizetype at = lines.indexOf(hint);
        ASSERT_GE(at, 0);
        lines.removeAt(at);
        for (qsizetype i = 0; i < form.size(); ++i)
            lines.insert(at + i, form[i]);
        const QString path = h.Path(QStringLiteral("Large.pnwrt"));
        WriteTextLines(path, lines);
        lines.clear();
        const qint64 fileKiB = QFileInfo(path).size() / 1024;
        auto session = h.NewSession();
        ASSERT_TRUE(ResetPeakMemory());
        const qint64 before = PeakMemoryKiB();
        ASSERT_TRUE(session->p().files().OpenProject(path));
        EXPECT_LT(PeakMemoryKiB() - before, 3 * fileKiB) << "KiB, for a file of " << fileKiB << " KiB";
        const auto* button = session->p().Screens().front()->Diagram->FindControl(QStringLiteral("Button1"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Hint.size(), characters);
    }
}

namespace {
// Drops the given lines (trimmed) from one object's block.
void DropFromObject(QStringList& lines, const QString& object, const QStringList& drop)
{
    int i = int(lines.indexOf(QStringLiteral("  object ") + object));
    EXPECT_GE(i, 0) << object.toStdString();
    for (; i >= 0 && i < lines.size() && lines[i] != QLatin1String("  end"); ++i)
        if (drop.contains(lines[i].trimmed()))
            lines.removeAt(i--);
}
} // namespace

// A line left out of the text held its stored default (the writer of the format leaves defaults
// out): a block without Shadow.VOffset is hidden, a label without Tag draws in "Clear".
TEST(ProjectReader, AbsentLinesReadAsTheStoredDefaults)
{
    ProjectHarness h;
    QStringList lines = GoldenLines();
    DropFromObject(lines, QStringLiteral("Box1: TDgrBox"), {QStringLiteral("Shadow.VOffset = 1")});
    DropFromObject(lines, QStringLiteral("Label1: TDgrLabel"),
                   {QStringLiteral("Tag = 1"), QStringLiteral("Shadow.HOffset = 0")});
    Opened o = OpenLines(h, lines);
    ASSERT_TRUE(o.ok);
    auto* box =
        dynamic_cast<TDgrBox*>(o.session->p().FindObjectOnScreen(QStringLiteral("TDgrBox"), QStringLiteral("Box1"), 0));
    auto* text = dynamic_cast<TDgrLabel*>(
        o.session->p().FindObjectOnScreen(QStringLiteral("TDgrLabel"), QStringLiteral("Label1"), 0));
    ASSERT_TRUE(box && text);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(box->VisibleIsSet());
    EXPECT_EQ(text->FontColor(), _clClear);
    EXPECT_EQ(text->MaxLength(), 2);
    EXPECT_TRUE(text->IsVisible());

    const QString saved = h.Path(QStringLiteral("Saved.pnwrt"));
    o.session->p().files().SaveProject(saved, false, false);
    const QStringList written = ReadTextLines(saved);
    const int boxAt = int(written.indexOf(QStringLiteral("  object Box1: TDgrBox")));
    EXPECT_TRUE(written.mid(boxAt, 40).contains(QStringLiteral("    Shadow.VOffset = 2")));
}

// An enumeration name the program does not know costs nothing: the project opens with one
// warning naming it, and saving writes the file back as read, with the line that marks the values
// as named. The page's orientation is the page's own and kept without a word.
TEST(ProjectReader, UnknownEnumerationValuesAreKeptThroughOpenAndSave)
{
    ProjectHarness h;
    QStringList lines = GoldenReplacing(QStringLiteral("  PageSettings.Orientation = poLandscape"),
                                        QStringLiteral("  PageSettings.Orientation = poSideways"));
    const int bar = int(lines.indexOf(QStringLiteral("    Orientation = _pbHorizontal")));
    ASSERT_GE(bar, 0);
    lines[bar] = QStringLiteral("    Orientation = _pbDiagonal");
    const int grid = int(lines.indexOf(QStringLiteral("  SnapGrid.Style = gsLines")));
    ASSERT_GE(grid, 0);
    lines[grid] = QStringLiteral("  SnapGrid.Style = gsHexagons");
    Opened o = OpenLines(h, lines);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(o.session->p().IsProjectOpen());
    const QString warning = OneWarning(h, o);
    EXPECT_TRUE(warning.endsWith(QStringLiteral(":\nDiagram1: SnapGrid.Style = gsHexagons\n"
                                                "ProgressBar1: Orientation = _pbDiagonal")))
        << warning.toStdString();

    const QString saved = h.Path(QStringLiteral("Saved.pnwrt"));
    o.session->p().files().SaveProject(saved, false, false);
    QStringList written = ReadTextLines(saved);
    const int mark = int(written.indexOf(QRegularExpression(QStringLiteral("^//KEPT VALUES = [0-9a-f]{32}$"))));
    ASSERT_GT(mark, 0);
    EXPECT_EQ(written.mid(mark - 1, 3), QStringList({QString(), written[mark], QString()}));
    written.remove(mark, 2);
    EXPECT_EQ(written, ReadTextLines(h.Path(QStringLiteral("Read.pnwrt"))));

    // A wrong kind of value is still no project.
    h.dialogs.fake.clear();
    Opened bad = OpenLines(h,
                           GoldenReplacing(QStringLiteral("  PageSettings.Orientation = poLandscape"),
                                           QStringLiteral("  PageSettings.Orientation = 'poLandscape'")),
                           QStringLiteral("Bad.pnwrt"));
    EXPECT_FALSE(bad.ok);
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    EXPECT_EQ(h.dialogs.fake.shown.first().icon, MsgIcon::Error);
}

// Values no field understands, single ones and collections (a line whose points another tool
// stores as a collection), are named with their objects on the opening that first meets them. The
// file as this program saved it keeps them and stays quiet, also for a kept value whose field the
// user has changed since (it is no longer written); a file changed elsewhere names them again.
// Page settings the page has no field for are its own: kept, never named.
TEST(ProjectReader, ValuesNotUnderstoodAreNamedUntilTheProgramSavedThem)
{
    ProjectHarness h;
    QStringList lines = GoldenLines();
    const int line = int(lines.indexOf(QStringLiteral("  object Line1: TDgrLine")));
    ASSERT_GE(line, 0);
    ASSERT_EQ(lines[line + 2], QStringLiteral("    X0 = 0.0"));
    lines.erase(lines.begin() + line + 2, lines.begin() + line + 6);
    const QStringList points = {"    Points = <",   "      item",       "        X = 10.0",
                                "        Y = 20.0", "      end",        "      item",
                                "        X = 60.0", "        Y = 20.0", "      end>"};
    for (int i = 0; i < points.size(); ++i)
        lines.insert(line + 2 + i, points[i]);
    const int button = int(lines.indexOf(QStringLiteral("  object Button1: TDgrButton")));
    lines.insert(button + 2, QStringLiteral("    Glyph.Layout = blGlyphTop"));
    const int bar = int(lines.indexOf(QStringLiteral("    Orientation = _pbHorizontal")));
    ASSERT_GE(bar, 0);
    lines[bar] = QStringLiteral("    Orientation = _pbDiagonal");
    const int margin = int(lines.indexOf(QStringLiteral("  PageSettings.BottomMargin = '0'")));
    ASSERT_GE(margin, 0);
    lines.insert(margin + 1, QStringLiteral("  PageSettings.PaperSource = 7"));
    lines.insert(margin + 2, QStringLiteral("  MeasUnit = muMillimeters"));

    const QString path = h.Path(QStringLiteral("Elsewhere.pnwrt"));
    const QString expected =
        QStringLiteral("Project ") + QDir::toNativeSeparators(path) +
        QStringLiteral(" was opened with warnings.\n\nThese stored values were not understood; they are kept as "
                       "they are and saved unchanged:\nButton1: Glyph.Layout = blGlyphTop\n"
                       "ProgressBar1: Orientation = _pbDiagonal\nLine1: Points = <2 items>");
    const auto openShows = [&](const QString& message) {
        h.dialogs.fake.clear();
        auto session = h.NewSession();
        EXPECT_TRUE(session->p().files().OpenProject(path));
        EXPECT_EQ(ShownInstructions(h.dialogs.fake), message.isEmpty() ? QStringList() : QStringList{message});
        return session;
    };
    WriteTextLines(path, lines);
    {
        auto first = openShows(expected);
        auto* progress = dynamic_cast<TDgrProgressBar*>(
            first->p().FindObjectOnScreen(QStringLiteral("TDgrProgressBar"), QStringLiteral("ProgressBar1"), 0));
        ASSERT_TRUE(progress);
        progress->Orientation = _pbVertical;
        first->p().files().SaveProject(path, false, false);
    }
    const QByteArray saved = ReadFile(path);
    const QStringList savedLines = ReadTextLines(path);
    EXPECT_TRUE(savedLines.contains(QStringLiteral("    Orientation = _pbVertical")));
    for (const char* kept : {"  PageSettings.PaperSource = 7", "  MeasUnit = muMillimeters",
                             "    Glyph.Layout = blGlyphTop", "        X = 60.0"})
        EXPECT_TRUE(savedLines.contains(kept)) << kept;

    // Opened again as saved: quiet, and saved back byte for byte.
    openShows({})->p().files().SaveProject(path, false, false);
    EXPECT_EQ(ReadFile(path), saved);

    // Changed elsewhere since: named again.
    QStringList changed = savedLines;
    changed[int(changed.indexOf(QStringLiteral("        X = 60.0")))] = QStringLiteral("        X = 70.0");
    WriteTextLines(path, changed);
    openShows(QString(expected).remove(QStringLiteral("\nProgressBar1: Orientation = _pbDiagonal")));
}

// A stored picture that cannot be decoded falls back on its picture file (relative to the
// project, and saved relative again); with no usable file the opening names the object.
TEST(ProjectReader, UndecodablePictureFallsBackOnItsFileOrIsNamed)
{
    ProjectHarness h;
    QStringList lines = GoldenLines();
    const int image = int(lines.indexOf(QStringLiteral("  object Image1: TDgrImage")));
    const int data = int(lines.indexOf(QStringLiteral("    Picture.Data = {"), image));
    ASSERT_GT(data, image);
    lines[data] = QStringLiteral("    Picture.Data = {424D0102}");
    lines.erase(lines.begin() + data + 1, lines.begin() + data + 4);
    const int path = int(lines.indexOf(QStringLiteral("    PicturePath = ''"), image));
    ASSERT_GT(path, data);
    lines[path] = QStringLiteral("    PicturePath = '.\\pic.bmp'");

    Opened missing = OpenLines(h, lines);
    EXPECT_TRUE(OneWarning(h, missing).contains(QStringLiteral("\nImage1 (.\\pic.bmp)")));
    auto* unread = dynamic_cast<TDgrImage*>(
        missing.session->p().FindObjectOnScreen(QStringLiteral("TDgrImage"), QStringLiteral("Image1"), 0));
    ASSERT_TRUE(unread);
    EXPECT_TRUE(unread->PictureUnreadable);

    test::BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.lit = [](int x, int y) { return x == 2 && y == 1; };
    WriteFile(h.Path(QStringLiteral("pic.bmp")), test::BuildBmp(spec));
    h.dialogs.fake.clear();
    Opened found = OpenLines(h, lines, QStringLiteral("Found.pnwrt"));
    ASSERT_TRUE(found.ok);
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    auto* read = dynamic_cast<TDgrImage*>(
        found.session->p().FindObjectOnScreen(QStringLiteral("TDgrImage"), QStringLiteral("Image1"), 0));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->PictureUnreadable);
    EXPECT_EQ(read->PictureWidth, 3);
    EXPECT_EQ(read->PixelMatrix.At(2, 1), _clDraw);
    EXPECT_EQ(read->PixelMatrix.At(1, 1), _clClear);
    const QString saved = h.Path(QStringLiteral("Saved.pnwrt"));
    found.session->p().files().SaveProject(saved, false, false);
    EXPECT_TRUE(ReadTextLines(saved).contains(QStringLiteral("    PicturePath = '.\\pic.bmp'")));
}

namespace {
// Replaces the first line after an object's header that reads `from` (trimmed).
void ReplaceInObject(QStringList& lines, const QString& object, const QString& from, const QString& to)
{
    const int at = int(lines.indexOf(QStringLiteral("  object ") + object));
    ASSERT_GE(at, 0) << object.toStdString();
    for (int i = at; i < lines.size(); ++i)
        if (lines[i].trimmed() == from) {
            lines[i] = lines[i].left(lines[i].indexOf(from)) + to;
            return;
        }
    ADD_FAILURE() << from.toStdString();
}
} // namespace

// Numbers no display can show are brought within bounds when read, with one warning naming the
// objects; painting the screen afterwards stays within the integers.
TEST(ProjectReader, ExtremeGeometryIsBoundedWithOneWarning)
{
    ProjectHarness h;
    QStringList lines = GoldenLines();
    ReplaceInObject(lines, QStringLiteral("ButtonRound1: TDgrButtonRound"), QStringLiteral("CornerRadius = 3"),
                    QStringLiteral("CornerRadius = 2147483647"));
    ReplaceInObject(lines, QStringLiteral("Box1: TDgrBox"), QStringLiteral("Left = 2.0"),
                    QStringLiteral("Left = 9.9E15"));
    ReplaceInObject(lines, QStringLiteral("Box1: TDgrBox"), QStringLiteral("Width = 30.0"),
                    QStringLiteral("Width = 3.0E300"));
    ReplaceInObject(lines, QStringLiteral("Line1: TDgrLine"), QStringLiteral("X1 = 5.0"),
                    QStringLiteral("X1 = -1.0E300"));
    Opened o = OpenLines(h, lines);
    EXPECT_TRUE(OneWarning(h, o).endsWith(QStringLiteral("\nButtonRound1\nBox1\nLine1")));

    Project& p = o.session->p();
    auto* round = dynamic_cast<TDgrButtonRound*>(
        p.FindObjectOnScreen(QStringLiteral("TDgrButtonRound"), QStringLiteral("ButtonRound1"), 0));
    auto* box = dynamic_cast<TDgrBox*>(p.FindObjectOnScreen(QStringLiteral("TDgrBox"), QStringLiteral("Box1"), 0));
    auto* line = dynamic_cast<TDgrLine*>(p.FindObjectOnScreen(QStringLiteral("TDgrLine"), QStringLiteral("Line1"), 0));
    ASSERT_TRUE(round && box && line);
    EXPECT_EQ(round->CornerRadius, TPixelMatrix::kMaxSide);
    EXPECT_EQ(box->Left(), TPixelMatrix::kMaxSide);
    EXPECT_EQ(box->Width(), TPixelMatrix::kMaxSide);
    EXPECT_EQ(line->X1, -TPixelMatrix::kMaxSide);
    EXPECT_EQ(box->Top(), 50.0); // what was within bounds stays
    const QImage snapshot = RenderScreenOneBit(*p.CurrentScreen(), *p.displayContext());
    EXPECT_FALSE(snapshot.isNull());

    // A project within bounds opens without a word.
    h.dialogs.fake.clear();
    EXPECT_TRUE(OpenLines(h, GoldenLines(), QStringLiteral("Plain.pnwrt")).ok);
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
}

// A screen or object name that the project's language could not declare (a reserved word of C
// in this C project, over-long, or borne by another screen or object) is changed on opening to
// the designer's free name; the changes are listed in the opening's one warning and left unsaved.
// A word only Pascal or Basic reserves is a C name like any other and stays.
TEST(ProjectReader, NamesThatCannotBeDeclaredAreChangedWithOneWarning)
{
    // The list's first lines are those of every list of renames (its words are tested with the
    // project import's).
    const QString header = ImportRenamesMessage({}, QStringLiteral("the project")) + u'\n';
    const QString longName(300, u'S');
    const struct {
        const char* what;
        QString from, to;
        QString renamed; // the warning's line
        QString screen;  // the screen's name after the opening
    } cases[] = {
        {"a C keyword as a screen", "\tScreenName=Screen1", "\tScreenName=int", "Screen \"int\" is now \"Screen1\".",
         "Screen1"},
        {"a C keyword as an object", "  object Button1: TDgrButton", "  object while: TDgrButton",
         "Object \"while\" on screen \"Screen1\" is now \"Button1\".", "Screen1"},
        {"a screen with an object's name", "\tScreenName=Screen1", "\tScreenName=label1",
         "Object \"Label1\" on screen \"label1\" is now \"Label2\".", "label1"},
        {"an over-long screen name", "\tScreenName=Screen1", "\tScreenName=" + longName,
         "Screen \"" + QString(45, u'S') + "...\" is now \"Screen1\".", "Screen1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectHarness h;
        Opened o = OpenLines(h, GoldenReplacing(c.from, c.to));
        EXPECT_EQ(OneWarning(h, o), QStringLiteral("Project ") + QDir::toNativeSeparators(h.Path("Read.pnwrt")) +
                                        QStringLiteral(" was opened with warnings.\n\n") + header + c.renamed);
        Project& p = o.session->p();
        ASSERT_EQ(p.Screens().size(), 1u);
        EXPECT_EQ(p.Screens()[0]->Name, c.screen);
        EXPECT_TRUE(p.IsModified());
        // Saved, the project opens without a word.
        p.files().SaveProject(p.ProjectFileName(), false, false);
        h.dialogs.fake.clear();
        auto again = h.NewSession();
        ASSERT_TRUE(again->p().files().OpenProject(p.ProjectFileName()));
        EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << ShownInstructions(h.dialogs.fake).join(u'|').toStdString();
        EXPECT_EQ(again->p().Screens()[0]->Name, c.screen);
    }
}

TEST(ProjectReader, NamesOnlyOtherLanguagesReserveOpenAsTheyAre)
{
    ProjectHarness h;
    QStringList lines = GoldenReplacing("\tScreenName=Screen1", "\tScreenName=Data");
    lines[lines.indexOf("  object Button1: TDgrButton")] = "  object BEGIN: TDgrButton";
    lines[lines.indexOf("  object Label1: TDgrLabel")] = "  object Print: TDgrLabel";
    Opened o = OpenLines(h, lines);
    ASSERT_TRUE(o.ok);
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << ShownInstructions(h.dialogs.fake).join(u'|').toStdString();
    Project& p = o.session->p();
    EXPECT_EQ(p.Screens()[0]->Name, QStringLiteral("Data"));
    EXPECT_NE(p.Screens()[0]->Diagram->FindControl(QStringLiteral("BEGIN")), nullptr);
    EXPECT_NE(p.Screens()[0]->Diagram->FindControl(QStringLiteral("Print")), nullptr);
    EXPECT_FALSE(p.IsModified());
}

namespace {
// Removes the property that starts on the first line after an object's header reading `start`
// (trimmed), with the lines it continues on up to the one that ends with `last`.
void RemoveFromObject(QStringList& lines, const QString& object, const QString& start, QChar last)
{
    const int at = int(lines.indexOf(QStringLiteral("  object ") + object));
    ASSERT_GE(at, 0) << object.toStdString();
    for (int i = at; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith(start)) {
            int end = i;
            while (end < lines.size() && !lines[end].endsWith(last))
                ++end;
            lines.erase(lines.begin() + i, lines.begin() + end + 1);
            return;
        }
    ADD_FAILURE() << start.toStdString();
}
} // namespace

// The images of an opened project share one look-up of the no-picture image and get no
// display-size matrix before their own: each one read comes out as an image made on its own, its
// properties read and its pixels loaded (what the reader did for every image before).
TEST(ProjectReader, ImagesReadWithTheProjectAreTheImagesReadOneByOne)
{
    struct Case {
        const char* name;
        std::function<void(QStringList&)> change;
    };
    const Case cases[] = {
        {"as stored", [](QStringList&) {}},
        {"no stored picture: the no-picture image",
         [](QStringList& l) {
             RemoveFromObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("Picture.Data"), u'}');
         }},
        {"no picture size",
         [](QStringList& l) {
             ReplaceInObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("PictureWidth = 8"),
                             QStringLiteral("PictureWidth = 0"));
             ReplaceInObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("PictureHeight = 4"),
                             QStringLiteral("PictureHeight = 0"));
         }},
        {"larger than the display",
         [](QStringList& l) {
             ReplaceInObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("PictureWidth = 8"),
                             QStringLiteral("PictureWidth = 5000"));
         }},
        {"undecodable picture without a file",
         [](QStringList& l) {
             RemoveFromObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("Picture.Data"), u'}');
             ReplaceInObject(l, QStringLiteral("Image1: TDgrImage"), QStringLiteral("Shape = bsRectangle"),
                             QStringLiteral("Shape = bsRectangle\r\n    Picture.Data = {424D0102}"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectHarness h;
        QStringList lines = GoldenLines();
        c.change(lines);
        lines = SplitLines(JoinLines(lines));
        Opened o = OpenLines(h, lines);
        ASSERT_TRUE(o.ok);
        Project& p = o.session->p();
        const std::vector<ComponentObject> stored = ReadDiagramTexts(lines, TextSizeLimit::Unlimited);
        int images = 0;
        for (size_t s = 0; s < stored.size(); ++s)
            for (const ComponentObject& object : stored[s].children) {
                if (object.className != QLatin1String("TDgrImage"))
                    continue;
                ++images;
                const auto* read =
                    dynamic_cast<const TDgrImage*>(p.FindObjectOnScreen(object.className, object.name, int(s)));
                ASSERT_TRUE(read) << object.name.toStdString();
                DisplayContext alone = *p.displayContext();
                alone.UniqueName = nullptr;
                std::unique_ptr<DiagramControl> made = ReadControlObject(object, &alone);
                auto& expected = dynamic_cast<TDgrImage&>(*made);
                SizeAndLoadImagePixels(expected, alone, QFileInfo(p.ProjectFileName()).absolutePath());
                EXPECT_EQ(read->Picture, expected.Picture);
                EXPECT_EQ(read->PicturePath, expected.PicturePath);
                EXPECT_EQ(read->PictureUnreadable, expected.PictureUnreadable);
                ASSERT_EQ(read->PixelMatrix.Columns(), expected.PixelMatrix.Columns());
                ASSERT_EQ(read->PixelMatrix.Rows(), expected.PixelMatrix.Rows());
                for (int x = 0; x < expected.PixelMatrix.Columns(); ++x)
                    for (int y = 0; y < expected.PixelMatrix.Rows(); ++y)
                        ASSERT_EQ(read->PixelMatrix.At(x, y), expected.PixelMatrix.At(x, y)) << x << "," << y;
                EXPECT_EQ(WriteControlObject(*read), WriteControlObject(expected));
            }
        EXPECT_GT(images, 0);
    }
}

// An image that stores no picture and names a picture file that cannot be read (missing, a pipe, a
// device that never ends, a bitmap whose header claims 30000 x 30000 pixels) opens at once with
// the no-picture image and is named in the opening's one warning. It keeps what it stored: the
// save stores no picture for it and its picture size stays 8 x 4. A file that can be read is taken
// as its picture.
TEST(ProjectReader, AMissingPictureWithAnUnreadableFileIsNamedAndKept)
{
    ProjectHarness h;
    const QString fifo = h.Path(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    test::BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.lit = [](int x, int y) { return x == 2 && y == 1; };
    QByteArray huge = test::BuildBmp(spec);
    for (const int at : {18, 22}) // the header's width and height
        qToLittleEndian<qint32>(30000, huge.data() + at);
    WriteFile(h.Path(QStringLiteral("huge.bmp")), huge);
    WriteFile(h.Path(QStringLiteral("small.bmp")), test::BuildBmp(spec));

    const QString pictureSize = QStringLiteral("    PictureWidth = 8\r\n    PictureHeight = 4");
    int round = 0;
    for (const QString& path : {h.Path(QStringLiteral("gone.bmp")), fifo, QStringLiteral("/dev/zero"),
                                h.Path(QStringLiteral("huge.bmp")), h.Path(QStringLiteral("small.bmp"))}) {
        SCOPED_TRACE(path.toStdString());
        const bool readable = path.endsWith(QLatin1String("small.bmp"));
        QStringList lines = GoldenLines();
        RemoveFromObject(lines, QStringLiteral("Image1: TDgrImage"), QStringLiteral("Picture.Data"), u'}');
        ReplaceInObject(lines, QStringLiteral("Image1: TDgrImage"), QStringLiteral("PicturePath = ''"),
                        QStringLiteral("PicturePath = '%1'").arg(path));
        h.dialogs.fake.clear();
        Opened o = OpenLines(h, lines, QStringLiteral("Read%1.pnwrt").arg(++round));
        Project& p = o.session->p();
        const auto* image = dynamic_cast<const TDgrImage*>(
            p.FindObjectOnScreen(QStringLiteral("TDgrImage"), QStringLiteral("Image1"), 0));
        ASSERT_TRUE(image);
        const QString saved = h.Path(QStringLiteral("Saved%1.pnwrt").arg(round));
        if (readable) {
            ASSERT_TRUE(o.ok);
            EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
            EXPECT_EQ(image->PictureWidth, 3);
            EXPECT_EQ(image->PixelMatrix.At(2, 1), _clDraw);
            continue;
        }
        EXPECT_TRUE(OneWarning(h, o).endsWith(QStringLiteral("they are shown as the no-picture image:\nImage1 (%1)")
                                                  .arg(QDir::toNativeSeparators(path))));
        EXPECT_TRUE(image->PictureUnreadable);
        p.files().SaveProject(saved, false, false);
        const QString text = ReadTextLines(saved).join(QStringLiteral("\r\n"));
        const qsizetype at = text.indexOf(QStringLiteral("object Image1: TDgrImage"));
        const QString object = text.mid(at, text.indexOf(QStringLiteral("\r\n  end"), at) - at);
        EXPECT_FALSE(object.contains(QStringLiteral("Picture.Data"))) << object.toStdString();
        EXPECT_TRUE(object.contains(pictureSize)) << object.toStdString();
    }
}
