// Pre-2.0 XML projects converted into the current format: the golden conversion of a project with
// its old events-code file, the event-routine scans, the backup questions of the opening, and a
// failed conversion that leaves the file as it was.
#include "ProjectTestSupport.h"

#include "model/files/ProjectImporter.h"
#include "model/files/XmlProjectImport.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

using namespace pw;
using namespace pw::test;

namespace {

// Copies a fixture project with its code folder into the work folder (or a folder in it); returns
// the project path.
QString CopyXmlProject(ProjectHarness& h, const QString& name, const QString& folder = QString())
{
    const QString from = Fixture(QStringLiteral("xmlimport/"));
    const QString into = folder.isEmpty() ? QString() : folder + u'/';
    const QString code = into + name + QStringLiteral("_Code");
    QDir(h.Path(code)).removeRecursively();
    if (QFileInfo(from + name + QStringLiteral("_Code")).isDir())
        CopyTree(from + name + QStringLiteral("_Code"), h.Path(code));
    const QString path = h.Path(into + name + QStringLiteral(".pnwrt"));
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    QFile::copy(from + name + QStringLiteral(".pnwrt"), path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

const QString kXmlBackupQuestion = QStringLiteral(
    "Panelwright has detected old project file below 2.0 version. Would you like to backup the old project before "
    "converting to new version?");

} // namespace

// Two screens (the second the start screen, "true" in lower case), a caption button with the Click
// and Up routines of the C events file, a plain button without its caption, the horizontal line,
// an unknown element skipped, a missing picture at 37 x 31, "manually" calibration.
TEST(XmlProjectImport, ProjectAndEventsFileGiveTheExpectedText)
{
    ProjectHarness h;
    const QString path = CopyXmlProject(h, QStringLiteral("Old"));
    auto session = h.NewSession();
    ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
    EXPECT_EQ(ShownInstructions(h.dialogs.fake), QStringList{QStringLiteral("Unknown object.")});
    EXPECT_TRUE(session->p().ProjectWasImported());
    ExpectGolden(ReadFile(path), QStringLiteral("xmlimport/Old.pnwrt"));

    // The converted project reads whole.
    h.dialogs.fake.clear();
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << ShownInstructions(h.dialogs.fake).join(u'|').toStdString();
    Project& p = reader->p();
    ASSERT_EQ(p.Screens().size(), 2u);
    EXPECT_FALSE(p.Screens()[0]->StartScreen);
    EXPECT_TRUE(p.Screens()[1]->StartScreen);
    auto* b = dynamic_cast<TDgrButton*>(p.Screens()[0]->Diagram->FindControl(QStringLiteral("B")));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->OnClick, QStringLiteral("BClick"));
    EXPECT_EQ(b->OnUp, QStringLiteral("BUp"));
    EXPECT_TRUE(b->OnDown.isEmpty() && b->OnPress.isEmpty());
    EXPECT_EQ(b->Caption(), QStringLiteral("Go"));
    auto* plain = dynamic_cast<TDgrButton*>(p.Screens()[0]->Diagram->FindControl(QStringLiteral("Plain")));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->Caption().isEmpty());
    auto* rule = dynamic_cast<TDgrLine*>(p.Screens()[0]->Diagram->FindControl(QStringLiteral("Rule")));
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->FirstPoint(), QPointF(10, 20));
    EXPECT_EQ(rule->SecondPoint(), QPointF(40, 20));
    EXPECT_FALSE(p.target().TouchPanel.Calibration.Preset);
    EXPECT_EQ(p.target().Compiler, QStringLiteral("quillC PRO for 8051"));
}

TEST(XmlProjectImport, BasicCompilerGivesBasicRoutinesAndEventsFile)
{
    ProjectHarness h;
    const QString path = CopyXmlProject(h, QStringLiteral("Basic"));
    auto session = h.NewSession();
    ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    const QStringList lines = ReadTextLines(path);
    const qsizetype adc = lines.indexOf(QStringLiteral("ADC_CODE_START"));
    ASSERT_GE(adc, 0);
    EXPECT_EQ(lines.mid(adc, 6),
              (QStringList{QStringLiteral("ADC_CODE_START"), QStringLiteral("sub procedure Init_ADC()"),
                           QStringLiteral("  ADC_Init();"), QStringLiteral("  ADC_Start();"), QStringLiteral("end sub"),
                           QStringLiteral("ADC_CODE_END")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("CALIBRATION   = Preset")));
    EXPECT_EQ(lines.last(), QStringLiteral("PROJECT_INFO_END"));
    // The routine below the Externals line is not an event routine of the old project.
    const QStringList text = lines.filter(QStringLiteral("On"));
    EXPECT_TRUE(text.contains(QStringLiteral("    OnPress = 'RoundPress'")));
    EXPECT_TRUE(text.contains(QStringLiteral("    OnDown = ''")));
}

TEST(XmlProjectImport, EventRoutineScans)
{
    const struct {
        const char* what;
        QStringList lines;
        const char* extension;
        QStringList names;
        bool markerMissing;
    } cases[] = {
        {"C from the marker on",
         {"void AClick() {", "// EVENT HANDLERS", "void BUp() {", "void helper() {"},
         ".c",
         {"BUp"},
         false},
        {"C without the marker", {"void AClick() {"}, ".c", {}, true},
        {"Pascal up to Externals",
         {"procedure AClick();", "//--------------------- Externals ---------------------//", "procedure BClick();"},
         ".qpas",
         {"AClick"},
         false},
        // A missing end line: the scan stops at the last line.
        {"Pascal without Externals",
         {"procedure APress();", "procedure BDown();"},
         ".qpas",
         {"APress", "BDown"},
         false},
        {"Basic",
         {"sub procedure ADown()", "'--------------------- Externals ---------------------'"},
         ".qbas",
         {"ADown"},
         false},
        {"no language", {"void AClick() {"}, "", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool missing = false;
        EXPECT_EQ(EventRoutineNamesOf(c.lines, QLatin1String(c.extension), &missing), c.names);
        EXPECT_EQ(missing, c.markerMissing);
    }
    EXPECT_EQ(EventsExtensionOfCompiler(QStringLiteral("quillBasic PRO for AVR")), QStringLiteral(".qbas"));
    EXPECT_EQ(EventsExtensionOfCompiler(QStringLiteral("quillPascal PRO for ARM")), QStringLiteral(".qpas"));
    EXPECT_EQ(EventsExtensionOfCompiler(QStringLiteral("other")), QString());
}

// A document that does not read: "XML loading error.", the file keeps every byte and the project
// is not marked as imported.
TEST(XmlProjectImport, FailedConversionLeavesTheFile)
{
    ProjectHarness h;
    const QString path = CopyXmlProject(h, QStringLiteral("Old"));
    QByteArray bytes = ReadFile(path);
    bytes.chop(20);
    WriteFile(path, bytes);
    auto session = h.NewSession();
    EXPECT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 1);
    EXPECT_EQ(ShownInstructions(h.dialogs.fake), QStringList{QStringLiteral("XML loading error.")});
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_FALSE(session->p().ProjectWasImported());
}

// Opening an XML project: No backs it up into the user folder's Backup folder, converts it and
// saves and generates it; Yes asks for the folder, and a cancelled folder dialog converts nothing.
TEST(XmlProjectImport, OpeningBacksUpConvertsAndSaves)
{
    ProjectHarness h;
    {
        const QString path = CopyXmlProject(h, QStringLiteral("Old"));
        const QByteArray before = ReadFile(path);
        auto session = h.NewSession();
        h.dialogs.fake.answers = {mrYes};
        EXPECT_FALSE(session->p().files().OpenProject(path));
        EXPECT_EQ(ShownInstructions(h.dialogs.fake),
                  (QStringList{kXmlBackupQuestion, QStringLiteral("Backup canceled.")}));
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_FALSE(session->p().IsProjectOpen());
    }
    {
        h.dialogs.fake.clear();
        const QString path = CopyXmlProject(h, QStringLiteral("Old"));
        const QByteArray before = ReadFile(path);
        auto session = h.NewSession();
        h.dialogs.fake.answers = {mrNo};
        ASSERT_TRUE(session->p().files().OpenProject(path));
        EXPECT_EQ(ShownInstructions(h.dialogs.fake),
                  (QStringList{kXmlBackupQuestion, QStringLiteral("Unknown object.")}));
        const QFileInfoList backups =
            QDir(UserDir() + QStringLiteral("/Backup")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(ReadFile(backups[0].filePath() + QStringLiteral("/Old.pnwrt")), before);
        EXPECT_TRUE(QFileInfo::exists(backups[0].filePath() +
                                      QStringLiteral("/Old_Code/quillC PRO for 8051/Old_events_code.c")));
        // Saved in the current format and generated at once.
        EXPECT_EQ(session->generation.runs, 1);
        EXPECT_EQ(ProjectFileVersion(ReadTextLines(path)), kProjectFileVersion);
        EXPECT_EQ(session->p().Screens().size(), 2u);
    }
}

// Screens "My Screen" and "my screen", a label and a button both named BtnA, B1 on two screens, an
// object without a name and a circle named as a screen: every name becomes a free identifier by
// the designer's rule, the renames are listed in one message, the routines of BtnA go to the
// button alone (under the letter case the events file gives them), and the active screen follows
// its new name.
TEST(XmlProjectImport, NamesBecomeUniqueIdentifiersListedInOneMessage)
{
    ProjectHarness h;
    const QString path = CopyXmlProject(h, QStringLiteral("Names"));
    auto session = h.NewSession();
    ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
    ASSERT_EQ(h.dialogs.fake.shown.size(), 1);
    const FakeDialogs::Shown& shown = h.dialogs.fake.shown.first();
    EXPECT_EQ(shown.kind, FakeDialogs::Kind::Message);
    EXPECT_EQ(shown.icon, MsgIcon::Information);
    EXPECT_EQ(
        shown.instruction,
        QStringLiteral("These names of the imported project were changed, so that every screen and object bears a "
                       "valid identifier of its own (letter case ignored) that is no reserved word of the project's "
                       "language, and no screen name is longer than 40 characters:\n"
                       "\n"
                       "Screen \"My Screen\" is now \"Screen1\".\n"
                       "Object \"BtnA\" on screen \"Screen1\" is now \"Label1\".\n"
                       "An object without a name on screen \"Screen1\" is now \"Box1\".\n"
                       "Screen \"my screen\" is now \"Screen2\".\n"
                       "Object \"B1\" on screen \"Screen2\" is now \"Button1\".\n"
                       "Object \"main\" on screen \"Main\" is now \"Circle1\"."));

    h.dialogs.fake.clear();
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << ShownInstructions(h.dialogs.fake).join(u'|').toStdString();
    Project& p = reader->p();
    ASSERT_EQ(p.Screens().size(), 3u);
    const auto names = [](const TMyScreen& screen) {
        QStringList out{screen.Name, screen.Diagram->Name};
        for (const DiagramControl* c : screen.Diagram->Controls())
            out << c->Name;
        return out;
    };
    EXPECT_EQ(names(*p.Screens()[0]), (QStringList{"Screen1", "Diagram1", "B1", "Label1", "BtnA", "Box1"}));
    EXPECT_EQ(names(*p.Screens()[1]), (QStringList{"Screen2", "Diagram2", "Button1"}));
    EXPECT_EQ(names(*p.Screens()[2]), (QStringList{"Main", "Diagram3", "Circle1"}));
    ASSERT_NE(p.CurrentScreen(), nullptr);
    EXPECT_EQ(p.CurrentScreen()->Name, QStringLiteral("Screen2"));

    const auto events = [&](int screen, const char* name) {
        const auto* o = AsDisplayObject(p.Screens()[size_t(screen)]->Diagram->FindControl(QLatin1String(name)));
        return o ? QStringList{o->OnClick, o->OnPress, o->OnDown, o->OnUp} : QStringList{QStringLiteral("missing")};
    };
    EXPECT_EQ(events(0, "BtnA"), (QStringList{"BtnAClick", "", "", "btnaUp"}));
    EXPECT_EQ(events(0, "Label1"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(events(0, "B1"), (QStringList{"B1Click", "", "", ""}));
    EXPECT_EQ(events(1, "Button1"), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(dynamic_cast<TDgrButton*>(p.Screens()[0]->Diagram->FindControl(QStringLiteral("BtnA"))));
}

// The reserved words of the project's language are renamed like every other name that cannot
// stay, in the same message: in this C project a C keyword as an object, while a Pascal keyword
// as a screen is a C name like any other. In Pascal the same screen is renamed.
TEST(XmlProjectImport, ReservedWordsAreRenamedInTheSameMessage)
{
    const struct {
        const char* compiler;
        QString end; // of the message
    } cases[] = {
        {"quillC PRO for AVR", "Object \"B1\" on screen \"Screen2\" is now \"Button1\".\n"
                               "Object \"int\" on screen \"begin\" is now \"Circle1\"."},
        {"quillPascal PRO for AVR", "Object \"B1\" on screen \"Screen2\" is now \"Button1\".\n"
                                    "Screen \"begin\" is now \"Screen3\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compiler);
        ProjectHarness h;
        const QString path = CopyXmlProject(h, QStringLiteral("Names"));
        QByteArray text = ReadFile(path);
        text.replace("<NAME>Main</NAME>", "<NAME>begin</NAME>")
            .replace("<NAME>main</NAME>", "<NAME>int</NAME>")
            .replace("quillC PRO for AVR", c.compiler);
        WriteFile(path, text);
        auto session = h.NewSession();
        ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
        ASSERT_FALSE(h.dialogs.fake.shown.isEmpty());
        EXPECT_TRUE(h.dialogs.fake.shown.last().instruction.endsWith(c.end))
            << h.dialogs.fake.shown.last().instruction.toStdString();
    }
}

// The same XML project opened by users who had different projects open before (none, one on the
// XML's board with code, connections and options of their own, a Custom one in Pascal) is saved
// byte for byte alike, with the board's defaults where the XML says nothing; converted by the
// Import Project command it gives the same text whatever is open, and the open project's
// settings stay as they were.
TEST(XmlProjectImport, TheImportedProjectDoesNotDependOnTheProjectOpenBefore)
{
    ProjectHarness h;
    QStringList saved;
    for (int before = 0; before < 3; ++before) {
        SCOPED_TRACE(before);
        auto session = h.NewSession();
        Project& p = session->p();
        ProgramSettings& s = session->s();
        SettingsController& c = session->c();
        const QString folder = QStringLiteral("Before%1").arg(before);
        if (before == 1) {
            ASSERT_TRUE(c.SelectComboItem(SettingsField::Board, QStringLiteral("Tessel_Wren8051")));
            TargetConfig t = c.target();
            t.McuInitCode = QStringList{"void Init_MCU() {", "  OSCCON = 0x72;", "}"};
            t.Resources.ReadCode =
                QStringList{"char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) {",
                            "  return mine;", "}"};
            t.DisplayPins.at(0).Pin = QStringLiteral("P9");
            t.TouchPanel.DriveA.Pin = QStringLiteral("P3_7_bit");
            t.OnePixelSpace = true;
            c.SetTarget(t);
        } else if (before == 2) {
            ASSERT_TRUE(c.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillPascal PRO for PIC")));
            ASSERT_TRUE(c.SelectComboItem(SettingsField::Controller, QStringLiteral("T6963C")));
            TargetConfig t = c.target();
            t.OnePixelSpace = true;
            t.Resources.JpegAsBmp = false;
            c.SetTarget(t);
        }
        if (before > 0) {
            const QString previous = h.Path(folder + QStringLiteral("/Previous.pnwrt"));
            QDir().mkpath(QFileInfo(previous).path());
            p.SetProjectFileName(previous);
            p.AddScreen();
            p.files().SaveProject(previous, false, false);

            // Import Project converts the file alone: the open project keeps its settings.
            const TargetConfig kept = c.target();
            const QString command = CopyXmlProject(h, QStringLiteral("Old"), folder + QStringLiteral("/Command"));
            ASSERT_EQ(p.files().importer().ConvertXmlProjectFile(p, command), 0);
            ExpectGolden(ReadFile(command), QStringLiteral("xmlimport/Old.pnwrt"));
            EXPECT_EQ(c.target(), kept);
        }
        const QString path = CopyXmlProject(h, QStringLiteral("Old"), folder);
        h.dialogs.fake.clear();
        // No to the backup question; Yes to overwrite a backup made in the same second.
        h.dialogs.fake.answers = {mrNo, mrYes};
        ASSERT_TRUE(p.files().OpenProject(path)) << ShownInstructions(h.dialogs.fake).join(u'|').toStdString();
        saved << path;
        if (before == 0) {
            const QStringList lines = ReadTextLines(path);
            const qsizetype init = lines.indexOf(QStringLiteral("INIT_MCU_CODE_START"));
            const TBoard* board = s.FindBoard(QStringLiteral("Tessel_Wren8051"));
            ASSERT_TRUE(init >= 0 && board);
            EXPECT_EQ(lines.mid(init + 1, board->McuInit.C.size()), board->McuInit.C);
            EXPECT_TRUE(lines.contains(QStringLiteral("ONE_PIXEL_SPACE_WIDTH = False")));
        }
    }
    ExpectSameFile(saved[1], saved[0]);
    ExpectSameFile(saved[2], saved[0]);
}

// A board the program does not know keeps its name in the converted file (the opening then offers
// to import it); everything else is the Custom board's.
TEST(XmlProjectImport, AnUnknownBoardKeepsItsName)
{
    ProjectHarness h;
    const QString path = CopyXmlProject(h, QStringLiteral("Old"));
    WriteFile(path, ReadFile(path).replace("<BOARD>Tessel_Wren8051</BOARD>", "<BOARD>Gone_Board</BOARD>"));
    auto session = h.NewSession();
    ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
    const QStringList lines = ReadTextLines(path);
    EXPECT_TRUE(lines.contains(QStringLiteral("BOARD         = Gone_Board")));
    EXPECT_TRUE(lines.contains(QStringLiteral("COMPILER      = quillC PRO for 8051")));
}

// A large older project (some 15 MB of screens full of objects of every kind the old program
// knew) is converted holding no more than a few copies of the file: neither the document as a
// tree of nodes, nor all its objects, nor the converted text (several times the document) are
// held whole. Every object reaches the converted file.
TEST(XmlProjectImport, ALargeProjectIsConvertedInAFewTimesItsSize)
{
    if (kAllocatorKeepsFreedMemory)
        GTEST_SKIP() << "the sanitizers' allocator holds freed memory";
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak memory of the process cannot be reset here";
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Large.pnwrt"));
    int objects = 0;
    {
        const char* kinds[] = {
            "CAPTION_BUTTON", "BUTTON", "ROUNDED_CAPTION_BUTTON", "CIRCLE_BUTTON", "LABEL",      "HLINE",
            "VLINE",          "CIRCLE", "FILLED_CIRCLE",          "RECTANGLE",     "ROUNDED_BOX"};
        QByteArray xml = "<?xml version=\"1.0\"?>\r\n<TESSEL_TP_PRJ>\r\n  <ACTIVE_SCREEN>S0</ACTIVE_SCREEN>\r\n"
                         "  <SCREENS>\r\n";
        for (int s = 0; xml.size() < (15 << 20); ++s) {
            xml += "    <SCREEN>\r\n      <NAME>S" + QByteArray::number(s) +
                   "</NAME>\r\n      <START_SCREEN>False</START_SCREEN>\r\n";
            for (int i = 0; i < 400; ++i, ++objects) {
                const QByteArray kind = kinds[i % std::size(kinds)];
                xml +=
                    "      <" + kind + ">\r\n        <NAME>O" + QByteArray::number(s) + '_' + QByteArray::number(i) +
                    "</NAME>\r\n        <LEFT>" + QByteArray::number(i % 100) + "</LEFT>\r\n        <TOP>" +
                    QByteArray::number(i % 50) +
                    "</TOP>\r\n        <WIDTH>20</WIDTH>\r\n        <HEIGHT>12"
                    "</HEIGHT>\r\n        <CAPTION>Caption " +
                    QByteArray::number(i) +
                    "</CAPTION>\r\n        <MAX_LENGTH>12</MAX_LENGTH>\r\n        <VISIBLE>True</VISIBLE>\r\n      </" +
                    kind + ">\r\n";
            }
            xml += "    </SCREEN>\r\n";
        }
        xml += "  </SCREENS>\r\n  <COMPILER>quillC PRO for PIC</COMPILER>\r\n  <CONTROLLER>KS0108</CONTROLLER>\r\n"
               "  <DIMENSIONS>128x64</DIMENSIONS>\r\n</TESSEL_TP_PRJ>\r\n";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(xml), xml.size());
    }
    const qint64 fileKiB = QFileInfo(path).size() / 1024;
    auto session = h.NewSession();
    ASSERT_TRUE(ResetPeakMemory());
    const qint64 before = PeakMemoryKiB();
    ASSERT_EQ(session->p().files().importer().ConvertXmlProjectFile(session->p(), path), 0);
    const qint64 peak = PeakMemoryKiB() - before;
    EXPECT_LT(peak, 3 * fileKiB) << "KiB, for a file of " << fileKiB << " KiB";
    // Every object went into the converted file.
    const QStringList lines = ReadTextLines(path);
    EXPECT_EQ(lines.count(QStringLiteral("  object O0_4: TDgrLabel")), 1);
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(),
                            [](const QString& line) { return line.startsWith(QLatin1String("  object O")); }),
              objects);
}
