/*
 * Checks IniFile: FromLines parses the text, and sections and keys are found without regard to
 * letter case. For a duplicate key the first one wins, and a section named twice is merged under
 * its first spelling. Typed reads fall back to the default for missing or unreadable values.
 * ToLines gives back what was read, and edits keep existing lines in place. Whole files load and
 * save with CRLF line ends in a one-byte encoding.
 */
#include "platform/FileError.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Comments before and inside sections, blank lines, a line without "=", a duplicate key and a
// section named twice in other letter case.
const QStringList kSample = {
    "; written by hand",
    "",
    "[frmOptions]",
    "Width=640",
    "cb_auto_updates_Checked=True",
    "; the next one is ignored",
    "width=1",
    "",
    "[POSITION]",
    "Line = 12 ",
    "stray line",
    "Column=3",
    "",
    "[FRMOPTIONS]",
    "Height=480",
};

// Joining into one std::string makes a failing comparison show the two whole texts side by side.
std::string Text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

} // namespace

TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCaseInFileOrder)
{
    IniFile ini;
    ini.FromLines(kSample);
    // Each section is reported once, in the spelling where it first appears. Keys spans both
    // "frmOptions" blocks in file order and leaves out the duplicate "width" and the "stray line".
    EXPECT_EQ(ini.Sections(), QStringList({"frmOptions", "POSITION"}));
    EXPECT_EQ(ini.Keys("FRMOPTIONS"), QStringList({"Width", "cb_auto_updates_Checked", "Height"}));
    EXPECT_EQ(ini.Keys("position"), QStringList({"Line", "Column"}));
    EXPECT_EQ(ini.Keys("none"), QStringList());

    struct Case {
        const char* section;
        const char* key;
        std::optional<QString> value;
    };
    // A line without "=" and an empty key both read as absent, not as empty values.
    const Case cases[] = {
        {"frmoptions", "WIDTH", "640"},  // first of the duplicates
        {"FrmOptions", "height", "480"}, // from the second [FRMOPTIONS]
        {"position", "line", "12"},      // blanks around key and value dropped
        {"POSITION", "stray line", std::nullopt},
        {"POSITION", "", std::nullopt},
        {"Missing", "Line", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_TRUE(ini.SectionExists("Position"));
    EXPECT_TRUE(ini.ValueExists("FRMOPTIONS", "CB_AUTO_UPDATES_CHECKED"));
}

TEST(IniFile, TypedReadsFallBackToTheDefault)
{
    IniFile ini;
    ini.FromLines({"[S]", "dec=42", "neg=-7", "hex=$1F", "chex=0x10", "bad=12px", "empty=", "t=TRUE", "f=false",
                   "zero=0", "word=yes"});
    struct IntCase {
        const char* key;
        int expected;
    };
    // "$1F" reads as hex 31 and "0x10" as 16. Trailing text ("12px"), an empty value and a missing
    // key all give the default 99. Section "s" finds "[S]".
    for (const IntCase& c :
         {IntCase{"dec", 42}, {"neg", -7}, {"hex", 31}, {"chex", 16}, {"bad", 99}, {"empty", 99}, {"absent", 99}})
        EXPECT_EQ(ini.ReadInteger("s", c.key, 99), c.expected) << c.key;
    struct BoolCase {
        const char* key;
        bool def;
        bool expected;
    };
    // True and false are read in any letter case, and "0" is false while any other number ("42")
    // is true. A word it cannot read ("yes") gives back the default, as does a missing key.
    for (const BoolCase& c : {BoolCase{"t", false, true},
                              {"f", true, false},
                              {"zero", true, false},
                              {"dec", false, true},
                              {"word", true, true},
                              {"word", false, false},
                              {"absent", true, true}})
        EXPECT_EQ(ini.ReadBool("S", c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(ini.ReadString("S", "empty", "def"), QString()) << "a present empty value is not missing";
    EXPECT_EQ(ini.ReadString("S", "absent", "def"), QString("def"));
}

TEST(IniFile, WritesBackWhatItReadAndEditsInPlace)
{
    // A file in the form the store writes comes back line for line.
    const QStringList written = {
        "; written by hand", "",        "[frmOptions]", "Width=640", "; kept", "width=1", "stray line", "",
        "[POSITION]",        "Line=12", "Column=3",     "",          "",
    };
    IniFile ini;
    ini.FromLines(written);
    // The round trip is exact: comments, the duplicate key, the stray line and the two closing
    // blank lines all survive.
    EXPECT_EQ(Text(ini.ToLines()), Text(written));

    ini.WriteInteger("position", "LINE", 40); // an existing key keeps its place and spelling
    ini.WriteInteger("Position", "Extra", 5); // a new key goes before the blank lines closing the section
    ini.WriteBool("frmoptions", "Visible", false);
    ini.DeleteKey("FRMOPTIONS", "WIDTH"); // both lines of the duplicate go
    // The line break in the value is written as one space, so a value never splits into lines. The
    // unknown section is added at the end.
    ini.WriteString("New Section", "Text", "two\r\nlines");
    // Erasing a section that does not exist changes nothing.
    ini.EraseSection("nothing here");
    // "Visible" lands after "stray line" but before the blank line that closes frmOptions, and
    // booleans are written "False". "Extra" follows "Column" ahead of the two blank lines.
    const QStringList edited = {
        "; written by hand",
        "",
        "[frmOptions]",
        "; kept",
        "stray line",
        "Visible=False",
        "",
        "[POSITION]",
        "Line=40",
        "Column=3",
        "Extra=5",
        "",
        "",
        "[New Section]",
        "Text=two lines",
    };
    EXPECT_EQ(Text(ini.ToLines()), Text(edited));

    // The section is matched without regard to case and goes with all of its lines.
    ini.EraseSection("position");
    EXPECT_EQ(ini.Sections(), QStringList({"frmOptions", "New Section"}));

    // A section named twice is written once, holding the lines of both.
    ini.FromLines(kSample);
    // The second block's lines follow the first's under the first spelling. "Line = 12 " is
    // written back trimmed as "Line=12".
    const QStringList merged = {
        "; written by hand",
        "",
        "[frmOptions]",
        "Width=640",
        "cb_auto_updates_Checked=True",
        "; the next one is ignored",
        "width=1",
        "",
        "Height=480",
        "[POSITION]",
        "Line=12",
        "stray line",
        "Column=3",
        "",
    };
    EXPECT_EQ(Text(ini.ToLines()), Text(merged));
}

TEST(IniFile, LoadsAndSavesWholeFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    // A path with no file behind it gives an empty store rather than an error.
    IniFile missing(path);
    EXPECT_TRUE(missing.Sections().isEmpty()) << "a missing file is an empty store";

    missing.WriteString("frmMain", "LastLayout", QString::fromUtf8("D\u00E9faut \u20AC"));
    // Without an argument, Save writes to the path given at construction. The expected bytes show
    // CRLF line ends, é as 0xE9 and € as 0x80.
    missing.Save();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[frmMain]\r\nLastLayout=D\xE9"
                                         "faut \x80\r\n"));

    // Reading decodes the same encoding, so the accented text and the euro sign come back
    // unchanged.
    const IniFile again(path);
    EXPECT_EQ(again.ReadString("FRMMAIN", "lastlayout"), QString::fromUtf8("D\u00E9faut \u20AC"));
    EXPECT_EQ(again.FileName(), path);

    // An IniFile built without a path has nowhere to save, so Save throws.
    EXPECT_THROW(IniFile().Save(), FileError);
    IniFile bad;
    // This arrow has no byte in the file's encoding, so saving it throws FileError. The next check
    // shows the earlier file is untouched.
    bad.WriteString("S", "k", QString::fromUtf8("\u2192"));
    EXPECT_THROW(bad.Save(path), FileError);
    EXPECT_EQ(IniFile(path).ReadString("frmMain", "LastLayout"), QString::fromUtf8("D\u00E9faut \u20AC"))
        << "a failed save leaves the file as it was";
    QDir(dir.path()).mkdir("folder.ini");
    // Unlike a missing file, a folder in the file's place makes the constructor throw.
    EXPECT_THROW(IniFile(dir.filePath("folder.ini")), FileError);
}
