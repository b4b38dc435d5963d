#pragma once
// Whether the project is as its files: the bytes a save would write now (the project file and the
// events code, built in memory) against what is on disk. An edit that bypassed the modified flag
// shows here as a difference while the flag says nothing changed.
#include "model/Project.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pw::test {

// The file's bytes; none for a file that is not there.
inline QByteArray BytesOnDisk(const QString& path)
{
    return QFileInfo(path).isFile() ? ReadFileBytes(path) : QByteArray();
}

// The project file without the lines of where the user left the designer (the screen shown, the
// layers a click made active): the next save keeps them, but they are no change of the project.
inline QByteArray WithoutViewState(const QByteArray& bytes)
{
    static const QRegularExpression lines(QStringLiteral("(\tActiveScreen=| +ActiveLayers = )[^\r\n]*\r\n"));
    return QString::fromLatin1(bytes).remove(lines).toLatin1();
}

// Empty when a save would write exactly the files on disk; otherwise which file would change.
inline QString DifferencesFromDisk(const Project& project)
{
    const QString projectFile = project.ProjectFileName();
    QStringList differ;
    if (WithoutViewState(project.files().ProjectFileBytes()) != WithoutViewState(BytesOnDisk(projectFile)))
        differ << projectFile;
    // The events code is written from the lines the user-code editor shows.
    const QString events = project.EventsFileName(projectFile);
    QByteArray code;
    if (!EncodeCp1252(JoinLines(project.SrcEditor().Lines), code))
        differ << events + QStringLiteral(" (not encodable)");
    else if (code != BytesOnDisk(events))
        differ << events;
    return differ.join(QStringLiteral(", "));
}

} // namespace pw::test
