/*
 * Converts the recent-project list between its stored form in the "MRUProjects" section and the
 * forms the menus use. Reading keeps the stored order and drops empty and case-insensitive
 * duplicate entries, while writing erases the section and writes it again from the list. Menu
 * captions carry the list index in front of the path, so the path can be cut back out of a
 * caption.
 */
#include "shell/RecentProjects.h"

#include "platform/IniFile.h"

#include <QFileInfo>

namespace pw {

namespace {
const QString kSection = QStringLiteral("MRUProjects");
}

std::vector<TRecentProject> ExistingRecentProjects(const QStringList& recentList)
{
    std::vector<TRecentProject> entries;
    for (int i = 0; i < recentList.size(); ++i) {
        const QFileInfo info(recentList[i]);
        if (!info.isFile())
            continue;
        // Index is the place in recentList, so a skipped file leaves a gap: for [a, missing, c]
        // the entries get indexes 0 and 2.
        entries.push_back({i, info.fileName(), recentList[i], info.lastModified()});
    }
    return entries;
}

QString RecentMenuCaption(int index, const QString& path)
{
    return u'&' + QString::number(index) + QStringLiteral(". ") + path;
}

QString PathOfRecentMenuCaption(const QString& caption)
{
    const qsizetype at = caption.indexOf(QStringLiteral(". "));
    // The cut is at the first ". ": "&3. /p/x.pnwrt" gives "/p/x.pnwrt", and a caption without ".
    // " gives an empty path.
    return at < 0 ? QString() : caption.mid(at + 2);
}

QStringList ReadRecentProjects(const IniFile& ini, int max)
{
    QStringList list;
    const int count = ini.ReadInteger(kSection, QStringLiteral("Count"), 0);
    // At most 100 items are read whatever Count says, and duplicates do not count toward max.
    for (int i = 0; i < count && i < 100 && list.size() < max; ++i) {
        const QString path = ini.ReadString(kSection, QStringLiteral("Item") + QString::number(i));
        if (!path.isEmpty() && !list.contains(path, Qt::CaseInsensitive))
            list << path;
    }
    return list;
}

void WriteRecentProjects(IniFile& ini, const QStringList& recentList)
{
    ini.EraseSection(kSection);
    ini.WriteInteger(kSection, QStringLiteral("Count"), int(recentList.size()));
    for (int i = 0; i < recentList.size(); ++i)
        ini.WriteString(kSection, QStringLiteral("Item") + QString::number(i), recentList[i]);
}

} // namespace pw
