// Reading a project's settings keeps what the project stored: its display connections exactly as
// listed, its controller, size and device (also where this machine lacks the compiler), and an
// architecture that follows the stored device.
#include "ProjectTestSupport.h"

#include <QSet>
#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

// The connection fields the settings show, in the order the project file lists them.
std::vector<std::pair<QString, QString>> ShownConnections(const SettingsController& c)
{
    std::vector<std::pair<QString, QString>> shown;
    for (int n : ProgramSettings::ConnectionFieldOrder())
        if (const LabeledField field = c.ConnectionField(n); field.visible)
            shown.emplace_back(field.caption, field.text);
    return shown;
}

// The file with its display connection block replaced.
QStringList WithConnections(QStringList lines, const std::vector<std::pair<QString, QString>>& pairs)
{
    const int start = lines.indexOf(QStringLiteral("TFT_CONNECTION_START"));
    const int end = lines.indexOf(QStringLiteral("TFT_CONNECTION_END"));
    EXPECT_GT(end, start);
    lines.erase(lines.begin() + start + 1, lines.begin() + end);
    for (size_t k = 0; k < pairs.size(); ++k)
        lines.insert(start + 1 + int(k), ConnectionLine(pairs[k].first, pairs[k].second));
    return lines;
}

// A one-screen project saved from the session's settings.
void SaveSmallProject(Session& session, const QString& path)
{
    Project& p = session.p();
    p.SetProjectFileName(path);
    p.AddScreen();
    AddObject<TDgrButton>(p, ObjectKind::Button, 5, 5);
    p.files().SaveProject(path, false, false);
}

// Opens path in a new session, checks that showing and cancelling the settings changes nothing
// and that saving it again writes the same bytes; returns the session.
std::unique_ptr<Session> OpenAndSaveAgain(ProjectHarness& h, const QString& path)
{
    auto reader = h.NewSession();
    EXPECT_TRUE(reader->p().files().OpenProject(path));
    const TargetConfig read = reader->p().target();
    const SettingsDialogModel shown = reader->c().dialog();
    reader->c().Shown();
    EXPECT_EQ(reader->c().SavedSettings().target, read) << "showing the settings changed them";
    EXPECT_TRUE(reader->c().SavedSettings().dialog == shown) << "showing the settings changed them";
    reader->c().Cancel();
    EXPECT_EQ(reader->p().target(), read) << "cancelling the settings changed them";
    EXPECT_TRUE(reader->c().dialog() == shown) << "cancelling the settings changed them";
    const QString again = h.Path(QStringLiteral("Again.pnwrt"));
    reader->p().files().SaveProject(again, false, false);
    ExpectSameFile(again, path);
    return reader;
}

} // namespace

TEST(ProjectSettingsRead, CustomBoardConnectionsAreExactlyTheStoredOnes)
{
    ProjectHarness h;
    const QString source = h.Path(QStringLiteral("Source.pnwrt"));
    std::vector<std::pair<QString, QString>> laidOut;
    {
        auto session = h.NewSession();
        ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Compiler, QStringLiteral("quillC PRO for PIC")));
        ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Controller, QStringLiteral("T6963C")));
        laidOut = ShownConnections(session->c());
        SaveSmallProject(*session, source);
    }
    ASSERT_GT(laidOut.size(), 4u);
    const QStringList saved = ReadTextLines(source);

    // Fewer, as many and more connections than the controllers file lays out; the same names
    // with other pins and in another order.
    std::vector<std::pair<QString, QString>> fewer(laidOut.begin(), laidOut.begin() + 3);
    fewer[0].second = QStringLiteral("PORTB");
    std::vector<std::pair<QString, QString>> reordered(laidOut.rbegin(), laidOut.rend());
    for (auto& pair : reordered)
        pair.second = pair.first + QStringLiteral("_pin");
    std::vector<std::pair<QString, QString>> more = laidOut;
    more.emplace_back(QStringLiteral("Extra_Select"), QStringLiteral("RA4_bit"));
    more.emplace_back(QStringLiteral("Extra_Select_Direction"), QStringLiteral("TRISA4_bit"));
    std::vector<std::pair<QString, QString>> full;
    for (int n = 0; n < kConnectionFieldCount; ++n)
        full.emplace_back(QStringLiteral("Pin%1").arg(n), QStringLiteral("R%1_bit").arg(n));

    for (const auto& pairs : {fewer, reordered, more, full}) {
        SCOPED_TRACE(pairs.size());
        const QString path = h.Path(QStringLiteral("Custom.pnwrt"));
        WriteTextLines(path, WithConnections(saved, pairs));
        auto reader = OpenAndSaveAgain(h, path);
        EXPECT_EQ(ShownConnections(reader->c()), pairs);
        EXPECT_EQ(reader->p().target().Controller, QStringLiteral("T6963C"));
        EXPECT_EQ(reader->p().target().ShownController, QStringLiteral("T6963C"));
        EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
    }
}

TEST(ProjectSettingsRead, DefinedBoardConnectionsAreExactlyTheStoredOnes)
{
    ProjectHarness h;
    const QString source = h.Path(QStringLiteral("Source.pnwrt"));
    {
        auto session = h.NewSession();
        ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Board, QStringLiteral("Brightslab240x128")));
        SaveSmallProject(*session, source);
    }
    // Fewer than the board has, a name the board lacks: nothing of the board's layout is added.
    const std::vector<std::pair<QString, QString>> pairs = {
        {QStringLiteral("T6963C_ctrlfs"), QStringLiteral("RC6_bit")},
        {QStringLiteral("T6963C_dataPort"), QStringLiteral("PORTJ")},
        {QStringLiteral("T6963C_ctrlfs_Direction"), QStringLiteral("TRISC6_bit")},
        {QStringLiteral("Own_Line"), QStringLiteral("RA0_bit")},
    };
    const QString path = h.Path(QStringLiteral("Board.pnwrt"));
    WriteTextLines(path, WithConnections(ReadTextLines(source), pairs));
    auto reader = h.NewSession();
    ASSERT_TRUE(reader->p().files().OpenProject(path));
    // Plain connections fill the board's first column, direction lines its second.
    const std::vector<DisplayPin> expected = {
        {QStringLiteral("T6963C_ctrlfs"), QStringLiteral("RC6_bit"), 0},
        {QStringLiteral("T6963C_dataPort"), QStringLiteral("PORTJ"), 1},
        {QStringLiteral("Own_Line"), QStringLiteral("RA0_bit"), 2},
        {QStringLiteral("T6963C_ctrlfs_Direction"), QStringLiteral("TRISC6_bit"), kConnectionColumnRows},
    };
    EXPECT_EQ(reader->p().target().DisplayPins, expected);
}

// Projects whose compiler is not installed here: the stored controller, size, device and the
// architecture of the device come back, the library question is asked once at most.
TEST(ProjectSettingsRead, ControllerSizeAndDeviceAreKeptWithoutTheCompiler)
{
    struct Case {
        const char* what;
        const char* compiler;
        const char* board;      // nullptr: Custom
        const char* controller; // Custom only
        const char* size;       // Custom only
        const char* device;
        TArchitecture architecture;
        int questions; // S1D13700 library questions while reading
    };
    const Case cases[] = {
        {"S1D13700 on the Custom board", "quillC PRO for PIC", nullptr, "S1D13700", "640x240", "P18F8520", _arPIC, 1},
        {"STM32 board", "quillC PRO for ARM", "Tessel_Kite_STM32", nullptr, nullptr, "STM32F107VC", _arARM_ST, 0},
        {"STM32 device on the Custom board", "quillBasic PRO for ARM", nullptr, "KS0108", "128x64", "STM32F103VE",
         _arARM_ST, 0},
        {"unlisted device", "quillPascal PRO for AVR", nullptr, "RA6963", "240x64", "ATMEGA2560", _arAVR, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectHarness h;
        // Written where the compiler (with the EPSON library) is installed ...
        const QString compiler = h.env.InstallCompiler(QLatin1String(c.compiler), {});
        WriteFile(compiler + QStringLiteral("/Defs/") + QLatin1String(c.device) + QStringLiteral(".qlk"),
                  "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700</ALIAS></LIB>"
                  "</LIBRARIES></DEVICE>");
        const QString path = h.Path(QStringLiteral("Stored.pnwrt"));
        {
            auto session = h.NewSession();
            SettingsController& sc = session->c();
            if (c.board) {
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Board, QLatin1String(c.board)));
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Compiler, QLatin1String(c.compiler)));
            } else {
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Compiler, QLatin1String(c.compiler)));
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Device, QLatin1String(c.device)));
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::Controller, QLatin1String(c.controller)));
                ASSERT_TRUE(sc.SelectComboItem(SettingsField::DisplaySize, QLatin1String(c.size)));
            }
            ASSERT_EQ(session->p().target().Device, QLatin1String(c.device));
            ASSERT_EQ(session->p().target().Architecture, c.architecture);
            ASSERT_TRUE(h.dialogs.fake.shown.isEmpty());
            SaveSmallProject(*session, path);
        }
        // ... and read where it is not.
        QFile::remove(h.env.userDir() + QStringLiteral("/Registry.ini"));
        auto reader = OpenAndSaveAgain(h, path);
        const TargetConfig target = reader->p().target();
        EXPECT_EQ(target.Device, QLatin1String(c.device));
        EXPECT_EQ(target.Architecture, c.architecture);
        if (!c.board) {
            EXPECT_EQ(target.Controller, QLatin1String(c.controller));
            EXPECT_EQ(target.ShownController, QLatin1String(c.controller));
            EXPECT_EQ(target.DisplaySize, QLatin1String(c.size));
        }
        EXPECT_EQ(h.dialogs.fake.shown.size(), c.questions);
        if (c.questions) {
            EXPECT_TRUE(
                h.dialogs.fake.shown[0].instruction.startsWith(QStringLiteral("You do not have a valid patch")));
        }
        QSet<QString> names;
        for (const DisplayPin& pin : target.DisplayPins) {
            EXPECT_FALSE(names.contains(pin.Name)) << pin.Name.toStdString();
            names.insert(pin.Name);
        }
    }
}

// Every shipped board with each of its compilers, and every controller of the Custom board with each of
// its sizes on compilers of every architecture: a project made in the settings and opened in a
// new session targets the same (so it generates the same) and is saved back byte for byte. What
// was open before plays no part: a session that opened every project before gets the same.
TEST(ProjectSettingsRead, EveryBoardAndControllerComesBackAsMade)
{
    ProjectHarness h;
    // A compiler with the EPSON library, so that S1D13700 can be chosen.
    const QString compiler = h.env.InstallCompiler(QStringLiteral("quillC PRO for PIC"), {});
    WriteFile(compiler + QStringLiteral("/Defs/P18F87K22.qlk"),
              "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700</ALIAS></LIB>"
              "</LIBRARIES></DEVICE>");

    struct Made {
        QString what;
        std::function<void(SettingsController&)> choose;
    };
    std::vector<Made> targets;
    QStringList boards;
    for (const QString& file : QDir(ShippedBoardDefs()).entryList({QStringLiteral("*.xml")}, QDir::Files))
        if (file != QLatin1String("Controllers.xml"))
            boards.append(QFileInfo(file).completeBaseName());
    ASSERT_GE(boards.size(), 8);
    for (const QString& board : boards)
        for (int compilerIndex = 0; compilerIndex < 3; ++compilerIndex)
            targets.push_back({board + u' ' + QString::number(compilerIndex), [=](SettingsController& c) {
                                   ASSERT_TRUE(c.SelectComboItem(SettingsField::Board, board));
                                   c.SelectComboIndex(SettingsField::Compiler, compilerIndex);
                               }});
    int next = 0;
    for (const QString& controller : CustomControllerNames())
        for (const QString& size : ControllerSizes(controller)) {
            const QString name = controller == QLatin1String("S1D13700")
                                     ? QStringLiteral("quillC PRO for PIC")
                                     : CompilerNames()[next++ % CompilerNames().size()];
            targets.push_back({name + u' ' + controller + u' ' + size, [=](SettingsController& c) {
                                   ASSERT_TRUE(c.SelectComboItem(SettingsField::Compiler, name));
                                   ASSERT_TRUE(c.SelectComboItem(SettingsField::Controller, controller));
                                   ASSERT_TRUE(c.SelectComboItem(SettingsField::DisplaySize, size));
                               }});
        }
    ASSERT_GE(next, 18);

    const QString path = h.Path(QStringLiteral("Made.pnwrt"));
    auto carried = h.NewSession();
    for (const Made& made : targets) {
        SCOPED_TRACE(made.what.toStdString());
        TargetConfig target;
        {
            auto session = h.NewSession();
            made.choose(session->c());
            target = session->p().target();
            SaveSmallProject(*session, path);
        }
        auto reader = h.NewSession();
        ASSERT_TRUE(reader->p().files().OpenProject(path));
        EXPECT_EQ(reader->p().target(), target);
        const QString again = h.Path(QStringLiteral("Again.pnwrt"));
        reader->p().files().SaveProject(again, false, false);
        ExpectSameFile(again, path);
        ASSERT_TRUE(carried->p().files().OpenProject(path));
        EXPECT_EQ(carried->p().target(), target);
    }
    EXPECT_TRUE(h.dialogs.fake.shown.isEmpty());
}

// A project whose board lays out more plain connections than the file lists before its third
// slot (or more than a column holds) comes back with its connections where the first save put
// them: saving it again writes the same bytes. Shipped boards, a board imported from the project
// and the Custom board alike.
TEST(ProjectSettingsRead, SavingAReopenedProjectAgainKeepsItsBytes)
{
    struct Case {
        const char* what;
        const char* board; // nullptr: Custom
        bool imported;     // the board is unknown and imported on opening
        int plain;
        int direction;
    };
    const Case cases[] = {
        {"Custom board", nullptr, false, 12, 3},
        {"shipped board, few plain lines", "Brightslab240x128", false, 3, 2},
        {"shipped board, twelve plain lines", "Brightslab240x128", false, 12, 2},
        {"shipped board, plain lines over a column", "Brightslab240x128", false, 16, 2},
        {"shipped board, direction lines over a column", "Brightslab240x128", false, 3, 16},
        {"imported board, few plain lines", "My_Board", true, 3, 2},
        {"imported board, twelve plain lines", "My_Board", true, 12, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectHarness h;
        const QString source = h.Path(QStringLiteral("Source.pnwrt"));
        {
            auto session = h.NewSession();
            if (c.board && !c.imported) {
                ASSERT_TRUE(session->c().SelectComboItem(SettingsField::Board, QLatin1String(c.board)));
            }
            SaveSmallProject(*session, source);
        }
        std::vector<std::pair<QString, QString>> pairs;
        for (int i = 0; i < c.plain; ++i)
            pairs.emplace_back(QStringLiteral("Plain%1").arg(i), QStringLiteral("RA%1_bit").arg(i));
        for (int i = 0; i < c.direction; ++i)
            pairs.emplace_back(QStringLiteral("Line%1_Direction").arg(i), QStringLiteral("TRISA%1_bit").arg(i));
        QStringList lines = WithConnections(ReadTextLines(source), pairs);
        if (c.imported) {
            for (QString& line : lines)
                if (line.startsWith(QStringLiteral("BOARD ")))
                    line = ProjectInfoLine(QStringLiteral("BOARD"), QLatin1String(c.board));
            h.dialogs.fake.answers = {mrYes}; // import the board
        }
        const QString stored = h.Path(QStringLiteral("Stored.pnwrt"));
        WriteTextLines(stored, lines);

        const QString first = h.Path(QStringLiteral("First.pnwrt"));
        std::vector<std::pair<QString, QString>> kept;
        {
            auto session = h.NewSession();
            ASSERT_TRUE(session->p().files().OpenProject(stored));
            session->p().files().SaveProject(first, false, false);
            kept = ShownConnections(session->c());
        }
        auto sorted = [](std::vector<std::pair<QString, QString>> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(sorted(kept), sorted(pairs));
        auto reader = OpenAndSaveAgain(h, first);
        EXPECT_EQ(ShownConnections(reader->c()), kept);
    }
}
