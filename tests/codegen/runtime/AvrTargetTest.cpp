// Generated C built for real chips, the ATmega128 and the ATmega16, with avr-gcc
// (target_shim_avr.h): there int has 16 bits and constants lie in flash, an address space of their
// own. The shipped C examples, the road tests' projects made for AVR (every controller family on
// the Custom board, and the shipped ATmega board) and the project of every object kind compile for
// the ATmega128 with every warning an error (a pointer into code memory that is not marked so, a
// constant beyond a 16-bit int), keep every named constant in flash (a table that lost its
// code-memory qualifier lands in RAM), link against empty library routines, and fit the chip: the
// program in its flash, the variables in its RAM with room left for the stack. The Custom board's
// defaults build for the device they come with, its pins on ports that device has. Runs as its own
// ctest entry (label "avr").
#include "RoadSupport.h"
#include "codegen/AllKindsProject.h"

#include "platform/FileError.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace pw;
using namespace pw::test;

namespace {

// The share of RAM the variables leave to the stack and the library's own variables at least.
constexpr int kStackReserveQuarters = 1;

void ExpectBuildsAndFits(const QString& codeFolder, const std::string& what,
                         const QString& device = QStringLiteral("ATMEGA128"), AvrPins pins = AvrPins::Checked)
{
    const AvrBuildResult build = BuildForAvr(codeFolder, device, pins);
    ASSERT_TRUE(build.built) << what << "\n" << build.log.toStdString();
    EXPECT_EQ(build.constantsInRam.join(u' ').toStdString(), "") << what << ": constants without code-memory qualifier";
    EXPECT_LE(build.flashBytes, build.deviceFlashBytes) << what;
    EXPECT_LE(build.ramBytes, build.deviceRamBytes * (4 - kStackReserveQuarters) / 4) << what;
    std::printf("%s (%s): %d bytes of flash, %d bytes of RAM\n", what.c_str(), device.toStdString().c_str(),
                build.flashBytes, build.ramBytes);
}

// The device the generated compiler project names ("[DEVICE]", then "Name=...").
QString CompilerProjectDevice(const QString& codeFolder)
{
    for (const QFileInfo& file : QDir(codeFolder).entryInfoList({QStringLiteral("*.qcpav")}, QDir::Files)) {
        const QStringList lines = QString::fromLatin1(ReadFile(file.absoluteFilePath())).split(QStringLiteral("\r\n"));
        const qsizetype section = lines.indexOf(QStringLiteral("[DEVICE]"));
        if (section >= 0 && lines.value(section + 1).startsWith(QLatin1String("Name=")))
            return lines[section + 1].mid(5);
    }
    return {};
}

} // namespace

class AvrTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = MissingAvrTools();
        ASSERT_TRUE(missing.isEmpty()) << "not found: " << missing.toStdString()
                                       << " (build.sh installs gcc-avr, avr-libc and binutils-avr)";
    }
};

TEST_F(AvrTarget, ShippedCExamplesBuildAndFit)
{
    int built = 0;
    QDirIterator it(QStringLiteral(PW_DATA_DIR) + QStringLiteral("/Examples"), {QStringLiteral("*.pnwrt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo shipped(it.next());
        // A copy opened and generated as the program does it, with the program's own data.
        QTemporaryDir work;
        CopyTree(shipped.absolutePath(), work.path());
        const QString projectFile = work.filePath(shipped.fileName());
        ScopedFakeDialogs dialogs;
        ProgramSettings settings;
        SettingsController controller(settings);
        controller.Initialize();
        Project project(controller.settings());
        controller.SetProject(&project);
        ProjectCodeGenerator generator;
        GeneratorState& g = generator.state();
        const auto messages = std::make_shared<RunMessages>();
        InstallOutputWriters(g.Writers, messages);
        InstallResourceWriters(g.Writers, messages);
        InstallConstInitialisers(g);
        InstallTargetRuntime(g);
        project.files().SetCodeGeneration(&generator);
        ASSERT_TRUE(project.files().OpenProject(projectFile)) << shipped.fileName().toStdString();
        if (controller.target().Language != LanguageC)
            continue;
        ASSERT_EQ(controller.target().Architecture, _arAVR) << shipped.fileName().toStdString();
        project.files().SaveProject(projectFile, false, true);
        ExpectBuildsAndFits(project.OutputFolderOf(projectFile), shipped.completeBaseName().toStdString());
        ++built;
    }
    EXPECT_GE(built, 2);
}

TEST_F(AvrTarget, RoadProjectsOfEveryControllerFamilyBuildAndFit)
{
    struct Case {
        const char* board;
        const char* controller;
        const char* size;
        bool external;
    };
    const Case cases[] = {
        {"Custom", "KS0108", "128x64", true},   {"Custom", "SPI_Glcd_KS0108", "128x64", false},
        {"Custom", "T6963C", "240x128", true},  {"Custom", "SPI_T6963C_T6963C", "240x64", false},
        {"lumenpad_for_ATmega", "", "", false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.board) + " " + c.controller + (c.external ? " external" : "");
        RoadProject road;
        if (QLatin1String(c.board) == kCustomBoard)
            road.UseCustomBoard(QStringLiteral("quillC PRO for AVR"), QLatin1String(c.controller),
                                QLatin1String(c.size));
        else
            road.UseBoard(QLatin1String(c.board), QStringLiteral("quillC PRO for AVR"));
        ASSERT_EQ(road.controller.target().Architecture, _arAVR) << what;
        if (c.external)
            road.UseExternalResources();
        road.AddButton();
        road.Generate();
        road.AddClickRoutine({QStringLiteral("  Button1.Caption = \"Hit\";")});
        road.Generate();
        ExpectBuildsAndFits(road.Folder(), what);
    }
}

// Every object kind, so that every table and record the generator writes is built: screens
// addressed by pointer and by identifier, resources in the program.
TEST_F(AvrTarget, EveryObjectKindBuildsAndFits)
{
    for (const bool byId : {false, true}) {
        GeneratedProgram gp(LanguageC, QStringLiteral("KS0108"), 240, 128, _arAVR);
        BuildAllKindsProject(gp.P, byId);
        // Every routine the objects name (the circle's press routine is not in the fixture's list).
        gp.AddNotingHandlers(gp.P.Snapshot.Handlers + QStringList{QStringLiteral("CirclePress")});
        try {
            gp.Generate();
        } catch (const FileError& e) {
            FAIL() << e.message().toStdString();
        }
        // The fixture's pins are the host emulation's, in the PIC's spelling.
        ExpectBuildsAndFits(gp.G.OutputFolder, byId ? "every kind, screens by identifier" : "every kind, by pointer",
                            QStringLiteral("ATMEGA128"), AvrPins::Unchecked);
    }
}

// The pins are checked against the device's own header: a port it lacks fails the build, as the
// target's compiler refuses it, while the device that has the port takes the same program.
TEST_F(AvrTarget, APinOnAPortTheDeviceLacksFails)
{
    QTemporaryDir folder;
    WriteFile(folder.filePath(QStringLiteral("Pins_main.c")),
              "sbit DriveA at PORTG3_bit;\nsbit DriveA_Direction at DDG3_bit;\nchar Data at PINC;\n"
              "void main() {\n  DriveA_Direction = 1;\n  DriveA = Data;\n}\n");
    const AvrBuildResult small = BuildForAvr(folder.path(), QStringLiteral("ATMEGA16"));
    EXPECT_FALSE(small.built);
    // The compiler quotes the name in the quotes of its locale.
    EXPECT_TRUE(small.log.contains(QRegularExpression(QStringLiteral("\\WPORTG\\W+undeclared"))))
        << small.log.toStdString();
    const AvrBuildResult large = BuildForAvr(folder.path(), QStringLiteral("ATMEGA128"));
    EXPECT_TRUE(large.built) << large.log.toStdString();
}

// A Custom-board project for AVR takes the first device of the AVR list and the controllers file's
// preset pins for its controller and size; with the touch panel filled in it builds for that
// device, for every controller and size the file lists, and fits it. An entry of its own in ctest
// (one build per controller and size), beside the other AVR builds.
class AvrCustomDefaults : public AvrTarget {};

TEST_F(AvrCustomDefaults, BuildForTheDefaultDevice)
{
    // The AVR entries of the shipped controllers file.
    struct Entry {
        QString controller;
        QString size;
        QStringList display;
        QStringList touchPanel;
    };
    std::vector<Entry> entries;
    {
        const RoadProject shipped;
        for (const TController& controller : shipped.s.Controllers)
            for (const TDispDimension& dimension : controller.Dimensions)
                for (const ControllerLayout& layout : dimension.Architectures)
                    if (layout.Name == ControllerArchitectureElement(_arAVR))
                        entries.push_back(
                            {controller.Name, dimension.Size, layout.GlcdConnections, layout.TouchPanelConnections});
    }
    EXPECT_EQ(entries.size(), 20u);
    for (const Entry& entry : entries) {
        const std::string what = (entry.controller + u' ' + entry.size).toStdString();
        RoadProject road;
        if (entry.controller == QLatin1String("S1D13700")) {
            // Offered only by a compiler whose library drives it: one installed, its list beginning
            // with the same device.
            const QString folder = road.env.InstallCompiler(QStringLiteral("quillC PRO for AVR"), {});
            WriteFile(folder + QStringLiteral("/Defs/") + FixedDeviceList(_arAVR).first() + QStringLiteral(".qlk"),
                      "<?xml version=\"1.0\"?><DEVICE><LIBRARIES><LIB><ALIAS>EPSON_S1D13700_Lib</ALIAS></LIB>"
                      "</LIBRARIES></DEVICE>");
            road.s.LoadDeviceLists();
        }
        road.UseCustomBoard(QStringLiteral("quillC PRO for AVR"), entry.controller, entry.size);
        ASSERT_EQ(road.controller.target().Controller, entry.controller) << what;
        const TargetConfig& target = road.controller.target();
        ASSERT_EQ(target.Device, FixedDeviceList(_arAVR).first()) << what;
        // The preset pins as the file gives them.
        QStringList display;
        for (const DisplayPin& pin : target.DisplayPins)
            display << pin.Name + u';' + pin.Pin;
        EXPECT_EQ(display, entry.display) << what;
        const TouchPanelConfig& tp = target.TouchPanel;
        EXPECT_EQ((QStringList{kDriveAName + u';' + tp.DriveA.Pin, kDriveBName + u';' + tp.DriveB.Pin,
                               kDriveADirectionName + u';' + tp.DriveADirection.Pin,
                               kDriveBDirectionName + u';' + tp.DriveBDirection.Pin}),
                  entry.touchPanel)
            << what;
        road.AddButton();
        road.Generate();
        const QString device = CompilerProjectDevice(road.Folder());
        ASSERT_EQ(device, target.Device) << what;
        ExpectBuildsAndFits(road.Folder(), what, device);
    }
}
