#include "codegen/GeneratedFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>

namespace pw {

namespace {

// Gathered bytes are written once they reach this size: a driver file runs to megabytes of short
// lines, and a write call a line cost a fifth of a whole generation.
constexpr qsizetype kFlushSize = 64 * 1024;

} // namespace

GeneratedFile::GeneratedFile(const QString& path) : GeneratedFile(path, path) {}

GeneratedFile::GeneratedFile(const QString& path, const QString& reportedPath) : m_path(reportedPath), m_file(path)
{
    // Unbuffered: the blocks are large already, and a write that fails leaves the system's reason
    // in the file at once (see WriteAllBytes).
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Cannot create file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
    m_pending.resize(kFlushSize + 1024);
}

GeneratedFile::~GeneratedFile()
{
    if (m_file.isOpen()) {
        // What was written before an error stays, as it would had each line gone out at once.
        if (m_used > 0)
            WriteAllBytes(m_file, m_pending.constData(), m_used);
        m_file.close();
    }
}

void GeneratedFile::Fail(const QString& what)
{
    const QString message = QStringLiteral("Cannot write file \"%1\": %2").arg(QDir::toNativeSeparators(m_path), what);
    throw FileError(message);
}

void GeneratedFile::FailUnencodable(QChar bad)
{
    Fail(QStringLiteral("the character \"%1\" (U+%2) in line %3 cannot be stored in the "
                        "Windows-1252 code page.")
             .arg(bad)
             .arg(QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper())
             .arg(m_lineNumber));
}

void GeneratedFile::WriteLineText(QStringView line)
{
    ++m_lineNumber;
    const qsizetype size = line.size() + 2;
    if (m_used + size > m_pending.size()) {
        Flush();
        if (size > m_pending.size())
            m_pending.resize(size);
    }
    char* at = m_pending.data() + m_used;
    const qsizetype bad = EncodeCp1252Into(line, at);
    if (bad >= 0)
        FailUnencodable(line[bad]);
    at[line.size()] = '\r';
    at[line.size() + 1] = '\n';
    m_used += size;
    if (m_used >= kFlushSize)
        Flush();
}

void GeneratedFile::Flush()
{
    if (m_used == 0)
        return;
    const bool written = WriteAllBytes(m_file, m_pending.constData(), m_used);
    // Dropped either way: after a failed write they are not offered again on the way out.
    m_used = 0;
    if (!written)
        Fail(m_file.errorString());
}

void GeneratedFile::Close()
{
    if (!m_file.isOpen())
        return;
    Flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        Fail(m_file.errorString());
}

void WriteLines(GeneratedFile& file, const QStringList& lines)
{
    for (const QString& line : lines)
        file.WriteLine(line);
}

} // namespace pw
