// The shared helpers of the generator: screen identifiers, counts and order numbers, the "Const_"
// infix, coordinate types, padding, string literals, kind codes and used-kind sets, controller
// names, compiler versions, character ranges and the event routine helpers.
#include "CodegenTestSupport.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/ObjectsFile.h"
#include "codegen/KindCodes.h"

using namespace pw;
using namespace pw::test;

// Identifiers count RAM and static screens separately. A and C take 0 and 1, and the static B and
// D also count 0 and 1 but with bit 15 set, giving 0x8000 and 0x8001. GetScreenIndex instead gives
// the plain list position, 3 for D, and -1 for a screen not in the list.
TEST(GenerationHelpers, ScreenIdentifiersCountPerStaticFlagWithBit15ForStaticScreens)
{
    TestProject p;
    TMyScreen* a = p.AddScreen("A");
    TMyScreen* b = p.AddScreen("B", true);
    TMyScreen* c = p.AddScreen("C");
    TMyScreen* d = p.AddScreen("D", true);
    const auto screens = p.ScreenList();
    EXPECT_EQ(GetScreenID(screens, a), 0);
    EXPECT_EQ(GetScreenID(screens, b), 0x8000);
    EXPECT_EQ(GetScreenID(screens, c), 1);
    EXPECT_EQ(GetScreenID(screens, d), 0x8001);
    EXPECT_EQ(GetScreenIndex(screens, d), 3);
    EXPECT_EQ(GetScreenIndex(screens, nullptr), -1);
}

// In this table the infix appears only for constant objects on PIC, dsPIC, AVR, 8051 and FT90x.
// PIC32 and both ARM entries get an empty infix even for constants, and non-constant objects get
// none.
TEST(GenerationHelpers, ConstInfixOnlyForConstantObjectsOffPic32AndArm)
{
    struct Case {
        TArchitecture arch;
        bool constant;
        const char* expected;
    };
    const Case cases[] = {
        {_arPIC, true, "Const_"},   {_arDsPIC, true, "Const_"}, {_arAVR, true, "Const_"}, {_ar8051, true, "Const_"},
        {_arFT90x, true, "Const_"}, {_arPIC32, true, ""},       {_arARM, true, ""},       {_arARM_ST, true, ""},
        {_arPIC, false, ""},        {_arDsPIC, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetConstTextInfix(c.arch, c.constant), QString::fromLatin1(c.expected)) << int(c.arch) << c.constant;
}

// Language 1 yields C names, and 2 and 3 yield byte and word. The wide name is chosen as soon as
// either side reaches 256, so 256x64 and 128x256 widen while 240x128 does not. Language 0 has no
// name.
TEST(GenerationHelpers, CoordinateTypeWidensWhenOneSideReaches256)
{
    struct Case {
        int language, w, h;
        const char* expected;
    };
    const Case cases[] = {
        {1, 240, 128, "char        "}, {2, 240, 128, "byte"}, {3, 128, 64, "byte"},
        {1, 320, 240, "unsigned int"}, {2, 320, 240, "word"}, {3, 128, 256, "word"},
        {1, 256, 64, "unsigned int"},  {0, 320, 240, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCoordTypeName(c.language, c.w, c.h), QString::fromLatin1(c.expected))
            << c.language << " " << c.w << "x" << c.h;
    // The narrow C name is padded with spaces to the 12 characters of "unsigned int", so both C
    // names have the same length.
    EXPECT_EQ(GetCoordTypeName(1, 1, 1).size(), QStringLiteral("unsigned int").size());
}

// Names are padded on the right to 22 characters. "&Button1," has 9, so 13 spaces follow; an empty
// name becomes 22 spaces, and a 30-character name comes back whole rather than cut.
TEST(GenerationHelpers, PadName22)
{
    EXPECT_EQ(PadName22("&Button1,"), QStringLiteral("&Button1,             "));
    EXPECT_EQ(PadName22("").size(), 22);
    const QString thirty(30, u'x');
    EXPECT_EQ(PadName22(thirty), thirty);
}

TEST(GenerationHelpers, StringLiteralsOfTheThreeLanguages)
{
    struct Case {
        int language;
        QString text;
        QString expected;
    };
    // Language 1 puts a backslash before a quote, question mark, backslash or apostrophe and
    // writes CR, LF and tab as escapes. Other control characters become three octal digits (0x01
    // becomes \001), and non-ASCII text stays as is. Language 2 uses single quotes and splits out
    // apostrophes and CR/LF as Chr(n) terms joined by " + ", so "'a" begins with Chr(39) and "ab'"
    // ends with it. Language 3 uses double quotes and does the same for the double quote and tab,
    // keeping apostrophes literal.
    const Case cases[] = {
        {1, "", "\"\""},
        {1, "Say \"hi\"?", "\"Say \\\"hi\\\"\\?\""},
        {1, "a\\b", "\"a\\\\b\""},
        {1, "it's", "\"it\\'s\""},
        {1, "two\r\nlines\tand\x01", "\"two\\r\\nlines\\tand\\001\""},
        {1, QString::fromUtf8("Caf\u00e9 \u20ac"), QString::fromUtf8("\"Caf\u00e9 \u20ac\"")},
        {2, "", "''"},
        {2, "it's", "'it' + Chr(39) + 's'"},
        {2, "'", "Chr(39) + ''"},
        {2, "'a", "Chr(39) + 'a'"},
        {2, "ab'", "'ab' + Chr(39)"},
        {2, "''", "Chr(39) + Chr(39)"},
        {2, "a''b", "'a' + Chr(39) + Chr(39) + 'b'"},
        {2, "say \"x\"", "'say \"x\"'"},
        {2, "a\r\nb", "'a' + Chr(13) + Chr(10) + 'b'"},
        {3, "", "\"\""},
        {3, "say \"hi\"", "\"say \" + Chr(34) + \"hi\" + Chr(34)"},
        {3, "\"", "Chr(34) + \"\""},
        {3, "it's", "\"it's\""},
        {3, "tab\there", "\"tab\" + Chr(9) + \"here\""},
    };
    // The brackets around the streamed text make leading or trailing whitespace visible in a
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(QuoteStringLiteral(c.language, c.text), c.expected)
            << c.language << " [" << c.text.toStdString() << "]";
}

// Each value has its own fixed name: 9 gives "BoldStrike" but 10 gives "ItalicStrikeOut". Zero, 16
// and -1 all give an empty string.
TEST(GenerationHelpers, FontStyleNames)
{
    EXPECT_EQ(GetFontStyleName(0), QString());
    EXPECT_EQ(GetFontStyleName(1), QStringLiteral("Bold"));
    EXPECT_EQ(GetFontStyleName(9), QStringLiteral("BoldStrike"));
    EXPECT_EQ(GetFontStyleName(10), QStringLiteral("ItalicStrikeOut"));
    EXPECT_EQ(GetFontStyleName(15), QStringLiteral("BoldItalicUnderLineStrike"));
    EXPECT_EQ(GetFontStyleName(16), QString());
    EXPECT_EQ(GetFontStyleName(-1), QString());
}

// The third argument of Add marks an object constant. A constant box, line and circle button take
// their kcC codes, while the check box, radio button and progress bar keep their plain codes.
TEST(GenerationHelpers, KindCodesFollowClassAndStaticFlag)
{
    TestProject p;
    TMyScreen* s = p.AddScreen("Screen1");
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrButton>(s, "B1")), kcButton);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrBox>(s, "Box1", true)), kcCBox);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrLine>(s, "Line1", true)), kcCLine);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrCheckBox>(s, "Cb1", true)), kcCheckBox);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrRadioButton>(s, "Rb1", true)), kcRadioButton);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrProgressBar>(s, "Pb1", true)), kcProgressBar);
    EXPECT_EQ(ObjectKindCodeOf(p.Add<TDgrCircleButton>(s, "Cbt1", true)), kcCCircleButton);
    // Cb1 was added with the constant flag, yet it does not count as static; Box1 does.
    EXPECT_FALSE(IsObjectStatic(s->Diagram->FindControl("Cb1")));
    EXPECT_TRUE(IsObjectStatic(s->Diagram->FindControl("Box1")));
    GroupBlock* group = p.AddGroup(s, {s->Diagram->FindControl("B1"), s->Diagram->FindControl("Box1")});
    // The group wraps B1 and Box1 but has no kind code, and the counts below show it is not one of
    // the screen's objects.
    EXPECT_EQ(ObjectKindCodeOf(group), kcNone);

    // Counting matches the exact code: the constant box counts under kcCBox, not kcBox, and code
    // 19 and code 0 find nothing.
    EXPECT_EQ(CountScreenObjectsOfKind(s, kcCBox), 1);
    EXPECT_EQ(CountScreenObjectsOfKind(s, kcBox), 0);
    EXPECT_EQ(CountScreenObjectsOfKind(s, kcCheckBox), 1);
    EXPECT_EQ(CountScreenObjectsOfKind(s, 19), 0);
    EXPECT_EQ(CountScreenObjectsOfKind(s, 0), 0);
    EXPECT_EQ(CountScreenObjects(s), 7);

    // The group block heads the diagram: it takes no order number, so the objects run 0..6.
    const std::vector<ScreenObject> objects = ScreenObjects(s);
    ASSERT_EQ(objects.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(objects[size_t(i)].Order, i);
    EXPECT_EQ(objects[0].Object->control().Name, QStringLiteral("B1"));
}

TEST(GenerationHelpers, UsedKindSetsSeparateRamAndStaticScreens)
{
    TestProject p;
    TMyScreen* ram = p.AddScreen("Screen1");
    TMyScreen* stat = p.AddScreen("Screen2", true);
    p.Add<TDgrLabel>(ram, "Label1", true);
    p.Add<TDgrCheckBox>(stat, "CheckBox1", true);
    p.Add<TDgrBox>(stat, "Box1");

    // The kind sets go by screen. The label on the RAM screen fills ramSet, the check box and the
    // non-constant box of the static screen fill staticSet, and all holds their union.
    KindSet all, ramSet, staticSet;
    bool hasStatic, hasRam;
    FillUsedObjectsTypes(p.ScreenList(), all, ramSet, staticSet, hasStatic, hasRam);
    EXPECT_EQ(all, KindBit(kcCLabel) | KindBit(kcCheckBox) | KindBit(kcBox));
    EXPECT_EQ(ramSet, KindBit(kcCLabel));
    EXPECT_EQ(staticSet, KindBit(kcCheckBox) | KindBit(kcBox));
    EXPECT_TRUE(hasStatic); // the constant label
    EXPECT_TRUE(hasRam);    // the check box and the box

    // A constant check box counts as a RAM object, never as a constant one.
    TestProject q;
    q.Add<TDgrCheckBox>(q.AddScreen("S"), "Cb", true);
    // The output variables are reused from the first call, where hasStatic came out true.
    // Expecting false here shows the call sets the flag afresh rather than only raising it.
    FillUsedObjectsTypes(q.ScreenList(), all, ramSet, staticSet, hasStatic, hasRam);
    EXPECT_FALSE(hasStatic);
}

TEST(GenerationHelpers, TextAlignTypeNeededOnlyForKindsWithTextAlign)
{
    // Across every kind code exactly eight need the text-align type: 1 to 4, 11, 12, 21 and 22.
    for (int code = 1; code <= kMaxKindCode; ++code) {
        const bool expected =
            code == 1 || code == 2 || code == 3 || code == 4 || code == 11 || code == 12 || code == 21 || code == 22;
        EXPECT_EQ(NeedsTextAlignType(KindBit(code)), expected) << code;
    }
    // A set made only of kinds without text alignment still needs no type.
    EXPECT_FALSE(NeedsTextAlignType(KindBit(5) | KindBit(7) | KindBit(9) | KindBit(13) | KindBit(17) | KindBit(23)));
}

// With the "SPI_" prefix, family 4 keeps the bare library name and puts the prefix only on
// LibPrefix. Its colour names carry no prefix at all.
TEST(GenerationHelpers, ControllerNamesPerFamily)
{
    const ControllerNames spiGlcd = ControllerNamesFor(4, "SPI_", true);
    EXPECT_EQ(spiGlcd.LibName, "Glcd");
    EXPECT_EQ(spiGlcd.LibPrefix, "SPI_Glcd");
    EXPECT_EQ(spiGlcd.DrawColorName, "_clDraw");
    EXPECT_EQ(spiGlcd.ClearColorName, "_clClear");
    EXPECT_EQ(spiGlcd.RectangleSuffix, "_Rectangle");
    EXPECT_EQ(spiGlcd.FontRoutineName, "Set_Font_Adv");
    EXPECT_EQ(spiGlcd.ImageRoutineName, "PartialImage");

    // Family 5 builds the prefix into the library name itself, so LibName and LibPrefix agree, and
    // it uses the Ext_ font and image routines.
    const ControllerNames spiT6963 = ControllerNamesFor(5, "SPI_", false);
    EXPECT_EQ(spiT6963.LibName, "SPI_T6963C");
    EXPECT_EQ(spiT6963.LibPrefix, "SPI_T6963C");
    EXPECT_EQ(spiT6963.DrawColorName, "SPI_T6963C_WHITE");
    EXPECT_EQ(spiT6963.ClearColorName, "SPI_T6963C_BLACK");
    EXPECT_EQ(spiT6963.DotSuffix, "_dot");
    EXPECT_EQ(spiT6963.LineSuffix, "_line");
    EXPECT_EQ(spiT6963.FontRoutineName, "Set_Ext_Font_Adv");
    EXPECT_EQ(spiT6963.ImageRoutineName, "Ext_PartialImage");

    const ControllerNames t6963 = ControllerNamesFor(2, "", true);
    EXPECT_EQ(t6963.LibName, "T6963C");
    EXPECT_EQ(t6963.XorModeName, "T6963C_ROM_MODE_XOR");

    const ControllerNames s1d = ControllerNamesFor(3, "", true);
    EXPECT_EQ(s1d.LibPrefix, "S1D13700");
    EXPECT_EQ(s1d.DrawColorName, "S1D13700_WHITE");
    EXPECT_EQ(s1d.BoxSuffix, "_Box");
    EXPECT_EQ(s1d.XorModeName, "S1D13700_OVERLAY_XOR");

    // Family 0 leaves the library, colour and suffix names empty but still names the default font
    // routine.
    const ControllerNames none = ControllerNamesFor(0, "", true);
    EXPECT_TRUE(none.LibName.isEmpty());
    EXPECT_TRUE(none.LibPrefix.isEmpty());
    EXPECT_TRUE(none.DrawColorName.isEmpty());
    EXPECT_TRUE(none.DotSuffix.isEmpty());
    EXPECT_EQ(none.FontRoutineName, "Set_Font_Adv");
}

// Prepare is called twice on one GeneratorState. After the controller changes to one of no family,
// the names from the T6963C run are cleared, not kept.
TEST(GenerationHelpers, ControllerOfNoFamilyDoesNotInheritThePreviousRunsNames)
{
    TestProject p(LanguageC, _arPIC, "T6963C");
    GeneratorState g;
    p.Prepare(g);
    EXPECT_EQ(g.Names.LibPrefix, "T6963C");
    p.Target.Controller = "SomeOtherController";
    p.Prepare(g);
    EXPECT_TRUE(g.Names.LibPrefix.isEmpty());
    EXPECT_TRUE(g.Names.DrawColorName.isEmpty());
}

TEST(GenerationHelpers, CompilerVersionThresholdsCompareNumbers)
{
    struct Case {
        const char* version;
        TArchitecture arch;
        bool recent;
    };
    const Case cases[] = {
        {"5.3.0.0", _arPIC, true},     {"5.2.0.0", _arPIC, false},     {"5.2.0.0", _arDsPIC, true},
        {"5.2.0.0", _arAVR, true},     {"5.1.9.9", _arAVR, false},     {"5.60.0.0", _arPIC, true},
        {"5.29.0.0", _arPIC, false},   {"5.30.0.0", _arPIC, true},     {"10.0.0.0", _arPIC, true},
        {"10.0.0.0", _arDsPIC, true},  {"4.99.0.0", _arPIC, false},    {"2.0.0.0", _arPIC32, true},
        {"1.99.9.9", _arPIC32, false}, {"1.0.0.0", _arARM, true},      {"9.0.0.0", _ar8051, false},
        {"9.0.0.0", _arARM_ST, false}, {"9.0.0.0", _arUnknown, false}, {"", _arARM, false},
        {"", _arPIC, false},           {"5.x.0.0", _arPIC, false},     {" 6.0.0.0 ", _arPIC, true},
        {"05.3.0.0", _arPIC, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCompilerVersionRecent(QString::fromLatin1(c.version), c.arch), c.recent)
            << c.version << " arch " << int(c.arch);
}

TEST(GenerationHelpers, CompilerExecutableNamesAndVersionResource)
{
    // The executable name is the product name with the word "for" removed, whatever its case. A
    // name it does not recognise gives an empty string.
    EXPECT_EQ(CompilerExecutableName("quillC PRO for PIC"), "quillC PRO PIC");
    EXPECT_EQ(CompilerExecutableName("quillbasic pro FOR dsPIC"), "quillbasic pro dsPIC");
    EXPECT_EQ(CompilerExecutableName("quillPascal PRO for ARM"), "quillPascal PRO ARM");
    EXPECT_EQ(CompilerExecutableName("someC for PIC"), QString());

    // A fake executable carrying the fixed file information of a version resource.
    QTemporaryDir dir;
    const QString exe = dir.filePath("c.exe");
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes(100, 'M');
    // The version block sits after 100 filler bytes, not at the start of the file, so the reader
    // has to locate it.
    const unsigned char info[] = {0xBD,
                                  0x04,
                                  0xEF,
                                  0xFE,
                                  0,
                                  0,
                                  1,
                                  0,
                                  /* MS: 5.60 */ 60,
                                  0,
                                  5,
                                  0,
                                  /* LS: 1.2 */ 2,
                                  0,
                                  1,
                                  0};
    bytes.append(reinterpret_cast<const char*>(info), sizeof info);
    f.write(bytes);
    f.close();
    EXPECT_EQ(ReadExecutableVersion(exe), "5.60.1.2");
    // A file that does not exist gives an empty string.
    EXPECT_EQ(ReadExecutableVersion(dir.filePath("missing.exe")), QString());
}

TEST(GenerationHelpers, MergedCharacterRangesLiveInTheKeysNotTheObjects)
{
    TestProject p;
    TMyScreen* s = p.AddScreen("Screen1");
    auto* a = p.Add<TDgrLabel>(s, "Label1");
    auto* b = p.Add<TDgrButton>(s, "Button1");
    auto* c = p.Add<TDgrButton>(s, "Button2");
    b->TextCells[0].Font = a->TextCells[0].Font;
    c->TextCells[0].Font = a->TextCells[0].Font;
    // Button2 copies Label1's font and then grows it by 4, so only Button1 shares the key's font
    // exactly.
    c->TextCells[0].Font.Size = a->TextCells[0].Font.Size + 4;
    a->StartChar = 32;
    a->EndChar = 90;
    b->StartChar = 48;
    b->EndChar = 127;
    c->StartChar = 0;
    c->EndChar = 255;

    FontCharRange key;
    ASSERT_TRUE(CaptionFontRange(a, key));
    std::vector<FontCharRange> keys{key};
    // The merge widens the key to the union of the matching objects' ranges: Label1's 32..90 and
    // Button1's 48..127 give 32..127. Button2's 0..255 is left out, and a name not on the screen
    // is passed in as well.
    MergeFontCharRanges(keys, {a, b, c, s->Diagram->FindControl("Nothing")});
    EXPECT_EQ(keys[0].StartChar, 32); // the other size does not widen it
    EXPECT_EQ(keys[0].EndChar, 127);
    EXPECT_EQ(a->EndChar, 90); // the model is left as saved
    EXPECT_EQ(b->StartChar, 48);

    int first = -1, last = -1;
    auto* box = p.Add<TDgrBox>(s, "Box1");
    // A box has no character range. The getter returns false yet still sets first to 0 (it was
    // -1), and the setter refuses the box.
    EXPECT_FALSE(GetObjectCharRange(box, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(SetObjectCharRange(box, 1, 2));
    // For a label the setter and the getter round-trip the range 40..50.
    EXPECT_TRUE(SetObjectCharRange(a, 40, 50));
    EXPECT_TRUE(GetObjectCharRange(a, first, last));
    EXPECT_EQ(first, 40);
    EXPECT_EQ(last, 50);
}

// Every routine the project names is declared: the handler list and the routines named only by an
// object (a handler list can lag behind the objects), in C as prototypes of the objects header.
TEST(GenerationHelpers, EventProcDeclarationsNameEveryRoutineOfTheProject)
{
    QTemporaryDir dir;
    TestProject p(LanguagePascal);
    // The handler list names two routines; CirclePress is named only by Circle1's press event.
    p.Snapshot.Handlers = {"Button1Click", "Label1Up"};
    p.Add<TDgrCircle>(p.AddScreen("Screen1"), "Circle1")->OnPress = "CirclePress";
    GeneratorState g;
    p.Prepare(g);
    for (int language : {1, 2, 3}) {
        g.Target.Language = language;
        for (bool external : {false, true}) {
            const QString path = dir.filePath(QStringLiteral("decl%1%2").arg(language).arg(external));
            GeneratedFile f(path);
            WriteEventProcDeclarations(f, g, external);
            f.Close();
            // For language 1 the expected list stays empty, since this writer puts no line in the
            // file. The other languages list the three names alphabetically, so CirclePress falls
            // between the two handler-list names.
            QStringList expected;
            if (language == 2)
                expected =
                    external
                        ? QStringList{"procedure Button1Click(); external;", "procedure CirclePress(); external;",
                                      "procedure Label1Up(); external;"}
                        : QStringList{"procedure Button1Click();", "procedure CirclePress();", "procedure Label1Up();"};
            if (language == 3)
                expected =
                    external ? QStringList{"sub procedure Button1Click() external",
                                           "sub procedure CirclePress() external", "sub procedure Label1Up() external"}
                             : QStringList{"sub procedure Button1Click()", "sub procedure CirclePress()",
                                           "sub procedure Label1Up()"};
            EXPECT_EQ(ReadLines(path), expected) << language << external;
        }
    }
    g.Target.Language = LanguageC;
    const QString header = dir.filePath("externs.h");
    {
        GeneratedFile f(header);
        WriteCEventAndCaptionExterns(f, g);
        f.Close();
    }
    const QStringList lines = ReadLines(header);
    // The C prototypes are found by their heading. The four lines after it are the three sorted
    // prototypes and the closing rule.
    const qsizetype at = lines.indexOf("// Events Code Declarations");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at + 1, 4), QStringList({"void Button1Click();", "void CirclePress();", "void Label1Up();",
                                                 "/////////////////////////"}));
}

TEST(GenerationHelpers, ExtractEventHandlerCopiesABasicRoutineBody)
{
    QTemporaryDir dir;
    // The events file lies in <project>_Code/<compiler>/ and is named <project>_events_code with
    // the Basic extension .qbas.
    const QString path = EventsCodeFilePath(dir.filePath("Demo.pnwrt"), "quillBasic PRO for PIC", LanguageBasic);
    EXPECT_EQ(path, dir.filePath("Demo_Code/quillBasic PRO for PIC/Demo_events_code.qbas"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Button1Up is also declared before "implements", with a trailing comment, but the expected
    // body comes from the definition after it. Button2Up is never closed by End Sub.
    WriteTextLines(path, {"module Demo_events_code", "sub procedure Button1Up() ' declared before implements",
                          "implements", "", "sub procedure Button1Up()", "  x = 1", "  y = 2", "End Sub",
                          "sub procedure Button2Up()", "  z = 3"});
    QStringList lines;
    EXPECT_TRUE(ExtractEventHandler(path, LanguageBasic, "Button1Up", lines));
    EXPECT_EQ(lines, QStringList({"  x = 1", "  y = 2"}));
    lines.clear();
    // The search reaches the end of the file without finding End Sub: it returns false, yet the
    // lines read so far are kept.
    EXPECT_FALSE(ExtractEventHandler(path, LanguageBasic, "Button2Up", lines)); // cut off by the end
    EXPECT_EQ(lines, QStringList({"  z = 3"}));
    lines.clear();
    // The name must match in letter case, the Pascal reader finds no Basic routine, and a missing
    // file yields false. None of these three calls adds a line.
    EXPECT_FALSE(ExtractEventHandler(path, LanguageBasic, "button1up", lines)); // case matters
    EXPECT_FALSE(ExtractEventHandler(path, LanguagePascal, "Button1Up", lines));
    EXPECT_FALSE(ExtractEventHandler(dir.filePath("none.qbas"), LanguageBasic, "Button1Up", lines));
    EXPECT_TRUE(lines.isEmpty());
}

// A routine of one language is carried into another's events-code lines as comments, its frame
// lines too when they hold more than the frame: before the closing "end." when the routine is not
// there, in place of one that holds nothing, never in place of one with the user's code.
TEST(GenerationHelpers, CarryEventHandlerBringsARoutineAsComments)
{
    QTemporaryDir dir;
    const QString c = dir.filePath("events.c");
    // The C source holds traps. Button1Up2 has the wanted name as a prefix, and neither the braces
    // inside the body nor the "}" inside a comment end it. Button2Up is written on one line, and
    // Button3Up holds only a comment.
    WriteTextLines(c, {"// Event Handlers", "void Button1Up2() {", "  wrong();", "}", "void Button1Up()", "{",
                       "  if (x) { y(); }", "  z(); // }", "}", "void Button2Up() { quick(); }", "void Button3Up() {",
                       "  // only a note", "}"});
    const QString pascal = dir.filePath("events.qpas");
    // The Pascal routine is spelled BUTTON1UP and is still found for Button1Up. Its inner case
    // line has its own begin and end.
    WriteTextLines(pascal,
                   {"unit events;", "procedure Button1Up(); external;", "implementation", "procedure BUTTON1UP();",
                    "  begin", "    case x of 1: begin y; end; end;", "  end;", "end."});
    const QString basic = dir.filePath("events.qbas");
    WriteTextLines(basic, {"module events", "implements", "sub procedure Button1Up()", "  x = 1", "End Sub", "end."});

    struct Case {
        const char* what;
        QString from;
        int fromLanguage, toLanguage;
        QString routine;
        QStringList target;
        bool carried;
        QStringList expected;
    };
    const QStringList basicFile{"module Demo", "implements", "' Event Handlers", "end."};
    const QStringList keptBasic{"implements", "sub procedure Button2Up()", "  keep = 1", "end sub", "", "end."};
    const QStringList emptyBasic{"implements", "sub procedure Button3Up()", "", "end sub", "", "end."};
    // Case one inserts the routine before "end." as a Basic sub. Its body lines keep their indent
    // behind a "' " mark and are followed by "end sub" and a blank line. Case two fills an empty C
    // routine with the Pascal body at a four-space indent, dropping the begin and end frame lines.
    // Cases three and four still report the routine as carried, yet the target keeps its own code
    // unchanged.
    const Case cases[] = {
        {"not there yet",
         c,
         LanguageC,
         LanguageBasic,
         "Button1Up",
         basicFile,
         true,
         {"module Demo", "implements", "' Event Handlers", "sub procedure Button1Up()", "  ' if (x) { y(); }",
          "  ' z(); // }", "end sub", "", "end."}},
        {"in place of an empty routine",
         pascal,
         LanguagePascal,
         LanguageC,
         "Button1Up",
         {"// Event Handlers", "void Button1Up() {", "", "}", "void Other() {", "}"},
         true,
         {"// Event Handlers", "void Button1Up() {", "    // case x of 1: begin y; end; end;", "}", "void Other() {",
          "}"}},
        {"a routine with code stays",
         basic,
         LanguageBasic,
         LanguagePascal,
         "Button1Up",
         {"implementation", "procedure Button1Up();", "  begin", "    y := 2;", "  end;", "", "end."},
         true,
         {"implementation", "procedure Button1Up();", "  begin", "    y := 2;", "  end;", "", "end."}},
        {"a routine on one line holds code", c, LanguageC, LanguageBasic, "Button2Up", keptBasic, true, keptBasic},
        {"comments carry no code", c, LanguageC, LanguageBasic, "Button3Up", emptyBasic, false, emptyBasic},
        {"a routine that is not there", c, LanguageC, LanguageBasic, "Button4Up", basicFile, false, basicFile},
        {"a file that is not there", dir.filePath("none.c"), LanguageC, LanguageBasic, "Button1Up", basicFile, false,
         basicFile},
    };
    // Each case edits its own copy of the target lines, and a non-empty returned list is compared
    // with the carried flag.
    for (const Case& k : cases) {
        QStringList lines = k.target;
        EXPECT_EQ(!CarryEventHandlers(k.from, k.fromLanguage, k.toLanguage, {k.routine}, lines).isEmpty(), k.carried)
            << k.what;
        EXPECT_EQ(lines, k.expected) << k.what;
    }
}
