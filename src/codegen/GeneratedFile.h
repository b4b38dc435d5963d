#pragma once
// A generated source file being written: Windows-1252, every line ended by CR LF, each write
// checked. Lines are gathered and written in large blocks, so a write failure may surface a few
// lines after the line that met it, or at Close. A failure (the file cannot be created, a write or
// the closing fails, a character the code page cannot hold) throws FileError naming the file and,
// for a failed write, the system's reason; what was written before stays.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace pw {

class GeneratedFile {
public:
    // Creates the file, or empties an existing one. Throws FileError when it cannot be opened.
    explicit GeneratedFile(const QString& path);
    // Writes path, and names reportedPath in its errors: the file it stands in for (a staged copy
    // of a generation run, StagedOutput.h).
    GeneratedFile(const QString& path, const QString& reportedPath);
    // Closes without checking: a file left open by an error is abandoned as it stands.
    ~GeneratedFile();
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;

    const QString& path() const { return m_path; } // the reported path
    // One line (an empty text gives an empty line).
    void WriteLine(const QString& line) { WriteLineText(line); }
    // The same for a text that is not a string of its own (a string reused line after line).
    void WriteLineText(QStringView line);
    GeneratedFile& operator<<(const QString& line)
    {
        WriteLine(line);
        return *this;
    }
    // Flushes and closes; throws FileError when the data could not be written.
    void Close();

private:
    [[noreturn]] void Fail(const QString& what);
    [[noreturn]] void FailUnencodable(QChar bad);
    // Writes the gathered lines; throws FileError when the write fails.
    void Flush();
    QString m_path;
    QFile m_file;
    QByteArray m_pending; // its first m_used bytes: encoded lines not yet handed to the file
    qsizetype m_used = 0;
    int m_lineNumber = 0;
};

// Each line in turn.
void WriteLines(GeneratedFile& file, const QStringList& lines);

// The indent of the rows of the generated constant lists and tables.
inline const QString kRowIndent = QStringLiteral("         ");

} // namespace pw
