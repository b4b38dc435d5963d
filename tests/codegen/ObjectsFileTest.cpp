// The objects file and the declarations section in the three languages: golden files for small
// projects with identifier and pointer addressing, on PIC and on dsPIC (the "far" forms), and the
// rules that the golden files do not show plainly.
#include "FixtureProjects.h"

#include "codegen/Declarations.h"
#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/ObjectsFile.h"
#include "codegen/ScreenTables.h"

#include <QRegularExpression>

using namespace pw;
using namespace pw::test;

namespace {

// Gives the objects file's extension per language: h for C, qpas for Pascal, and qbas for anything
// else.
const char* ExtensionOf(int language)
{
    return language == LanguageC ? "h" : language == LanguagePascal ? "qpas" : "qbas";
}

// Writes the project's objects file into dir and returns its path.
QString WriteObjectsFile(const TestProject& p, const QTemporaryDir& dir, GeneratorState& g)
{
    // Preparing with the directory path sends the generated files into dir.
    p.Prepare(g, dir.path() + u'/');
    GenerateObjectsFile(g);
    // The returned path assumes the generated file is named Demo_objects plus the language's
    // extension.
    return dir.filePath(QStringLiteral("Demo_objects.") + QLatin1String(ExtensionOf(p.Target.Language)));
}

// Writes the declarations section as the driver files get it (empty prefix).
QString WriteDeclarations(const TestProject& p, const QTemporaryDir& dir, GeneratorState& g)
{
    p.Prepare(g, dir.path() + u'/');
    // The census sets the static and RAM screen flags and counts, which ScreenCensusAndAddressing
    // checks, before the declarations are written.
    TakeScreenCensus(g);
    const QString path = dir.filePath("declarations.txt");
    GeneratedFile file(path);
    // An empty prefix gives the declarations in the form the driver files use.
    WriteObjectDeclarations(file, g, QString());
    file.Close();
    return path;
}

// Describes one golden comparison: which fixture project, which language and which architecture.
struct GoldenCase {
    const char* project;
    int language;
    TArchitecture arch;
};

class ObjectsFileGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ObjectsFileGolden, MatchesGoldenFile)
{
    const GoldenCase c = GetParam();
    TestProject p(c.language, c.arch);
    if (QLatin1String(c.project) == QLatin1String("mixed"))
        BuildMixedProject(p);
    else
        BuildPointerProject(p);
    // This is the base name of the golden files; for example mixed_dspic gives
    // mixed_dspic_objects.qpas for Pascal.
    const QString base = QStringLiteral("%1_%2").arg(
        QLatin1String(c.project), c.arch == _arDsPIC ? QStringLiteral("dspic") : QStringLiteral("pic"));
    QTemporaryDir dir;
    GeneratorState g;
    ExpectMatchesGolden(WriteObjectsFile(p, dir, g),
                        base + QStringLiteral("_objects.") + QLatin1String(ExtensionOf(c.language)));
    // A fresh GeneratorState keeps the declarations free of state left by the objects file. The C
    // declarations golden ends in .c, while Pascal and Basic reuse their objects extensions, as in
    // pointer_pic_declarations.qbas.
    GeneratorState d;
    ExpectMatchesGolden(WriteDeclarations(p, dir, d),
                        base + QStringLiteral("_declarations.") +
                            (c.language == LanguageC ? QStringLiteral("c") : QLatin1String(ExtensionOf(c.language))));
}

// The mixed project runs in all three languages on both architectures; the pointer project runs on
// PIC only.
INSTANTIATE_TEST_SUITE_P(
    Projects, ObjectsFileGolden,
    ::testing::Values(GoldenCase{"mixed", LanguageC, _arPIC}, GoldenCase{"mixed", LanguagePascal, _arPIC},
                      GoldenCase{"mixed", LanguageBasic, _arPIC}, GoldenCase{"mixed", LanguageC, _arDsPIC},
                      GoldenCase{"mixed", LanguagePascal, _arDsPIC}, GoldenCase{"mixed", LanguageBasic, _arDsPIC},
                      GoldenCase{"pointer", LanguageC, _arPIC}, GoldenCase{"pointer", LanguagePascal, _arPIC},
                      GoldenCase{"pointer", LanguageBasic, _arPIC}));

TEST(ObjectsFile, ScreenCensusAndAddressing)
{
    TestProject mixed;
    BuildMixedProject(mixed);
    GeneratorState g;
    mixed.Prepare(g);
    // The mixed project has two static screens and one RAM screen, so both flags are set.
    TakeScreenCensus(g);
    EXPECT_TRUE(g.HasStaticScreens);
    EXPECT_TRUE(g.HasRamScreens);
    EXPECT_EQ(g.StaticScreenCount, 2);
    EXPECT_EQ(g.RamScreenCount, 1);

    TestProject allStatic(LanguageC);
    // A project whose only screen is static, holding one box.
    allStatic.Add<TDgrBox>(allStatic.AddScreen("Only", true), "Box1");
    QTemporaryDir dir;
    GeneratorState s;
    const QStringList lines = ReadLines(WriteObjectsFile(allStatic, dir, s));
    // With no RAM screen the file has no TScreen typedef and no DScreens, while the constant
    // screen table, the OwnerScreenID field and DrawScreen remain.
    EXPECT_FALSE(lines.contains("typedef struct Screen TScreen;"));
    EXPECT_FALSE(lines.join('\n').contains("DScreens"));
    EXPECT_TRUE(lines.contains("extern TCScreen * const code CScreens[1];"));
    EXPECT_TRUE(lines.contains("  unsigned int  OwnerScreenID;"));
    EXPECT_TRUE(lines.contains("void DrawScreen(unsigned int aScreenID);"));
    EXPECT_FALSE(lines.join('\n').contains("TTextAlign")); // no kind with a text alignment
}

TEST(ObjectsFile, WideDisplayUsesWordCoordinates)
{
    for (int language : {1, 2, 3}) {
        // On a 320 by 240 display, a box's Left field must be declared word-sized in every
        // language.
        TestProject p(language, _arPIC, "KS0108", 320, 240);
        p.Add<TDgrBox>(p.AddScreen("Screen1"), "Box1");
        QTemporaryDir dir;
        GeneratorState g;
        const QString text = ReadLines(WriteObjectsFile(p, dir, g)).join('\n');
        if (language == LanguageC)
            EXPECT_TRUE(text.contains("  unsigned int  Left;"));
        else if (language == LanguagePascal)
            EXPECT_TRUE(text.contains("  Left                 : word;"));
        else
            EXPECT_TRUE(text.contains("  dim Left_                as word"));
    }
}

TEST(ObjectsFile, T6963CHeaderIsIncludedForItsFamilies)
{
    struct Case {
        const char* controller;
        const char* include;
    };
    // T6963C and RA6963 share one header, the SPI family has its own, and KS0108 includes none.
    const Case cases[] = {{"T6963C", "#include \"__T6963C.h\""},
                          {"RA6963", "#include \"__T6963C.h\""},
                          {"SPI_T6963C_RA6963", "#include \"__SPIT6963C.h\""},
                          {"KS0108", nullptr}};
    for (const Case& c : cases) {
        TestProject p(LanguageC, _arPIC, c.controller, 240, 128);
        p.AddScreen("Screen1");
        QTemporaryDir dir;
        GeneratorState g;
        const QStringList lines = ReadLines(WriteObjectsFile(p, dir, g));
        // The include must be the file's first line; without one, the colour enum comes first.
        // value(0) returns an empty string for an empty file instead of reading out of range.
        if (c.include)
            EXPECT_EQ(lines.value(0), QString::fromLatin1(c.include)) << c.controller;
        else
            EXPECT_EQ(lines.value(0), "enum GlcdColor {_clClear, _clDraw, _clInvert};");
    }
}

TEST(Declarations, CaptionBuffersAreNeverShorterThanTheirCaptions)
{
    for (int language : {1, 2, 3}) {
        TestProject p(language);
        TMyScreen* s = p.AddScreen("Screen1");
        // Worked lengths: Short has a max length of 4 but a 16-character caption, so its buffer
        // fits the caption, 17 in C with the terminator and string[16] otherwise. Long gets 21 and
        // string[20] from its max length. Empty gets 1 and string[1], never zero.
        p.Add<TDgrLabel>(s, "Short", false, "Longer than four")->SetMaxLength(4);
        p.Add<TDgrLabel>(s, "Long", false, "Hi")->SetMaxLength(20);
        p.Add<TDgrLabel>(s, "Empty", false, "");
        QTemporaryDir dir;
        GeneratorState g;
        const QString text = ReadLines(WriteDeclarations(p, dir, g)).join('\n');
        if (language == LanguageC) {
            EXPECT_TRUE(text.contains("char Short_Caption[17] = \"Longer than four\";")) << text.toStdString();
            EXPECT_TRUE(text.contains("char Long_Caption[21] = \"Hi\";"));
            EXPECT_TRUE(text.contains("char Empty_Caption[1] = \"\";"));
        } else {
            const QString as = language == LanguagePascal ? " : string[" : " as string[";
            EXPECT_TRUE(text.contains("    Short_Caption" + as + "16]")) << text.toStdString();
            EXPECT_TRUE(text.contains("    Long_Caption" + as + "20]"));
            EXPECT_TRUE(text.contains("    Empty_Caption" + as + "1]"));
        }
    }
}

TEST(Declarations, ProgressBarCaptionArrays)
{
    TestProject p(LanguageC);
    TMyScreen* s = p.AddScreen("Screen1");
    auto* percent = p.Add<TDgrProgressBar>(s, "Percent");
    // Percent at 100 shows its percentage, giving the caption "100%" in a C array of 5.
    percent->SetPosition(100);
    auto* position = p.Add<TDgrProgressBar>(s, "Position");
    // Position shows its raw value, giving "42" in a C array of 6; in Pascal both captions are
    // string[5].
    position->SetShowPercentage(false);
    position->SetPosition(42);
    QTemporaryDir dir;
    GeneratorState g;
    const QStringList lines = ReadLines(WriteDeclarations(p, dir, g));
    EXPECT_TRUE(lines.contains("char Percent_Caption[5] = \"100%\";")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("char Position_Caption[6] = \"42\";"));

    // The same project is regenerated in Pascal with a fresh state, overwriting declarations.txt
    // in the same directory.
    p.Target.Language = LanguagePascal;
    GeneratorState pg;
    const QStringList pascal = ReadLines(WriteDeclarations(p, dir, pg));
    EXPECT_TRUE(pascal.contains("    Percent_Caption : string[5];"));
    EXPECT_TRUE(pascal.contains("    Position_Caption : string[5];"));
}

// The events-code file declares each RAM caption array external with the length the driver file
// defines it with, progress bars (always 5) included.
TEST(Declarations, RamCaptionArraysHaveTheLengthsTheExternalsDeclare)
{
    for (const int language : {LanguagePascal, LanguageBasic}) {
        TestProject p(language);
        TMyScreen* s = p.AddScreen("Screen1");
        p.Add<TDgrLabel>(s, "Label1", false, "Longer than four")->SetMaxLength(4);
        p.Add<TDgrCheckBox>(s, "Check1", false, "");
        p.Add<TDgrProgressBar>(s, "Bar1")->SetPosition(100);
        auto* position = p.Add<TDgrProgressBar>(s, "Bar2");
        position->SetShowPercentage(false);
        position->SetPosition(7);
        QTemporaryDir dir;
        GeneratorState g;
        const QStringList declared = ReadLines(WriteDeclarations(p, dir, g));
        const bool pascal = language == LanguagePascal;
        // Captures the caption name and its string type from each external line, in Pascal or in
        // Basic syntax.
        const QRegularExpression external(pascal ? R"(^var (\w+_Caption) : (string\[\d+\]); external;$)"
                                                 : R"(^dim (\w+_Caption) as (string\[\d+\]) external$)");
        int compared = 0;
        for (const QString& line : ExternalLines(g)) {
            const QRegularExpressionMatch m = external.match(line);
            if (!m.hasMatch())
                continue;
            // Rebuilds the declaration line that the driver file must hold for that external, for
            // example '    Bar2_Caption : string[5];' in Pascal.
            const QString expected =
                "    " + m.captured(1) + (pascal ? " : " : " as ") + m.captured(2) + (pascal ? ";" : "");
            EXPECT_TRUE(declared.contains(expected)) << expected.toStdString();
            ++compared;
        }
        // Exactly four captions, those of Label1, Check1, Bar1 and Bar2, must be found among the
        // externals.
        EXPECT_EQ(compared, 4) << language;
        // Bar1 at 100 percent is also pinned to string[5] directly, independent of the externals.
        EXPECT_TRUE(declared.contains(pascal ? "    Bar1_Caption : string[5];" : "    Bar1_Caption as string[5]"));
    }
}

TEST(Declarations, ScreenWithoutObjectsAndConstantForms)
{
    TestProject p(LanguageC);
    p.AddScreen("Empty");
    QTemporaryDir dir;
    GeneratorState g;
    // An empty RAM screen declares only its TScreen variable, followed by three blank lines.
    EXPECT_EQ(ReadLines(WriteDeclarations(p, dir, g)), QStringList({"  TScreen                Empty;", "", "", ""}));

    // The constant initialiser comes from the plugged-in writer, right after the " = " line.
    TestProject q(LanguagePascal);
    q.Add<TDgrBox>(q.AddScreen("Screen1"), "Box1", true);
    GeneratorState h;
    // The constant row writer is replaced by one that writes a marker naming the object, the
    // screen and the order number, so the test sees where the row goes and with which arguments.
    h.Writers.WriteConstObjectRow = [](GeneratedFile& f, GeneratorState&, const QString& screen, const DisplayObject& o,
                                       int order) {
        f.WriteLine(QStringLiteral("(row of %1 on %2, order %3);").arg(o.control().Name, screen).arg(order));
    };
    const QStringList lines = ReadLines(WriteDeclarations(q, dir, h));
    // indexOf returns -1 when the line is missing, and the ASSERT stops the test before value
    // reads past it.
    const qsizetype at = lines.indexOf("    const Box1 : TCBox = ");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), "(row of Box1 on Screen1, order 0);");
}

TEST(ScreenTables, StaticScreenInitialiserListsEveryStaticKind)
{
    TestProject p(LanguageC);
    // Screen A holds two ordinary boxes and screen B one constant line; both screens are static.
    TMyScreen* a = p.AddScreen("A", true);
    p.Add<TDgrBox>(a, "Box1");
    p.Add<TDgrBox>(a, "Box2");
    TMyScreen* b = p.AddScreen("B", true);
    p.Add<TDgrLine>(b, "Line1", true);
    GeneratorState g;
    p.Prepare(g);
    QTemporaryDir dir;
    const QString path = dir.filePath("row.txt");
    GeneratedFile f(path);
    // B's row lists every kind present on any static screen. The boxes from A appear with count 0
    // and pointer 0, and B's own constant line appears with count 1 and table Screen2_CLines. The
    // last entry has no comma.
    WriteConstScreenRow(f, g, b);
    // The static screen table lists each screen's address with its ID, 32768 for A and 32769 for
    // B, counting up in screen order.
    WriteScreenTableEntries(f, g, true);
    WriteScreenTableEntries(f, g, false); // no RAM screen: nothing at all
    f.Close();
    const QStringList expected = {
        "         {",
        "         1                     ,//  B.ObjectsCount" + QString(13, u' '),
        "         0                     ,//  B.BoxesCount" + QString(14, u' '),
        "         0                     ,//  B.Boxes",
        "         1                     ,//  B.CLinesCount" + QString(14, u' '),
        "         Screen2_CLines        //  B.CLines",
        "         };",
        "",
        "         {",
        "                  &A                    ,//   AScreenID = 32768",
        "                  &B                    //   BScreenID = 32769",
        "         };",
    };
    EXPECT_EQ(ReadLines(path), expected);
}

} // namespace
