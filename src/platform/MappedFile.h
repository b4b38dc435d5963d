#pragma once
// A file's bytes mapped into memory read-only, all at once, without copying them: a reader that
// goes through a large generated file once touches each of its pages once. Where a file cannot be
// mapped its bytes are read instead.
#include <QByteArray>
#include <QString>

namespace pw {

class MappedFile {
public:
    // Throws FileError ("Cannot open file ...") when the file cannot be read.
    explicit MappedFile(const QString& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes (they stay where they are while the object lives).
    const QByteArray& Bytes() const { return m_bytes; }

private:
    void* m_map = nullptr;
    qsizetype m_size = 0;
    QByteArray m_bytes;
};

} // namespace pw
