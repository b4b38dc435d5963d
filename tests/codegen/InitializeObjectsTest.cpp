// InitializeObjects: the frame, the screen tables, the order numbers and the lines whose columns
// or presence depend on the kind; and the C driver fragment (declarations with the constant
// initialisers, then InitializeObjects) compiled and run on the host against the target emulation.
#include "AllKindsProject.h"

#include "codegen/Declarations.h"
#include "codegen/GeneratedFile.h"
#include "codegen/InitializeObjects.h"
#include "codegen/ObjectsFile.h"
#include "target/TargetRun.h"

using namespace pw;
using namespace pw::test;

namespace {

// Prepares a fresh GeneratorState for every kind and returns the InitializeObjects lines, so each
// call starts with no state left by an earlier one.
QStringList InitLines(const TestProject& p)
{
    GeneratorState g;
    PrepareAllKinds(p, g);
    return InitializeObjectsLines(g);
}

// Returns the lines that contain text anywhere, in their original order; the match is a
// case-sensitive substring test, and no match gives an empty list.
QStringList Grep(const QStringList& lines, const QString& text)
{
    QStringList found;
    for (const QString& line : lines)
        if (line.contains(text))
            found << line;
    return found;
}

} // namespace

TEST(InitializeObjects, ProjectWithoutScreensGivesTheFrameOnly)
{
    // Each row pairs a language with its whole expected output: a blank separator line, then the
    // routine's opening and closing, with Pascal adding its begin and end between them.
    const struct {
        int language;
        QStringList lines;
    } cases[] = {
        {LanguageC, {"", "static void InitializeObjects() {", "}"}},
        {LanguagePascal, {"", "procedure InitializeObjects();    // static", "  begin", "  end;"}},
        {LanguageBasic, {"", "sub procedure InitializeObjects()    ' static", "end sub"}},
    };
    // The language value is streamed on failure so that a mismatch names its case.
    for (const auto& c : cases)
        EXPECT_EQ(InitLines(TestProject(c.language)), c.lines) << c.language;
}

// A RAM screen gets a count for every kind used on any RAM screen (0 without a link when it has
// none); a static screen contributes only an empty line.
TEST(InitializeObjects, ScreenTables)
{
    // The same three-screen project is built for each language, because the expected lines differ
    // only in the syntax pieces below.
    for (const int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        TestProject p(language);
        TMyScreen* a = p.AddScreen("ScreenA");
        p.Add<TDgrRadioButton>(a, "Radio1");
        // The true argument adds Box1 as a constant box, which is why ScreenA's table holds
        // CBoxes.
        p.Add<TDgrBox>(a, "Box1", true);
        TMyScreen* b = p.AddScreen("ScreenB");
        p.Add<TDgrProgressBar>(b, "Bar1");
        // The true argument makes ScreenC static, so its Circle1 adds no kind to the RAM screens'
        // tables, and its own table is just a blank line.
        TMyScreen* c = p.AddScreen("ScreenC", true);
        p.Add<TDgrCircle>(c, "Circle1");
        GeneratorState g;
        PrepareAllKinds(p, g);
        // These are the per-language pieces: assignment operator, statement terminator,
        // indentation and address prefix. In Pascal the link line ends ':=
        // @Screen2_ProgressBars;', and in Basic it has '= @' and no semicolon.
        const QString op = language == LanguagePascal ? ":= " : "= ";
        const QString end = language == LanguageBasic ? "" : ";";
        const QString in = language == LanguagePascal ? "    " : "  ";
        const QString at = language == LanguageC ? "" : "@";
        // ScreenB holds only a progress bar, yet it gets zero counts for CBoxes and RadioButtons
        // because ScreenA, another RAM screen, uses them. Zero counts get no link line, the
        // ProgressBars link takes table number 2 from the argument below, and a blank line closes
        // the block.
        const QStringList expectedB = {
            in + "ScreenB.CBoxesCount               " + op + "0" + end,
            in + "ScreenB.RadioButtonsCount           " + op + "0" + end,
            in + "ScreenB.ProgressBarsCount           " + op + "1" + end,
            in + "ScreenB.ProgressBars                " + op + at + "Screen2_ProgressBars" + end,
            in + "ScreenB.ObjectsCount              " + op + "1" + end,
            "",
        };
        // The third argument is the screen number that goes into the table names, so passing 2
        // yields Screen2_ProgressBars.
        EXPECT_EQ(ScreenTableInitLines(g, b, 2), expectedB) << language;
        EXPECT_EQ(ScreenTableInitLines(g, c, 3), QStringList{""});
        // Element 0 of ScreenA's block is its CBoxes count; element 1 is the link to
        // Screen1_CBoxes, which is present because that count is not zero.
        EXPECT_EQ(ScreenTableInitLines(g, a, 1)[1],
                  in + "ScreenA.CBoxes                    " + op + at + "Screen1_CBoxes" + end);
    }
}

TEST(InitializeObjects, OrderNumbersCountEveryObjectButGroups)
{
    TestProject p(LanguageC);
    TMyScreen* s = p.AddScreen("Screen1");
    auto* button = p.Add<TDgrButton>(s, "Button1");
    auto* label = p.Add<TDgrLabel>(s, "Label1");
    p.Add<TDgrBox>(s, "Box1", true);
    p.Add<TDgrCircle>(s, "Circle1");
    // The group takes no order number and does not renumber its members.
    p.AddGroup(s, {button, label});
    const QStringList lines = InitLines(p);
    // Worked order: Button1 is 0 and Label1 is 1. Box1 takes 2 although it gets no line, so
    // Circle1 is 3. The group, added last, adds nothing.
    EXPECT_EQ(Grep(lines, ".Order "), (QStringList{"  Button1.Order           = 0;", "  Label1.Order           = 1;",
                                                   "  Circle1.Order           = 3;"}));
    EXPECT_TRUE(Grep(lines, "Box1.").isEmpty()); // constant: its values are in its declaration
}

// TextAlign lines: three values for the button kinds, left and right only for check boxes and
// radio buttons, none for a progress bar whose record has no such field.
TEST(InitializeObjects, TextAlignLines)
{
    // Each case sets one kind and one alignment on an object named X. The padding before the
    // operator differs by kind and language, so the exact line checks the column as well as the
    // value.
    const struct {
        int language;
        ObjectKind kind;
        TTextAlignment align;
        const char* line; // empty: no TextAlign line
    } cases[] = {
        {LanguageC, ObjectKind::Button, _taCenter, "  X.TextAlign       = _taCenter;"},
        {LanguageC, ObjectKind::ButtonRound, _taLeft, "  X.TextAlign       = _taLeft;"},
        {LanguageC, ObjectKind::CheckBox, _taLeft, "  X.TextAlign            = _taLeft;"},
        {LanguageC, ObjectKind::RadioButton, _taRight, "  X.TextAlign             = _taRight;"},
        {LanguageC, ObjectKind::CheckBox, _taCenter, ""},
        {LanguagePascal, ObjectKind::ButtonRound, _taCenter, "    X.TextAlign           := _taCenter;"},
        {LanguagePascal, ObjectKind::CircleButton, _taLeft, "    X.TextAlign            := _taLeft;"},
        {LanguagePascal, ObjectKind::Button, _taCenter, "    X.TextAlign             := _taCenter;"},
        {LanguagePascal, ObjectKind::RadioButton, _taCenter, ""},
        {LanguageBasic, ObjectKind::ButtonRound, _taRight, "  X.TextAlign           = _taRight"},
        {LanguageBasic, ObjectKind::CheckBox, _taRight, "  X.TextAlign             = _taRight"},
        {LanguageC, ObjectKind::ProgressBar, _taLeft, ""},
        {LanguagePascal, ObjectKind::ProgressBar, _taRight, ""},
        {LanguageBasic, ObjectKind::ProgressBar, _taLeft, ""},
    };
    for (const auto& c : cases) {
        TestProject p(c.language);
        TMyScreen* s = p.AddScreen("Screen1");
        // The object is made through CreateDisplayObject from the case's kind, since the kind
        // changes per row while p.Add needs a type.
        auto control = CreateDisplayObject(c.kind, *p.Context);
        control->Name = "X";
        // The static_cast is unchecked, so every kind in the table, the progress bar included,
        // must be a TDgrTextButton when SetTextAlign is called.
        static_cast<TDgrTextButton*>(control.get())->SetTextAlign(c.align);
        // The diagram takes ownership of the object; the name and alignment are set before the
        // move because control is empty after it.
        s->Diagram->AddControl(std::move(control));
        const QStringList found = Grep(InitLines(p), "X.TextAlign");
        // An empty line in the case means no TextAlign line at all, as for a centred check box in
        // C or a centred radio button in Pascal. The failure message names the language, the kind
        // number and the alignment.
        EXPECT_EQ(found, c.line[0] ? QStringList{c.line} : QStringList{})
            << c.language << " " << int(c.kind) << " " << c.align;
    }
}

TEST(InitializeObjects, FontLinesWithExternalResources)
{
    // Both resource modes are run in C and in Pascal; Basic is not part of this check.
    for (const bool external : {false, true}) {
        for (const int language : {LanguageC, LanguagePascal}) {
            TestProject p(language);
            p.Target.Resources.External = external;
            TMyScreen* s = p.AddScreen("Screen1");
            p.Add<TDgrButton>(s, "Button1", false, "A");
            GeneratorState g;
            PrepareAllKinds(p, g);
            // The font usage entry, object name then font name, is assigned after preparation, so
            // it replaces whatever the preparation put in the list.
            g.FontUsageList = {"Button1,Verdana12x13_Bold"};
            const QStringList found = Grep(InitializeObjectsLines(g), "Button1.FontName");
            // C never takes the font's address. Pascal prefixes @ only when resources are not
            // external, so external true gives ':= Verdana12x13_Bold;'.
            const char* expected = language == LanguageC ? "  Button1.FontName        = Verdana12x13_Bold;"
                                   : external            ? "    Button1.FontName            := Verdana12x13_Bold;"
                                                         : "    Button1.FontName            := @Verdana12x13_Bold;";
            EXPECT_EQ(found, QStringList{expected}) << language << external;
        }
    }
}

// The declarations of the driver file with the constant initialisers, then InitializeObjects,
// built with gcc against the target emulation; the harness runs InitializeObjects and compares
// the RAM objects with the constant objects of the same geometry, field by field.
TEST(InitializeObjects, DriverFragmentCompilesAndRamObjectsMatchTheirConstantTwins)
{
    TestProject p(LanguageC);
    // Builds the project holding every object named in the checks below.
    BuildAllKindsProject(p);
    // The temporary directory and everything generated into it are removed when the test ends.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/code/");
    QDir().mkpath(folder);
    GeneratorState g;
    // Preparing with folder sends the generated files there; the objects header written next is
    // the one the fragment includes as Demo_objects.h.
    PrepareAllKinds(p, g, folder);
    GenerateObjectsHeaderC(g);
    {
        GeneratedFile file(folder + QStringLiteral("Demo_driver.c"));
        file << "#include <stdio.h>"
             << "#include \"Demo_objects.h\"";
        // The font and image arrays that the declarations refer to are defined here so the
        // fragment links without further sources.
        file << "const code char Verdana12x13_Bold[] = {0};"
             << "const code char no_image_GLCD_bmp[] = {0};";
        // These are empty bodies for the event routines the objects point to, so the handler
        // addresses in the declarations resolve.
        for (const char* routine :
             {"BoxClick", "BoxDown", "Button1Click", "CButton1Press", "CButton1Up", "CheckClick", "CirclePress"})
            file << QStringLiteral("void %1() {}").arg(QLatin1String(routine));
        // Declarations come first, with an empty prefix as in the driver file, because
        // InitializeObjects assigns to the objects they define.
        WriteObjectDeclarations(file, g, QString());
        WriteInitializeObjects(file, g);
        // SAME prints both expressions as written, through the # operator, and counts a failure
        // whenever the values differ; the check function returns that count.
        file << "#define SAME(a, b) if ((a) != (b)) { printf(\"%s differs from %s\\n\", #a, #b); ++failures; }"
             << "int pw_check_initialisers(void) {"
             << "  int failures = 0;"
             << "  InitializeObjects();";
        // Appends one SAME line that compares two C expressions given as text.
        const auto same = [&file](const QString& a, const QString& b) {
            file << QStringLiteral("  SAME(%1, %2)").arg(a, b);
        };
        // Each RAM circle and its constant twin must agree on geometry and on the Visible and
        // Active flags once InitializeObjects has run.
        for (const auto& [ram, constant] :
             std::vector<std::pair<QString, QString>>{{"Circle1", "CCircle1"}, {"CircleButton1", "CCircleButton1"}}) {
            for (const char* field : {"Left", "Top", "Radius", "Visible", "Active"})
                same(ram + u'.' + field, constant + u'.' + field);
        }
        same("Circle1.Transparent", "CCircle1.Transparent");
        // Boxes compare width, height and Transparent in place of radius and Active.
        for (const auto& [ram, constant] :
             std::vector<std::pair<QString, QString>>{{"Box1", "CBox1"}, {"BoxRound1", "CBoxRound1"}}) {
            for (const char* field : {"Left", "Top", "Width", "Height", "Visible", "Transparent"})
                same(ram + u'.' + field, constant + u'.' + field);
        }
        same("BoxRound1.Corner_Radius", "CBoxRound1.Corner_Radius");
        for (const char* field : {"First_Point_X", "First_Point_Y", "Second_Point_X", "Second_Point_Y", "Visible"})
            same(QStringLiteral("Line1.") + field, QStringLiteral("CLine1.") + field);
        // The remaining checks compare single fields against fixed values or symbols that the
        // declarations and initialisers must produce for this project.
        same("Circle1.Radius", "3");
        same("CCircleButton1.Radius", "2");
        same("CImage1.Picture_Name", "0");
        same("CLabel1.FontName", "0");
        same("RadioButton1.FontName", "0");
        same("Image1.Picture_Name", "no_image_GLCD_bmp");
        same("CButtonRound1.FontName", "(const char*)Glcd_defaultFont");
        same("Screen1.ObjectsCount", "21");
        same("Screen1.CLines[0]", "&CLine1");
        same("CheckBox1.OnClickPtr", "CheckClick");
        same("CButton1.OnPressPtr", "CButton1Press");
        same("CheckBox2.OwnerScreenID", "32768");
        file << "  return failures;"
             << "}";
        // Close ends the fragment before RunTargetProgram compiles the folder.
        file.Close();
    }
    // The harness lies outside folder and joins the build through extraSources. Its main returns
    // the failure count, so any differing field makes the program exit with a non-zero code.
    const QString harness = dir.filePath("harness.c");
    {
        QFile file(harness);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("int pw_check_initialisers(void);\nint main(void) { return pw_check_initialisers(); }\n");
    }
    TargetRunOptions options;
    // ownMain tells the run that the sources supply main, here the harness's.
    options.ownMain = true;
    options.extraSources << harness;
    const TargetRunResult run = RunTargetProgram(folder, options);
    // ASSERT stops the test when compilation fails, since there is nothing to run; the diagnostics
    // are printed either way.
    ASSERT_TRUE(run.compiled) << run.diagnostics().toStdString();
    EXPECT_TRUE(run.ok()) << run.diagnostics().toStdString();
    // Nothing the fragment writes should make gcc stumble over a missing value.
    EXPECT_FALSE(run.compileLog.contains("expected expression")) << run.compileLog.toStdString();
}
