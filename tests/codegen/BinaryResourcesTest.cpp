// The binary resource file byte for byte, with and without its directory, read back by a reader
// of its own; the address declarations in the three languages; and the failures, which leave
// neither the file nor its declarations behind.
#include "ResourceTestSupport.h"

#include "codegen/BinaryResources.h"
#include "codegen/ResourceInventory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace pw {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes one for one, so file contents compare as byte vectors in the expectations
// below.
Bytes ToBytes(const QByteArray& data)
{
    return Bytes(data.begin(), data.end());
}

// A file that cannot be opened reads as empty, so a missing file fails a byte comparison instead
// of stopping the test.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ----- an independent reader of the format ------------------------------------------------------

struct ReadEntry {
    // The type text follows the name in a directory record.
    std::string name, type;
    // Where the data lies, counted from the start of the file, and how many bytes it has.
    uint32_t offset = 0, size = 0;
    // Set from the record's flag byte being 0x80, which marks the directory's last record.
    bool last = false;
};

// Reads four bytes at `at` as a little-endian number; the caller has already checked that they lie
// inside the file. For example, the bytes 81, 0, 0, 0 give 81.
uint32_t LE32(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The directory of a file written with the file-system option; nothing when the file breaks the
// format anywhere.
std::optional<std::vector<ReadEntry>> ReadDirectory(const Bytes& file)
{
    // Every file starts with the seven-byte header R, S, C, 1, 0, 0, 0, and the directory follows
    // it directly.
    if (file.size() < 7 || Bytes(file.begin(), file.begin() + 7) != Bytes{'R', 'S', 'C', 1, 0, 0, 0})
        return std::nullopt;
    std::vector<ReadEntry> entries;
    size_t at = 7;
    // Records follow each other until one is flagged last. A file with no last record runs past
    // its end and is refused.
    for (;;) {
        // Twelve bytes is the smallest record: length, flags, offset, size, name length and type
        // length, with an empty name and type.
        if (at + 12 > file.size())
            return std::nullopt;
        // A record is laid out as its total length, its flags, offset and size as 32-bit
        // little-endian numbers, the name length and name, then the type length and type.
        const size_t length = file[at];
        ReadEntry entry;
        entry.last = file[at + 1] == 0x80;
        entry.offset = LE32(file, at + 2);
        entry.size = LE32(file, at + 6);
        const size_t nameLength = file[at + 10];
        if (at + 11 + nameLength + 1 > file.size())
            return std::nullopt;
        entry.name.assign(file.begin() + long(at + 11), file.begin() + long(at + 11 + nameLength));
        const size_t typeLength = file[at + 11 + nameLength];
        // The stated length must equal 12 plus both texts. For "Tiny_Regular" and "fnt" that is 12
        // + 12 + 3 = 27.
        if (length != 12 + nameLength + typeLength || at + length > file.size())
            return std::nullopt;
        entry.type.assign(file.begin() + long(at + 12 + nameLength), file.begin() + long(at + length));
        // Adding in size_t stops an offset near 2^32 from wrapping round and passing the check.
        if (size_t(entry.offset) + entry.size > file.size())
            return std::nullopt;
        entries.push_back(entry);
        at += length;
        if (entry.last)
            return entries;
    }
}

// "const unsigned long X = 0x...;" lines: name -> address.
std::map<std::string, uint32_t> ReadAddresses(const QStringList& lines)
{
    // A later line with the same name replaces an earlier one.
    std::map<std::string, uint32_t> addresses;
    for (const QString& line : lines) {
        // The name is the last word before "=", so type words and padding blanks in front of it
        // are skipped.
        const QStringList words = line.left(line.indexOf(u'=')).split(u' ', Qt::SkipEmptyParts);
        // The address is whatever follows the first "0x", without the semicolon, read as
        // hexadecimal. "= 0x00000051;" gives 81.
        addresses[words.last().toStdString()] = line.section(QStringLiteral("0x"), 1).remove(u';').toUInt(nullptr, 16);
    }
    return addresses;
}

// ----- a small collection -------------------------------------------------------------------------

// The font converter's result in each language: six bytes, decimal and hexadecimal, with comments.
QStringList TinyFont(int language)
{
    // Each version declares the same six values 0, 0, 65, 0, 66, 0 (kFontBytes). The values mix
    // decimal and hexadecimal and carry trailing comments in the language's own syntax, so the
    // writer's parser meets all of these.
    switch (language) {
    case LanguageC:
        return {"const unsigned short Tiny_Regular[6] = {", "0x00, 0x00, 65,0x00, // header", "66, 0x00 // B", "};"};
    case LanguagePascal:
        return {"const Tiny_Regular : array[6] of byte =(", "0, 0, 65, 0, // header", "66, 0 // B", ");"};
    // Any language other than C and Pascal gets the Basic form.
    default: return {"const Tiny_Regular as byte[6] = (", "0, 0, 65, 0, ' header", "66, 0 ' B", ")"};
    }
}

class BinaryResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMyScreen& screen = project.AddScreen();
        // The logo's ten rows of three pixels become kLogoBytes under controller family 1.
        logo = &project.AddImage(screen, QStringLiteral("Image1"), QStringLiteral("C:\\p\\logo.bmp"),
                                 {"#..", "##.", "..#", "...", "#.#", "...", "...", "###", ".#.", "#.#"});
        // The same picture on two more objects: stored once, from the first.
        const TDgrImage& second =
            project.AddImage(screen, QStringLiteral("Image2"), QStringLiteral("c:\\P\\LOGO.bmp"), {"###"});
        const TDgrImage& photo =
            project.AddImage(screen, QStringLiteral("Image3"), QStringLiteral("C:\\p\\photo.JPG"), {"##", "##"});
        const TDgrImage& icon =
            project.AddImage(screen, QStringLiteral("Image4"), QStringLiteral("C:\\p\\icon.png"), {"#"});
        // The logo is listed twice, and Image2 names the same file with different letter case.
        // Only three pictures reach the file: logo, photo and the refused png.
        images.AddImage(logo->PicturePath, logo);
        images.AddImage(second.PicturePath, &second);
        images.AddImage(logo->PicturePath, logo);
        images.AddImage(photo.PicturePath, &photo);
        images.AddImage(icon.PicturePath, &icon);
        // BinaryResourceFileName keeps eight characters of this name, "Demo_res", so the binary
        // file is Demo_res.RES in the project folder.
        base = project.dir.path() + QStringLiteral("/Demo_resources");
    }

    // Every writer built here shares `problems` and `images`. JpegAsBmp types the JPG picture as
    // "bmp". The single font key "Tiny,8," is what the problem messages describe as "Tiny, 8
    // points, Regular".
    std::unique_ptr<TResource> Writer(int language, bool fileSystem, bool fontFails = false)
    {
        BinaryResourceOptions options;
        options.Language = language;
        options.ControllerFamily = 1;
        options.FileSystem = fileSystem;
        options.JpegAsBmp = true;
        auto writer = std::make_unique<TResource>(options, &problems);
        // With fontFails the converter reports a problem and returns false. Otherwise it gives the
        // language's TinyFont lines under the identifier Tiny_Regular.
        writer->SetFontConverter(
            [language, fontFails](const FontKey&, QStringList& lines, QString& identifier, QString& problem) {
                if (fontFails) {
                    problem = QStringLiteral("The font is not installed.");
                    return false;
                }
                lines = TinyFont(language);
                identifier = QStringLiteral("Tiny_Regular");
                return true;
            });
        // Records the name the writer reports for its binary file. It stays empty when nothing is
        // written.
        writer->SetFileNameNote([this](const QString& name) { notedFile = name; });
        FontKey key;
        key.Text = QStringLiteral("Tiny,8,");
        writer->FontList = {key};
        writer->Images = &images;
        return writer;
    }

    test::ResourceProject project;
    TDgrImage* logo = nullptr;
    TMyImageList images;
    ResourceProblems problems;
    QString base;
    QString notedFile;
};

// The data each resource should have in the file: the font converted from TinyFont, then the logo
// and photo pictures under controller family 1.
const Bytes kFontBytes = {0, 0, 65, 0, 66, 0};
const Bytes kLogoBytes = {147, 130, 148, 2, 1, 2};
const Bytes kPhotoBytes = {3, 3};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Leaves out the terminating zero, since the names in a record carry no terminator.
Bytes Text(const char* text)
{
    return Bytes(text, text + strlen(text));
}

TEST_F(BinaryResourcesTest, FileWithAndWithoutDirectory)
{
    const Bytes header = {'R', 'S', 'C', 1, 0, 0, 0};
    // The three records take 27 + 23 + 24 = 74 bytes, so the data starts at 7 + 74 = 81. The font
    // sits at 81, the logo at 81 + 6 = 87 and the photo at 87 + 6 = 93, ending at 95. Only the
    // photo's record carries 0x80, the last-record flag.
    const Bytes withDirectory = Join({
        header,
        {27, 0x00, 81, 0, 0, 0, 6, 0, 0, 0, 12},
        Text("Tiny_Regular"),
        {3},
        Text("fnt"),
        {23, 0x00, 87, 0, 0, 0, 6, 0, 0, 0, 8},
        Text("logo_bmp"),
        {3},
        Text("bmp"),
        {24, 0x80, 93, 0, 0, 0, 2, 0, 0, 0, 9},
        Text("photo_JPG"),
        {3},
        Text("bmp"),
        kFontBytes,
        kLogoBytes,
        kPhotoBytes,
    });
    // Without a directory the data follows the header directly: font at 7, logo at 13, photo at
    // 19, 21 bytes in all.
    const Bytes withoutDirectory = Join({header, kFontBytes, kLogoBytes, kPhotoBytes});

    for (bool fileSystem : {true, false}) {
        SCOPED_TRACE(fileSystem);
        // Cleared on each pass, so the png warning is expected exactly once per write.
        problems = {};
        auto writer = Writer(LanguageC, fileSystem);
        ASSERT_EQ(writer->WriteResourceFile(base), 0) << problems.Messages.join(u'\n').toStdString();
        EXPECT_EQ(notedFile, QStringLiteral("Demo_res.RES"));
        const Bytes file = ToBytes(ReadFile(project.dir.path() + QStringLiteral("/Demo_res.RES")));
        EXPECT_EQ(file, fileSystem ? withDirectory : withoutDirectory);
        // The picture of an unknown type is left out, with a warning.
        EXPECT_EQ(problems.Messages, QStringList{"Picture \"C:\\p\\icon.png\" is left out of the binary resource file: "
                                                 "\"png\" is not a bmp or jpg picture type."});

        // The addresses declared are where the reader finds the data.
        const std::map<std::string, uint32_t> addresses =
            ReadAddresses(SplitLines(DecodeCp1252(ReadFile(base + ".c"))));
        ASSERT_EQ(addresses.size(), 3u);
        const std::pair<const char*, Bytes> expected[] = {
            {"Tiny_Regular", kFontBytes}, {"logo_bmp", kLogoBytes}, {"photo_JPG", kPhotoBytes}};
        for (const auto& [name, bytes] : expected) {
            const uint32_t at = addresses.at(name);
            // Keeps the slice below inside the file when an address is too large.
            ASSERT_LE(at + bytes.size(), file.size());
            EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + long(bytes.size())), bytes) << name;
        }
        if (fileSystem) {
            const std::optional<std::vector<ReadEntry>> directory = ReadDirectory(file);
            ASSERT_TRUE(directory);
            ASSERT_EQ(directory->size(), 3u);
            for (const ReadEntry& entry : *directory) {
                EXPECT_EQ(entry.offset, addresses.at(entry.name)) << entry.name;
                // Only the final record may carry the last-record flag.
                EXPECT_EQ(entry.last, &entry == &directory->back());
            }
            EXPECT_EQ(directory->at(1).type, "bmp");
            // Its extension is JPG, but with JpegAsBmp the record's type is "bmp".
            EXPECT_EQ(directory->at(2).type, "bmp") << "JPEG as BMP";
        } else {
            // The first resource lies right after the seven-byte header.
            EXPECT_EQ(addresses.at("Tiny_Regular"), 7u);
        }
    }
}

TEST_F(BinaryResourcesTest, AddressDeclarationsInEachLanguage)
{
    struct Case {
        int language;
        bool fileSystem;
        const char* extension;
        QStringList lines;
    };
    // These are the addresses 81, 87 and 93 with a directory, and 7, 13 and 19 without one. The
    // names are padded to the length of the longest, Tiny_Regular.
    const Case cases[] = {
        {LanguageC,
         true,
         ".c",
         {"const unsigned long Tiny_Regular = 0x00000051;", "const unsigned long logo_bmp     = 0x00000057;",
          "const unsigned long photo_JPG    = 0x0000005D;"}},
        {LanguageC,
         true,
         ".h",
         {"#define Tiny_Regular 0x00000051", "#define logo_bmp     0x00000057", "#define photo_JPG    0x0000005D"}},
        {LanguagePascal,
         false,
         ".qpas",
         {"unit Demo_resources;", "const Tiny_Regular: dword = 0x00000007;", "const logo_bmp    : dword = 0x0000000D;",
          "const photo_JPG   : dword = 0x00000013;", "implementation", "", "end."}},
        {LanguageBasic,
         false,
         ".qbas",
         {"module Demo_resources", "const Tiny_Regular as longword = 0x00000007",
          "const logo_bmp     as longword = 0x0000000D", "const photo_JPG    as longword = 0x00000013", "implements",
          "", "end."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // Each case writes over the same files at base, and the expectations read back only the
        // declaration file for this case.
        ASSERT_EQ(Writer(c.language, c.fileSystem)->WriteResourceFile(base), 0);
        EXPECT_EQ(SplitLines(DecodeCp1252(ReadFile(base + QLatin1String(c.extension)))), c.lines);
        // 95 and 21 are the file sizes worked out in FileWithAndWithoutDirectory.
        EXPECT_EQ(ReadFile(project.dir.path() + QStringLiteral("/Demo_res.RES")).size(), c.fileSystem ? 95 : 21);
    }
}

TEST_F(BinaryResourcesTest, FailuresWriteNeitherFileNorAddresses)
{
    struct Case {
        const char* name;
        QStringList fontLines; // empty: the converter fails
        const char* problem;
    };
    // The converted font's values must fit in a byte (0 to 255) and be numbers, and at least one
    // value must be present. Each case breaks one of these rules.
    const Case cases[] = {
        {"conversion", {}, "Font Tiny, 8 points, Regular: The font is not installed."},
        {"value too large",
         {"const unsigned short Tiny[2] = {", "0x00, 300 // wide", "};"},
         "Font Tiny, 8 points, Regular: the value 300 in its data does not fit in a byte."},
        {"negative value",
         {"const unsigned short Tiny[2] = {", "0, -1", "};"},
         "Font Tiny, 8 points, Regular: the value -1 in its data does not fit in a byte."},
        {"not a number",
         {"const unsigned short Tiny[2] = {", "0x00, 0xZZ", "};"},
         "Font Tiny, 8 points, Regular: \"0xZZ\" in its data is not a number."},
        {"no data",
         {"const unsigned short Tiny[0] = {", "};"},
         "Font Tiny, 8 points, Regular: the font importer gave no data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        problems = {};
        notedFile.clear();
        // Only the conversion case uses the failing converter. The others replace it with one that
        // returns the case's lines. The lambda holds `c` by reference, which is alive for this
        // iteration.
        auto writer = Writer(LanguageC, true, c.fontLines.isEmpty());
        if (!c.fontLines.isEmpty()) {
            writer->SetFontConverter([&c](const FontKey&, QStringList& lines, QString& identifier, QString&) {
                lines = c.fontLines;
                identifier = QStringLiteral("Tiny");
                return true;
            });
        }
        // A failed write returns 1. The font's problem comes first, then one summary line.
        EXPECT_EQ(writer->WriteResourceFile(base), 1);
        EXPECT_TRUE(notedFile.isEmpty());
        EXPECT_FALSE(QFile::exists(project.dir.path() + QStringLiteral("/Demo_res.RES")));
        EXPECT_FALSE(QFile::exists(base + ".c"));
        EXPECT_FALSE(QFile::exists(base + ".h"));
        ASSERT_EQ(problems.Messages.size(), 2);
        EXPECT_EQ(problems.Messages[0].toStdString(), c.problem);
        EXPECT_EQ(problems.Messages[1], QStringLiteral("The binary resource file \"Demo_res.RES\" and its address "
                                                       "declarations were not written."));
    }

    // Declarations that cannot be written take the new binary file with them.
    ASSERT_TRUE(QDir().mkpath(base + ".h"));
    // A folder at base + ".h" cannot be opened as a file, so the header write fails after the
    // binary file and the .c file.
    problems = {};
    auto writer = Writer(LanguageC, true);
    EXPECT_EQ(writer->WriteResourceFile(base), 1);
    EXPECT_FALSE(QFile::exists(project.dir.path() + QStringLiteral("/Demo_res.RES")));
    EXPECT_FALSE(QFile::exists(base + ".c"));
    EXPECT_TRUE(notedFile.isEmpty());
    // The png warning, the write failure and the summary make three messages.
    ASSERT_EQ(problems.Messages.size(), 3);
    EXPECT_TRUE(problems.Messages[1].startsWith(QStringLiteral("Cannot write file")))
        << problems.Messages[1].toStdString();
}

TEST_F(BinaryResourcesTest, RecordsAndNames)
{
    // A long identifier is cut to 200 characters in its record, and the record counts them.
    TREntry entry;
    // 300 characters, past the 200-character limit on a name in a record.
    entry.Name = QString(300, u'n');
    // 12 characters, of which the record keeps 10, as the record length below shows.
    entry.TypeName = QStringLiteral("jpegjpegjpeg");
    entry.Flags = 0x80;
    // Two bytes already present: the record is appended, and its position is the stream's length
    // before it.
    QByteArray stream("xy");
    WriteDirectoryEntry(entry, stream);
    EXPECT_EQ(entry.DirectoryPosition, 2);
    // 12 fixed bytes + 200 name characters + 10 type characters = 222, which fits in the one-byte
    // length field.
    EXPECT_EQ(entry.EntryLength, 12 + 200 + 10);
    EXPECT_EQ(stream.size(), 2 + 222);
    // Index 2 is the first byte of the record, its length. Index 3 is the flags, index 12 (2 + 10)
    // the name length, and index 213 (2 + 11 + 200) the type length.
    EXPECT_EQ(quint8(stream[2]), 222);
    EXPECT_EQ(quint8(stream[3]), 0x80);
    EXPECT_EQ(quint8(stream[12]), 200);
    EXPECT_EQ(quint8(stream[213]), 10);

    // Eight characters of the file name are kept and ".RES" is appended: "MyProject_resources"
    // becomes "MyProjec", "AB_resources" becomes "AB_resou".
    EXPECT_EQ(BinaryResourceFileName(QStringLiteral("/out/MyProject_resources")), QStringLiteral("/out/MyProjec.RES"));
    EXPECT_EQ(BinaryResourceFileName(QStringLiteral("C:\\out\\AB_resources")), QStringLiteral("C:\\out\\AB_resou.RES"));

    // A JPEG extension ("JPG" or "jpeg") becomes "bmp" only when the flag is true. Other
    // extensions keep their letter case, and a dot in a folder name does not count as an
    // extension.
    EXPECT_EQ(GetResourceTypeName(QStringLiteral("C:\\p\\photo.JPG"), true), QStringLiteral("bmp"));
    EXPECT_EQ(GetResourceTypeName(QStringLiteral("C:\\p\\photo.JPG"), false), QStringLiteral("JPG"));
    EXPECT_EQ(GetResourceTypeName(QStringLiteral("C:\\p.d\\photo.jpeg"), true), QStringLiteral("bmp"));
    EXPECT_EQ(GetResourceTypeName(QStringLiteral("C:\\p.d\\Logo.Bmp"), true), QStringLiteral("Bmp"));
    EXPECT_EQ(GetResourceTypeName(QStringLiteral("C:\\p.d\\noextension"), true), QString());

    // The declared identifier comes from the font's declaration line in each language.
    for (int language : {LanguageC, LanguagePascal, LanguageBasic}) {
        BinaryResourceOptions options;
        options.Language = language;
        TResource writer(options);
        // The names passed in are not used. The entry takes the identifier from the font's
        // declaration line, and the six values are packed into six bytes.
        const int at = writer.AddResource(0, QStringLiteral("name"), QStringLiteral("other"), TinyFont(language),
                                          QStringLiteral("fnt"));
        EXPECT_EQ(writer.Objects()[size_t(at)]->Entry->Name, QStringLiteral("Tiny_Regular"));
        EXPECT_EQ(writer.Objects()[size_t(at)]->Entry->Size, 6u);
        EXPECT_EQ(writer.Objects()[size_t(at)]->Data, QByteArray("\0\0A\0B\0", 6));
        // A named resource keeps the name it is given.
        const int picture = writer.AddNamedResource(QStringLiteral("logo"), QStringLiteral("bmp"), QString(), {});
        EXPECT_EQ(writer.Objects()[size_t(picture)]->Entry->Name, QStringLiteral("logo"));
    }
}

TEST_F(BinaryResourcesTest, RowLayoutOnTheSpiT6963c)
{
    // No font is set, so the file holds only the header and the logo. Under controller family 5
    // the logo's ten bytes differ from kLogoBytes under family 1.
    BinaryResourceOptions options;
    options.ControllerFamily = 5;
    options.FileSystem = false;
    TResource writer(options, &problems);
    TMyImageList one;
    one.AddImage(logo->PicturePath, logo);
    writer.Images = &one;
    ASSERT_EQ(writer.WriteResourceFile(base), 0);
    EXPECT_EQ(ToBytes(writer.FileImage()),
              (Bytes{'R', 'S', 'C', 1, 0, 0, 0, 96, 32, 192, 224, 64, 224, 224, 0, 160, 64}));
}

} // namespace
} // namespace pw
