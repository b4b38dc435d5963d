#pragma once
// Copies a folder tree file by file (the project's code folder next to a backup of the project).
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace pw {

// The symbolic links met by a folder copy. A copy never follows a link: through one it could
// leave the tree it copies (and copy files that are not the project's) or enter a folder it is
// already copying (and nest copies until the system refuses). A link to something inside the
// tree arrives as a link to the same thing in the copy; a link that leads out of the tree, or
// nowhere, is skipped and named in Skipped.
class TreeLinks {
public:
    explicit TreeLinks(const QString& sourceRoot);
    // Copies the link entry to targetPath as described; false when a link inside the tree could
    // not be made there (a skipped link is no failure).
    bool Copy(const QFileInfo& entry, const QString& targetPath);
    // The links skipped, as native paths, in the order met.
    QStringList Skipped;

private:
    QString m_root; // canonical
};

// The paragraph that names the skipped links at the end of a closing message ("\n\n" and the
// list): empty when there are none.
QString SkippedLinksParagraph(const QStringList& skipped);

// Copies the files of the source tree whose names match mask into the target tree, replacing a
// target file only when the source file is newer; copies arrive writable and keep the source's
// modification time, so that a later copy again replaces only what changed. The target folder is
// created when missing (its parent must exist); a target folder inside the source is not copied
// into itself. The mask takes "*" (any run of characters) and "?" (one character), compared
// without regard to case; a trailing ".*" also matches names without a dot, so "*.*" is every file.
// Links are handled as TreeLinks says; those skipped are added to skippedLinks when given.
// Returns false when the mask is invalid (empty or holding a path separator; the user is told)
// and when any file could not be copied (the others are still copied). Throws FileError
// ("Cannot create " + folder) when a target folder cannot be created.
bool CopyFolder(const QString& source, const QString& target, const QString& mask, QStringList* skippedLinks = nullptr);

// A project opened from the program data (an example) is worked on in the user folder: the first
// time, the project file with its resource collection (".ers") and code folder ("<name>_Code") is
// copied to the same place under the user folder; afterwards the user's copy is kept as it is.
// Returns the path of the copy, or projectFile itself when it lies outside the program data.
// Throws FileError when the copy cannot be made (no half copy is taken for the user's own later).
QString UserCopyOfProgramDataProject(const QString& projectFile);

// Copies a file through a temporary file beside the target, replacing it; the copy keeps the
// source's modification time and arrives writable. False when it fails (the target is then left
// as it was).
bool CopyFileReplacing(const QString& source, const QString& target);

// True when name matches mask in the sense above.
bool MatchesFileMask(const QString& name, const QString& mask);

} // namespace pw
