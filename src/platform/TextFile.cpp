#include "platform/TextFile.h"

#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <unistd.h>

namespace pw {

namespace {

// Bytes 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows itself does, so that
// every byte value survives a read and a write. Our own table, not a codec: the result must not
// depend on which codecs the Qt build carries.
constexpr char16_t kHighBlock[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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
    return AppendCp1252(text, out);
}

// True when no byte has its top bit set; eight bytes a step, as text files are mostly ASCII.
bool IsAscii(const char* bytes, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i)
        if (bytes[i] & 0x80)
            return false;
    return true;
}

// The characters of the 0x80..0x9F block put in place in out, the bytes read as Latin-1.
void FixHighBlock(const char* bytes, qsizetype size, char16_t* out)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0)
            out[i] = kHighBlock[b - 0x80];
    }
}

QString DecodeCp1252(const char* bytes, qsizetype size)
{
    // Latin-1 but for the 0x80..0x9F block; Qt's Latin-1 conversion is the quick one.
    QString text = QString::fromLatin1(bytes, size);
    if (!IsAscii(bytes, size))
        FixHighBlock(bytes, size, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// Appends the bytes decoded to text, with no copy between.
void AppendDecodedCp1252(QString& text, const char* bytes, qsizetype size)
{
    const qsizetype start = text.size();
    text.append(QLatin1StringView(bytes, size));
    if (!IsAscii(bytes, size))
        FixHighBlock(bytes, size, reinterpret_cast<char16_t*>(text.data()) + start);
}

} // namespace

QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw FileError(
            QStringLiteral("Cannot read file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return bytes;
}

namespace {

// The first CR or LF from p on, or end.
const char* FindLineEnd(const char* p, const char* end)
{
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* stop = lf ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', stop - p));
    return cr ? cr : stop;
}

const char16_t* FindLineEnd(const char16_t* p, const char16_t* end)
{
    while (p != end && *p != u'\r' && *p != u'\n')
        ++p;
    return p;
}

// The LFs between begin and end: about the number of lines, for sizing the list.
qsizetype CountLineFeeds(const char* p, const char* end)
{
    qsizetype count = 0;
    while (const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
        ++count;
        p = lf + 1;
    }
    return count;
}

qsizetype CountLineFeeds(const char16_t* p, const char16_t* end)
{
    return std::count(p, end, u'\n');
}

// Appends the lines between begin and end, cut at CR LF, LF or lone CR, each made by
// makeLine(start, size).
template <typename Char, typename MakeLine>
void AppendLineRuns(QStringList& lines, const Char* begin, const Char* end, MakeLine makeLine)
{
    const Char* start = begin;
    while (start != end) {
        const Char* stop = FindLineEnd(start, end);
        lines.append(makeLine(start, stop - start));
        if (stop == end)
            break;
        if (*stop == Char('\r') && stop + 1 != end && stop[1] == Char('\n'))
            ++stop;
        start = stop + 1;
    }
}

// The lines between begin and end. The list is sized first: project files run to many thousand
// lines.
template <typename Char, typename MakeLine>
QStringList SplitLineRuns(const Char* begin, const Char* end, MakeLine makeLine)
{
    QStringList lines;
    lines.reserve(CountLineFeeds(begin, end) + 1);
    AppendLineRuns(lines, begin, end, makeLine);
    return lines;
}

QString DecodeLine(const char* start, qsizetype size)
{
    return DecodeCp1252(start, size);
}

} // namespace

qsizetype EncodeCp1252Into(QStringView text, char* bytes)
{
    // The system's texts are nearly all ASCII: the units go straight in as bytes, and only a
    // text that holds anything else takes the code page's table.
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    char16_t seen = 0;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen units at a time, the last step ending at the end (over units done already): saving
    // and generating pass every byte of their files through here, most in lines of a few dozen.
    if (size >= 16) {
        __m128i seenWide = _mm_setzero_si128();
        const auto step = [&](qsizetype at) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at + 8));
            seenWide = _mm_or_si128(seenWide, _mm_or_si128(low, high));
            // Units past 0xFF are clipped here; the code page's table below then writes them again.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + at), _mm_packus_epi16(low, high));
        };
        for (; i + 16 <= size; i += 16)
            step(i);
        if (i < size)
            step(size - 16);
        i = size;
        alignas(16) char16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), seenWide);
        for (char16_t lane : lanes)
            seen |= lane;
    } else if (size >= 8) {
        // Eight units twice, the second ending at the end.
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + size - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(first, first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + size - 8), _mm_packus_epi16(last, last));
        alignas(16) char16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_or_si128(first, last));
        for (char16_t lane : lanes)
            seen |= lane;
        i = size;
    }
#endif
    for (; i < size; ++i) {
        seen |= units[i];
        bytes[i] = char(units[i]);
    }
    if (seen < 0x80)
        return -1;
    for (i = 0; i < size; ++i) {
        const int b = EncodeUnit(units[i]);
        if (b < 0)
            return i;
        bytes[i] = char(b);
    }
    return -1;
}

qsizetype AppendCp1252(QStringView text, QByteArray& out, QLatin1StringView ending)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() + ending.size());
    char* at = out.data() + start;
    const qsizetype bad = EncodeCp1252Into(text, at);
    if (bad >= 0)
        out.resize(start);
    else if (!ending.isEmpty())
        std::memcpy(at + text.size(), ending.data(), size_t(ending.size()));
    return bad;
}

namespace {
// A streamed file is handed over in pieces of about this size.
constexpr qsizetype kStreamPiece = qsizetype(1) << 20;

QString CannotWriteMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

// QSaveFile names its temporary file "<name>.XXXXXX"; a generation run its staged copy
// ".<name>.pwnew".
constexpr qsizetype kBesideNameExtra = 7;

// The longest file name the file system of folder takes; a folder not made yet lies on its
// nearest existing parent's.
long NameMaxOf(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    const long max = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

QString NameTooLongReason(const QString& path)
{
    const QFileInfo info(path);
    if (QFile::encodeName(info.fileName()).size() + kBesideNameExtra <= NameMaxOf(info.absolutePath()))
        return {};
    return QStringLiteral("the file name is too long for the file system");
}
} // namespace

void CheckFileNameFits(const QString& path)
{
    if (const QString reason = NameTooLongReason(path); !reason.isEmpty())
        throw FileError(CannotWriteMessage(path, reason));
}

QString WriteErrorOf(const QFileDevice& file)
{
    const QString reason = NameTooLongReason(file.fileName());
    return reason.isEmpty() ? file.errorString() : reason;
}

TextFileBuffer::TextFileBuffer(const QString& path) : m_file(std::make_unique<QSaveFile>(path))
{
    CheckFileNameFits(path);
    // Unbuffered: every failed write leaves its reason in the file, none waits for the commit.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(CannotWriteMessage(path, WriteErrorOf(*m_file)));
}

TextFileBuffer::~TextFileBuffer() = default;

void TextFileBuffer::HandOver()
{
    // After a failure the rest is not written: the file is given up at the commit.
    if (m_writeError.isEmpty() && m_badPos < 0 && !WriteAllBytes(*m_file, m_bytes.constData(), m_size))
        m_writeError = WriteErrorOf(*m_file);
    m_size = 0;
}

void TextFileBuffer::Grow(qsizetype n)
{
    if (m_file && m_size > 0 && m_size + n > kStreamPiece) {
        HandOver();
        if (m_data && n <= m_bytes.size())
            return;
    }
    // The array grows as appending would grow it; all the room it then has is used.
    m_bytes.resize(m_size + n);
    m_bytes.resize(m_bytes.capacity());
    m_data = m_bytes.data();
}

TextFileBuffer& TextFileBuffer::AppendEncoded(QStringView text)
{
    const qsizetype bad = EncodeCp1252Into(text, Room(text.size()));
    if (bad >= 0) {
        m_size -= text.size();
        if (m_badPos < 0) {
            m_badText = text.toString();
            m_badPos = bad;
        }
    }
    return *this;
}

void TextFileBuffer::AppendLine(QStringView line)
{
    *this += line;
    *this += QLatin1StringView("\r\n");
}

void TextFileBuffer::AppendLines(const QStringList& lines)
{
    for (const QString& line : lines)
        AppendLine(line);
}

void TextFileBuffer::WriteTo(const QString& path) const
{
    if (m_badPos >= 0)
        throw FileError(UnencodableMessage(path, m_badText, m_badPos));
    WriteFileBytes(path, QByteArray::fromRawData(m_bytes.constData(), m_size));
}

void TextFileBuffer::Commit()
{
    const QString path = m_file->fileName();
    if (m_badPos >= 0) {
        m_file->cancelWriting();
        throw FileError(UnencodableMessage(path, m_badText, m_badPos));
    }
    HandOver();
    if (m_writeError.isEmpty() && !m_file->commit())
        m_writeError = WriteErrorOf(*m_file);
    if (!m_writeError.isEmpty()) {
        m_file->cancelWriting();
        throw FileError(CannotWriteMessage(path, m_writeError));
    }
}

QString DecodeCp1252(const QByteArray& bytes)
{
    return DecodeCp1252(bytes.constData(), bytes.size());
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
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    return SplitLineRuns(begin, begin + text.size(), [](const char16_t* start, qsizetype size) {
        return QString(reinterpret_cast<const QChar*>(start), size);
    });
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
    return DecodeCp1252(ReadFileBytes(path));
}

// DecodeTextLines(ReadFileBytes(path)) without the whole file in memory at once: it is read a
// piece at a time, each line decoded straight from the bytes. A project file runs to tens of
// megabytes, and a buffer of that size would be memory the system hands out afresh for every
// opening. A line longer than a piece is decoded as it is read: its bytes and its text are not
// held at once.
QStringList ReadTextLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw FileError(
            QStringLiteral("Cannot open file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QStringList lines;
    // A small file gets a buffer of its size: a piece of a megabyte is memory the system maps
    // and unmaps afresh for every opening.
    QByteArray buffer(qsizetype(std::clamp<qint64>(file.size() + 1, 4096, kTextReadPiece)), Qt::Uninitialized);
    qsizetype held = 0; // the start of a line whose end has not been read yet
    QString longLine;   // the text of a line longer than the buffer, decoded so far
    // The lines between begin and end; the first one goes on the long line, if any.
    const auto appendLines = [&](const char* begin, const char* end) {
        if (!longLine.isNull() && begin != end) {
            const char* stop = FindLineEnd(begin, end);
            AppendDecodedCp1252(longLine, begin, stop - begin);
            longLine.squeeze();
            lines.append(std::move(longLine));
            longLine = QString();
            if (stop != end && *stop == '\r' && stop + 1 != end && stop[1] == '\n')
                ++stop;
            begin = stop == end ? end : stop + 1;
        }
        AppendLineRuns(lines, begin, end, DecodeLine);
    };
    for (;;) {
        const qint64 got = file.read(buffer.data() + held, buffer.size() - held);
        if (got < 0) {
            throw FileError(
                QStringLiteral("Cannot read file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        }
        const char* const begin = buffer.constData();
        const qsizetype size = held + got;
        if (lines.capacity() == 0) {
            // The list is sized once, for as many lines as the first piece holds for its size (all
            // of them when the file fits in one): grown line by line, a list of hundreds of
            // thousands of lines is copied again and again.
            const double perByte =
                double(CountLineFeeds(begin, begin + size) + 1) / double(std::max<qsizetype>(size, 1));
            lines.reserve(qsizetype(perByte * double(std::max<qint64>(file.size(), size))) + 1);
        }
        if (got == 0) {
            appendLines(begin, begin + size);
            if (!longLine.isNull()) {
                longLine.squeeze();
                lines.append(std::move(longLine));
            }
            return lines;
        }
        // The lines up to the last LF are whole (a CR before it belongs to them); the rest waits
        // for the next piece.
        const char* lf = static_cast<const char*>(memrchr(begin, '\n', size_t(size)));
        if (!lf && size == buffer.size()) {
            // A line longer than the buffer: the lines ended by a lone CR go, and the rest is
            // decoded onto the long line but for a CR at the very end, which a LF may follow.
            const auto* cr = static_cast<const char*>(memrchr(begin, '\r', size_t(size - 1)));
            const char* cut = cr ? cr + 1 : begin;
            if (cr)
                appendLines(begin, cut);
            const char* keep = begin[size - 1] == '\r' ? begin + size - 1 : begin + size;
            if (longLine.isNull())
                longLine = QLatin1String(""); // not null: a line is under way
            AppendDecodedCp1252(longLine, cut, keep - cut);
            held = begin + size - keep;
            std::memmove(buffer.data(), keep, size_t(held));
            continue;
        }
        if (!lf) {
            held = size;
            continue;
        }
        appendLines(begin, lf + 1);
        held = begin + size - (lf + 1);
        std::memmove(buffer.data(), lf + 1, size_t(held));
    }
}

QStringList DecodeTextLines(const QByteArray& bytes)
{
    const char* const begin = bytes.constData();
    return SplitLineRuns(begin, begin + bytes.size(), DecodeLine);
}

QString DecodeTextJoined(const QByteArray& bytes)
{
    QString text = DecodeCp1252(bytes.constData(), bytes.size());
    // Every line end made one LF, in place; a final line end ends the last line, not a new one.
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* const end = begin + text.size();
    char16_t* out = begin;
    for (const char16_t* in = begin; in != end; ++in) {
        if (*in == u'\r') {
            *out++ = u'\n';
            if (in + 1 != end && in[1] == u'\n')
                ++in;
        } else {
            *out++ = *in;
        }
    }
    if (out != begin && out[-1] == u'\n')
        --out;
    text.truncate(out - begin);
    return text;
}

bool WriteAllBytes(QFileDevice& file, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = file.write(data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool OpenAndWriteAll(QFileDevice& file, QIODevice::OpenMode mode, const QByteArray& bytes)
{
    return file.open(mode | QIODevice::Unbuffered) && WriteAllBytes(file, bytes.constData(), bytes.size());
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    CheckFileNameFits(path);
    QSaveFile file(path);
    // Unbuffered: every failed write leaves its reason in the file, none waits for the commit.
    if (!OpenAndWriteAll(file, QIODevice::WriteOnly, bytes) || !file.commit())
        throw FileError(CannotWriteMessage(path, WriteErrorOf(file)));
}

void WriteTextFile(const QString& path, const QString& text)
{
    QByteArray bytes;
    const qsizetype bad = Encode(text, bytes);
    if (bad >= 0)
        throw FileError(UnencodableMessage(path, text, bad));
    WriteFileBytes(path, bytes);
}

void WriteTextLines(const QString& path, const QStringList& lines)
{
    WriteTextFile(path, JoinLines(lines));
}

} // namespace pw
