#include "platform/MappedFile.h"

#include "platform/TextFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace pw {

MappedFile::MappedFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const off_t size = ::lseek(fd, 0, SEEK_END);
        // The pages are mapped in one go: one by one, as a reader first touches them, costs far
        // more on some machines than reading the file.
        if (size > 0) {
            void* map = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (map != MAP_FAILED) {
                m_map = map;
                m_size = qsizetype(size);
                m_bytes = QByteArray::fromRawData(static_cast<const char*>(map), m_size);
            }
        }
        ::close(fd);
        if (size == 0)
            return;
    }
    if (!m_map)
        m_bytes = ReadFileBytes(path);
}

MappedFile::~MappedFile()
{
    if (m_map)
        ::munmap(m_map, size_t(m_size));
}

} // namespace pw
