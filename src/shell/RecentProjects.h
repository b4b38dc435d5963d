#pragma once
// The recent-project list as the menus and the welcome page show it, and its place in
// Settings.ini.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace pw {

class IniFile;

// One recent project whose file exists (TRecentProject).
struct TRecentProject {
    int Index = 0; // place in the recent list, counted from 0
    QString Name;  // file name with extension
    QString Path;  // full path
    QDateTime FileAge;

    bool operator==(const TRecentProject&) const = default;
};

// The entries whose file exists, in list order (missing files leave gaps in the numbering).
std::vector<TRecentProject> ExistingRecentProjects(const QStringList& recentList);
// "&<index>. <path>"
QString RecentMenuCaption(int index, const QString& path);
// The path of a menu caption: the text after the first ". ".
QString PathOfRecentMenuCaption(const QString& caption);

// The list in Settings.ini (section "MRUProjects": Count, Item0...), newest first, at most max
// entries, empty and duplicate entries (case ignored) dropped.
QStringList ReadRecentProjects(const IniFile& ini, int max);
void WriteRecentProjects(IniFile& ini, const QStringList& recentList);

} // namespace pw
