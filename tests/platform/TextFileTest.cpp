#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace pw;

namespace {

QByteArray AllBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void PutBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(TextFile, EveryByteValueSurvivesReadAndWrite)
{
    const QString text = DecodeCp1252(AllBytes());
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x41], QChar(u'A'));
    EXPECT_EQ(text[0x80], QChar(u'\u20AC'));
    EXPECT_EQ(text[0x9F], QChar(u'\u0178'));
    EXPECT_EQ(text[0xE9], QChar(u'\u00E9'));
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[undefined].unicode(), undefined);

    QByteArray encoded;
    ASSERT_TRUE(EncodeCp1252(text, encoded));
    EXPECT_EQ(encoded, AllBytes());

    // The same through a file: ReadTextFile and WriteTextFile change no byte.
    QTemporaryDir dir;
    const QString path = dir.filePath("all.txt");
    PutBytes(path, AllBytes());
    const QString read = ReadTextFile(path);
    EXPECT_EQ(read, text);
    WriteTextFile(dir.filePath("again.txt"), read);
    EXPECT_EQ(FileBytes(dir.filePath("again.txt")), AllBytes());
}

TEST(TextFile, TableAgreesWithTheSystemCodec)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        GTEST_SKIP() << "no windows-1252 codec in this Qt build";
    const QString ours = DecodeCp1252(AllBytes());
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue; // left undefined by the code page; codecs differ on them
        const QString theirs = decoder.decode(QByteArray(1, char(b)));
        EXPECT_EQ(theirs, QString(ours[b])) << "byte " << b;
    }
}

TEST(TextFile, CharacterOutsideTheCodePageIsReportedNotDropped)
{
    struct Case {
        QString text;
        QString shown;
        const char* code;
    };
    const Case cases[] = {
        {QString::fromUtf8("a \u2192 b"), QString::fromUtf8("\u2192"), "U+2192"},
        {QString(QChar(0x0080)), QString(QChar(0x0080)), "U+0080"}, // 0x80 holds the euro sign instead
        {QString::fromUtf8("smile \U0001F600"), QString::fromUtf8("\U0001F600"), "U+1F600"},
        {QString::fromUtf8("\u0394x"), QString::fromUtf8("\u0394"), "U+0394"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    PutBytes(path, "old\r\n");
    for (const Case& c : cases) {
        QByteArray out;
        QChar bad;
        EXPECT_FALSE(EncodeCp1252(c.text, out, &bad)) << c.code;
        EXPECT_EQ(bad, c.shown[0]) << c.code;
        try {
            WriteTextLines(path, {QStringLiteral("first"), c.text});
            ADD_FAILURE() << "no error for " << c.code;
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(c.shown)) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.code))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String("out.txt"))) << e.what();
        }
        EXPECT_EQ(FileBytes(path), QByteArray("old\r\n")) << "file left as it was";
    }
}

// A file built piece by piece, far past the buffer's first size: the same bytes as the text
// encoded whole; a piece holding a character outside the code page fails the write and keeps
// the file as it was.
TEST(TextFile, BufferBuiltFromManyPiecesWritesTheTextEncodedWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("built.txt");
    TextFileBuffer buffer;
    QString whole;
    for (int i = 0; i < 20000; ++i) {
        const QString piece =
            QStringLiteral("  Name%1 = ").arg(i) + (i % 3 ? QStringLiteral("'x'") : QStringLiteral("25\u00B0C \u20AC"));
        buffer += piece;
        buffer += QLatin1StringView(";");
        buffer += QChar(u'!');
        buffer.AppendLine(QString());
        whole += piece + QStringLiteral(";!\r\n");
    }
    QByteArray expected;
    ASSERT_TRUE(EncodeCp1252(whole, expected));
    ASSERT_GT(expected.size(), 256 * 1024);
    EXPECT_TRUE(buffer.bytes() == expected);
    buffer.WriteTo(path);
    EXPECT_TRUE(FileBytes(path) == expected);

    buffer += QString::fromUtf8("a \u2192 b");
    buffer += QLatin1StringView("tail");
    EXPECT_TRUE(buffer.bytes() == expected + "tail") << "the piece that cannot be encoded is left out";
    try {
        buffer.WriteTo(path);
        ADD_FAILURE() << "no error for U+2192";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("U+2192"))) << e.what();
    }
    EXPECT_TRUE(FileBytes(path) == expected) << "file left as it was";
}

// Short pieces are copied several units at a time: whatever its length, a piece holding a
// character past ASCII anywhere (the code page's own, or one it cannot hold) is encoded as a
// whole text would be, or left out.
TEST(TextFile, ShortPiecesOfEveryLengthAndPlaceOfTheirOtherCharacter)
{
    for (int length = 1; length <= 26; ++length) {
        for (int place = -1; place < length; ++place) {
            for (const char16_t other : {u'\u00E9', u'\u20AC', u'\u2192'}) {
                QString piece;
                for (int i = 0; i < length; ++i)
                    piece += QChar(i == place ? other : char16_t(u'a' + i % 26));
                TextFileBuffer buffer;
                buffer += QLatin1StringView("<");
                buffer += piece;
                buffer += QLatin1StringView(">");
                QByteArray expected;
                const bool held = EncodeCp1252(piece, expected);
                EXPECT_TRUE(buffer.bytes() == "<" + (held ? expected : QByteArray()) + ">")
                    << length << " " << place << " " << int(other);
            }
        }
    }
}

// A line of pieces appended at once: all ASCII, the pieces in a row; any piece holding another
// character, wherever it stands, appends nothing, so that the caller writes the line piece by piece.
TEST(TextFile, PiecesAppendedAtOnceOnlyWhenAllAreAscii)
{
    for (int length = 0; length <= 26; ++length) {
        for (int place = -1; place < length; ++place) {
            QString piece;
            for (int i = 0; i < length; ++i)
                piece += QChar(i == place ? u'\u00E9' : char16_t(u'a' + i % 26));
            TextFileBuffer buffer;
            buffer += QLatin1StringView("<");
            const bool appended =
                buffer.AppendAscii(QLatin1StringView("  "), QStringView(piece), QLatin1StringView(" = "),
                                   QStringView(u"value"), QLatin1StringView(""), QLatin1StringView("\r\n"));
            EXPECT_EQ(appended, place < 0) << length << " " << place;
            EXPECT_TRUE(buffer.bytes() == (appended ? "<  " + piece.toLatin1() + " = value\r\n" : QByteArray("<")))
                << length << " " << place;
        }
    }
}

// Streamed to its file while it is built, over several pieces handed to the file: the file keeps
// its old bytes until the commit and then holds the text encoded whole; a piece holding a
// character outside the code page, even one early in the file, fails the commit and keeps the
// file as it was.
TEST(TextFile, BufferStreamedToItsFileCommitsTheTextWholeOrNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("streamed.txt");
    for (const bool badPiece : {false, true}) {
        PutBytes(path, "old\r\n");
        TextFileBuffer buffer(path);
        QString whole;
        for (int i = 0; i < 120000; ++i) {
            const QString piece = QStringLiteral("  Name%1 = ").arg(i) +
                                  (i % 3 ? QStringLiteral("'x'") : QStringLiteral("25\u00B0C \u20AC"));
            buffer += piece;
            buffer.AppendLine(QString());
            whole += piece + QStringLiteral("\r\n");
            if (badPiece && i == 10)
                buffer += QString::fromUtf8("a \u2192 b");
        }
        QByteArray expected;
        ASSERT_TRUE(EncodeCp1252(whole, expected));
        ASSERT_GT(expected.size(), 2 * 1024 * 1024) << "several pieces handed over";
        EXPECT_EQ(FileBytes(path), QByteArray("old\r\n")) << "nothing replaced before the commit";
        if (!badPiece) {
            buffer.Commit();
            EXPECT_TRUE(FileBytes(path) == expected);
            continue;
        }
        try {
            buffer.Commit();
            ADD_FAILURE() << "no error for U+2192";
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("U+2192"))) << e.what();
        }
        EXPECT_EQ(FileBytes(path), QByteArray("old\r\n")) << "file left as it was";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"streamed.txt"}) << "no temporary file left";
}

TEST(TextFile, ReadersAcceptEveryLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\r\nb\n\n", {"a", "", "b", ""}},
        {"", {}},
        {"\r\n", {""}},
        {"only", {"only"}},
        {"\x80 5\r\r\xE9", {QString::fromUtf8("\u20AC 5"), "", QString::fromUtf8("\u00E9")}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    for (const Case& c : cases) {
        PutBytes(path, c.bytes);
        EXPECT_EQ(ReadTextLines(path), c.lines) << c.bytes.toStdString();
        EXPECT_EQ(DecodeTextLines(c.bytes), c.lines) << c.bytes.toStdString();
        EXPECT_EQ(DecodeTextJoined(c.bytes), c.lines.join(u'\n')) << c.bytes.toStdString();
    }
}

// Files larger than the piece ReadTextLines reads at a time: every line end, a CR LF cut by
// the piece's end, and a line longer than a piece (decoded as it is read) read as the whole
// file's bytes read at once.
TEST(TextFile, ReadingInPiecesGivesTheLinesOfTheWholeFile)
{
    const QByteArray filler(kTextReadPiece - 1, 'x');
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"CR LF across the piece end", filler + "\r\nnext\r\n"},
        {"LF first byte of the next piece", filler + "a\nb"},
        {"lone CR at the piece end", filler + "\rb\rc"},
        {"line end last byte of the piece", QByteArray(kTextReadPiece - 2, 'x') + "\r\n\r\nlast"},
        {"line longer than two pieces", "first\r\n" + QByteArray(2 * kTextReadPiece + 5, 'y') + "\r\nz\r\n"},
        {"no line end at all", QByteArray(kTextReadPiece + 3, 'q')},
        {"CR only", filler + "a\r" + filler + "\r" + filler},
        {"code page bytes on both sides", filler + "\x80\xE9\r\n\x9F" + filler + "\n\xFF"},
        {"long line, CR LF across the piece end", filler + "y\r\nz"},
        {"long line, CR at the piece end then more", filler + "y\rz" + filler + filler},
        {"long line ended by a lone CR inside a piece",
         filler + filler + "\x80\rmid\r" + QByteArray(kTextReadPiece, 'w') + "\x9F\n"},
        {"long line, then a short one", "\x85" + filler + filler + filler + "\nshort\r\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    for (const Case& c : cases) {
        PutBytes(path, c.bytes);
        const QStringList lines = ReadTextLines(path);
        EXPECT_TRUE(lines == DecodeTextLines(c.bytes)) << c.name;
    }
}

TEST(TextFile, WriterEndsEveryLineWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    WriteTextLines(path, {QString::fromUtf8("caf\u00E9"), QString(), QString::fromUtf8("\u20AC 5")});
    EXPECT_EQ(FileBytes(path), QByteArray("caf\xE9\r\n\r\n\x80 5\r\n"));
    WriteTextLines(path, {});
    EXPECT_EQ(FileBytes(path), QByteArray());
}

TEST(TextFile, FailuresThrowWithTheFileName)
{
    QTemporaryDir dir;
    try {
        ReadTextLines(dir.filePath("missing.txt"));
        ADD_FAILURE() << "no error for a missing file";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("Cannot open file"))) << e.what();
        EXPECT_TRUE(e.message().contains(QLatin1String("missing.txt"))) << e.what();
    }
    EXPECT_THROW(WriteTextLines(dir.filePath("no/such/folder/x.txt"), {"x"}), FileError);
}

// A file whose name the file system takes, but not with the seven bytes more of the temporary file
// written beside it, is refused before anything is written, with the reason named (not "Unknown
// error"); the file that was there stays, and nothing is left beside it. Seven bytes less is
// written.
TEST(TextFile, ANameTooLongForItsTemporaryFileIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    const long nameMax = pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    if (nameMax <= 7)
        GTEST_SKIP() << "no file system limit to test against";
    const QString fits = dir.filePath(QString(nameMax - 7, u'f'));
    WriteTextLines(fits, {QStringLiteral("new")});
    EXPECT_EQ(FileBytes(fits), QByteArray("new\r\n"));

    const QString path = dir.filePath(QString(nameMax - 6, u'a'));
    const QString expected = QStringLiteral("Cannot write file \"%1\": the file name is too long for the file system")
                                 .arg(QDir::toNativeSeparators(path));
    PutBytes(path, "old\r\n");
    const std::function<void()> writes[] = {
        [&] { WriteTextLines(path, {QStringLiteral("new")}); },
        [&] { WriteFileBytes(path, "new"); },
        [&] { TextFileBuffer(path).Commit(); },
    };
    for (const auto& write : writes) {
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
    EXPECT_EQ(FileBytes(path), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "nothing left beside the files";
}
