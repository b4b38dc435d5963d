#include "platform/TextFile.h"

#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace pw {

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows itself does, so that
// every byte value survives a read and a write. Our own table, not a codec: the result must not
// depend on which codecs the Qt build carries.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte for one UTF-16 unit, or -1 when the code page has no such character.
int EncodeUnit(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighBlock[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// The character at text[pos] as the user sees it: a surrogate pair counts as one character.
QString CharacterAt(const QString& text, qsizetype pos)
{
    if (text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return text.mid(pos, 2);
    return QString(text[pos]);
}

QString UnencodableMessage(const QString& path, const QString& text, qsizetype pos)
{
    const QString ch = CharacterAt(text, pos);
    const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
    return QStringLiteral("Cannot write file \"%1\": the character \"%2\" (U+%3) cannot be stored "
                          "in the Windows-1252 code page.")
        .arg(QDir::toNativeSeparators(path), ch,
             QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

// Encodes text; returns the position of the first character the code page cannot hold, or -1.
qsizetype Encode(const QString& text, QByteArray& out)
{
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = EncodeUnit(text[i].unicode());
        if (b < 0)
            return i;
        out.append(char(b));
    }
    return -1;
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileError(QStringLiteral("Cannot write file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

} // namespace

QString DecodeCp1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? kHighBlock[b - 0x80] : char16_t(b);
    }
    return text;
}

bool EncodeCp1252(const QString& text, QByteArray& out, QChar* badChar)
{
    const qsizetype bad = Encode(text, out);
    if (bad < 0)
        return true;
    if (badChar)
        *badChar = text[bad];
    return false;
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString JoinLines(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QString ReadTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Cannot open file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw FileError(QStringLiteral("Cannot read file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return DecodeCp1252(bytes);
}

QStringList ReadTextLines(const QString& path)
{
    return SplitLines(ReadTextFile(path));
}

void WriteTextFile(const QString& path, const QString& text)
{
    QByteArray bytes;
    const qsizetype bad = Encode(text, bytes);
    if (bad >= 0)
        throw FileError(UnencodableMessage(path, text, bad));
    WriteBytes(path, bytes);
}

void WriteTextLines(const QString& path, const QStringList& lines)
{
    WriteTextFile(path, JoinLines(lines));
}

} // namespace pw
