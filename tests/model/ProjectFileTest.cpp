// The project file as written: the golden file, save / open / save identity, the connection
// lines' order and padding, the screen section.
#include "ProjectTestSupport.h"

using namespace pw;
using namespace pw::test;

namespace {

// Returns the lines strictly between the first line equal to start and the first line equal to end
// after it, or an empty list when either marker is missing; for {"x","S","a","b","E"} with markers
// S and E it gives {"a","b"}.
QStringList Between(const QStringList& lines, const QString& start, const QString& end)
{
    const int a = lines.indexOf(start);
    const int b = lines.indexOf(end, a + 1);
    // With a = 1 and b = 4 the slice is mid(2, 2); adjacent markers (b = a + 1) give a count of 0
    // and so an empty list.
    return a < 0 || b < 0 ? QStringList() : lines.mid(a + 1, b - a - 1);
}

} // namespace

// The first save is held against the stored expected file, and a second save over the same path,
// with nothing changed, must reproduce those bytes exactly.
TEST(ProjectFile, GoldenProjectIsWrittenByteExact)
{
    ProjectHarness h;
    auto session = h.NewSession();
    const QString path = h.Path(QStringLiteral("Golden.pnwrt"));
    BuildGoldenProject(*session, path);
    session->p().files().SaveProject(path, false, false);
    ExpectGolden(ReadFile(path), QStringLiteral("GoldenProject.pnwrt"));

    // Saving twice without changes writes identical files.
    const QByteArray first = ReadFile(path);
    session->p().files().SaveProject(path, false, false);
    EXPECT_EQ(ReadFile(path), first);
}

// Several screens of every kind with event routines, as a real project has them, and what the
// writer keeps for the reader: a group, a picture, a second layer, code-page and control
// characters, long texts, values a field could not take and properties and objects it does not
// know. The file is the one the writer has always written for this project.
TEST(ProjectFile, ScreensOfEveryKindAreWrittenByteExact)
{
    ProjectHarness h;
    auto session = h.NewSession();
    const QString path = h.Path(QStringLiteral("Kinds.pnwrt"));
    BuildGoldenProject(*session, path);
    Project& p = session->p();
    // Twelve kinds, so kinds[i % 12] with i from 0 to 11 puts one object of each kind on every
    // added screen.
    const ObjectKind kinds[] = {ObjectKind::Button,       ObjectKind::ButtonRound, ObjectKind::Label,
                                ObjectKind::CircleButton, ObjectKind::Box,         ObjectKind::BoxRound,
                                ObjectKind::Circle,       ObjectKind::Line,        ObjectKind::CheckBox,
                                ObjectKind::RadioButton,  ObjectKind::ProgressBar, ObjectKind::Image};
    // Two more screens are added to the golden project, and their objects are named Object2_0 to
    // Object3_11.
    for (int s = 2; s <= 3; ++s) {
        p.AddScreen();
        for (int i = 0; i < 12; ++i) {
            // Objects lie in two rows of six: x is (i % 6) * 20 and y is (i / 6) * 24, so i = 7
            // lands at x 20, y 24.
            auto* control = AddObject<DiagramControl>(p, kinds[i % 12], (i % 6) * 20, (i / 6) * 24);
            control->Name = QStringLiteral("Object%1_%2").arg(s).arg(i);
            auto* object = AsDisplayObject(control);
            ASSERT_NE(object, nullptr);
            // Only i = 0 and i = 7 pass i % 7 == 0, so each screen gets two objects with an OnUp
            // routine, such as Handler2_0 and Handler2_7.
            if (i % 7 == 0)
                object->OnUp = QStringLiteral("Handler%1_%2").arg(s).arg(i);
            // The cast succeeds only for image objects, which get a picture path naming their
            // screen, Logo2.bmp or Logo3.bmp.
            if (auto* image = dynamic_cast<TDgrImage*>(control))
                image->PicturePath = QStringLiteral(".\\Images\\Logo%1.bmp").arg(s);
        }
    }
    // The remaining edits all go to whichever screen the project reports as current.
    TMyScreen& screen = *p.CurrentScreen();
    Diagram& d = *screen.Diagram;
    d.AddLayer(QStringLiteral("Top layer"));
    // Controls 0 and 1 are selected together before grouping; the assert stops the test if no
    // group was formed, since the golden file expects one.
    d.Select(d.Control(0));
    d.Select(d.Control(1));
    ASSERT_NE(d.GroupSelection(), nullptr);
    DiagramControl& label = *d.Control(2);
    // The label's first text cell holds a non-ASCII character, a CR LF pair, a run of 70
    // characters and a closing apostrophe, and the hint is 130 characters long.
    label.TextCells[0].Text = QStringLiteral("25") + QChar(0xB0) + QStringLiteral("C\r\n") + QString(70, u'x') + u'\'';
    label.Hint = QString(130, u'h');
    label.Layer = 1;
    label.LayerName = QStringLiteral("Top layer");
    // Each kept entry pairs a property path with two identifier values; the writer has to
    // reproduce both exactly as the expected file holds them.
    label.KeptValues.push_back({QStringLiteral("Pen.Style"), ComponentValue::Ident(QStringLiteral("psFancy")),
                                ComponentValue::Ident(QStringLiteral("psSolid"))});
    label.KeptValues.push_back({QStringLiteral("TextCells[0].Alignment"),
                                ComponentValue::Ident(QStringLiteral("taJustify")),
                                ComponentValue::Ident(QStringLiteral("taCenter"))});
    // Unknown properties on the label and on the diagram, plus an unknown child object of class
    // TExtra with a set-valued property, must all reach the file.
    label.UnknownProperties.push_back({QStringLiteral("Ratio"), ComponentValue::Float(0.25)});
    ComponentObject child;
    child.name = QStringLiteral("Extra");
    child.className = QStringLiteral("TExtra");
    child.properties.push_back(
        {QStringLiteral("Items"), ComponentValue::Set({QStringLiteral("a"), QStringLiteral("b")})});
    label.UnknownChildren.push_back(child);
    d.UnknownProperties.push_back({QStringLiteral("Tag"), ComponentValue::Integer(-7)});
    p.files().SaveProject(path, false, false);
    ExpectGolden(ReadFile(path), QStringLiteral("ScreensOfEveryKind.pnwrt"));
}

// The writing session is destroyed before the reader opens the file, so the reader starts from
// nothing but the file.
TEST(ProjectFile, SaveOpenSaveGivesIdenticalBytesForADefinedBoard)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Defined.pnwrt"));
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    {
        auto session = h.NewSession();
        BuildGoldenProject(*session, path);
        session->p().files().SaveProject(path, false, false);
    }
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    // Google Test evaluates the streamed message only when the check fails, so first() is called
    // only when at least one dialog was shown.
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty()) << h.dialogs.fake.shown.first().instruction.toStdString();
    reader->p().files().SaveProject(again, false, false);
    // The second save, made from the reopened project, must match the first byte for byte.
    ExpectSameFile(again, path);
    // The reader recovers the golden project's three event routine names.
    EXPECT_EQ(reader->p().HandlerNames(),
              QStringList({QStringLiteral("Button1Click"), QStringLiteral("Button1Up"), QStringLiteral("LabelDown")}));
}

TEST(ProjectFile, SaveOpenSaveGivesIdenticalBytesForACustomBoard)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Custom.pnwrt"));
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    {
        auto session = h.NewSession();
        SettingsController& c = session->c();
        // A fresh session starts on the Custom board, which is what makes the pin and channel
        // fields editable here.
        ASSERT_EQ(c.target().Board, kCustomBoard);
        ASSERT_TRUE(c.SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for PIC")));
        c.LoadCustomBoard();
        // Hand-set pins and channels, everything after the connections changed from its default.
        int edited = 0;
        TargetConfig t = c.target();
        for (DisplayPin& pin : t.DisplayPins)
            pin.Pin = QStringLiteral("PORTD.B%1").arg(edited++);
        ASSERT_GT(edited, 0);
        t.TouchPanel.ReadXChannel = QStringLiteral("6");
        t.TouchPanel.ReadYChannel = QStringLiteral("7");
        t.TouchPanel.DriveA.Pin = QStringLiteral("RC0_bit");
        t.TouchPanel.DriveB.Pin = QStringLiteral("RC1_bit");
        t.TouchPanel.AdcInitCode = {QStringLiteral("void Init_ADC() {"), QStringLiteral("  ADCON1 = 0;"),
                                    QStringLiteral("}")};
        t.TouchPanel.Threshold = QStringLiteral("650");
        t.TouchPanel.Calibration.XMin = QStringLiteral("11");
        t.TouchPanel.Calibration.YMax = QStringLiteral("999");
        t.TouchPanel.Calibration.Preset = true;
        t.Resources.External = true;
        t.Resources.JpegAsBmp = false;
        t.OnePixelSpace = true;
        c.SetTarget(t);
        Project& p = session->p();
        p.SetExternalResources(true);
        p.SetProjectFileName(path);
        p.AddScreen();
        AddObject<TDgrButton>(p, ObjectKind::Button, 5, 5)->OnUp = QStringLiteral("Go");
        p.files().SaveProject(path, false, false);
    }
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    // Only a few fields are checked by name; the rest are covered by the byte comparison of the
    // second save.
    const TargetConfig read = reader->p().target();
    EXPECT_EQ(read.TouchPanel.ReadXChannel, QStringLiteral("6"));
    EXPECT_EQ(read.TouchPanel.ReadYChannel, QStringLiteral("7"));
    EXPECT_EQ(read.TouchPanel.DriveA.Pin, QStringLiteral("RC0_bit"));
    EXPECT_TRUE(reader->p().ExternalResources());
    reader->p().files().SaveProject(again, false, false);
    ExpectSameFile(again, path);
}

// A project stands without the settings dialog's logic: it reads its target with the project, keeps
// it, writes it back as read, and what is changed of it is written.
TEST(ProjectFile, AProjectWithoutTheSettingsLogicReadsKeepsAndWritesItsTarget)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Alone.pnwrt"));
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    {
        auto session = h.NewSession();
        // The project is written by a full session on the AVR compiler, so the standalone reader
        // below must recover those choices from the file alone.
        ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for AVR")));
        Project& p = session->p();
        p.SetProjectFileName(path);
        p.AddScreen();
        AddObject<TDgrButton>(p, ObjectKind::Button, 5, 5)->OnUp = QStringLiteral("Go");
        p.files().SaveProject(path, false, false);
    }
    // The program's catalogue, loaded as the program loads it; no settings logic is attached.
    ProgramSettings program;
    program.LoadCatalogue();
    program.GenerateCodeOnSave = false;
    // A project built straight from the program settings, with no session and no settings
    // controller.
    Project alone(program);
    alone.SetTextMeasurer(std::make_shared<FixedTextMeasurer>());
    ASSERT_FALSE(alone.HasSettingsLogic());
    ASSERT_TRUE(alone.files().OpenProject(path));
    EXPECT_EQ(alone.target().Board, kCustomBoard);
    EXPECT_EQ(alone.target().Compiler, QStringLiteral("quillC PRO for AVR"));
    EXPECT_EQ(alone.target().Architecture, _arAVR);
    alone.files().SaveProject(again, false, false);
    ExpectSameFile(again, path);

    // A changed clock must be written; the key is padded to 14 characters, so CLOCK is followed by
    // nine spaces before "= ".
    TargetConfig clocked = alone.target();
    clocked.Clock = QStringLiteral("16000000");
    alone.SetTarget(clocked);
    alone.files().SaveProject(again, false, false);
    EXPECT_TRUE(ReadTextLines(again).contains(QStringLiteral("CLOCK         = 16000000")));
}

TEST(ProjectFile, ConnectionLinesFollowTheGroupOrderAndComeBackToTheirSlots)
{
    ProjectHarness h;
    const QString path = h.Path(QStringLiteral("Twelve.pnwrt"));
    {
        auto session = h.NewSession();
        // The twelve-connection board gives names Conn0 to Conn11 to the connection block.
        ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Board, QStringLiteral("PwTwelveBoard")));
        session->p().SetProjectFileName(path);
        session->p().AddScreen();
        session->p().files().SaveProject(path, false, false);
    }
    const QStringList block =
        Between(ReadTextLines(path), QStringLiteral("TFT_CONNECTION_START"), QStringLiteral("TFT_CONNECTION_END"));
    QStringList names;
    for (const QString& line : block)
        names << line.left(line.indexOf(u'=')).trimmed();
    // The names come out in text order, so Conn10 and Conn11 follow Conn1 and come before Conn2.
    EXPECT_EQ(names.join(u' '),
              QStringLiteral("Conn0 Conn1 Conn10 Conn11 Conn2 Conn3 Conn4 Conn5 Conn6 Conn7 Conn8 Conn9"));

    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    // Each connection is back in the slot it was saved from, so saving again lists them alike.
    const std::vector<DisplayPin> pins = reader->p().target().DisplayPins;
    ASSERT_EQ(pins.size(), 12u);
    // After reading, each pin holds its name, its port bit and its slot number equal to its index,
    // so the second save lists them in the same order.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(pins[size_t(i)], (DisplayPin{QStringLiteral("Conn%1").arg(i), QStringLiteral("P%1_bit").arg(i), i}));
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    reader->p().files().SaveProject(again, false, false);
    ExpectSameFile(again, path);
}

// Uses the writer's line builder alone, with no session or file.
TEST(ProjectFile, TheTargetsPinsAreListedInGroupOrderUnderTheFilesNames)
{
    TargetConfig t;
    t.DisplayPins = {{QStringLiteral("A"), QStringLiteral("P0"), 0},
                     {QStringLiteral("B"), QStringLiteral("P2"), 2},
                     {QStringLiteral("C"), QStringLiteral("P10"), 10}};
    t.TouchPanel.DriveA = {QStringLiteral("RA0_bit"), true};
    t.TouchPanel.DriveB = {QStringLiteral("RA1_bit"), false}; // not listed: not written
    t.TouchPanel.DriveADirection = {QStringLiteral("TRISA0_bit"), true};
    // Both architectures list the connection block the same way; only the touch panel direction
    // key differs, DRIVEX_LEFT_DIRECTION for the ARM architecture and DriveA_Direction for PIC.
    for (const TArchitecture arch : {_arPIC, _arARM_ST}) {
        t.Architecture = arch;
        const QStringList lines = ProjectInfoLines(t, false);
        // Pins in slots 0, 2 and 10 come out as A, C, B, the same text order as Conn1 before Conn2
        // seen above.
        EXPECT_EQ(Between(lines, QStringLiteral("TFT_CONNECTION_START"), QStringLiteral("TFT_CONNECTION_END")),
                  QStringList({ConnectionLine("A", "P0"), ConnectionLine("C", "P10"), ConnectionLine("B", "P2")}));
        const QString direction =
            arch == _arARM_ST ? QStringLiteral("DRIVEX_LEFT_DIRECTION") : QStringLiteral("DriveA_Direction");
        EXPECT_EQ(Between(lines, QStringLiteral("TP_CONNECTION_START"), QStringLiteral("TP_CONNECTION_END")),
                  QStringList({ConnectionLine("DriveA", "RA0_bit"), ConnectionLine(direction, "TRISA0_bit")}));
    }
}

TEST(ProjectFile, LineFormsOfTheWriter)
{
    // Key field of 14, connection field of 24 (a longer name is followed by "= " directly).
    EXPECT_EQ(ProjectInfoLine(QStringLiteral("VERSION"), QStringLiteral("3")), QStringLiteral("VERSION       = 3"));
    // A 13-character key still gets one space, filling the 14-character field exactly.
    EXPECT_EQ(ProjectInfoLine(QStringLiteral("RSRC_JPEG2BMP"), QStringLiteral("True")),
              QStringLiteral("RSRC_JPEG2BMP = True"));
    // GLCD_CS1 is 8 characters, so 16 spaces pad it to 24 before "= ".
    EXPECT_EQ(ConnectionLine(QStringLiteral("GLCD_CS1"), QStringLiteral("P2_0")),
              QStringLiteral("GLCD_CS1                = P2_0"));
    EXPECT_EQ(ConnectionLine(QStringLiteral("GLCD_Backlight_Control_Line"), QStringLiteral("P1")),
              QStringLiteral("GLCD_Backlight_Control_Line= P1"));
    // A name of exactly 24 characters fills the field, so no space precedes "=".
    EXPECT_EQ(ConnectionLine(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"), QStringLiteral("1")),
              QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX= 1"));
}

TEST(ProjectFile, NameGetsTheProjectExtensionAndDimensionsIgnoreOrientation)
{
    ProjectHarness h;
    auto session = h.NewSession();
    Project& p = session->p();
    ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Board, QStringLiteral("PwGoldenBoard")));
    p.SetProjectFileName(h.Path(QStringLiteral("Plain.pnwrt")));
    p.AddScreen();
    p.CurrentScreen()->SetOrientation(1);
    p.FollowScreenOrientation(); // as the screen inspector's orientation row does
    ASSERT_EQ(p.target().DisplayWidth, 64);
    ASSERT_EQ(p.target().DisplayHeight, 128);

    // Three save names: one without an extension, one with another extension, and one with a dot
    // inside the base name.
    for (const char* name : {"NoExt", "Other.txt", "Dotted.v2.pnwrt"}) {
        p.files().SaveProject(h.Path(QLatin1String(name)), false, false);
        // Each save leaves the project file name ending in the project extension and the file on
        // disk.
        EXPECT_TRUE(p.ProjectFileName().endsWith(kProjectFileExt)) << name;
        EXPECT_TRUE(QFileInfo::exists(p.ProjectFileName())) << name;
    }
    EXPECT_EQ(p.ProjectFileName(), h.Path(QStringLiteral("Dotted.v2.pnwrt")));
    // Only the last suffix is dropped, so Dotted.v2.pnwrt gives the project name Dotted.v2.
    EXPECT_EQ(p.ProjectName(), QStringLiteral("Dotted.v2"));
    // The .txt extension is replaced rather than extended.
    EXPECT_TRUE(QFileInfo::exists(h.Path(QStringLiteral("Other.pnwrt"))));
    EXPECT_TRUE(ReadTextLines(p.ProjectFileName()).contains(QStringLiteral("DIMENSIONS    = 128x64")));
}

TEST(ProjectFile, ScreenSectionOfOneScreen)
{
    ProjectHarness h;
    auto session = h.NewSession();
    Project& p = session->p();
    p.SetProjectFileName(h.Path(QStringLiteral("One.pnwrt")));
    p.AddScreen();
    // Expected section of a new single-screen project: empty lines around the markers, one tab
    // before screen-level keys and two before each screen's own properties.
    const QStringList section = ScreenSectionLines(p.ScreenList(), p.CurrentScreen()->Name);
    const QStringList expected = {
        QString(),
        QStringLiteral("SCREEN_SECTION"),
        QString(),
        QStringLiteral("\tScreenName=Screen1"),
        QStringLiteral("\t\tCurrentLayer=0"),
        QStringLiteral("\t\tStartScreen=True"),
        QStringLiteral("\t\tStaticScreen=False"),
        QStringLiteral("\t\tScreenColor=clSilver"),
        QStringLiteral("\t\tScreenOrientation=0"),
        QStringLiteral("\t\tScreenShowGrid=False"),
        QStringLiteral("\t\tScreenGridColor=clBlack"),
        QString(),
        QStringLiteral("\tScreenCount=1"),
        QStringLiteral("\tActiveScreen=Screen1"),
        QString(),
        QStringLiteral("SCREEN_SECTION_END"),
        QString(),
    };
    EXPECT_EQ(section, expected);
}

// The save encodes as it writes: code-page characters are stored as their Windows-1252 bytes, and
// a character the code page cannot hold fails the save with its name and leaves the file as it was.
TEST(ProjectFile, SaveEncodesCodePageCharactersAndRefusesOthersKeepingTheFile)
{
    ProjectHarness h;
    auto session = h.NewSession();
    const QString path = h.Path(QStringLiteral("Accents.pnwrt"));
    BuildGoldenProject(*session, path);
    Project& p = session->p();
    TargetConfig accented = p.target();
    // Three characters from the code page go into the ADC code, and the file must hold their
    // single-byte forms with CR LF line ends, the euro sign as byte 0x80.
    accented.TouchPanel.AdcInitCode = {QStringLiteral("// Gr\u00FC\u00DFe \u20AC")};
    p.SetTarget(accented);
    p.files().SaveProject(path, false, false);
    const QByteArray saved = ReadFile(path);
    EXPECT_TRUE(saved.contains("\r\n// Gr\xFC\xDF"
                               "e \x80\r\nADC_CODE_END\r\n"));
    // The whole saved file must equal the encoded join of the writer's lines, so the save adds
    // nothing beyond those lines.
    EXPECT_EQ(saved, [&] {
        QByteArray expected;
        EncodeCp1252(
            JoinLines(ProjectFileLines(p.ScreenList(), p.CurrentScreen()->Name, p.target(), p.ExternalResources())),
            expected);
        return expected;
    }());

    // Omega is outside the code page: the save must throw a FileError naming U+03A9, and if it
    // does not throw, the test fails.
    accented.TouchPanel.AdcInitCode = {QStringLiteral("// \u03A9")};
    p.SetTarget(accented);
    try {
        p.files().SaveProject(path, false, false);
        ADD_FAILURE() << "a character outside the code page was saved";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("(U+03A9) cannot be stored"))) << e.message().toStdString();
    }
    // The failed save must leave the earlier file untouched, byte for byte.
    EXPECT_EQ(ReadFile(path), saved);
}
