/*
 * Checks the folder lookups: environment variables choose the program data and user folders, and
 * stored backslash paths become forward-slash paths. Names are matched without regard to letter
 * case inside a base folder and never outside it, and the user folder is searched before the data
 * folder. UserDataFile makes the parent folders but not the file. Each test first builds a
 * ScopedFolders, and the first test shows that ProgramDataDir and UserDir then report its two
 * folders.
 */
#include "ScopedFolders.h"
#include "platform/FileError.h"
#include "platform/Folders.h"

#include <gtest/gtest.h>

using namespace pw;

TEST(Folders, EnvironmentChoosesBothFolders)
{
    ScopedFolders folders;
    EXPECT_EQ(ProgramDataDir(), folders.data());
    EXPECT_EQ(UserDir(), folders.user());
    // The variable is changed after UserDir was already called, and the test expects the new, not
    // yet existing folder, so UserDir must follow the environment at each call.
    qputenv("PANELWRIGHT_USER_DIR", (folders.user() + "/later/deeper").toLocal8Bit());
    EXPECT_EQ(UserDir(), folders.user() + "/later/deeper");
    EXPECT_TRUE(QFileInfo(folders.user() + "/later/deeper").isDir()) << "created on first use";

    qunsetenv("PANELWRIGHT_DATA_DIR"); // from the build tree: its data folder
    EXPECT_EQ(ProgramDataDir(), QDir::cleanPath(PW_DATA_DIR));
}

TEST(Folders, StoredPathsUseForwardSlashes)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    // Only backslashes change: a leading "./" or "../" is kept as it stands, and an empty path
    // stays empty.
    const Case cases[] = {
        {".\\Images\\logo.bmp", "./Images/logo.bmp"},
        {"Board Defs\\My Board.xml", "Board Defs/My Board.xml"},
        {"..\\shared\\a.bmp", "../shared/a.bmp"},
        {"already/fine.txt", "already/fine.txt"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeStoredPath(c.stored), QString(c.expected)) << c.stored;
}

TEST(Folders, NamesMatchWithoutRegardToCase)
{
    ScopedFolders folders;
    const QString base = folders.data();
    ScopedFolders::Put(base, "Board Defs/Controllers.xml");
    ScopedFolders::Put(base, "Resources/readme.txt");
    // Two names that differ only in letter case both exist here, so the lookup has to prefer the
    // exact spelling when one is on disk.
    ScopedFolders::Put(base, "Resources/README.TXT", "upper");

    struct Case {
        const char* relative;
        const char* found;
    };
    const Case cases[] = {
        {"Board Defs/Controllers.xml", "Board Defs/Controllers.xml"},
        {"board defs/CONTROLLERS.XML", "Board Defs/Controllers.xml"},
        {".\\BOARD DEFS\\controllers.xml", "Board Defs/Controllers.xml"},
        {"board defs", "Board Defs"},
        {"Resources/README.TXT", "Resources/README.TXT"}, // the exact name wins over a case twin
        {"Resources/readme.txt", "Resources/readme.txt"},
        {"Board Defs/Controllers.xml/x", ""}, // a file is no folder
        {"Board Defs/missing.xml", ""},
        {"../data/Board Defs/Controllers.xml", ""}, // never climbs out of the base
        {"Board Defs\\..\\..\\x", ""},
    };
    for (const Case& c : cases) {
        // An empty "found" means no match, for which FindCaseInsensitive returns a null QString;
        // otherwise the result is the base plus the spelling on disk, e.g. "board defs" gives base
        // + "/Board Defs".
        const QString expected = *c.found ? base + '/' + c.found : QString();
        EXPECT_EQ(FindCaseInsensitive(base, c.relative), expected) << c.relative;
    }
    // A base folder that does not exist gives no match rather than an error.
    EXPECT_EQ(FindCaseInsensitive(base + "/nowhere", "x"), QString());
}

TEST(Folders, UserFolderComesFirst)
{
    ScopedFolders folders;
    ScopedFolders::Put(folders.data(), "Layouts/Default.dat");
    ScopedFolders::Put(folders.data(), "Layouts/Coding.dat");
    // Only Default.dat has a user copy, spelled in other letter case, so that lookup comes from
    // the user folder while Coding.dat falls through to the data folder.
    ScopedFolders::Put(folders.user(), "layouts/DEFAULT.DAT");

    EXPECT_EQ(FindDataFile("Layouts/Default.dat"), folders.user() + "/layouts/DEFAULT.DAT");
    EXPECT_EQ(FindDataFile("LAYOUTS\\coding.dat"), folders.data() + "/Layouts/Coding.dat");
    EXPECT_EQ(FindDataFile("Layouts/None.dat"), QString());
}

TEST(Folders, UserDataFileReusesExistingFoldersAndRefusesToClimbOut)
{
    ScopedFolders folders;
    ScopedFolders::Put(folders.user(), "layouts/DEFAULT.DAT");

    // Parts that already exist keep their spelling on disk, and missing parts take the spelling
    // asked for: "Layouts/New.dat" reuses the existing "layouts" folder.
    EXPECT_EQ(UserDataFile("Layouts/Default.dat"), folders.user() + "/layouts/DEFAULT.DAT");
    EXPECT_EQ(UserDataFile("Layouts/New.dat"), folders.user() + "/layouts/New.dat");
    EXPECT_EQ(UserDataFile("Board Defs\\Mine\\b.xml"), folders.user() + "/Board Defs/Mine/b.xml");
    EXPECT_TRUE(QFileInfo(folders.user() + "/Board Defs/Mine").isDir());
    EXPECT_FALSE(QFileInfo::exists(folders.user() + "/Board Defs/Mine/b.xml")) << "the file itself is not made";

    // "../" would leave the user folder and an empty name names no file, so both throw FileError
    // instead of returning a path.
    EXPECT_THROW(UserDataFile("../escape.txt"), FileError);
    EXPECT_THROW(UserDataFile(""), FileError);
}
