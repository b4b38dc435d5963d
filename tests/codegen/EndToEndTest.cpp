// Whole generation runs into a temporary folder with every writer plugged in: each language and
// controller family writes its whole file set, a second run keeps the user's code and edits, a
// device running full half-way ends the run and leaves the previous files as they were, and the
// generated C passes the host compiler through the dialect shim of the target emulation.
#include "FixtureProjects.h"
#include "FullDisk.h"

#include "target/TargetRun.h"
#include "codegen/CompilerProjectFile.h"
#include "codegen/ConstInitialisers.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeFile.h"
#include "codegen/GeneratedFile.h"
#include "codegen/OutputWriters.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "codegen/StagedOutput.h"
#include "platform/FileError.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

using namespace pw;
using namespace pw::test;

namespace {

struct EndToEnd {
    QTemporaryDir Dir;
    TestProject P;
    GeneratorState G;
    std::shared_ptr<RunMessages> Messages = std::make_shared<RunMessages>();

    EndToEnd(int language, const QString& controller, TArchitecture arch = _arPIC)
        : P(language, arch, controller, 240, 128)
    {
        P.Snapshot.FileName = Dir.filePath("Demo.pnwrt");
        P.Target.Device = "P18F4520";
        P.Snapshot.DeviceConfigFile = true;
        P.WireBoard();
        BuildMixedProject(P);
        InstallResourceWriters(G.Writers);
        InstallConstInitialisers(G);
        InstallOutputWriters(G.Writers, Messages);
    }
    void Run()
    {
        BeginSave(G, P.Snapshot);
        Messages->Clear();
        GenerateCode(G, P.Snapshot);
    }
    QString File(const QString& suffix) const { return G.OutputFolder + "Demo" + suffix; }
};

const char* const kFamilies[] = {"", "KS0108", "T6963C", "S1D13700", "SPI_Glcd_KS0108", "SPI_T6963C_T6963C"};

TEST(EndToEnd, EveryLanguageAndFamilyWritesItsFileSetAndKeepsUserCode)
{
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        for (const char* controller : std::vector<const char*>(std::begin(kFamilies) + 1, std::end(kFamilies))) {
            EndToEnd e(language, QLatin1String(controller));
            const std::string what = std::to_string(language) + " " + controller;
            ASSERT_NO_THROW(e.Run()) << what;
            const QString ext = SourceExtensionOf(language);
            QStringList expected{"_driver" + ext, "_events_code" + ext, "_main" + ext, ".qcppi", ".cfg"};
            expected[3] = CompilerProjectExtension(language, _arPIC);
            expected << (language == LanguageC ? QStringList{"_objects.h", "_resources.c", "_resources.h"}
                                               : QStringList{"_objects" + ext, "_resources" + ext});
            for (const QString& suffix : expected)
                EXPECT_TRUE(QFile::exists(e.File(suffix))) << what << " " << suffix.toStdString();

            // The user edits the events code and the main file; the next run keeps both.
            QStringList events = ReadLines(e.File("_events_code" + ext));
            const QString c = language == LanguageBasic ? "'" : "//";
            const int userEnd = int(events.indexOf(UserCodeEndMarker(language)));
            ASSERT_GT(userEnd, 0) << what;
            events.insert(userEnd, c + " kept user code");
            events << c + " kept handler";
            e.P.Snapshot.UserCode = events;
            QStringList main = ReadLines(e.File("_main" + ext));
            main.insert(main.size() - 1, c + " kept main edit");
            WriteTextLines(e.File("_main" + ext), main);
            ASSERT_NO_THROW(e.Run()) << what;
            const QStringList again = ReadLines(e.File("_events_code" + ext));
            EXPECT_TRUE(again.contains(c + " kept user code")) << what;
            EXPECT_TRUE(again.contains(c + " kept handler")) << what;
            EXPECT_LE(again.count("end."), 1) << what;
            EXPECT_EQ(ReadLines(e.File("_main" + ext)), main) << what;
            EXPECT_TRUE(e.Messages->IsEmpty()) << what;
        }
    }
}

TEST(EndToEnd, ADeviceRunningFullHalfWayLeavesEveryPreviousFileAsItWas)
{
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const bool external : {false, true}) {
        EndToEnd e(LanguageC, "KS0108");
        e.P.Target.Resources.External = external;
        e.Run();
        const QMap<QString, QByteArray> before = FolderBytes(e.G.OutputFolder);
        ASSERT_GE(before.size(), 8);
        const int count = e.G.GenerationCount;

        // The next run changes every source file, and the driver's copy lands on a full device
        // after the resources and the objects file were written.
        e.P.Add<TDgrBox>(e.P.Screens.front().get(), "LateBox");
        e.P.Target.TouchPanel.Enabled = !e.P.Target.TouchPanel.Enabled;
        const QString driver = e.File("_driver.c");
        ASSERT_TRUE(QFile::link("/dev/full", StagedOutput::StagedPathOf(driver)));
        try {
            e.Run();
            ADD_FAILURE() << "the run did not fail";
        } catch (const FileError& error) {
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(driver))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("No space left on device")) << error.message().toStdString();
        }
        EXPECT_EQ(FolderBytes(e.G.OutputFolder), before) << external;
        EXPECT_EQ(e.G.GenerationCount, count);

        // With room again the run puts the new files in place.
        e.Run();
        const QMap<QString, QByteArray> after = FolderBytes(e.G.OutputFolder);
        EXPECT_EQ(after.keys(), before.keys());
        for (const char* suffix : {"_objects.h", "_driver.c", "_main.c"})
            EXPECT_NE(after.value(QStringLiteral("Demo") + suffix), before.value(QStringLiteral("Demo") + suffix))
                << suffix;
    }
}

// Running out of room half-way, on a disk that fills or under a file-size limit (ulimit -f, its
// signal ignored as the program ignores it): the run ends naming the file and the system's reason
// (not "Unknown error"), and the previous run's files stay as they were, no staged copy left.
TEST(EndToEnd, RunningOutOfRoomNamesTheReasonAndLeavesThePreviousFiles)
{
    for (const test::SmallDisk& disk : test::kSmallDisks) {
        SCOPED_TRACE(disk.name);
        const std::optional<QString> result = test::InChild(disk.prepare, [](const QString& folder) {
            try {
                EndToEnd e(LanguageC, "KS0108");
                e.P.Snapshot.FileName = folder + "/Demo.pnwrt";
                e.Run();
                const QMap<QString, QByteArray> before = FolderBytes(e.G.OutputFolder);
                // Labels enough for an objects file and a driver of more than the room there is.
                for (int i = 0; i < 200; ++i)
                    e.P.Add<TDgrLabel>(e.P.Screens.front().get(), QStringLiteral("Note%1").arg(i), false,
                                       QString(400, u'x'));
                QString message = QStringLiteral("(generated)");
                try {
                    e.Run();
                } catch (const FileError& error) {
                    message = error.message();
                }
                return message + (FolderBytes(e.G.OutputFolder) == before ? QStringLiteral(" | kept")
                                                                          : QStringLiteral(" | changed"));
            } catch (const FileError& error) {
                return QStringLiteral("the first run failed: ") + error.message();
            }
        });
        if (!result) {
            std::printf("(%s cannot be made here)\n", disk.name);
            continue;
        }
        EXPECT_TRUE(result->startsWith(QStringLiteral("Cannot write file \"")) &&
                    result->endsWith(QStringLiteral("\": ") + QLatin1String(disk.reason) + QStringLiteral(" | kept")))
            << result->toStdString();
        EXPECT_FALSE(result->contains(QStringLiteral(".pwnew"))) << result->toStdString();
    }
}

TEST(EndToEnd, MissingFieldsAndLibraryChangesAreReportedAfterTheRun)
{
    EndToEnd e(LanguageC, "KS0108");
    e.P.Target.TouchPanel.DriveA.Pin = "Todo";
    e.Run();
    ASSERT_EQ(e.Messages->Warnings.size(), 1);
    EXPECT_TRUE(e.Messages->Warnings[0].contains("DriveA."));
    e.P.Snapshot.UserCode = ReadLines(e.File("_events_code.c")); // the editor shows the file
    e.P.Target.Clock = "16000000";
    e.Run();
    EXPECT_EQ(e.Messages->Notices, QStringList{kLibrarySelectionChangedNotice});
}

// Every routine the program calls is defined in the events-code file the run writes, whatever the
// editor held: a routine it lacks gets an empty body at the end (before Pascal's and Basic's
// "end."), and the run's notice names it; a routine the editor defines stays as written, and in C
// a declaration of it in the user code does not count as the routine. Once the editor shows the
// file, the next run writes the same file and says nothing.
TEST(EndToEnd, ARoutineTheEventsCodeLacksGetsAnEmptyBodyAndIsReported)
{
    struct Case {
        int language;
        QStringList editor;
        QStringList added; // the lines added for Button2Up
    };
    const Case cases[] = {
        {LanguageC,
         {UserCodeStartMarker(LanguageC), "void Button2Up();", UserCodeEndMarker(LanguageC), "",
          EventHandlersMarker(LanguageC), "void Button1Click() {", "  Button1.Visible = 0;", "}"},
         {"", "void Button2Up() {", "", "}"}},
        {LanguagePascal,
         {"implementation", EventHandlersMarker(LanguagePascal), "procedure Button1Click();", "  begin",
          "    Button1.Visible := 0;", "  end;", "", "end."},
         {"procedure Button2Up();", "  begin", "", "  end;", "", "end."}},
        {LanguageBasic,
         {"implements", EventHandlersMarker(LanguageBasic), "sub procedure Button1Click()", "  Button1.Visible = 0",
          "end sub", "", "end."},
         {"sub procedure Button2Up()", "", "end sub", "", "end."}},
        // A unit the editor left unclosed: the run closes it, and the routine goes before its end.
        {LanguagePascal,
         {"implementation", EventHandlersMarker(LanguagePascal), "procedure Button1Click();", "  begin",
          "    Button1.Visible := 0;", "  end;"},
         {"procedure Button2Up();", "  begin", "", "  end;", "", "end."}},
        {LanguageBasic,
         {"implements", EventHandlersMarker(LanguageBasic), "sub procedure Button1Click()", "  Button1.Visible = 0",
          "end sub"},
         {"sub procedure Button2Up()", "", "end sub", "", "end."}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.language);
        EndToEnd e(c.language, "KS0108");
        e.P.Snapshot.UserCode = c.editor;
        ASSERT_NO_THROW(e.Run()) << what;
        const QString name = "Demo_events_code" + SourceExtensionOf(c.language);
        const QStringList lines = ReadLines(e.File("_events_code" + SourceExtensionOf(c.language)));
        EXPECT_EQ(lines.mid(lines.size() - c.added.size()).join(u'|').toStdString(), c.added.join(u'|').toStdString())
            << what;
        EXPECT_EQ(MissingEventRoutines(lines, c.language, {"Button1Click", "Button2Up"}), QStringList()) << what;
        EXPECT_TRUE(lines.join(u'|').contains(
            c.editor.mid(c.editor.indexOf(EventHandlersMarker(c.language)) + 1, 3).join(u'|')))
            << what;
        EXPECT_TRUE(e.Messages->Warnings.isEmpty()) << what;
        EXPECT_EQ(e.Messages->Notices, QStringList{EmptyRoutinesNotice(name, {"Button2Up"})}) << what;

        e.P.Snapshot.UserCode = lines;
        ASSERT_NO_THROW(e.Run()) << what;
        EXPECT_EQ(ReadLines(e.File("_events_code" + SourceExtensionOf(c.language))), lines) << what;
        EXPECT_TRUE(e.Messages->IsEmpty()) << what;
    }
    EXPECT_EQ(EmptyRoutinesNotice("Demo_events_code.c", {"Button2Up"}).toStdString(),
              "The events code held no routine for Button2Up, which the generated program calls. An empty routine was "
              "written for it at the end of Demo_events_code.c, so that the program builds: write its code there.");
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << QStringLiteral("R%1").arg(i);
    EXPECT_TRUE(
        EmptyRoutinesNotice("E.c", many)
            .startsWith(
                "The events code held no routine for R1, R2, R3, R4, R5, R6, R7, R8, R9, R10 and 2 more, which"));
}

// The external-memory reader the target runtime writes into the driver (a stand-in: the runtime's
// writers are not part of this library).
struct ExtMemReaders : RuntimeRoutines {
    void WriteExtMemReadCode(GeneratedFile& file, GeneratorState&) override
    {
        file << QStringLiteral(
            "char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) { return 0; }");
    }
};

// Compiles every generated C file on its own with the host compiler through the shim.
void ExpectCompiles(const QString& folder, const std::string& what)
{
    const QString gcc = QStandardPaths::findExecutable("gcc");
    if (gcc.isEmpty())
        return;
    const QString emulation = TargetEmulationDir();
    QDirIterator it(folder, {"*.c"});
    int compiled = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        QStringList arguments = {"-fsyntax-only", "-include", emulation + "/target_shim.h", "-I",
                                 folder,          "-I",       emulation + "/include",       "-I",
                                 emulation};
        arguments += ReadTextLines(emulation + "/target_cflags.txt");
        arguments << source;
        QProcess process;
        process.start(gcc, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << what << " " << QFileInfo(source).fileName().toStdString() << "\n"
                                         << process.readAllStandardError().toStdString();
        ++compiled;
    }
    EXPECT_GE(compiled, 3) << what;
}

TEST(EndToEnd, GeneratedCCompilesThroughTheShim)
{
    if (QStandardPaths::findExecutable("gcc").isEmpty())
        GTEST_SKIP() << "no gcc";
    // A controller of no family has no graphics library to compile against.
    for (const char* controller : std::vector<const char*>(std::begin(kFamilies) + 1, std::end(kFamilies))) {
        for (bool pointers : {false, true}) {
            for (bool external : {false, true}) {
                EndToEnd e(LanguageC, QLatin1String(controller));
                if (pointers) {
                    e.P.Screens.clear();
                    e.P.Snapshot.Current = nullptr;
                    BuildPointerProject(e.P);
                }
                e.P.Target.Resources.External = external;
                e.G.Runtime = std::make_shared<ExtMemReaders>();
                if (QByteArray(controller) == "T6963C") {
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlce", "RC0_bit", 1});
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlce_Direction", "TRISC0_bit", 2});
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlmd", "RC1_bit", 3});
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlmd_Direction", "TRISC1_bit", 4});
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlfs", "RC2_bit", 5});
                    e.P.Target.DisplayPins.push_back({"T6963C_ctrlfs_Direction", "TRISC2_bit", 6});
                }
                e.Run();
                ExpectCompiles(e.G.OutputFolder, std::string(controller) + (pointers ? " pointers" : " identifiers") +
                                                     (external ? " external" : " internal"));
            }
        }
    }
}

} // namespace
