/*
 * Finds, reads, writes and removes layout files "<name>.dat" in two folders. Names and FileToRead
 * look in the user folder first and then the program folder, while Write and Remove touch only the
 * user folder. A program layout therefore stays readable after a user copy of the same name is
 * removed. FileToRead, Write and Remove check the name with IsValidLayoutName before building a
 * path from it, and every failure is thrown as a FileError.
 */
#include "shell/WindowLayouts.h"

#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pw {

namespace {

const QString kExtension = QStringLiteral(".dat");

QStringList LayoutNamesIn(const QString& folder)
{
    QStringList names;
    // An empty folder lists nothing; QDir("") would list the current directory instead.
    if (folder.isEmpty())
        return names;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // "Night.dat" gives "Night"; a stem that breaks the name rules is skipped, so every listed
        // name can be read back.
        const QString name = file.fileName().chopped(kExtension.size());
        if (IsValidLayoutName(name))
            names << name;
    }
    return names;
}

} // namespace

bool IsValidLayoutName(const QString& name)
{
    if (name.isEmpty() || name.size() > 200 || name.contains(QStringLiteral("..")) || name.startsWith(u'.') ||
        name.startsWith(u' ') || name.endsWith(u' '))
        return false;
    // Rejects control characters and the characters some file systems refuse in names.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    return true;
}

bool IsDefaultLayoutName(const QString& name)
{
    return name.compare(QLatin1String(kDefaultLayoutName), Qt::CaseInsensitive) == 0;
}

WindowLayouts::WindowLayouts()
    : WindowLayouts(UserDir() + QStringLiteral("/Layouts"),
                    FindCaseInsensitive(ProgramDataDir(), QStringLiteral("Layouts")))
{
}

WindowLayouts::WindowLayouts(const QString& userFolder, const QString& programFolder)
    : m_user(userFolder), m_program(programFolder)
{
}

QStringList WindowLayouts::Names() const
{
    QStringList names = LayoutNamesIn(m_user);
    // Matching ignores case, so a user "default.dat" hides the program's "Default.dat". FileToRead
    // would return the user file for either spelling anyway.
    for (const QString& name : LayoutNamesIn(m_program))
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    return names;
}

bool WindowLayouts::Exists(const QString& name) const
{
    return !FileToRead(name).isEmpty();
}

QString WindowLayouts::FileToRead(const QString& name) const
{
    if (!IsValidLayoutName(name))
        return {};
    for (const QString& folder : {m_user, m_program}) {
        if (folder.isEmpty())
            continue;
        const QString path = FindCaseInsensitive(folder, name + kExtension);
        // The isFile check passes over a folder that happens to carry a layout's name.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString WindowLayouts::FileToWrite(const QString& name) const
{
    // Only joins the parts; Write validates the name before it uses this path.
    return m_user + u'/' + name + kExtension;
}

QByteArray WindowLayouts::Read(const QString& name) const
{
    const QString path = FileToRead(name);
    if (path.isEmpty())
        throw FileError(QStringLiteral("Cannot open layout file \"") + name + kExtension + u'"');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open layout file \"") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\": ") + file.errorString());
    // A layout is a few kilobytes; a huge file is not one of ours.
    if (file.size() > 4 * 1024 * 1024)
        throw FileError(QStringLiteral("Layout file \"") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\" is too large"));
    QByteArray bytes = file.readAll();
    // readAll does not throw, so a read that fails part-way is caught only by checking the error
    // afterwards.
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read layout file \"") + QDir::toNativeSeparators(path) +
                        QStringLiteral("\": ") + file.errorString());
    return bytes;
}

void WindowLayouts::Write(const QString& name, const QByteArray& state) const
{
    if (!IsValidLayoutName(name))
        throw FileError(QStringLiteral("\"") + name + QStringLiteral("\" is not a valid layout name"));
    if (!QDir().mkpath(m_user))
        throw FileError(QStringLiteral("Cannot create folder \"") + m_user + u'"');
    // Saving "night" over "Night.dat" writes to Night.dat, so no second file differing only in
    // case is made.
    const QString existing = FindCaseInsensitive(m_user, name + kExtension);
    WriteFileBytes(existing.isEmpty() ? FileToWrite(name) : existing, state);
}

void WindowLayouts::Remove(const QString& name) const
{
    if (!IsValidLayoutName(name))
        throw FileError(QStringLiteral("\"") + name + QStringLiteral("\" is not a valid layout name"));
    const QString path = FindCaseInsensitive(m_user, name + kExtension);
    // No user file means there is nothing to delete, and a program copy stays in place. The caller
    // checks Exists afterwards to decide whether the name stays listed.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.remove())
        throw FileError(QStringLiteral("Cannot delete file \"") + path + QStringLiteral("\": ") + file.errorString());
}

} // namespace pw
