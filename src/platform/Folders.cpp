#include "platform/Folders.h"

#include "platform/FileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace pw {

namespace {

QString EnvFolder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(QDir(value).absolutePath());
}

// The components of a relative path, "." dropped. Nothing when a ".." component is present:
// names found this way stay inside the folder they are looked up in.
std::optional<QStringList> PathComponents(const QString& relative)
{
    QStringList parts;
    for (const QString& part : NormalizeStoredPath(relative).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

QString SortedMatch(const QString& dir, const QString& name, QDir::Filters filters)
{
    for (const QString& entry : QDir(dir).entryList(filters, QDir::Name)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir + u'/' + entry;
    }
    return {};
}

// The entry of folder dir named name, preferring the exact name, else any entry whose name
// differs only in case (the first in name order, so the choice is stable). Empty if none.
QString MatchEntry(const QString& dir, const QString& name)
{
    const QString exact = dir + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Looked for once or twice for every picture of a project: the folder is read unsorted, and
    // sorted only in the rare case of several names that differ in case alone.
    const QDir::Filters filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QString found;
    for (QDirIterator it(dir, filters); it.hasNext();) {
        it.next();
        const QString entry = it.fileName();
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return SortedMatch(dir, name, filters);
        found = entry;
    }
    return found.isEmpty() ? QString() : dir + u'/' + found;
}

} // namespace

QString ProgramDataDir()
{
    const QString env = EnvFolder("PANELWRIGHT_DATA_DIR");
    if (!env.isEmpty())
        return env;
    // An installed program uses its own data, even where the tree it was built from still exists.
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/panelwright"));
    if (QFileInfo(installed).isDir())
        return installed;
#ifdef PW_DATA_DIR
    if (QFileInfo(QStringLiteral(PW_DATA_DIR)).isDir())
        return QDir::cleanPath(QStringLiteral(PW_DATA_DIR));
#endif
    return installed;
}

QString UserDir()
{
    QString dir = EnvFolder("PANELWRIGHT_USER_DIR");
    if (dir.isEmpty()) {
        dir = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/Panelwright"));
    }
    if (!QFileInfo(dir).isDir()) // asked for on every data file lookup: mostly there already
        QDir().mkpath(dir);
    return dir;
}

QString NormalizeStoredPath(const QString& path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString FindCaseInsensitive(const QString& base, const QString& relative)
{
    const std::optional<QStringList> parts = PathComponents(relative);
    if (!parts || !QFileInfo(base).isDir())
        return {};
    QString path = QDir::cleanPath(base);
    for (qsizetype i = 0; i < parts->size(); ++i) {
        path = MatchEntry(path, parts->at(i));
        if (path.isEmpty())
            return {};
        if (i + 1 < parts->size() && !QFileInfo(path).isDir())
            return {};
    }
    return path;
}

QString FindDataFile(const QString& relative)
{
    const QString user = FindCaseInsensitive(UserDir(), relative);
    return user.isEmpty() ? FindCaseInsensitive(ProgramDataDir(), relative) : user;
}

QString UserDataFile(const QString& relative)
{
    const std::optional<QStringList> parts = PathComponents(relative);
    if (!parts || parts->isEmpty()) {
        throw FileError(QStringLiteral("\"%1\" is not a file name inside the user folder.")
                            .arg(QDir::toNativeSeparators(relative)));
    }
    // Folders that already exist are reused whatever their case, so a file written twice under
    // names that differ in case does not end up in two folders.
    QString path = UserDir();
    for (qsizetype i = 0; i < parts->size(); ++i) {
        const QString existing = MatchEntry(path, parts->at(i));
        path = existing.isEmpty() ? path + u'/' + parts->at(i) : existing;
        if (i + 1 < parts->size() && !QDir().mkpath(path)) {
            throw FileError(QStringLiteral("Cannot create folder \"%1\".").arg(QDir::toNativeSeparators(path)));
        }
    }
    return path;
}

} // namespace pw
