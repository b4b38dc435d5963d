#pragma once
// Text files of the system: Windows-1252, every line ended by CR LF (the last one too).
// Readers accept LF, CR LF and a missing final line end. The code page is our own table, so all
// 256 byte values read and write back unchanged whatever codecs the Qt build has.
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pw {

// Decodes Windows-1252 bytes. All 256 values map to a character; the five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 etc.
QString DecodeCp1252(const QByteArray& bytes);
// Encodes to Windows-1252. Returns false and sets *badChar (when given) to the first
// character the code page cannot hold (out is then incomplete); nothing is dropped silently.
bool EncodeCp1252(const QString& text, QByteArray& out, QChar* badChar = nullptr);
// Appends the text encoded to Windows-1252, and the ASCII ending after it. Returns -1, or the
// position of the first character the code page cannot hold (out is then left as it was).
qsizetype AppendCp1252(QStringView text, QByteArray& out, QLatin1StringView ending = {});
// Encodes the text into as many bytes at out. Returns -1, or the position of the first character
// the code page cannot hold (the bytes are then incomplete).
qsizetype EncodeCp1252Into(QStringView text, char* out);

// A text file of the system built as bytes (WriteTextLines' rules): pieces are encoded as they
// come, with no lines split or joined. A character the code page cannot hold is reported when the
// file is written. Built in memory and written whole by WriteTo, or, made with the file's path,
// handed to the file a piece at a time while it is built and put in place by Commit: a large
// project's file runs to tens of megabytes, which need not sit in memory at once.
class TextFileBuffer {
public:
    TextFileBuffer() = default;
    // Streams to the file at path; nothing replaces the file before Commit. Throws FileError
    // when the file cannot be written.
    explicit TextFileBuffer(const QString& path);
    ~TextFileBuffer();
    // Not copied: the write position points into the array.
    TextFileBuffer(const TextFileBuffer&) = delete;
    TextFileBuffer& operator=(const TextFileBuffer&) = delete;
    TextFileBuffer& operator+=(QStringView text)
    {
        // Most pieces are a name, a number or a keyword of a few ASCII characters: copied here,
        // without a call. A longer piece, or one holding any other character, takes the code page.
        if (text.size() <= kShortPiece) {
            if (CopyAscii(text.utf16(), text.size(), Room(text.size())))
                return *this;
            m_size -= text.size();
        }
        return AppendEncoded(text);
    }
    TextFileBuffer& operator+=(QChar c) { return *this += QStringView(&c, 1); }
    // ASCII only (the writers' own punctuation and keywords): copied as it stands.
    TextFileBuffer& operator+=(QLatin1StringView ascii)
    {
        if (!ascii.isEmpty())
            std::memcpy(Room(ascii.size()), ascii.data(), size_t(ascii.size()));
        return *this;
    }
    // The pieces (QStringView, or QLatin1StringView of ASCII) appended at once when every one is
    // ASCII: a saved project is a million lines of a few pieces each, which then take one room
    // check a line. False, with nothing appended, when a piece holds any other character.
    template <typename... Pieces>
    bool AppendAscii(const Pieces&... pieces)
    {
        const qsizetype n = (qsizetype(0) + ... + pieces.size());
        char* at = Room(n);
        bool ascii = true;
        ((ascii &= CopyPiece(pieces, at), at += pieces.size()), ...);
        if (!ascii)
            m_size -= n;
        return ascii;
    }
    void AppendLine(QStringView line); // the line and CR LF
    void AppendLines(const QStringList& lines);
    // The text not handed to the file yet (all of it when built in memory).
    QByteArray bytes() const { return m_bytes.first(m_size); }
    // Throws FileError; nothing is written when a character could not be encoded.
    void WriteTo(const QString& path) const;
    // A streamed file put in place whole, or left as it was (FileError) when a character could
    // not be encoded or a write failed.
    void Commit();

private:
    // Room for n more bytes at the end, which the caller fills. A file is built from a great many
    // small pieces: the array is kept larger than the text, so that most pieces are only copied.
    char* Room(qsizetype n)
    {
        if (!m_data || n > m_bytes.size() - m_size)
            Grow(n);
        char* at = m_data + m_size;
        m_size += n;
        return at;
    }
    void Grow(qsizetype n);
#ifdef __SSE2__
    // Whether no unit of the eight is past ASCII.
    static bool IsAsciiWide(__m128i units)
    {
        const __m128i high = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
    }
#endif
    // Copies n units as bytes; false when one of them is no ASCII (the bytes are then no text).
    static bool CopyAscii(const char16_t* units, qsizetype n, char* at)
    {
#ifdef __SSE2__
        // Eight units a step, the last step ending at the end (over units copied already): a
        // saved project is millions of such pieces, a unit a step took a sixth of its saving.
        if (n >= 8) {
            __m128i seen = _mm_setzero_si128();
            const auto step = [&](qsizetype i) {
                const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
                seen = _mm_or_si128(seen, eight);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(at + i), _mm_packus_epi16(eight, eight));
            };
            qsizetype i = 0;
            for (; i + 8 <= n; i += 8)
                step(i);
            if (i < n)
                step(n - 8);
            return IsAsciiWide(seen);
        }
        if (n >= 4) {
            // Four units twice, the second ending at the end.
            const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units));
            const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(units + n - 4));
            const int firstBytes = _mm_cvtsi128_si32(_mm_packus_epi16(first, first));
            const int lastBytes = _mm_cvtsi128_si32(_mm_packus_epi16(last, last));
            std::memcpy(at, &firstBytes, 4);
            std::memcpy(at + n - 4, &lastBytes, 4);
            return IsAsciiWide(_mm_or_si128(first, last));
        }
#endif
        char16_t seen = 0;
        for (qsizetype i = 0; i < n; ++i) {
            seen |= units[i];
            at[i] = char(units[i]);
        }
        return seen < 0x80;
    }
    static bool CopyPiece(QStringView text, char* at)
    {
        return CopyAscii(text.utf16(), text.size(), at);
    }
    static bool CopyPiece(QLatin1StringView ascii, char* at)
    {
        if (!ascii.isEmpty())
            std::memcpy(at, ascii.data(), size_t(ascii.size()));
        return true;
    }
    void HandOver();
    TextFileBuffer& AppendEncoded(QStringView text);
    static constexpr qsizetype kShortPiece = 24;

    std::unique_ptr<QSaveFile> m_file; // the file streamed to, if any
    QString m_writeError;              // the first failed write's reason
    QByteArray m_bytes;                // the first m_size bytes are the text
    char* m_data = nullptr;            // m_bytes.data()
    qsizetype m_size = 0;
    QString m_badText; // the piece holding the first character that could not be encoded
    qsizetype m_badPos = -1;
};

// Splits text into lines at CR LF, LF or lone CR; a final line end gives no empty last line.
QStringList SplitLines(const QString& text);
// Joins lines, each ended by CR LF.
QString JoinLines(const QStringList& lines);

// Reads a whole text file as lines (SplitLines). Throws FileError ("Cannot open file ...") when
// it cannot be read.
QStringList ReadTextLines(const QString& path);
// ReadTextLines reads the file in pieces of this many bytes.
constexpr qsizetype kTextReadPiece = qsizetype(1) << 20;
// The file's bytes as they stand; throws FileError when it cannot be read.
QByteArray ReadFileBytes(const QString& path);
// The lines of Windows-1252 bytes, cut at CR LF, LF or a lone CR (what ReadTextLines reads).
QStringList DecodeTextLines(const QByteArray& bytes);
// Those lines joined by LF, decoded in one piece: a generated file of tens of megabytes is shown
// without a string for each of its lines.
QString DecodeTextJoined(const QByteArray& bytes);
QString ReadTextFile(const QString& path);
// Throws FileError ("Cannot write file ...: the file name is too long for the file system") when
// path's name, or the name of the copy written beside it first (a temporary file of QSaveFile, a
// staged file of a generation run: seven bytes longer), is longer than the file system of its
// folder takes. A file can then not be written; checked before anything is, so that nothing is
// left half-written and the reason is named (QSaveFile only says "Unknown error").
void CheckFileNameFits(const QString& path);
// Why a write through file failed: the name too long for the file system, when it is, else
// file.errorString().
QString WriteErrorOf(const QFileDevice& file);

// Writes lines whole through a temporary file and a rename (QSaveFile). Throws FileError when the
// file cannot be written or a character cannot be written in the code page (the message names the
// character, its U+ number and the file); nothing is written then.
void WriteTextLines(const QString& path, const QStringList& lines);
void WriteTextFile(const QString& path, const QString& text); // text written as it stands (no line-end change)

// Writes bytes whole through a temporary file and a rename (QSaveFile). Throws FileError naming
// the file and the system's reason ("No space left on device"); the file is then left as it was.
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// Writes all size bytes to an open file. A disk that runs full takes part of a write without an
// error; the rest is written again, so that a failure leaves the system's reason in
// file.errorString() rather than "Unknown error". False when a write fails.
bool WriteAllBytes(QFileDevice& file, const char* data, qint64 size);
// Opens file unbuffered with mode (WriteOnly and any more flags) and writes all the bytes through
// WriteAllBytes, so that every failed write leaves its reason at once. False when the file cannot
// be opened or a write fails; file.errorString() says why.
bool OpenAndWriteAll(QFileDevice& file, QIODevice::OpenMode mode, const QByteArray& bytes);

} // namespace pw
