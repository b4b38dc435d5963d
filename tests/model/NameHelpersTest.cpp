#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "platform/FakeDialogs.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

struct TextCase {
    QString input;
    QString expected;
};

TEST(NameHelpers, ExtractFileNameNoExt)
{
    const TextCase cases[] = {
        {"C:\\Projects\\My.Demo.pnwrt", "My"},
        {"/home/me/projects/Demo.pnwrt", "Demo"},
        {"C:Demo.pnwrt", "Demo"},
        {"a.b.pnwrt", "a"},
        {"folder.v2/NoDot", "NoDot"},
        {"Demo", "Demo"},
        {".pnwrt", ""},
        {"C:\\Projects\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractFileNameNoExt(c.input), c.expected) << c.input.toStdString();
}

TEST(NameHelpers, ForceFileExt)
{
    const TextCase cases[] = {
        {"Demo", "Demo.pnwrt"},
        {"Demo.txt", "Demo.pnwrt"},
        {"Demo.PNWRT", "Demo.pnwrt"},
        {"Demo.pnwrt", "Demo.pnwrt"},
        {"My.Demo.txt", "My.Demo.pnwrt"},
        {"C:\\v1.2\\Demo", "C:\\v1.2\\Demo.pnwrt"}, // a dot in a folder name is not an extension
        {"/tmp/v1.2/Demo", "/tmp/v1.2/Demo.pnwrt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ForceFileExt(c.input, ".pnwrt"), c.expected) << c.input.toStdString();
}

TEST(NameHelpers, SanitizeName)
{
    EXPECT_EQ(SanitizeName("12/31/2024 23:59:01"), "12_31_2024_23_59_01");
    EXPECT_EQ(SanitizeName("a-b+c.d"), "a_b_c.d");
}

TEST(NameHelpers, MakeIdentifier)
{
    const TextCase cases[] = {
        {"Tahoma", "Tahoma"},
        {"Courier New", "Courier_New"},
        {"1st.Font", "_1stFont"},
        {"9", "_9"},
        {"a-b", "a_b"},
        {".5x", "_5x"},
        {"a.-b", "a_b"},
        {"_x", "_x"},
        {QString::fromUtf8("Caf\u00e9 Sans"), "Caf__Sans"},
        {QString::fromUtf8("a\U0001F600b"), "a_b"}, // one character, one underscore
        {"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeIdentifier(c.input), c.expected) << c.input.toStdString();
}

// A screen or object name must be declarable in the project's language for its architecture: C's
// words count in their own letter case, Pascal's and Basic's in any; the words the generated
// program writes there and what it calls without declaring it count too; words of the other
// languages and other compilers' qualifiers do not. Without a language the words of all three
// count. The length has its limit in every language.
TEST(NameHelpers, IsDeclarableName)
{
    const QString forty(40, u'a');
    const int none = 0;
    const struct {
        QString name;
        int language;
        bool declarable;
        int limit = kMaxObjectNameLength;
        TArchitecture architecture = _arPIC;
    } cases[] = {
        {"Screen1", LanguageC, true},
        {"int", LanguageC, false},
        {"INT", LanguageC, true}, // C: only as written
        {"sbit", LanguageC, false},
        {"strlen", LanguageC, false},
        {"main", LanguageC, false},
        {"Begin", LanguageC, true},
        {"Dim", LanguageC, true},
        {"typeid", LanguageC, false}, // on the C code views' list
        {"far", LanguageC, true},
        {"far", LanguageC, false, kMaxObjectNameLength, _arAVR}, // written there: "const code far"
        {"far", LanguageC, false, kMaxObjectNameLength, _arDsPIC},
        {"small", LanguageC, true, kMaxObjectNameLength, _arAVR},
        {"xdata", LanguageC, true, kMaxObjectNameLength, _ar8051},
        {"xdata", LanguagePascal, false},
        {"Print", LanguageC, true},
        {"Line", LanguageC, true},
        {"Data", LanguageC, true},
        {"begin", LanguagePascal, false},
        {"DOWNTO", LanguagePascal, false},
        {"Label", LanguagePascal, false},
        {"Data", LanguagePascal, false}, // the compilers' word in any case
        {"Exit", LanguagePascal, false}, // called by the generated routines
        {"Inc", LanguagePascal, false},
        {"Print", LanguagePascal, true},
        {"Dim", LanguagePascal, true},
        {"dim", LanguageBasic, false},
        {"NEXT", LanguageBasic, false},
        {"Chr", LanguageBasic, false},
        {"Print", LanguageBasic, false}, // on the Basic code views' list
        {"Circle", LanguageBasic, false},
        {"Button", LanguageBasic, true},
        {"Left", LanguageBasic, false}, // its records' field, which Basic writes "Left_"
        {"Left", LanguagePascal, true},
        {"begin", LanguageBasic, false},
        {"downto", LanguageBasic, true},
        {"Dim2", LanguageBasic, true},
        // Names the generated program declares itself: as written in C, in any case in Pascal and Basic.
        {"Calibrate", LanguageC, false},
        {"calibrate", LanguageC, true},
        {"PENDOWN", LanguagePascal, false},
        {"drawscreen", LanguageBasic, false},
        {"TButton", LanguageC, false},
        {"GLCD_CS1", LanguageBasic, false},      // a display pin of the driver
        {"T6963C_BLACK", LanguageC, false},      // the copied controller header's constant
        {"T6963C_BLACK", LanguagePascal, false}, // the library's colour there
        // The routines of the code blocks that the program calls, and the library's names it uses.
        {"Init_MCU", LanguageC, false},
        {"init_mcu", LanguagePascal, false},
        {"Init_Ext_Mem", LanguageBasic, false},
        {"Glcd_Box", LanguageC, false},
        {"GLCD_BOX", LanguageBasic, false},
        {"Delay_ms", LanguageC, false},
        {"delay_MS", LanguagePascal, false},
        {"T6963C_init", LanguageC, false},
        {"TP_Press_Detect", LanguagePascal, false},
        {"Glcd_defaultFont", LanguageC, false},
        {"_GLCD_HORIZONTAL", LanguageBasic, false},
        {"S1D13700_WHITE", LanguageC, false},
        // The other spellings of C's "asm", and Pascal's types the generated units declare with.
        {"__asm", LanguageC, false},
        {"_asm", LanguageC, false},
        {"Word", LanguagePascal, false},
        {"DWORD", LanguagePascal, false},
        {"TBytePtr", LanguageC, true},
        {"TBytePtr", LanguagePascal, false},
        {"TButtonPtr", LanguagePascal, true},
        {"TButtonPtr", LanguageBasic, false},
        {"Check_TP", none, false},
        {"Print", none, true},
        {"int", none, false},
        {"Begin", none, false},
        {"dim", none, false},
        {forty, LanguageC, true, kMaxScreenNameLength},
        {forty + u'b', LanguageC, false, kMaxScreenNameLength},
        {forty + u'b', LanguageC, true},
        {QString(256, u'a'), LanguageC, false},
        {"Button 1", LanguageC, false},
        {"1Button", LanguageC, false},
        {"", LanguageC, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDeclarableName(c.name, c.limit, c.language, c.architecture), c.declarable)
            << c.name.toStdString() << " in " << c.language << " for " << c.architecture;
}

TEST(NameHelpers, CopyLinesBetween)
{
    struct Case {
        const char* what;
        QStringList lines;
        QStringList expected;
    };
    const Case cases[] = {
        {"between the markers", {"x", "//<start>", "a", "b", "//<end>", "c", "//<end>"}, {"keep", "a", "b"}},
        {"no start marker", {"a", "//<end>"}, {"keep"}},
        {"no end marker", {"//<start>", "a", "b"}, {"keep", "a", "b"}},
        {"start on the last line", {"a", "//<start>"}, {"keep"}},
        {"adjacent markers", {"//<start>", "//<end>", "a"}, {"keep"}},
        {"markers inside lines", {"  // <start> here", "a", "x //<end>"}, {"keep", "a"}},
        {"case-sensitive", {"//<START>", "a", "//<start>", "b"}, {"keep", "b"}},
        {"end only after the start", {"//<end>", "//<start>", "a", "//<end>"}, {"keep", "a"}},
    };
    for (const auto& c : cases) {
        QStringList target{"keep"};
        CopyLinesBetween(c.lines, "<start>", "<end>", target);
        EXPECT_EQ(target, c.expected) << c.what;
    }
}

TEST(NameHelpers, ValidateIdentifierNameAcceptsIdentifiers)
{
    ScopedFakeDialogs dialogs;
    EXPECT_TRUE(ValidateIdentifierName("C:\\Work\\demo.pnwrt", "project"));
    EXPECT_TRUE(ValidateIdentifierName("/work/_My_Demo2.PNWRT", "project"));
    EXPECT_TRUE(ValidateIdentifierName("logo.bmp", "picture"));
    EXPECT_TRUE(ValidateIdentifierName("Tahoma", "FONT"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST(NameHelpers, ValidateIdentifierNameMessages)
{
    const QString projectLines = "Project names can not start with spaces, numbers or punctuation marks\n\r"
                                 "Project names can not contain spaces or punctuation marks.";
    const QString imageLines = "Image names can not start with spaces, numbers or punctuation marks\n\r"
                               "Image names can not contain spaces or punctuation marks.";
    const struct {
        QString path;
        QString kind;
        QString message;
    } cases[] = {
        {"C:\\Projects\\2Demo.pnwrt", "project", projectLines + "\n\r'2Demo.pnwrt'"},
        {"/p/My Demo.pnwrt", "project", projectLines + "\n\r'My Demo.pnwrt'"},
        {"/p/.pnwrt", "project", projectLines},
        {"/p/my-logo.Bmp", "picture", imageLines + "\n\r'my-logo.Bmp'"},
        // Only the kind's own extension is ignored: a picture's name keeps ".pnwrt" and fails.
        {"/p/logo.pnwrt", "picture", imageLines + "\n\r'logo.pnwrt'"},
        // "straße" in ASCII upper case still holds a letter outside the alphabet.
        {QString::fromUtf8("/p/stra\u00dfe.pnwrt"), "project",
         projectLines + QString::fromUtf8("\n\r'stra\u00dfe.pnwrt'")},
    };
    for (const auto& c : cases) {
        ScopedFakeDialogs dialogs;
        EXPECT_FALSE(ValidateIdentifierName(c.path, c.kind)) << c.path.toStdString();
        ASSERT_EQ(dialogs.fake.shown.size(), 1) << c.path.toStdString();
        const auto& shown = dialogs.fake.shown.first();
        EXPECT_EQ(shown.kind, FakeDialogs::Kind::Message);
        EXPECT_EQ(shown.instruction, c.message) << c.path.toStdString();
        EXPECT_EQ(shown.icon, MsgIcon::Information);
        EXPECT_EQ(shown.buttons, MsgButtons::Ok);
    }
}

TEST(NameHelpers, ValidateIdentifierNameFontFailsQuietly)
{
    ScopedFakeDialogs dialogs;
    EXPECT_FALSE(ValidateIdentifierName("Courier New", "font"));
    EXPECT_FALSE(ValidateIdentifierName("1Font", "Font"));
    EXPECT_FALSE(ValidateIdentifierName("", "font"));
    EXPECT_TRUE(dialogs.fake.shown.isEmpty());
}

TEST(Constants, LanguagesAndArchitectures)
{
    EXPECT_EQ(SourceExtensionOf(LanguageC), ".c");
    EXPECT_EQ(SourceExtensionOf(LanguagePascal), ".qpas");
    EXPECT_EQ(SourceExtensionOf(LanguageBasic), ".qbas");
    EXPECT_EQ(SourceExtensionOf(0), "");
    EXPECT_EQ(int(_arARM_ST), 7);
    EXPECT_EQ(int(_arFT90x), 8);
}

} // namespace
