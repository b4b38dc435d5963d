#include "codegen/GeneratedFile.h"

#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QDir>

namespace pw {

GeneratedFile::GeneratedFile(const QString& path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Cannot create file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(m_path), m_file.errorString()));
}

GeneratedFile::~GeneratedFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void GeneratedFile::Fail(const QString& what)
{
    const QString message = QStringLiteral("Cannot write file \"%1\": %2")
                                .arg(QDir::toNativeSeparators(m_path), what);
    throw FileError(message);
}

void GeneratedFile::WriteLine(const QString& line)
{
    ++m_lineNumber;
    QChar bad;
    if (!EncodeCp1252(line, m_bytes, &bad)) {
        Fail(QStringLiteral("the character \"%1\" (U+%2) in line %3 cannot be stored in the "
                            "Windows-1252 code page.")
                 .arg(bad)
                 .arg(QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper())
                 .arg(m_lineNumber));
    }
    m_bytes.append("\r\n", 2);
    if (m_file.write(m_bytes) != m_bytes.size())
        Fail(m_file.errorString());
}

void GeneratedFile::Close()
{
    if (!m_file.isOpen())
        return;
    const bool flushed = m_file.flush();
    const QString error = m_file.errorString();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        Fail(flushed ? m_file.errorString() : error);
}

} // namespace pw
