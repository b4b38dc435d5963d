/*
 * Checks RegReadValue against Registry.ini files. The one in the data folder stands for
 * LocalMachine and the one in the user folder for CurrentUser, and the user file is found despite
 * its letter case. Sections are key paths, and "@" holds a key's default value, which an empty
 * value name asks for. With a list of roots, the first root that holds a non-empty value answers.
 * A single root reports an empty value as it stands.
 */
#include "ScopedFolders.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

const RegRoot HKCU = RegRoot::CurrentUser;
const RegRoot HKLM = RegRoot::LocalMachine;

} // namespace

TEST(Registry, LooksUpInTheOrderTheCallerAsks)
{
    ScopedFolders folders;
    ScopedFolders::Put(folders.data(), "Registry.ini",
                       "[Software\\Tessellon\\quillC PRO for PIC]\r\n@=/opt/machine/quillc\r\n"
                       "[Software\\Tessellon\\quillPascal PRO for AVR]\r\n@=/opt/machine/pascal\r\n"
                       "[Software\\Tessellon\\Panelwright]\r\nProjects=\r\n"
                       "[Software\\Tessellon\\quillBasic PRO for ARM]\r\n@=/opt/machine/basic\r\n");
    ScopedFolders::Put(folders.user(), "registry.INI",
                       "[software\\tessellon\\QUILLC PRO FOR PIC]\r\n@=/home/me/quillc\r\n"
                       "[Software\\Tessellon\\Panelwright]\r\nProjects=/home/me/examples\r\n"
                       "[Software\\Tessellon\\quillBasic PRO for ARM]\r\n@=\r\n");

    struct Case {
        std::initializer_list<RegRoot> order;
        const char* key;
        const char* value;
        std::optional<QString> expected;
    };
    // When CurrentUser comes first, the user copy under a differently cased section wins. A
    // trailing backslash on the key is ignored, and key and value names match in any case. An
    // empty user value for the Basic key falls through to the machine one. Even a one-root list
    // treats the empty "projects" as missing.
    const Case cases[] = {
        {{HKCU, HKLM}, "Software\\Tessellon\\quillC PRO for PIC", "", "/home/me/quillc"},
        {{HKLM, HKCU}, "Software\\Tessellon\\quillC PRO for PIC", "", "/opt/machine/quillc"},
        {{HKLM, HKCU}, "Software\\Tessellon\\quillC PRO for PIC\\", "", "/opt/machine/quillc"},
        {{HKCU, HKLM}, "SOFTWARE\\TESSELLON\\QUILLPASCAL PRO FOR AVR", "", "/opt/machine/pascal"},
        {{HKLM, HKCU}, "Software\\Tessellon\\Panelwright", "Projects", "/home/me/examples"}, // empty falls through
        {{HKCU, HKLM}, "Software\\Tessellon\\quillBasic PRO for ARM", "", "/opt/machine/basic"},
        {{HKLM}, "Software\\Tessellon\\Panelwright", "projects", std::nullopt},
        {{HKCU, HKLM}, "Software\\Tessellon\\quillC PRO for AVR", "", std::nullopt},
        {{HKCU, HKLM}, "Software\\Tessellon\\quillC PRO for PIC", "Version", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegReadValue(c.order, c.key, c.value), c.expected) << c.key << " / " << c.value;

    // One root on its own reports an empty value as it stands.
    EXPECT_EQ(RegReadValue(HKLM, "Software\\Tessellon\\Panelwright", "Projects"), QString());
    // "@" names the default value outright, the same entry the empty value name reaches in the
    // list form.
    EXPECT_EQ(RegReadValue(HKCU, "Software\\Tessellon\\quillC PRO for PIC", "@"), "/home/me/quillc");
}

TEST(Registry, MissingFilesReadAsMissingKeys)
{
    ScopedFolders folders;
    // With neither file present, every lookup reads as a missing key.
    EXPECT_EQ(RegReadValue({HKCU, HKLM}, "Software\\Tessellon\\Panelwright", "Projects"), std::nullopt);
    // A folder named Registry.ini is read as a missing key too, not as an error.
    QDir().mkpath(folders.user() + "/Registry.ini"); // a folder in place of the file
    EXPECT_EQ(RegReadValue(HKCU, "Software\\Tessellon\\Panelwright"), std::nullopt);
}
