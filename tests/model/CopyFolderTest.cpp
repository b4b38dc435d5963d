/*
 * Tests CopyFolder, which copies a folder tree into a target folder for the files that match a
 * mask, and MatchesFileMask, which does the matching. Each test builds files in its own temporary
 * folder with the fixture's write helper, runs CopyFolder, then reads the target back. The results
 * the tests expect: dot-named entries and the Recycled folder are not copied, a target file is
 * replaced only when it is older than the source, and modification times carry over. Links are
 * copied as links or skipped and named in the optional list. A file that fails makes the result
 * false while the rest still copy, a target folder that cannot be made throws FileError, and an
 * invalid mask shows one message and copies nothing.
 */
#include "model/files/CopyFolder.h"
#include "platform/FakeDialogs.h"
#include "platform/FileError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Each test gets a fresh temporary folder, and every helper takes paths relative to it.
class CopyFolderTest : public ::testing::Test {
protected:
    QTemporaryDir tmp;

    QString path(const QString& relative) const { return tmp.filePath(relative); }

    // Makes the parent folders first. The default time is invalid, so such a file keeps the time
    // of writing; a valid time is set on the still-open file after the flush.
    void write(const QString& relative, const QByteArray& data, const QDateTime& modified = {})
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        // A failed ASSERT here returns only from write, not from the test, so later steps still
        // run and report their own failures.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        f.write(data);
        f.flush(); // a later write would move the time again
        if (modified.isValid())
            f.setFileTime(modified, QFileDevice::FileModificationTime);
    }

    QByteArray read(const QString& relative) const
    {
        QFile f(path(relative));
        // A missing file reads as a marker, so it never compares equal to expected content, not
        // even to empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }
};

// Two fixed times with kOld earlier than kNew, used to make one side of a copy older than the
// other.
const QDateTime kOld = QDateTime::fromString("2020-01-01T10:00:00", Qt::ISODate);
const QDateTime kNew = QDateTime::fromString("2023-06-01T10:00:00", Qt::ISODate);

TEST_F(CopyFolderTest, CopiesTreeKeepingTimesAndSkippingDotNames)
{
    write("src/main.c", "main", kOld);
    write("src/sub/driver.c", "driver");
    write("src/.hidden", "h");
    write("src/.git/config", "c");
    write("src/Makefile", "no dot in the name");
    write("src/Recycled/x.c", "r");

    // The "*.*" mask also takes names without a dot, such as Makefile, as the FileMask table below
    // shows.
    EXPECT_TRUE(CopyFolder(path("src"), path("dst"), "*.*"));
    EXPECT_EQ(read("dst/main.c"), "main");
    EXPECT_EQ(read("dst/sub/driver.c"), "driver");
    EXPECT_EQ(read("dst/Makefile"), "no dot in the name");
    EXPECT_FALSE(exists("dst/.hidden"));
    EXPECT_FALSE(exists("dst/.git"));
    EXPECT_FALSE(exists("dst/Recycled"));
    // The copy keeps the source's time, so the next copy leaves it alone.
    EXPECT_EQ(QFileInfo(path("dst/main.c")).lastModified(), kOld);
}

// Only a strictly older target is replaced: with equal times, as in same-time.c, the target keeps
// its own content.
TEST_F(CopyFolderTest, ReplacesOnlyOlderTargets)
{
    write("src/newer-in-target.c", "source", kOld);
    write("dst/newer-in-target.c", "target", kNew);
    write("src/older-in-target.c", "source", kNew);
    write("dst/older-in-target.c", "target", kOld);
    write("src/same-time.c", "source", kOld);
    write("dst/same-time.c", "target", kOld);

    EXPECT_TRUE(CopyFolder(path("src"), path("dst"), "*.*"));
    EXPECT_EQ(read("dst/newer-in-target.c"), "target");
    EXPECT_EQ(read("dst/older-in-target.c"), "source");
    EXPECT_EQ(read("dst/same-time.c"), "target");
}

// The source has only read bits, yet the copy must get the owner's write bit.
TEST_F(CopyFolderTest, ReadOnlySourceGivesWritableCopy)
{
    write("src/locked.c", "x");
    QFile::setPermissions(path("src/locked.c"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    EXPECT_TRUE(CopyFolder(path("src"), path("dst"), "*.*"));
    EXPECT_EQ(read("dst/locked.c"), "x");
    // Checked on the permission bits: the tests may run as root, for whom everything is writable.
    EXPECT_TRUE(QFile::permissions(path("dst/locked.c")) & QFileDevice::WriteOwner);
}

TEST_F(CopyFolderTest, TargetInsideSourceIsNotCopiedIntoItself)
{
    write("proj/a.c", "a");
    write("proj/sub/b.c", "b");

    // The target lies inside the source, so the walk must leave it out; otherwise backup/backup
    // would appear.
    EXPECT_TRUE(CopyFolder(path("proj"), path("proj/backup"), "*.*"));
    EXPECT_EQ(read("proj/backup/a.c"), "a");
    EXPECT_EQ(read("proj/backup/sub/b.c"), "b");
    EXPECT_FALSE(exists("proj/backup/backup"));
}

// A link is never followed: one into the tree arrives as a link into the copy, one that leads out
// of the tree (to a parent, which would nest copies without end, or elsewhere) or nowhere is
// skipped and named. Copying again replaces the older copy's links.
TEST_F(CopyFolderTest, LinksAreCopiedAsLinksOrSkippedNeverFollowed)
{
    write("proj/src/sub/a.c", "a");
    write("secret/key.txt", "not the project's");
    // The ASSERT returns only from this lambda, so a link that cannot be made fails the test
    // without stopping it.
    const auto link = [&](const char* target, const char* at) {
        ASSERT_TRUE(QFile::link(QString::fromLatin1(target), path(at))) << at;
    };
    // loop and outside lead out of the copied tree, key.txt climbs out through three parents, and
    // dangling has no target. alias, up (sub/.. is the root itself) and same.c stay inside.
    link("..", "proj/src/loop");
    link(qPrintable(path("secret")), "proj/src/outside");
    link("../../../secret/key.txt", "proj/src/sub/key.txt");
    link("nowhere", "proj/src/dangling");
    link("sub", "proj/src/alias");
    link("..", "proj/src/sub/up");
    link("a.c", "proj/src/sub/same.c");

    // The second run copies over the first run's links, so it shows those links are replaced
    // rather than followed or left to fail.
    for (int run = 0; run < 2; ++run) {
        QStringList skipped;
        EXPECT_TRUE(CopyFolder(path("proj/src"), path("dst"), "*.*", &skipped));
        // Sorted, because the order in which skipped source paths are reported is not fixed.
        skipped.sort();
        EXPECT_EQ(skipped, (QStringList{path("proj/src/dangling"), path("proj/src/loop"), path("proj/src/outside"),
                                        path("proj/src/sub/key.txt")}));
        EXPECT_EQ(read("dst/sub/a.c"), "a");
        // Links inside the tree are rewritten to point into the copy: alias goes to dst/sub, up to
        // dst itself.
        EXPECT_EQ(QFileInfo(path("dst/alias")).symLinkTarget(), path("dst/sub"));
        EXPECT_EQ(QFileInfo(path("dst/sub/up")).symLinkTarget(), path("dst"));
        EXPECT_EQ(QFileInfo(path("dst/sub/same.c")).symLinkTarget(), path("dst/sub/a.c"));
        // exists() follows a link and is false for a dangling one, so isSymLink is checked as
        // well.
        for (const char* gone : {"dst/loop", "dst/outside", "dst/dangling", "dst/sub/key.txt"})
            EXPECT_FALSE(QFileInfo(path(gone)).exists() || QFileInfo(path(gone)).isSymLink()) << gone;
    }
}

TEST_F(CopyFolderTest, MissingSourceStillCreatesTarget)
{
    // A missing source is not an error: the result is true and an empty target is created.
    EXPECT_TRUE(CopyFolder(path("nothing-here"), path("dst"), "*.*"));
    EXPECT_TRUE(QFileInfo(path("dst")).isDir());
    EXPECT_TRUE(QDir(path("dst")).isEmpty());
}

TEST_F(CopyFolderTest, FileThatCannotBeCopiedGivesFalseButOthersAreCopied)
{
    write("src/a.c", "a");
    write("src/b.c", "b");
    write("src/c.c", "c");
    // A folder where the copy of b.c has to go: no file can be written there, even as root.
    ASSERT_TRUE(QDir().mkpath(path("dst/b.c")));

    EXPECT_FALSE(CopyFolder(path("src"), path("dst"), "*.*"));
    EXPECT_EQ(read("dst/a.c"), "a");
    EXPECT_EQ(read("dst/c.c"), "c");
    EXPECT_TRUE(QFileInfo(path("dst/b.c")).isDir());
}

TEST_F(CopyFolderTest, FailureInSubfolderGivesFalse)
{
    write("src/sub/x.c", "x");
    ASSERT_TRUE(QDir().mkpath(path("dst/sub/x.c")));
    // A failure in a subfolder reaches the top-level result.
    EXPECT_FALSE(CopyFolder(path("src"), path("dst"), "*.*"));
}

TEST_F(CopyFolderTest, TargetThatCannotBeCreatedThrows)
{
    write("src/a.c", "a");
    try {
        CopyFolder(path("src"), path("no/such/parent"), "*.*");
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The message names the target path with a trailing slash.
        EXPECT_EQ(e.message(), "Cannot create " + path("no/such/parent") + "/");
    }
    // A subfolder whose name is taken by a file cannot be created either.
    write("src/sub/b.c", "b");
    // A file named sub takes the subfolder's name, so making the folder fails and CopyFolder
    // throws instead of returning false.
    write("dst/sub", "a file");
    EXPECT_THROW(CopyFolder(path("src"), path("dst"), "*.*"), FileError);
}

TEST_F(CopyFolderTest, MaskSelectsFiles)
{
    write("src/main.c", "m");
    write("src/MAIN.H", "h");
    write("src/notes.txt", "t");
    write("src/sub/deep.c", "d");

    // Folders are walked whatever the mask, so sub/deep.c is copied. MAIN.H fails on its
    // extension, not on case.
    EXPECT_TRUE(CopyFolder(path("src"), path("dst"), "*.c"));
    EXPECT_TRUE(exists("dst/main.c"));
    EXPECT_TRUE(exists("dst/sub/deep.c"));
    EXPECT_FALSE(exists("dst/notes.txt"));
    EXPECT_FALSE(exists("dst/MAIN.H"));
}

// In these cases * matches any run of characters, dots included, and ? matches exactly one
// character. Case is ignored, and main.* also matches a name with no dot. For "abcabd" with
// "*ab?", a first try of ab at the start leaves "cabd" for "?", so * must grow until it covers
// "abc" and ab? matches "abd".
TEST(FileMask, Matching)
{
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"main.c", "*.*", true},    {"Makefile", "*.*", true},  {"main.c", "*.c", true},  {"main.C", "*.c", true},
        {"main.cpp", "*.c", false}, {"main.c", "m??n.c", true}, {"mn.c", "m?n.c", false}, {"a.b.c", "*.c", true},
        {"main", "main.*", true},   {"abcabd", "*ab?", true},   {"x", "*", true},         {"", "?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " / " << c.mask;
}

TEST_F(CopyFolderTest, InvalidMaskIsReportedAndCopiesNothing)
{
    write("src/a.c", "a");
    // An empty mask, one with a folder part and one with a backslash and ".." are all invalid. A
    // new ScopedFakeDialogs in each pass makes the count restart at zero.
    for (const QString& mask : {QString(), QString("sub/*.c"), QString("..\\*.c")}) {
        ScopedFakeDialogs dialogs;
        EXPECT_FALSE(CopyFolder(path("src"), path("dst"), mask));
        ASSERT_EQ(dialogs.fake.shown.size(), 1);
        EXPECT_EQ(dialogs.fake.shown.first().instruction, "Invalid mask \"" + mask + "\" entered, see documentation");
        EXPECT_FALSE(exists("dst"));
    }
}

} // namespace
