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
#include <algorithm>
#include <gtest/gtest.h>

namespace pw::test {

// The file's bytes; none for a file that is not there.
inline QByteArray BytesOnDisk(const QString& path)
{
    return QFileInfo(path).isFile() ? ReadFileBytes(path) : QByteArray();
}

// The project file without the lines of where the user left the designer (the screen shown, the
// layers a click made active, each screen's zoom): the next save keeps them, but they are no change
// of the project.
inline QByteArray WithoutViewState(const QByteArray& bytes)
{
    static const QRegularExpression lines(QStringLiteral("^(\tActiveScreen=| +ActiveLayers = | +Zoom = )[^\r\n]*\r\n"),
                                          QRegularExpression::MultilineOption);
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

// Where two texts of as many lines differ, at most the first three lines, for a failure's message.
inline QString LineDifferences(const QByteArray& written, const QByteArray& onDisk)
{
    const QList<QByteArray> a = written.split('\n');
    const QList<QByteArray> b = onDisk.split('\n');
    QStringList differ;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && differ.size() < 3; ++i)
        if (a.value(i) != b.value(i))
            differ << QStringLiteral("line %1: a save writes \"%2\", the disk holds \"%3\"")
                          .arg(i + 1)
                          .arg(QString::fromLatin1(a.value(i).trimmed()), QString::fromLatin1(b.value(i).trimmed()));
    return differ.join(QStringLiteral("; "));
}

// A project shown as unmodified is as its files. No project shown is nothing to compare: none
// open, or one emptied as the program ends (its name kept for the settings). A test stopped by a
// fatal failure is left alone: its project is wherever the failure left it.
inline void ExpectShownAsOnDisk(const Project& project)
{
    if (::testing::Test::HasFatalFailure() || !project.IsProjectOpen() || project.Screens().empty() ||
        project.IsModified())
        return;
    const QString file = project.ProjectFileName();
    EXPECT_EQ(DifferencesFromDisk(project).toStdString(), "")
        << "the project is shown as unmodified, but its files differ from what a save would write; the project file's "
        << LineDifferences(WithoutViewState(project.files().ProjectFileBytes()), WithoutViewState(BytesOnDisk(file)))
               .toStdString();
}

} // namespace pw::test
