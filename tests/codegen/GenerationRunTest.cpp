// The generation run: its steps and their order, the caret file and the counter, the refusals
// (no language, a controller of no known family, too many objects on a screen), the controller
// header, and what a failure leaves: the previous run's files, untouched.
#include "FixtureProjects.h"

#include "codegen/Declarations.h"
#include "codegen/GeneratedFile.h"
#include "codegen/ObjectsFile.h"
#include "codegen/StagedOutput.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <functional>

using namespace pw;
using namespace pw::test;

namespace {

// Counts each ShowGeneratedFiles call and records every state passed to
// UpdateLocateResourceButton; the members are mutable because the overridden hooks are const.
struct RecordingProject : ProjectSnapshot {
    mutable int Shown = 0;
    mutable std::vector<bool> LocateStates;
    void ShowGeneratedFiles() const override { ++Shown; }
    void UpdateLocateResourceButton(bool exists) const override { LocateStates.push_back(exists); }
};

// A project in a temporary folder, with every later writer recording that it ran.
struct RunFixture {
    QTemporaryDir Dir;
    TestProject P;
    RecordingProject Project;
    GeneratorState G;
    QStringList Steps;

    // Builds a PIC project with a 240x128 display, copies it into Project, and swaps the later
    // writers for stubs that append their step name to Steps. The resources stub writes a real
    // file through OpenOutputFile, and the failure tests below expect that file not to be put in
    // place. The driver stub records whether the run's objects header already exists, which shows
    // the objects file comes first.
    explicit RunFixture(int language = LanguageC, const QString& controller = QStringLiteral("KS0108"))
        : P(language, _arPIC, controller, 240, 128)
    {
        BuildMixedProject(P);
        Sync();
        const auto step = [this](const char* name) {
            return [this, name](GeneratorState&) { Steps << QString::fromLatin1(name); };
        };
        G.Writers.CollectProjectImages = step("images");
        G.Writers.GenerateResources = [this](GeneratorState& g) {
            Steps << "resources";
            GeneratedFile f = OpenOutputFile(g, g.OutputFolder + g.ProjectName + "_resources.txt");
            f.WriteLine("fonts");
            f.Close();
        };
        G.Writers.GenerateDriver = [this](GeneratorState& g) {
            Steps << (OutputExists(g, g.OutputFolder + g.ProjectName + "_objects" +
                                          SourceExtensionOf(g.Language()).replace(".c", ".h"))
                          ? "driver after objects"
                          : "driver");
        };
        G.Writers.GenerateEventsCode = step("events");
        G.Writers.GenerateMain = step("main");
        G.Writers.GenerateCompilerProject = step("compiler project");
        G.Writers.GenerateMcuConfigFile = step("cfg");
    }

    // Project is what a run reads, so Sync must follow every change to P. It copies only the
    // ProjectSnapshot part, then sets the file name, which gives the project name Demo, and the
    // caret position 12, 5 that the caret file records.
    void Sync()
    {
        static_cast<ProjectSnapshot&>(Project) = P.Snapshot;
        Project.FileName = Dir.filePath("Demo.pnwrt");
        Project.Line = 12;
        Project.Column = 5;
    }

    // The output folder for the project's compiler, with a trailing slash, in the form
    // G.OutputFolder holds it.
    QString Folder() const { return Dir.filePath("Demo_Code/") + P.Target.Compiler + u'/'; }
    QString Caret() const { return Folder() + "Demo_events_code.ini"; }

    void Run()
    {
        BeginSave(G, Project);
        GenerateCode(G, Project);
    }

    // Only a FileError is caught, and its message is returned. A run that finishes adds a test
    // failure and returns an empty string.
    QString RunExpectingError()
    {
        try {
            Run();
        } catch (const FileError& e) {
            return e.message();
        }
        ADD_FAILURE() << "the run did not fail";
        return {};
    }
};

} // namespace

TEST(GenerationRun, StepsRunInOrderAndTheRunIsCounted)
{
    RunFixture f;
    f.Project.DeviceConfigFile = true;
    // DeviceConfigFile adds the cfg step at the end. "driver after objects" shows the objects
    // header was in place when the driver writer ran.
    f.Run();
    EXPECT_EQ(f.Steps, QStringList({"images", "resources", "driver after objects", "events", "main", "compiler project",
                                    "cfg"}));
    EXPECT_EQ(f.G.OutputFolder, f.Folder());
    EXPECT_TRUE(QFileInfo(f.G.OutputFolder).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(f.Folder() + "Demo_objects.h"));
    EXPECT_EQ(f.G.GenerationCount, 1);
    EXPECT_EQ(f.Project.Shown, 1);
    // The locate-resource button was updated once, with false.
    EXPECT_EQ(f.Project.LocateStates, std::vector<bool>({false}));
    EXPECT_EQ(f.G.Names.LibPrefix, "Glcd");
    EXPECT_FALSE(f.G.GenerationDate.isEmpty());
    EXPECT_FALSE(f.G.ProjectImages);

    IniFile caret(f.Caret());
    // The -1 defaults make a missing key fail rather than pass.
    EXPECT_EQ(caret.ReadInteger("POSITION", "Line", -1), 12);
    EXPECT_EQ(caret.ReadInteger("POSITION", "Column", -1), 5);

    f.Project.DeviceConfigFile = false;
    f.Steps.clear();
    // A second run without the configuration file drops that step and raises the counter to 2.
    f.Run();
    EXPECT_FALSE(f.Steps.contains("cfg"));
    EXPECT_EQ(f.G.GenerationCount, 2);
}

TEST(GenerationRun, EachLanguageWritesItsObjectsFileAndNoControllerHeaderOutsideC)
{
    // Pascal and Basic write their own objects file and do not copy the controller header, even
    // for T6963C.
    for (int language : {LanguagePascal, LanguageBasic}) {
        RunFixture f(language, "T6963C");
        f.Run();
        const QString ext = language == LanguagePascal ? ".qpas" : ".qbas";
        EXPECT_TRUE(QFileInfo::exists(f.Folder() + "Demo_objects" + ext));
        EXPECT_FALSE(QFileInfo::exists(f.Folder() + "__T6963C.h"));
    }
}

TEST(GenerationRun, ControllerHeaderIsCopiedForTheT6963CFamilies)
{
    // RA6963 counts as the T6963C family: its header is copied byte for byte from the data folder.
    RunFixture plain(LanguageC, "RA6963");
    plain.Run();
    QFile copy(plain.Folder() + "__T6963C.h");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QFile original(QStringLiteral(PW_DATA_DIR "/Resources/__T6963C.h"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original.readAll());

    // The SPI variant gets its own header instead, and it takes the SPI colour names.
    RunFixture spi(LanguageC, "SPI_T6963C_T6963C");
    spi.Run();
    EXPECT_TRUE(QFileInfo::exists(spi.Folder() + "__SPIT6963C.h"));
    EXPECT_FALSE(QFileInfo::exists(spi.Folder() + "__T6963C.h"));
    EXPECT_EQ(spi.G.Names.DrawColorName, "SPI_T6963C_WHITE");

    RunFixture ks(LanguageC, "KS0108");
    ks.Run();
    EXPECT_FALSE(QFileInfo::exists(ks.Folder() + "__T6963C.h"));
}

TEST(GenerationRun, AMissingControllerHeaderIsReported)
{
    RunFixture f(LanguageC, "T6963C");
    QTemporaryDir emptyData;
    // The data folder is pointed at an empty directory so the header cannot be found, and the
    // guard restores the old value when the test ends. The failed run leaves no caret file and is
    // not counted.
    const QByteArray saved = qgetenv("PANELWRIGHT_DATA_DIR");
    qputenv("PANELWRIGHT_DATA_DIR", emptyData.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PANELWRIGHT_DATA_DIR", saved); });
    const QString message = f.RunExpectingError();
    EXPECT_TRUE(message.contains("__T6963C.h")) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(f.Caret()));
    EXPECT_EQ(f.G.GenerationCount, 0);
}

// Language 0 stops the run before any writer: there is no step, no code folder and no count, and
// the files are not shown.
TEST(GenerationRun, NoLanguageWritesNothingAndIsNotCounted)
{
    RunFixture f(0);
    const QString message = f.RunExpectingError();
    EXPECT_TRUE(message.startsWith("No code was generated")) << message.toStdString();
    EXPECT_TRUE(f.Steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.Dir.filePath("Demo_Code")));
    EXPECT_EQ(f.G.GenerationCount, 0);
    EXPECT_EQ(f.Project.Shown, 0);
}

// C takes up to 256 objects on a screen and Pascal 255, while Basic is refused at 256. The boxes
// are named from Box100 up to keep clear of the fixture's Box1, since a name borne twice is itself
// refused.
TEST(GenerationRun, AScreenWithMoreObjectsThanTheTargetCanNumberIsRefused)
{
    struct Case {
        int language;
        int objects;
        bool refused;
    };
    for (const Case c : {Case{LanguageC, 256, false}, Case{LanguageC, 257, true}, Case{LanguagePascal, 255, false},
                         Case{LanguagePascal, 256, true}, Case{LanguageBasic, 256, true}}) {
        RunFixture f(c.language);
        TMyScreen* crowded = f.P.AddScreen("Crowded");
        for (int i = 0; i < c.objects; ++i)
            f.P.Add<TDgrBox>(crowded, QStringLiteral("Box%1").arg(i + 100));
        f.Sync();
        if (!c.refused) {
            EXPECT_NO_THROW(f.Run()) << c.language << " " << c.objects;
            continue;
        }
        const QString message = f.RunExpectingError();
        EXPECT_TRUE(message.contains("\"Crowded\"")) << message.toStdString();
        // The message names the screen in quotes and the object count.
        EXPECT_TRUE(message.contains(QString::number(c.objects)));
        EXPECT_TRUE(f.Steps.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.Dir.filePath("Demo_Code")));
    }
}

// A name that reaches a declaration must be an identifier: a screen or an object named otherwise
// (a hand-edited file) stops the run before any file, naming it.
TEST(GenerationRun, ANameThatIsNoIdentifierIsRefusedBeforeAnyFile)
{
    const QString bad = QString::fromLatin1("Scr\xff\x81"
                                            "een1");
    // One pass puts a name that is no identifier on the first screen; the other adds an object
    // whose name holds a space.
    for (const bool onScreen : {true, false}) {
        RunFixture f;
        TMyScreen* screen = f.P.Screens.front().get();
        if (onScreen)
            screen->Name = bad;
        else
            f.P.Add<TDgrBox>(screen, "Box 2");
        f.Sync();
        const QString message = f.RunExpectingError();
        EXPECT_TRUE(message.startsWith("No code was generated")) << message.toStdString();
        EXPECT_TRUE(message.contains(u'"' + (onScreen ? bad : QStringLiteral("Box 2")) + u'"'))
            << message.toStdString();
        EXPECT_TRUE(f.Steps.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.Dir.filePath("Demo_Code")));
    }
}

// A name the code cannot declare (a reserved word of the project's language, an over-long screen
// name, a name borne twice) stops the run before any file, saying why; so does a project file
// named otherwise than an identifier (renamed by hand), whose name the generated files, their
// #include lines and the units would carry.
TEST(GenerationRun, ANameThatCannotBeDeclaredIsRefusedBeforeAnyFile)
{
    // 41 characters, one more than the limit the message names.
    const QString longName(41, u'S');
    // Each case changes the fixture and gives the exact message expected, the code folder that
    // must not appear, and the language; the last two default to Demo_Code and C. The project-file
    // case looks for a folder named after the renamed project, since the code folder follows the
    // project's file name.
    const struct {
        const char* what;
        std::function<void(RunFixture&)> change;
        QString message;
        QString codeFolder = QStringLiteral("Demo_Code");
        int language = LanguageC;
    } cases[] = {
        {"a C keyword as a screen", [](RunFixture& f) { f.P.Screens[1]->Name = QStringLiteral("int"); },
         "No code was generated: the screen \"int\" is named after a reserved word of C. Rename it."},
        {"a Pascal keyword as an object",
         [](RunFixture& f) { f.P.Screens[0]->Diagram->FindControl(QStringLiteral("Box1"))->Name = "Begin"; },
         "No code was generated: the object \"Begin\" on the screen \"Screen1\" is named after a reserved word of "
         "Pascal. Rename it.",
         QStringLiteral("Demo_Code"), LanguagePascal},
        {"a Basic keyword as an object",
         [](RunFixture& f) { f.P.Screens[0]->Diagram->FindControl(QStringLiteral("Box1"))->Name = "Dim"; },
         "No code was generated: the object \"Dim\" on the screen \"Screen1\" is named after a reserved word of "
         "Basic. Rename it.",
         QStringLiteral("Demo_Code"), LanguageBasic},
        {"an over-long screen name", [&](RunFixture& f) { f.P.Screens[2]->Name = longName; },
         "No code was generated: the screen \"" + longName + "\" has a name of more than 40 characters. Rename it."},
        {"a screen with an object's name", [](RunFixture& f) { f.P.Screens[1]->Name = QStringLiteral("button1"); },
         "No code was generated: the screen \"button1\" has the name of another screen or object (letter case "
         "ignored). Rename one of them."},
        {"a project file named by hand",
         [](RunFixture& f) { f.Project.FileName = f.Dir.filePath(QStringLiteral("my proj'\u00fc.pnwrt")); },
         "No code was generated: the generated files and units are named after the project, and the project name "
         "\"my proj'\u00fc\" is not an identifier. Save the project under a name of letters, digits and \"_\" "
         "(Project > Save Project As).",
         QStringLiteral("my proj'\u00fc_Code")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f(c.language);
        c.change(f);
        EXPECT_EQ(f.RunExpectingError(), c.message);
        EXPECT_TRUE(f.Steps.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(f.Dir.filePath(c.codeFolder)));
    }
}

TEST(GenerationRun, AFailedWriteEndsTheRunAndLeavesThePreviousFiles)
{
    RunFixture f;
    f.Run();
    // A successful run fills the folder first, and its bytes are the baseline the failed run must
    // leave untouched.
    const QMap<QString, QByteArray> before = FolderBytes(f.Folder());
    ASSERT_TRUE(before.contains("Demo_objects.h"));
    f.P.Add<TDgrBox>(f.P.Screens.front().get(), "NewBox");
    f.Sync();
    f.Steps.clear();
    // The failing driver opens its output and writes a line before throwing, so staged content
    // exists when the run fails.
    f.G.Writers.GenerateDriver = [](GeneratorState& g) {
        GeneratedFile driver = OpenOutputFile(g, g.OutputFolder + g.ProjectName + "_driver.c");
        driver.WriteLine("// start");
        throw FileError("Cannot write file \"driver\": disk full");
    };
    EXPECT_EQ(f.RunExpectingError(), "Cannot write file \"driver\": disk full");
    // Nothing of the failed run is in place, and none of its staged copies is left.
    EXPECT_EQ(FolderBytes(f.Folder()), before);
    // The stub driver records no step, so only the two earlier steps appear. The counter and the
    // shown count stay at the first run's 1.
    EXPECT_EQ(f.Steps, QStringList({"images", "resources"}));
    EXPECT_EQ(f.G.GenerationCount, 1);
    EXPECT_EQ(f.Project.Shown, 1);
}

TEST(GenerationRun, AFullDeviceHalfWayNamesTheFileAndTheSystemsReason)
{
    // The objects file's staged copy lands on a full device: its writes fail with the system's own
    // error; the resources staged before it are not put in place.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    RunFixture f;
    QDir().mkpath(f.Folder());
    const QString objects = f.Folder() + "Demo_objects.h";
    // The objects header's staged path is a link to /dev/full, where every write fails with the
    // system's no-space error.
    ASSERT_TRUE(QFile::link("/dev/full", StagedOutput::StagedPathOf(objects)));
    const QString message = f.RunExpectingError();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(objects))) << message.toStdString();
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    // The message names the final file in native separators, not its staged name.
    EXPECT_FALSE(message.contains(".pwnew")) << message.toStdString();
    EXPECT_TRUE(FolderBytes(f.Folder()).isEmpty());
    EXPECT_FALSE(f.Steps.contains("driver") || f.Steps.contains("driver after objects"));
    EXPECT_EQ(f.G.GenerationCount, 0);
}

// HD44780 is refused by name before any step runs, like the other refusals.
TEST(GenerationRun, AControllerOfNoKnownFamilyIsRefusedBeforeAnyFile)
{
    RunFixture f(LanguageC, "HD44780");
    const QString message = f.RunExpectingError();
    EXPECT_TRUE(message.startsWith("No code was generated")) << message.toStdString();
    EXPECT_TRUE(message.contains("\"HD44780\"")) << message.toStdString();
    EXPECT_TRUE(f.Steps.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(f.Dir.filePath("Demo_Code")));
    EXPECT_EQ(f.G.GenerationCount, 0);
}

TEST(GenerationRun, ACaptionCharacterOutsideTheCodePageIsReported)
{
    RunFixture f;
    // The caption's Greek capital omega lies outside Windows-1252, the encoding GeneratedFile
    // writes.
    f.P.Add<TDgrLabel>(f.P.Screens.front().get(), "Greek", false, QString::fromUtf8("\u03a9 ohm"));
    f.Sync();
    // The stub takes the screen census and writes the object declarations itself, so the error
    // arises while the caption is declared. The error must name the character, its U+ code point
    // and the file.
    f.G.Writers.GenerateDriver = [](GeneratorState& g) {
        TakeScreenCensus(g);
        GeneratedFile driver(g.OutputFolder + g.ProjectName + "_driver.c");
        WriteObjectDeclarations(driver, g, QString());
        driver.Close();
    };
    const QString message = f.RunExpectingError();
    EXPECT_TRUE(message.contains(QString::fromUtf8("\u03a9"))) << message.toStdString();
    EXPECT_TRUE(message.contains("U+03A9"));
    EXPECT_TRUE(message.contains("Demo_driver.c"));
    EXPECT_FALSE(QFileInfo::exists(f.Caret()));
}

TEST(GenerationRun, BeginSaveTakesTheGridOfTheCurrentScreen)
{
    RunFixture f;
    TMyScreen* current = f.P.Screens[1].get();
    current->Diagram->Grid.SizeX = 2.5;
    current->Diagram->Grid.SizeY = 4.4;
    f.Project.Current = current;
    f.G.HitLoopNames[0] = "Buttons";
    BeginSave(f.G, f.Project);
    // The grid of 2.5 by 4.4 is rounded to 3 by 4.
    EXPECT_EQ(f.G.GridSizeX, 3);
    EXPECT_EQ(f.G.GridSizeY, 4);
    // BeginSave clears the hit-loop names left from before.
    EXPECT_TRUE(f.G.HitLoopNames[0].isEmpty());
    EXPECT_FALSE(f.G.EventsFileExisted);
    EXPECT_FALSE(f.G.CompilerIsRecent); // no compiler installed here

    f.Project.Current = nullptr; // no current screen: the grid is kept
    BeginSave(f.G, f.Project);
    EXPECT_EQ(f.G.GridSizeX, 3);

    QDir().mkpath(f.Folder());
    // EventsFileExisted reflects whether the events-code file is in the output folder when
    // BeginSave runs.
    WriteTextLines(f.Folder() + "Demo_events_code.c", {"// user code"});
    BeginSave(f.G, f.Project);
    EXPECT_TRUE(f.G.EventsFileExisted);
}

TEST(GeneratedFile, WritesWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.c");
    GeneratedFile file(path);
    file.WriteLine(QString::fromUtf8("caf\u00e9 \u20ac"));
    file.WriteLine({});
    file.Close();
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // In Windows-1252 the é becomes byte 0xE9 and the € byte 0x80, and each line, the empty one
    // too, ends in CR LF.
    EXPECT_EQ(in.readAll(), QByteArray("caf\xe9 \x80\r\n\r\n"));

    EXPECT_THROW(GeneratedFile(dir.filePath("missing/folder/x.c")), FileError);
}

TEST(GenerationRun, CompilerVersionComesFromTheInstalledExecutable)
{
    // The registry emulation names the compiler's folder; the executable's version resource gives
    // the version (here 5.20.0.0: recent for dsPIC).
    QTemporaryDir install;
    // The file name is the compiler's name without "for", the form CompilerExecutableName gives.
    QFile exe(install.filePath("quillBasic PRO dsPIC.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    const unsigned char info[] = {'M', 'Z', 0xBD, 0x04, 0xEF, 0xFE, 0, 0, 1, 0, 20, 0, 5, 0, 0, 0, 0, 0};
    exe.write(reinterpret_cast<const char*>(info), sizeof info);
    exe.close();
    const QString registry = UserDir() + "/Registry.ini";
    // The registry file must not exist beforehand, so the test never overwrites one, and the guard
    // removes it afterwards.
    ASSERT_FALSE(QFileInfo::exists(registry));
    WriteTextLines(registry, {"[Software\\Tessellon\\quillBasic PRO for dsPIC]", "@=" + install.path()});
    const auto cleanup = qScopeGuard([&] { QFile::remove(registry); });

    EXPECT_EQ(GetCompilerVersion("quillBasic PRO for dsPIC"), "5.20.0.0");
    TargetConfig target;
    target.Compiler = "quillBasic PRO for dsPIC";
    target.Architecture = _arDsPIC;
    EXPECT_TRUE(IsCompilerRecent(target));
    target.Architecture = _arPIC; // PIC needs 5.3
    EXPECT_FALSE(IsCompilerRecent(target));
    // A compiler with no registry entry has no version and is not recent.
    target.Compiler = "quillC PRO for dsPIC"; // not installed
    target.Architecture = _arDsPIC;
    EXPECT_FALSE(IsCompilerRecent(target));
}

TEST(GenerationRun, TheRunLeavesTheModelAsSaved)
{
    RunFixture f;
    // The label's font and character range are changed before the run and compared after it,
    // together with the first text cell's font.
    auto* label = static_cast<TDgrLabel*>(f.P.Screens.front()->Diagram->FindControl("Label1"));
    label->Font.Name = "Courier";
    label->StartChar = 40;
    const DiagramFont font = label->Font;
    const DiagramFont cellFont = label->TextCells[0].Font;
    f.Run();
    EXPECT_EQ(label->Font, font);
    EXPECT_EQ(label->TextCells[0].Font, cellFont);
    EXPECT_EQ(label->StartChar, 40);
}
