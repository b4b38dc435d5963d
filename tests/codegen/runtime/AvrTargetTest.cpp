// Generated C built for a real chip, the ATmega128, with avr-gcc (target_shim_avr.h): there int has
// 16 bits and constants lie in flash, an address space of their own. The shipped C examples, the
// road tests' projects made for AVR (every controller family on the Custom board, and the shipped
// ATmega board) and the project of every object kind compile with every warning an error (a
// pointer into code memory that is not marked so, a constant beyond a 16-bit int), keep every
// named constant in flash (a table that lost its code-memory qualifier lands in RAM), link against
// empty library routines, and fit the chip: the program in its flash, the variables in its RAM
// with room left for the stack. Runs as its own ctest entry (label "avr").
#include "RoadSupport.h"
#include "codegen/AllKindsProject.h"

#include "platform/FileError.h"

#include <QDirIterator>

using namespace pw;
using namespace pw::test;

namespace {

// RAM the variables leave to the stack and the library's own variables at least.
constexpr int kStackReserve = 1024;

void ExpectBuildsAndFits(const QString& codeFolder, const std::string& what)
{
    const AvrBuildResult build = BuildForAvr(codeFolder);
    ASSERT_TRUE(build.built) << what << "\n" << build.log.toStdString();
    EXPECT_EQ(build.constantsInRam.join(u' ').toStdString(), "") << what << ": constants without code-memory qualifier";
    EXPECT_LE(build.flashBytes, kAvrFlashBytes) << what;
    EXPECT_LE(build.ramBytes, kAvrRamBytes - kStackReserve) << what;
    std::printf("%s: %d bytes of flash, %d bytes of RAM\n", what.c_str(), build.flashBytes, build.ramBytes);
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
        ExpectBuildsAndFits(gp.G.OutputFolder, byId ? "every kind, screens by identifier" : "every kind, by pointer");
    }
}
