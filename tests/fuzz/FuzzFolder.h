#pragma once
// Where a fuzz target keeps the files it writes each run: in memory (/dev/shm) when the system
// has it, since writing and syncing files on a disk took about half of every run.
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace pw::fuzz {

inline QString TemporaryFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/panelwright-fuzz-XXXXXX");
}

} // namespace pw::fuzz
