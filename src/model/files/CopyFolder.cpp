/*
 * Copies a folder tree into another, file by file, refreshing only files whose source is newer,
 * and makes the user's working copy of a project that lies in the program data. CopyFolder checks
 * the mask and creates the target folder, then copyTree walks the source recursively: regular
 * files go through copyFile, which writes via QSaveFile, and symbolic links go to one TreeLinks,
 * which collects the skipped ones for the caller. UserCopyOfProgramDataProject copies the code
 * folder and resource file before the project file.
 */
#include "model/files/CopyFolder.h"

#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace pw {

namespace {

// Child paths are built by plain concatenation (target + name), so every folder passed down must
// end in "/"; "a/b" becomes "a/b/".
QString withTrailingSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// An empty mask, or one holding "/", "\\" or a NUL character, is refused; CopyFolder then tells
// the user and copies nothing.
bool isValidMask(const QString& mask)
{
    return !mask.isEmpty() && !mask.contains(u'/') && !mask.contains(u'\\') && !mask.contains(QChar(0));
}

bool matchesWildcards(QStringView name, QStringView mask)
{
    // Greedy match with backtracking to the last "*": linear for masks with one star.
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    while (n < name.size()) {
        // Case is folded, so "*.TXT" matches "a.txt"; "?" takes any one character.
        if (m < mask.size() && (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            // Remembers the star and where in the name it began, so a later mismatch can retry
            // with the star taking one more character.
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            // Backtrack: for "a*c" on "abcc" the first "c" matches, the name runs on past the
            // mask's end, so the star takes "bc" and the last "c" matches.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" matches "ab".
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

void createFolder(const QString& folder)
{
    // An existing folder is accepted; mkdir makes one level only, so the parent must already
    // exist.
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkdir(folder))
        throw FileError(QStringLiteral("Cannot create ") + folder);
}

bool isSkippedName(const QString& name)
{
    // The listing includes hidden entries, so names beginning with "." are left out here, as are
    // recycle-bin folders in any letter case.
    if (name.startsWith(u'.'))
        return true;
    const QString upper = name.toUpper();
    return upper == u"RECYCLED" || upper == u"$RECYCLE";
}

// Writes the copy beside the target and renames it into place, so a failed copy leaves the older
// target file as it was.
bool copyFile(const QFileInfo& source, const QString& targetPath)
{
    QFile in(source.filePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return false; // QSaveFile discards the temporary file
        if (got == 0)
            break;
        if (out.write(buffer, got) != got)
            return false;
    }
    // Flushing first keeps buffered writes from landing after the modification time is set.
    if (!out.flush())
        return false;
    // The time set here is what a later CopyFolder compares with the source's to pass over
    // unchanged files.
    out.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
    if (!out.commit())
        return false;
    // A read-only source must not give a read-only copy.
    const auto permissions = source.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser;
    QFile::setPermissions(targetPath, permissions);
    return true;
}

// Copies into target, which exists.
bool copyTree(const QString& source, const QString& target, const QString& mask, const QString& targetRoot,
              TreeLinks& links)
{
    // Written as "call && ok" so that after one failure every remaining entry is still tried.
    bool ok = true;
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (isSkippedName(name))
            continue;
        const QString targetPath = target + name;
        if (entry.isSymLink()) {
            ok = links.Copy(entry, targetPath) && ok;
        } else if (entry.isDir()) {
            // targetRoot is canonical; when the target lies inside the source, this keeps the copy
            // from being copied into itself.
            if (entry.canonicalFilePath() == targetRoot)
                continue;
            const QString subfolder = withTrailingSeparator(targetPath);
            createFolder(subfolder);
            ok = copyTree(withTrailingSeparator(entry.filePath()), subfolder, mask, targetRoot, links) && ok;
        } else if (entry.isFile()) {
            if (!MatchesFileMask(name, mask))
                continue;
            const QFileInfo existing(targetPath);
            // Only a strictly newer source replaces; equal times, as copyFile leaves them, mean
            // unchanged.
            if (existing.isFile() && entry.lastModified() <= existing.lastModified())
                continue;
            if (!copyFile(entry, targetPath))
                ok = false;
        }
        // Anything else (a pipe, a device) holds no file contents to copy.
    }
    return ok;
}

} // namespace

// An empty canonical path (a source that does not exist) makes every link count as outside.
TreeLinks::TreeLinks(const QString& sourceRoot) : m_root(QFileInfo(sourceRoot).canonicalFilePath()) {}

bool TreeLinks::Copy(const QFileInfo& entry, const QString& targetPath)
{
    const QString resolved = entry.canonicalFilePath(); // empty for a link that leads nowhere
    // The "/" suffix keeps a sibling such as "/a/bc" from counting as inside "/a/b".
    const bool inside =
        !m_root.isEmpty() && !resolved.isEmpty() && (resolved == m_root || resolved.startsWith(m_root + u'/'));
    if (!inside) {
        // A skipped link is recorded, not treated as a failure.
        Skipped.append(QDir::toNativeSeparators(entry.absoluteFilePath()));
        return true;
    }
    // Relative to the link's own folder, so that the copy's link points into the copy.
    const QString linkFolder = QFileInfo(entry.absolutePath()).canonicalFilePath();
    // A link in src/x pointing to src/y/f becomes "../y/f", which resolves within the copy too.
    const QString relative = QDir(linkFolder).relativeFilePath(resolved);
    namespace fs = std::filesystem;
    const fs::path to = fs::path(QFile::encodeName(targetPath).toStdString());
    std::error_code error;
    // An older copy's link is replaced; anything else of that name is not ours to remove.
    if (fs::is_symlink(fs::symlink_status(to, error)))
        fs::remove(to, error);
    // The error code absorbs failures of the earlier calls; what is returned reflects
    // create_symlink.
    fs::create_symlink(fs::path(QFile::encodeName(relative).toStdString()), to, error);
    return !error;
}

QString SkippedLinksParagraph(const QStringList& skipped)
{
    if (skipped.isEmpty())
        return {};
    return QStringLiteral("\n\nThese links lead out of the folder being copied or to nothing, and were not copied:\n") +
           skipped.join(u'\n');
}

bool CopyFileReplacing(const QString& source, const QString& target)
{
    return copyFile(QFileInfo(source), target);
}

bool MatchesFileMask(const QString& name, const QString& mask)
{
    if (matchesWildcards(name, mask))
        return true;
    // For mask "*.*" the name "Makefile" has no dot, so "*" alone is tried and matches; "a.b" must
    // match the whole mask.
    return mask.endsWith(QStringLiteral(".*")) && !name.contains(u'.') &&
           matchesWildcards(name, QStringView(mask).chopped(2));
}

bool CopyFolder(const QString& source, const QString& target, const QString& mask, QStringList* skippedLinks)
{
    if (!isValidMask(mask)) {
        dmDialogs().MessageBox(QStringLiteral("Invalid mask \"") + mask +
                                   QStringLiteral("\" entered, see documentation"),
                               MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    const QString targetFolder = withTrailingSeparator(target);
    // May throw FileError before anything is copied.
    createFolder(targetFolder);
    TreeLinks links(source);
    const bool ok =
        copyTree(withTrailingSeparator(source), targetFolder, mask, QFileInfo(targetFolder).canonicalFilePath(), links);
    if (skippedLinks)
        skippedLinks->append(links.Skipped);
    return ok;
}

namespace {

void CopyWritable(const QString& source, const QString& target)
{
    // QFile::copy does not overwrite, so any existing target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw FileError(QStringLiteral("Cannot copy ") + QDir::toNativeSeparators(source) + QStringLiteral(" to ") +
                        QDir::toNativeSeparators(target));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

} // namespace

QString UserCopyOfProgramDataProject(const QString& projectFile)
{
    const QFileInfo info(projectFile);
    const QString data = QDir(ProgramDataDir()).canonicalPath();
    const QString folder = info.absoluteDir().canonicalPath();
    // Both paths are canonical; anything outside the program data is returned unchanged.
    if (data.isEmpty() || folder.isEmpty() || (folder != data && !folder.startsWith(data + u'/')))
        return projectFile;
    const QString relative = QDir(data).relativeFilePath(folder);
    // relativeFilePath yields "." when the project sits directly in the program data folder.
    const QString targetFolder = relative == QLatin1String(".") ? UserDir() : UserDir() + u'/' + relative;
    const QString target = targetFolder + u'/' + info.fileName();
    // An existing copy is returned untouched, so the user's changes are kept.
    if (QFileInfo::exists(target))
        return target;
    if (!QDir().mkpath(targetFolder))
        throw FileError(QStringLiteral("Cannot create ") + QDir::toNativeSeparators(targetFolder));
    // The project file comes last: once it is there, the copy is whole.
    const QString base = info.completeBaseName();
    const QString codeFolder = folder + u'/' + base + QStringLiteral("_Code");
    // A false result from CopyFolder becomes a FileError; the createFolder inside it may throw as
    // well.
    if (QFileInfo(codeFolder).isDir() &&
        !CopyFolder(codeFolder, targetFolder + u'/' + base + QStringLiteral("_Code"), QStringLiteral("*.*")))
        throw FileError(QStringLiteral("Cannot copy ") + QDir::toNativeSeparators(codeFolder));
    const QString resources = folder + u'/' + base + QStringLiteral(".ers");
    if (QFileInfo(resources).isFile())
        CopyWritable(resources, targetFolder + u'/' + base + QStringLiteral(".ers"));
    CopyWritable(info.absoluteFilePath(), target);
    return target;
}

} // namespace pw
