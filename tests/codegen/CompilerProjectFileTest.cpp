// The compiler project file (new file, updates of device, clock, libraries and sources, the patch
// after an import) and the device configuration file: text in, text out.
#include "CodegenTestSupport.h"

#include "codegen/CompilerProjectFile.h"
#include "codegen/DeviceConfigTables.h"
#include "codegen/RunMessages.h"
#include "model/settings/Boards.h"
#include "platform/TextFile.h"

#include <QFileInfo>

using namespace pw;
using namespace pw::test;

namespace {

// A project in a temporary code folder; the screen census set by hand.
struct CompilerProjectFixture {
    // A PIC18 project with the touch panel on and one static screen. Its project file sits in Dir,
    // and Run writes into Dir as well.
    QTemporaryDir Dir;
    TestProject P;
    GeneratorState G;
    RunMessages Messages;

    explicit CompilerProjectFixture(int language = LanguageC, TArchitecture arch = _arPIC,
                                    const QString& controller = QStringLiteral("KS0108"))
        : P(language, arch, controller)
    {
        P.Target.Device = QStringLiteral("P18F4520");
        P.Target.Clock = QStringLiteral("8000000");
        P.Target.TouchPanel.Enabled = true;
        P.Snapshot.FileName = Dir.filePath("Demo.pnwrt");
        P.AddScreen("Screen1", true);
    }
    // Built from G.OutputFolder, so it is only meaningful after Run or Prepare has set that
    // folder.
    QString Path() const
    {
        return G.OutputFolder + "Demo" + CompilerProjectExtension(P.Target.Language, P.Target.Architecture);
    }
    void Run()
    {
        P.Prepare(G, Dir.path() + "/");
        // The screen census is not taken by Prepare, so the static-screen flag is set by hand
        // after each Prepare.
        G.HasStaticScreens = true;
        Messages.Clear();
        GenerateCompilerProject(G, Messages);
    }
    // Returns the lines after the header, up to the next line that starts with '['. For example,
    // "[A]" in ["[A]", "x", "[B]"] gives ["x"]. A missing header gives at = -1, which ends the
    // loop at once.
    QStringList Section(const QString& name) const
    {
        const QStringList lines = ReadLines(Path());
        const int at = int(lines.indexOf(name));
        QStringList out;
        for (int i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith('['); ++i)
            out << lines[i];
        return out;
    }
};

// 8051 and FT90x share ".qcp51". The source extension is read from the project file's extension
// without regard to case: ".QBP51" gives ".qbas", and an unknown extension gives "".
TEST(CompilerProjectFile, ExtensionsByLanguageAndArchitecture)
{
    const struct {
        int Language;
        TArchitecture Arch;
        const char* Ext;
    } cases[] = {
        {LanguageC, _arPIC, ".qcppi"},   {LanguagePascal, _arDsPIC, ".qppds"}, {LanguageBasic, _arAVR, ".qbpav"},
        {LanguageC, _arPIC32, ".qcp32"}, {LanguagePascal, _arARM, ".qppar"},   {LanguageBasic, _arARM_ST, ".qbpar"},
        {LanguageC, _ar8051, ".qcp51"},  {LanguageC, _arFT90x, ".qcp51"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompilerProjectExtension(c.Language, c.Arch), QLatin1String(c.Ext)) << c.Ext;
    EXPECT_EQ(SourceExtensionOfProjectFile("/x/Demo.qpppi"), ".qpas");
    EXPECT_EQ(SourceExtensionOfProjectFile("/x/Demo.QBP51"), ".qbas");
    EXPECT_EQ(SourceExtensionOfProjectFile("/x/Demo.qcpds"), ".c");
    EXPECT_EQ(SourceExtensionOfProjectFile("/x/Demo.txt"), "");
}

// A new C project file matches its golden copy and lists five libraries.
TEST(CompilerProjectFile, NewCFileForPicWithTouchKs0108AndStaticScreen)
{
    CompilerProjectFixture f;
    f.Run();
    ExpectMatchesGolden(f.Path(), "compiler_project/new_c_pic.qcppi");
    EXPECT_EQ(f.Section("[Useses]"), QStringList({"Count=5", "File0=ADC", "File1=TouchPanel", "File2=C_String",
                                                  "File3=Glcd", "File4=Glcd_Fonts"}));
    EXPECT_TRUE(f.Messages.IsEmpty());

    // A second run with nothing changed leaves the file alone and says nothing.
    const QDateTime before = QFileInfo(f.Path()).lastModified();
    // Made read-only, so any attempt to write during the second run would fail and show up as a
    // message.
    QFile::setPermissions(f.Path(), QFile::ReadOwner); // a write would fail
    f.Run();
    // Write access is given back before the checks, so the file can be written again afterwards.
    QFile::setPermissions(f.Path(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(f.Path()).lastModified(), before);
    EXPECT_TRUE(f.Messages.IsEmpty());
    EXPECT_FALSE(f.G.CompilerProjectChanged);
}

// "800000" is a prefix of "8000000", so only a whole-line comparison sees it as a change. Each
// change gives one notice and rewrites the library section. The same clock gives neither.
TEST(CompilerProjectFile, DeviceAndClockLinesAreComparedWhole)
{
    const struct {
        const char* Clock;
        bool Changes;
    } cases[] = {
        {"16000000", true},
        {"800000", true},
        {"8000000", false},
    };
    for (const auto& c : cases) {
        CompilerProjectFixture f;
        f.Run();
        f.P.Target.Clock = QLatin1String(c.Clock);
        f.Run();
        EXPECT_EQ(f.Section("[DEVICE]"), QStringList({"Name=P18F4520", QStringLiteral("Clock=") + c.Clock})) << c.Clock;
        EXPECT_EQ(f.Messages.Notices.size(), c.Changes ? 1 : 0) << c.Clock;
        if (c.Changes) {
            EXPECT_EQ(f.Messages.Notices[0], kLibrarySelectionChangedNotice);
            // The rewritten section lists the libraries the other way round.
            EXPECT_EQ(f.Section("[Useses]"), QStringList({"Count=5", "File0=Glcd_Fonts", "File1=Glcd", "File2=C_String",
                                                          "File3=TouchPanel", "File4=ADC"}));
        }
    }
    // A device change alone rewrites the name line in [DEVICE].
    CompilerProjectFixture f;
    f.Run();
    f.P.Target.Device = "P18F45K22";
    f.Run();
    EXPECT_EQ(f.Section("[DEVICE]")[0], "Name=P18F45K22");
}

// UpdateLibraryList edits the lines in place and returns whether it changed them. Names already
// present match without regard to case, as "adc" does. The section ends at the next header. Each
// missing name is put at the front, which gives TouchPanel, ADC before Glcd. A new section goes
// before the tree-state header, or at the end if there is none.
TEST(CompilerProjectFile, LibrarySectionTable)
{
    const QStringList wanted{"ADC", "TouchPanel"};
    const struct {
        const char* Name;
        QStringList In;
        QStringList Out; // empty: unchanged
    } cases[] = {
        {"last library on the file's last line",
         {"[DEVICE]", "Name=X", "[Useses]", "Count=2", "File0=TouchPanel", "File1=ADC"},
         {}},
        {"bounded by the tree state, stopping at the heap section",
         {"[Useses]", "Count=2", "File0=adc", "File1=TouchPanel", "[USE_HEAP]", "File9=Glcd", "[EXPANDED NODES]"},
         {}},
        {"a missing library is added and the section rewritten",
         {"[Useses]", "Count=1", "File0=Glcd", "[EXPANDED NODES]", "Count=3"},
         {"[Useses]", "Count=3", "File0=TouchPanel", "File1=ADC", "File2=Glcd", "[EXPANDED NODES]", "Count=3"}},
        {"the other spelling of the tree state",
         {"[Useses]", "Count=1", "File0=ADC", "[EXPANDED_NODES]"},
         {"[Useses]", "Count=2", "File0=TouchPanel", "File1=ADC", "[EXPANDED_NODES]"}},
        {"a file without a library section gets one",
         {"[DEVICE]", "Name=X", "[EXPANDED NODES]", "Count=3"},
         {"[DEVICE]", "Name=X", "[Useses]", "Count=2", "File0=TouchPanel", "File1=ADC", "[EXPANDED NODES]", "Count=3"}},
        {"without any tree state the section goes to the end",
         {"[DEVICE]"},
         {"[DEVICE]", "[Useses]", "Count=2", "File0=TouchPanel", "File1=ADC"}},
    };
    for (const auto& c : cases) {
        // Each case starts from a copy, because the call edits its argument.
        QStringList lines = c.In;
        const bool changed = UpdateLibraryList(lines, wanted, false);
        EXPECT_EQ(changed, !c.Out.isEmpty()) << c.Name;
        EXPECT_EQ(lines, c.Out.isEmpty() ? c.In : c.Out) << c.Name;
    }
}

TEST(CompilerProjectFile, WantedLibrariesTable)
{
    // Builds a mask from bit positions; for example, bits({1, 6}) is 2 + 64 = 66.
    const auto bits = [](std::initializer_list<int> list) {
        quint16 set = 0;
        for (int b : list)
            set |= quint16(1u << b);
        return set;
    };
    const struct {
        quint16 Set;
        int Language;
        TArchitecture Arch;
        QStringList Out;
    } cases[] = {
        {bits({10}), LanguageC, _arARM, {"GPIO"}},
        {bits({10}), LanguageC, _arARM_ST, {}},
        {bits({11, 12}), LanguagePascal, _arPIC, {"Conversions", "String"}},
        {bits({3, 9, 2}),
         LanguageC,
         _arDsPIC,
         {"Mmc", "Mmc_FAT16", "Mmc_FAT16_Config", "Mmc_FAT16_Defs", "Spi", "C_Type", "C_String",
          "Peripheral_Pin_Select"}},
        {bits({1, 6}), LanguageBasic, _arPIC, {"SPI", "Port_Expander", "SPI_Glcd", "Glcd_Fonts"}},
        {bits({1, 7}), LanguageC, _arPIC, {"SPI", "Port_Expander", "SPI_T6963C", "Trigonometry"}},
        {bits({7}), LanguageC, _arPIC, {"T6963C", "Trigonometry"}},
        {bits({8}), LanguageC, _arPIC, {"EPSON_S1D13700", "Trigonometry"}},
    };
    // The same mask gives different lists by architecture: bit 10 yields GPIO for _arARM but
    // nothing for _arARM_ST. The mask is streamed so that a failing row shows it.
    for (const auto& c : cases)
        EXPECT_EQ(WantedLibraries(c.Set, c.Language, c.Arch), c.Out) << c.Set;
}

TEST(CompilerProjectFile, ProgressBarAddedToPascalProject)
{
    CompilerProjectFixture f(LanguagePascal);
    // The first run writes the file. The second run, with the progress bar added, updates it.
    f.Run();
    f.P.Add<TDgrProgressBar>(f.P.Screens[0].get(), "ProgressBar1");
    f.Run();
    const QStringList libs = f.Section("[Useses]");
    // "String" was there for the static screen already; the new name comes last, so first in the file.
    EXPECT_EQ(libs, QStringList({"Count=6", "File0=Conversions", "File1=Glcd_Fonts", "File2=Glcd", "File3=String",
                                 "File4=TouchPanel", "File5=ADC"}));
    EXPECT_EQ(f.Messages.Notices.size(), 1);
    // The driver of a progress bar draws captions: the resources unit joins the sources.
    EXPECT_TRUE(f.Section("[FILES]").contains("File4=Demo_resources.qpas"));
}

// In Pascal and Basic, a check box with a caption puts the resources unit at the end of [FILES],
// and the header list stays empty. A plain box leaves four sources.
TEST(CompilerProjectFile, PascalAndBasicListTheResourcesWheneverTheDriverUsesThem)
{
    for (int language : {LanguagePascal, LanguageBasic}) {
        CompilerProjectFixture f(language);
        f.P.Add<TDgrCheckBox>(f.P.Screens[0].get(), "CheckBox1", false, "On");
        f.Run();
        const QString ext = SourceExtensionOf(language);
        EXPECT_EQ(f.Section("[FILES]"), QStringList({"Count=5", "File0=Demo_main" + ext, "File1=Demo_objects" + ext,
                                                     "File2=Demo_driver" + ext, "File3=Demo_events_code" + ext,
                                                     "File4=Demo_resources" + ext}));
        EXPECT_EQ(f.Section("[HEADERS]"), QStringList({"Count=0"}));
    }
    CompilerProjectFixture plain(LanguageBasic);
    plain.P.Add<TDgrBox>(plain.P.Screens[0].get(), "Box1");
    plain.Run();
    EXPECT_EQ(plain.Section("[FILES]")[0], "Count=4");
}

TEST(CompilerProjectFile, ArmProjects)
{
    // For ARM ST the file ends with a programmer section and lists no GPIO. Plain ARM puts GPIO
    // first among six libraries and has no programmer section.
    CompilerProjectFixture st(LanguageC, _arARM_ST);
    st.P.Target.Compiler = "quillC PRO for ARM";
    st.Run();
    const QStringList lines = ReadLines(st.Path());
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"[PROGRAMMER_OPTIONS]", "Value=SWD"}));
    EXPECT_FALSE(lines.contains("File0=GPIO"));

    CompilerProjectFixture arm(LanguageC, _arARM);
    arm.P.Target.Compiler = "quillC PRO for ARM";
    arm.Run();
    EXPECT_EQ(arm.Section("[Useses]").mid(0, 2), QStringList({"Count=6", "File0=GPIO"}));
    EXPECT_FALSE(ReadLines(arm.Path()).contains("[PROGRAMMER_OPTIONS]"));
}

// Existing project files from an import get the resources. The C file gets its resources source
// and two headers after the entries it had. The Pascal file, outside any compiler folder, gets the
// Pascal unit its own extension calls for. Bad.qcppi, whose count is not a number, is left as it
// was.
TEST(CompilerProjectFile, ResourcesAddedAfterImport)
{
    CompilerProjectFixture f;
    const QString codeDir = f.Dir.filePath("Demo_Code/quillC PRO for PIC");
    const QString pasDir = f.Dir.filePath("Demo_Code/quillPascal PRO for PIC");
    QDir().mkpath(codeDir);
    QDir().mkpath(pasDir);
    const QStringList cIn{"[DEVICE]",
                          "Name=P18F4520",
                          "[FILES]",
                          "Count=4",
                          "File0=Demo_main.c",
                          "File1=Demo_events_code.c",
                          "File2=Demo_driver.c",
                          "File3=Demo_objects.c",
                          "[HEADERS]",
                          "Count=1",
                          "File0=x.h",
                          "[PLDS]"};
    // A Pascal project file kept in an oddly named folder: its own extension decides.
    const QStringList pIn{"[FILES]", "Count=1", "File0=Demo_main.qpas", "[BINARIES]"};
    const QStringList badIn{"[FILES]", "Count=many", "File0=Demo_main.c"};
    WriteTextLines(codeDir + "/Demo.qcppi", cIn);
    WriteTextLines(f.Dir.filePath("Demo_Code/Demo.qpppi"), pIn);
    WriteTextLines(pasDir + "/Bad.qcppi", badIn);
    f.G.ProjectWasImported = true;
    f.P.Prepare(f.G, codeDir + "/");
    // Set again after Prepare, so the call runs with it set. The call clears it once done.
    f.G.ProjectWasImported = true;
    AddResourcesToCompilerProjects(f.G);
    EXPECT_FALSE(f.G.ProjectWasImported);
    EXPECT_EQ(
        ReadLines(codeDir + "/Demo.qcppi"),
        QStringList({"[DEVICE]", "Name=P18F4520", "[FILES]", "Count=5", "File0=Demo_main.c", "File1=Demo_events_code.c",
                     "File2=Demo_driver.c", "File3=Demo_objects.c", "File4=Demo_resources.c", "[HEADERS]", "Count=3",
                     "File0=x.h", "File1=Demo_objects.h", "File2=Demo_resources.h", "[PLDS]"}));
    EXPECT_EQ(ReadLines(f.Dir.filePath("Demo_Code/Demo.qpppi")),
              QStringList({"[FILES]", "Count=2", "File0=Demo_main.qpas", "File1=Demo_resources.qpas", "[BINARIES]"}));
    EXPECT_EQ(ReadLines(pasDir + "/Bad.qcppi"), badIn);

    // Applied again (a second import), nothing is listed twice.
    const QStringList once = ReadLines(codeDir + "/Demo.qcppi");
    // A second application finds the entries already there and leaves the file byte for byte the
    // same.
    f.G.ProjectWasImported = true;
    AddResourcesToCompilerProjects(f.G);
    EXPECT_EQ(ReadLines(codeDir + "/Demo.qcppi"), once);
}

// Values depend on the device and the clock: LM3S9B95 has values only at 80 MHz. Device names are
// matched with regard to case.
TEST(DeviceConfigFile, ValuesAndLines)
{
    EXPECT_TRUE(DeviceConfigValues("LM3S9B95", "8000000").isEmpty());
    EXPECT_EQ(DeviceConfigValues("LM3S9B95", "80000000"), QStringList({"$400FE060:$1C03B90", "$400FE070:$C1004000"}));
    EXPECT_TRUE(DeviceConfigValues("p18f4520", "8000000").isEmpty()); // compared with regard to case
    EXPECT_EQ(DeviceConfigValues("P24FJ96GA010", "").size(), 2);
    EXPECT_EQ(DeviceConfigValues("P18F87K22", "").size(), 13);
    EXPECT_EQ(DeviceConfigValues("P32MX795F512L", "").at(0), "$1FC02FF0:$C7070000");

    // The XML gives the device name, a COUNT, and one numbered VALUE block per value, then BOOT 0.
    // For TM4C129XNCZAD, the stack-allocation and data-type-size lines come before the closing
    // tag.
    EXPECT_EQ(McuConfigFileLines("ATMEGA32", "8000000"),
              QStringList({"<?xml version=\"1.0\"?>", "<MCU_DEVICE_FLAGS>", "  <DEVICE>",
                           "    <DEVICE_NAME>ATMEGA32</DEVICE_NAME>", "    <VALUE>", "      <COUNT>2</COUNT>",
                           "      <VALUE0>", "        <VAL>LOW:$C0</VAL>", "      </VALUE0>", "      <VALUE1>",
                           "        <VAL>HIGH:$D9</VAL>", "      </VALUE1>", "    </VALUE>", "  </DEVICE>",
                           "  <BOOT>0</BOOT>", "</MCU_DEVICE_FLAGS>"}));
    const QStringList tm4c = McuConfigFileLines("TM4C129XNCZAD", "");
    EXPECT_EQ(tm4c.mid(tm4c.size() - 3), QStringList({"  <STACK_ALLOCATION>0</STACK_ALLOCATION>",
                                                      "  <DATA_TYPE_SIZE>0</DATA_TYPE_SIZE>", "</MCU_DEVICE_FLAGS>"}));
}

TEST(DeviceConfigFile, WrittenOnlyForKnownDevices)
{
    CompilerProjectFixture f;
    f.P.Prepare(f.G, f.Dir.path() + "/");
    const QString cfg = f.Dir.filePath("Demo.cfg");
    // The file is written into the output folder as Demo.cfg, named after the project.
    GenerateMcuConfigFile(f.G);
    ExpectMatchesGolden(cfg, "compiler_project/P18F4520.cfg");

    f.P.Target.Device = "P18F4550";
    GenerateMcuConfigFile(f.G);
    EXPECT_EQ(ReadLines(cfg)[3], "    <DEVICE_NAME>P18F4520</DEVICE_NAME>"); // an existing file stays
}

} // namespace
