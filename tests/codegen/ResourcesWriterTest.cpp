// The resources step: the resources file and header of each language (golden files for the
// pictures, the importer's own bytes for the fonts), fonts that cannot be converted, and the
// generated C built against the host emulation of the target library, whose text routine must
// draw what FreeType draws.
#include "FreeTypeReference.h"
#include "ResourceTestSupport.h"

#include "codegen/FontImport.h"
#include "codegen/FontResources.h"
#include "codegen/ResourceInventory.h"
#include "codegen/ResourcesWriter.h"
#include "codegen/RunMessages.h"
#include "platform/FakeDialogs.h"
#include "target/TargetRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace pw {
namespace {

using test::ResourceProject;

// Pictures are rows of '#' (lit) and '.': the logo is 3 pixels wide and 10 high, the bar 10 wide
// and 2 high.
const std::vector<std::string> kLogo = {"#..", "##.", "..#", "...", "#.#", "...", "...", "###", ".#.", "#.#"};
const std::vector<std::string> kBar = {"#.#.#.#.#.", "##########"};

// Compares a written file with its golden copy; a differing file is left beside the test binary.
void ExpectGolden(const QByteArray& actual, const QString& goldenName)
{
    QFile golden(QStringLiteral(PW_FIXTURES_DIR "/codegen/") + goldenName);
    EXPECT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenName.toStdString();
    const QByteArray expected = golden.readAll();
    // The .actual copy is written only when the files differ, so they can be compared by hand.
    if (actual != expected) {
        QFile out(QStringLiteral(PW_TEST_BINARY_DIR "/") + goldenName + QStringLiteral(".actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    // Compared as std::string so that gtest prints both texts on failure.
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << goldenName.toStdString();
}

// Two pictures whose file names clash, one of them shown by two objects.
void AddPictures(ResourceProject& p)
{
    // Image1 and Image3 (in the collection) name one file in different letter case, so they share
    // the logo_bmp array. Image2's file name clashes with it from another folder and becomes
    // Logo_bmp_1.
    TMyScreen& screen = p.Screen();
    p.AddImage(screen, QStringLiteral("Image1"), QStringLiteral("C:\\pictures\\logo.bmp"), kLogo);
    p.AddImage(p.AddScreen(), QStringLiteral("Image2"), QStringLiteral(".\\Logo.bmp"), kBar);
    p.AddImage(p.Collection(), QStringLiteral("Image3"), QStringLiteral("c:\\PICTURES\\LOGO.BMP"), {"###"});
}

struct GoldenCase {
    int language;
    const char* controller;
    TArchitecture architecture;
    const char* golden;
};

// Each case writes the resources file for one language, controller and architecture and compares
// it byte for byte with its golden file. No dialog may appear, and looking up Image2's path in
// other letters still gives Logo_bmp_1.
TEST(ResourcesWriterTest, PictureArraysInEachLanguage)
{
    const GoldenCase cases[] = {
        {LanguageC, "KS0108", _arPIC, "resources_pictures_ks0108.c"},
        {LanguagePascal, "T6963C", _arDsPIC, "resources_pictures_t6963c_dspic.qpas"},
        {LanguageBasic, "SPI_Glcd_KS0108", _arAVR, "resources_pictures_spi_ks0108_avr.qbas"},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        ScopedFakeDialogs dialogs;
        ResourceProject p(c.language, QString::fromLatin1(c.controller), c.architecture);
        AddPictures(p);
        GeneratorState& g = p.Prepare();
        CollectProjectImages(g);
        GenerateResources(g);
        ExpectGolden(p.ReadBytes(QStringLiteral("_resources") + SourceExtensionOf(c.language)),
                     QString::fromLatin1(c.golden));
        EXPECT_TRUE(dialogs.fake.shown.isEmpty());
        EXPECT_EQ(g.ProjectImages->GetImageIdentifier(QStringLiteral(".\\LOGO.bmp")), QStringLiteral("Logo_bmp_1"));
    }
    // The C header declares what the file defines.
    ResourceProject p;
    AddPictures(p);
    GeneratorState& g = p.Prepare();
    CollectProjectImages(g);
    GenerateResources(g);
    // There are only two declarations, because Image3 adds no array of its own.
    EXPECT_EQ(p.ReadLines(QStringLiteral("_resources.h")),
              (QStringList{"const code char logo_bmp[6];", "const code char Logo_bmp_1[10];"}));
}

// For each language and architecture, the written font array must be the importer's own output for
// Tahoma at 7 points, regular, characters 32 to 127. Only the declaration and the closing line may
// change, to place it in code memory. Both objects share one array.
TEST(ResourcesWriterTest, FontArraysAreTheImportersInCodeMemory)
{
    struct Case {
        int language;
        TArchitecture architecture;
        const char* declarationStart;
        const char* closing;
    };
    const Case cases[] = {
        {LanguageC, _arPIC, "const code char Tahoma10x11_Regular[", "};"},
        {LanguageC, _arDsPIC, "const code far char Tahoma10x11_Regular[", "};"},
        {LanguagePascal, _arPIC, "const Tahoma10x11_Regular : array[", "); code; "},
        {LanguagePascal, _arAVR, "const Tahoma10x11_Regular : array[", "); code;  far;"},
        {LanguageBasic, _arPIC32, "const Tahoma10x11_Regular as byte[", ") code "},
        {LanguageBasic, _arDsPIC, "const Tahoma10x11_Regular as byte[", ") code  far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarationStart);
        SCOPED_TRACE(c.language);
        ResourceProject p(c.language, QStringLiteral("KS0108"), c.architecture);
        p.AddCaptioned(p.Screen(), QStringLiteral("Label1"), QStringLiteral("Tahoma"), 7);
        p.AddCaptioned<TDgrButton>(p.Screen(), QStringLiteral("Button1"), QStringLiteral("Tahoma"), 7);
        GeneratorState& g = p.Prepare();
        CollectProjectImages(g);
        GenerateResources(g);

        QString imported;
        // The reference import, with the same face, size, style and character range.
        ASSERT_EQ(FontEngineImport2(imported, FontEngineLanguageOf(c.language), QStringLiteral("Tahoma"), 7, 0, 32, 127,
                                    0, 0),
                  FontImportOk);
        const QStringList importedLines = SplitLines(imported);
        QStringList lines = p.ReadLines(QStringLiteral("_resources") + SourceExtensionOf(c.language));
        if (c.language != LanguageC)
            lines = lines.mid(2, lines.size() - 6); // unit / module heading and closing
        // The written array is eight lines shorter than the importer's text.
        ASSERT_EQ(lines.size(), importedLines.size() - 8);
        EXPECT_TRUE(lines.first().startsWith(QLatin1String(c.declarationStart))) << lines.first().toStdString();
        // Between the declaration and the closing line, the lines must equal the importer's from
        // its tenth line up to, but not including, its last.
        EXPECT_EQ(lines.mid(1, lines.size() - 2), importedLines.mid(9, importedLines.size() - 10))
            << "the bytes as imported";
        // The closing depends on language and architecture; some architectures add far here, or in
        // the declaration for C, as the cases list.
        EXPECT_EQ(lines.last().toStdString(), c.closing);
        EXPECT_EQ(g.FontUsageList, (QStringList{"Label1,Tahoma10x11_Regular", "Button1,Tahoma10x11_Regular"}));
        if (c.language == LanguageC) {
            // The C header repeats the declaration up to the '=', with a semicolon in place of the
            // initialiser.
            EXPECT_EQ(p.ReadLines(QStringLiteral("_resources.h")),
                      QStringList{lines.first().left(lines.first().indexOf(u'=')).trimmed() + u';'});
        }
    }
}

// A face that is not installed and an empty picture are reported together in one warning. The
// font's object is drawn with the library font that the SPI T6963C controller selects, and no
// array is written for that font. The empty picture still gets a one-byte array.
TEST(ResourcesWriterTest, AFontThatCannotBeConvertedIsReportedAndReplaced)
{
    ScopedFakeDialogs dialogs;
    ResourceProject p(LanguagePascal, QStringLiteral("SPI_T6963C_T6963C"));
    p.AddCaptioned(p.Screen(), QStringLiteral("Label1"), QStringLiteral("No Such Face Anywhere"), 9, fsItalic);
    p.AddCaptioned(p.Screen(), QStringLiteral("Label2"), QStringLiteral("Tahoma"), 8);
    p.AddImage(p.Screen(), QStringLiteral("Image1"), QStringLiteral("empty.bmp"), {});
    GeneratorState& g = p.Prepare();
    CollectProjectImages(g);
    GenerateResources(g);

    ASSERT_EQ(g.FontUsageList.size(), 2);
    EXPECT_EQ(g.FontUsageList[0], QStringLiteral("Label1,SPI_T6963C_defaultFont"));
    EXPECT_TRUE(g.FontUsageList[1].startsWith(QStringLiteral("Label2,Tahoma"))) << g.FontUsageList[1].toStdString();
    const QStringList lines = p.ReadLines(QStringLiteral("_resources.qpas"));
    // Nothing of the failed font may reach the file.
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("No_Such")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Error.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("const empty_bmp : array[1] of byte =(")));

    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    const FakeDialogs::Shown& shown = dialogs.fake.shown.first();
    EXPECT_EQ(shown.kind, FakeDialogs::Kind::Message);
    EXPECT_EQ(shown.icon, MsgIcon::Warning);
    EXPECT_EQ(shown.instruction,
              QStringLiteral("Some fonts or pictures could not be generated.\n\n"
                             "Font No Such Face Anywhere, 9 points, Italic: The font is not installed. Its "
                             "objects are drawn with the display library's font SPI_T6963C_defaultFont.\n"
                             "Picture \"empty.bmp\": The picture has no pixels."));

    // Within a run the warning waits with the run's other messages.
    const QString warning = shown.instruction;
    // The first dialog is cleared so the second generation can be checked to show none.
    dialogs.fake.clear();
    RunMessages messages;
    GenerateResources(g, messages);
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(messages.Warnings, QStringList{warning});
}

// An image object without a picture refers to none and gets no array; one whose picture could not
// be read is named in the run's warning.
TEST(ResourcesWriterTest, ImagesWithoutOrWithUnreadablePictures)
{
    ScopedFakeDialogs dialogs;
    ResourceProject p;
    // An image object with an empty path gets no array and no warning.
    p.AddImage(p.Screen(), QStringLiteral("Image1"), QString(), {});
    // Although marked unreadable, this picture is still declared as broken_bmp and is named in the
    // warning.
    p.AddImage(p.Screen(), QStringLiteral("Image2"), QStringLiteral(".\\broken.bmp"), {"..", ".."}).PictureUnreadable =
        true;
    p.AddImage(p.Screen(), QStringLiteral("Image3"), QStringLiteral(".\\logo.bmp"), kLogo);
    GeneratorState& g = p.Prepare();
    CollectProjectImages(g);
    GenerateResources(g);

    EXPECT_EQ(p.ReadLines(QStringLiteral("_resources.h")),
              (QStringList{"const code char broken_bmp[2];", "const code char logo_bmp[6];"}));
    ASSERT_EQ(dialogs.fake.shown.size(), 1);
    EXPECT_EQ(dialogs.fake.shown.first().instruction,
              QStringLiteral("Some fonts or pictures could not be generated.\n\n"
                             "Picture \".\\broken.bmp\": the picture of image object Image2 could not be read, neither "
                             "as stored nor from its file; its bytes are all 0."));
}

// ----- the generated C on the host emulation --------------------------------------------------------

QString TahomaFile()
{
    // Looks for tahoma.ttf among ExtraFontFiles, ignoring case. It returns empty when the file is
    // absent, which the drawing test checks for.
    for (const QString& file : ExtraFontFiles()) {
        if (file.endsWith(QLatin1String("/tahoma.ttf"), Qt::CaseInsensitive))
            return file;
    }
    return {};
}

QString WriteHarness(const QString& folder, const QString& body)
{
    // The harness resets the emulated target to 240 by 64 pixels and initialises the library. It
    // then runs the body, writes the call log and the framebuffer as PBM, and exits with the
    // emulation's error count.
    const QString path = folder + QStringLiteral("/harness.c");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#include \"Demo_resources.h\"\n"
                              "int main(void) {\n"
                              "  pw_target_reset(240, 64);\n"
                              "  Glcd_Init();\n"
                              "%1"
                              "  pw_target_write_log(\"calls.log\");\n"
                              "  pw_target_write_pbm(\"framebuffer.pbm\");\n"
                              "  return pw_target_error_count();\n"
                              "}\n")
                   .arg(body)
                   .toLatin1());
    return path;
}

const char* const kSample = "Panel 0123 Grid";
constexpr int kTahoma12Height = 19; // Tahoma at 12 points: a 16-pixel em, 16 + 3 rows

// A project with the designer's default font, Tahoma at 12 points, a font that is not installed
// and a picture, generated for C on a KS0108 display.
ResourceProject* MakeDrawingProject(bool external)
{
    // The caller owns the returned project.
    auto* p = new ResourceProject(LanguageC, QStringLiteral("KS0108"));
    p->target.Resources.External = external;
    p->AddCaptioned(p->Screen(), QStringLiteral("Label1"), QStringLiteral("Tahoma"), 12);
    p->AddCaptioned(p->Screen(), QStringLiteral("Label2"), QStringLiteral("Tahoma"), 7);
    // The missing face is added only with internal resources, so the external run shows no dialog.
    if (!external)
        p->AddCaptioned(p->Screen(), QStringLiteral("Label3"), QStringLiteral("No Such Face Anywhere"), 7);
    p->AddImage(p->Screen(), QStringLiteral("Image1"), QStringLiteral("logo.bmp"), kLogo);
    GeneratorState& g = p->Prepare();
    CollectProjectImages(g);
    GenerateResources(g);
    return p;
}

// Checks three things. The first 19 rows must match FreeTypeTextPicture's rendering of the sample
// at a 16-pixel em across 240 columns. The 3-by-10 block at (200, 40) must match the logo rows.
// The whole 240-by-64 screen must hold exactly the pixels of those two areas, so nothing else was
// drawn.
void ExpectSampleAndLogo(const TargetRunResult& run)
{
    ASSERT_TRUE(run.ok()) << run.diagnostics().toStdString();
    // art and countPixels take inclusive corners: 0..239 by 0..18 is 240 by 19 pixels.
    EXPECT_EQ(run.art(0, 0, 239, kTahoma12Height - 1).toStdString(),
              FreeTypeTextPicture(TahomaFile(), kSample, 16, 240, kTahoma12Height));
    QString logo;
    for (const std::string& row : kLogo)
        logo += QString::fromStdString(row) + u'\n';
    EXPECT_EQ(run.art(200, 40, 202, 49), logo);
    EXPECT_EQ(run.countPixels(0, 0, 239, 63),
              run.countPixels(0, 0, 239, kTahoma12Height - 1) + run.countPixels(200, 40, 202, 49));
}

// Draws the sample with the 12-point Tahoma array and the logo with logo_bmp from the generated C.
// Label3's missing face shows up in the usage list as Glcd_defaultFont.
TEST(ResourcesWriterTest, GeneratedArraysDrawOnTheEmulatedTarget)
{
    ScopedFakeDialogs dialogs;
    std::unique_ptr<ResourceProject> p(MakeDrawingProject(false));
    // Without tahoma.ttf there is no reference rendering to compare against.
    ASSERT_FALSE(TahomaFile().isEmpty());
    const GeneratorState& g = p->g;
    ASSERT_EQ(g.FontUsageList.size(), 3);
    // The identifier is the part after the comma that follows the object name.
    const QString tahoma12 = g.FontUsageList[0].section(u',', 1);
    EXPECT_EQ(g.FontUsageList[2], QStringLiteral("Label3,Glcd_defaultFont"));

    const QString harness =
        WriteHarness(p->dir.path(), QStringLiteral("  Glcd_Set_Font_Adv(%1, 1, 0);\n"
                                                   "  Glcd_Write_Text_Adv(\"%2\", 0, 0);\n"
                                                   "  Glcd_PartialImage(200, 40, 3, 10, 3, 10, logo_bmp);\n")
                                        .arg(tahoma12, QLatin1String(kSample)));
    TargetRunOptions options;
    options.ownMain = true;
    options.extraSources << harness;
    // The header is included by several files of a program; each of its lines only declares.
    options.extraFlags << QStringLiteral("-fcommon");
    ExpectSampleAndLogo(RunTargetProgram(g.OutputFolder, options));
}

// With external resources, the arrays go into Demo_res.RES. The harness loads that file into
// emulated external memory and draws through the library's Ext calls; a failed load exits with 9.
TEST(ResourcesWriterTest, BinaryResourcesDrawOnTheEmulatedTarget)
{
    ScopedFakeDialogs dialogs;
    std::unique_ptr<ResourceProject> p(MakeDrawingProject(true));
    const GeneratorState& g = p->g;
    // No missing face was added here, so no dialog appears.
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    EXPECT_EQ(g.ResourceFileName, QStringLiteral("Demo_res.RES"));
    const QString binary = g.OutputFolder + g.ResourceFileName;
    ASSERT_TRUE(QFile::exists(binary));
    // BinaryResourceFilePath must agree with the output folder joined to ResourceFileName.
    EXPECT_EQ(BinaryResourceFilePath(g), binary);
    const QString tahoma12 = g.FontUsageList[0].section(u',', 1);

    const QString harness =
        WriteHarness(p->dir.path(), QStringLiteral("  if (pw_target_load_ext_memory(\"%1\")) return 9;\n"
                                                   "  Glcd_Set_Ext_Font_Adv(%2, 1, 0);\n"
                                                   "  Glcd_Write_Text_Adv(\"%3\", 0, 0);\n"
                                                   "  Glcd_Ext_PartialImage(200, 40, 3, 10, 3, 10, logo_bmp);\n")
                                        .arg(binary, tahoma12, QLatin1String(kSample)));
    TargetRunOptions options;
    options.ownMain = true;
    options.extraSources << harness;
    ExpectSampleAndLogo(RunTargetProgram(g.OutputFolder, options));
}

// Runs a whole save. InstallResourceWriters hooks the resources step into g.Writers with a shared
// RunMessages, then BeginSave and GenerateCode run it, so the empty picture's warning lands in
// messages and no dialog appears.
TEST(ResourcesWriterTest, TheRunCollectsAndWritesThroughItsExtensionPoints)
{
    ScopedFakeDialogs dialogs;
    ResourceProject p(LanguageBasic, QStringLiteral("S1D13700"));
    p.AddImage(p.Screen(), QStringLiteral("Image1"), QStringLiteral("logo.bmp"), kLogo);
    // Prepare is not called here, so the screen list is set by hand; Image2 is then added to that
    // same screen.
    p.project.ScreenList = ScreenPointers(p.screens);
    p.AddImage(p.Screen(), QStringLiteral("Image2"), QStringLiteral("none.bmp"), {});
    GeneratorState& g = p.g;
    auto messages = std::make_shared<RunMessages>();
    InstallResourceWriters(g.Writers, messages);
    BeginSave(g, p.project);
    GenerateCode(g, p.project);
    EXPECT_FALSE(g.ProjectImages) << "released at the end of the run";
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
    ASSERT_EQ(messages->Warnings.size(), 1);
    EXPECT_TRUE(
        messages->Warnings.first().endsWith(QStringLiteral("Picture \"none.bmp\": The picture has no pixels.")));
    const QStringList lines = p.ReadLines(QStringLiteral("_resources.qbas"));
    EXPECT_TRUE(lines.contains(QStringLiteral("const logo_bmp as byte[10] = ("))) << lines.join(u'\n').toStdString();
}

} // namespace
} // namespace pw
