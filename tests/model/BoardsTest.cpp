// Board definition files and the controllers file: reading, loading the folders, writing, the
// split of the combined boards file, and boards imported from project files.
#include "model/settings/Boards.h"
#include "model/settings/CarriedCode.h"
#include "model/Constants.h"
#include "platform/TextFile.h"

#include "SettingsTestSupport.h"

#include <QFileInfo>

using namespace pw;
using namespace pw::test;

namespace {

// Lists the board names in loading order, for comparing whole lists at once.
QStringList Names(const BoardList& boards)
{
    QStringList names;
    for (const auto& board : boards)
        names << board->Name;
    return names;
}

} // namespace

TEST(Boards, ReadsEveryFieldOfABoardFile)
{
    const auto board = ReadBoardFile(Fixture(QStringLiteral("boards/MixedBoard.xml")));
    EXPECT_EQ(board->Name, "MixedBoard"); // the file name, not the root element
    EXPECT_EQ(board->Controller, "KS0108");
    EXPECT_EQ(board->Size, "128x64");
    EXPECT_EQ(board->Architecture, "PIC");
    EXPECT_EQ(board->DefaultDevice, "P18F8520");
    EXPECT_EQ(board->DefaultClock, "20000000");
    EXPECT_EQ(board->GlcdConnections, QStringList({"GLCD_DataPort;PORTJ", "GLCD_CS1;RH0_bit",
                                                   "GLCD_CS1_Direction;TRISH0_bit", "GLCD_CS2;RH1_bit"}));
    EXPECT_EQ(board->TouchPanelConnections.size(), 4);
    EXPECT_EQ(board->ReadXChNo, "3");
    EXPECT_EQ(board->AdcThreshold, "800");
    EXPECT_EQ(board->YMax, "44");
    // No CALIBRATION element: manual.
    EXPECT_EQ(board->Calibration, "MANUAL");
    // A block with only the Basic language: C and Pascal are empty; Current is left on Basic.
    EXPECT_TRUE(board->AdcInit.C.isEmpty());
    EXPECT_TRUE(board->AdcInit.Pascal.isEmpty());
    EXPECT_EQ(board->AdcInit.Basic.size(), 3);
    // Current points into the board's own list, so it can be compared by address.
    EXPECT_EQ(board->AdcInit.Current, &board->AdcInit.Basic);
    EXPECT_EQ(board->McuInit.Pascal.value(2), "    ADCON1 := 0x0F;");
    // Two media marked SELECTED: the later one wins.
    EXPECT_EQ(board->ExtMemNames(), QStringList({"MMC", "Flash"}));
    EXPECT_EQ(board->SelectedExtMem, 1);
    EXPECT_EQ(board->ExtMems[1]->Read.C, QStringList({"// flash read", "", "// after an empty line"}));

    // A copied code list keeps pointing at its own language list.
    TCodeList copy = board->McuInit;
    // SetCompiler(2) selects Pascal, as the check below expects. Comparing with &second.Pascal
    // rather than &copy.Pascal catches a pointer carried over from the source.
    copy.SetCompiler(2);
    TCodeList second = copy;
    EXPECT_EQ(second.Current, &second.Pascal);
}

TEST(Boards, BrokenFilesAreRefusedWithTheirName)
{
    // Each file must throw FileError naming the file. ADD_FAILURE runs only when no exception is
    // thrown, and any other exception type fails the test.
    for (const char* name : {"Broken.xml", "NoSize.xml", "Nested.xml"}) {
        const QString path = Fixture(QStringLiteral("broken/") + QLatin1String(name));
        try {
            ReadBoardFile(path);
            ADD_FAILURE() << name << " was read";
        } catch (const FileError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(name))) << error.message().toStdString();
        }
    }
}

TEST(Boards, DeeplyNestedDocumentsAreRefusedBeforeTheyAreBuilt)
{
    // A DOM of this depth would take minutes to build.
    const QByteArray deep = QByteArray("<a>").repeated(200000) + QByteArray("</a>").repeated(200000);
    // Depth 200000 is refused and depth 100 is read, so the limit lies between them.
    EXPECT_THROW(ParseXmlDocument(deep, QStringLiteral("deep.xml")), FileError);
    const QByteArray fine = QByteArray("<a>").repeated(100) + QByteArray("</a>").repeated(100);
    EXPECT_NO_THROW(ParseXmlDocument(fine, QStringLiteral("fine.xml")));
}

TEST(Boards, LoadingTheFoldersSkipsControllerFilesAndFailures)
{
    FolderEnvironment env;
    env.UseBoardDefs(Fixture(QStringLiteral("boards")));
    // The broken files sit one folder down, so loading must descend into subfolders and report
    // their failures.
    CopyTree(Fixture(QStringLiteral("broken")), env.programBoards() + QStringLiteral("/broken"));
    // A user file of a shipped board's name takes its place, in its place in the list.
    WriteFile(env.userBoards() + QStringLiteral("/mixedboard.xml"),
              ReadFile(Fixture(QStringLiteral("boards/StBoard.xml"))));
    // A user Boards.xml shows up neither among the boards nor among the failures.
    WriteFile(env.userBoards() + QStringLiteral("/Boards.xml"), "<BOARDS/>");

    const BoardLoadResult result = LoadBoardFiles();
    // The user file keeps the lower-case name of its file and takes MixedBoard's first place. Its
    // content is StBoard's, as the next line checks.
    EXPECT_EQ(Names(result.boards), QStringList({"mixedboard", "StBoard", "SubBoard"}));
    EXPECT_EQ(result.boards[0]->Architecture, "ARM_ST");
    QStringList failed;
    for (const QString& file : result.failedFiles)
        failed << QFileInfo(file).fileName();
    // Failures are compared by file name only, in the order loading collected them.
    EXPECT_EQ(failed, QStringList({"Broken.xml", "Nested.xml", "NoSize.xml"}));
}

TEST(Boards, ReadsTheControllerCatalogue)
{
    const ControllerList controllers = ReadControllersFile(Fixture(QStringLiteral("boards/Controllers.xml")));
    // ASSERT stops the test before the indexing below can run past the end.
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(controllers[1].Name, "T6963C");
    ASSERT_EQ(controllers[1].Dimensions.size(), 2u);
    EXPECT_EQ(controllers[1].Dimensions[0].Size, "240x128");
    const ControllerLayout& pic = controllers[0].Dimensions[0].Architectures[0];
    EXPECT_EQ(pic.Name, "PIC");
    EXPECT_EQ(pic.GlcdConnections.first(), "GLCD_DataPort;PORTD");
    EXPECT_EQ(pic.TouchPanelConnections.size(), 4);
    // A missing connection element leaves its list empty.
    EXPECT_TRUE(controllers[0].Dimensions[0].Architectures[2].TouchPanelConnections.isEmpty());
}

TEST(Boards, FindFilesRecursiveGoesDepthFirstInNameOrder)
{
    QTemporaryDir dir;
    // This mixes letter case, a non-XML file, a hidden folder and nested folders.
    for (const char* file : {"b.xml", "A.XML", "c.txt", "sub/z.xml", "sub/deeper/y.xml", ".hidden/x.xml", "a2/q.xml"})
        WriteFile(dir.path() + u'/' + QLatin1String(file), "x");
    QStringList found;
    FindFilesRecursive(found, dir.path(), QStringLiteral("*.xml"));
    QStringList relative;
    for (const QString& path : found)
        relative << path.mid(dir.path().size() + 1);
    // Within each folder, files come before subfolders in case-insensitive name order. A.XML
    // matches *.xml, while .hidden and c.txt are left out.
    EXPECT_EQ(relative, QStringList({"A.XML", "b.xml", "a2/q.xml", "sub/z.xml", "sub/deeper/y.xml"}));
}

TEST(Boards, BoardNamesThatCannotBeFilesOrElementsAreRefused)
{
    for (const char* name : {"Board_1", "Brightslab240x128_hw_rev_1.50", "lumenpad_for_ATmega", "x-y"})
        EXPECT_TRUE(IsSafeBoardName(QLatin1String(name))) << name;
    // Refused names include empty names, path parts, a leading digit, dash or dot, spaces, colons,
    // markup, and the names "Controllers" and "boards".
    for (const char* name : {"", "../escape", "..", "a/b", "a\\b", "1board", "has space", "a:b", "Controllers",
                             "boards", "<tag>", "-x", ".x"})
        EXPECT_FALSE(IsSafeBoardName(QLatin1String(name))) << name;
}

TEST(Boards, SplitsTheCombinedFileOnce)
{
    FolderEnvironment env;
    env.UseBoardDefs(Fixture(QStringLiteral("boards")));
    WriteFile(env.userBoards() + QStringLiteral("/Boards.xml"),
              ReadFile(Fixture(QStringLiteral("combined/Boards.xml"))));

    // The combined file is split into one file per board, and the combined file is kept as
    // boards.old.
    SplitBoardDefinitionsAtStartUp();

    // MixedBoard exists in the program data: not written again.
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/MixedBoard.xml")));
    EXPECT_TRUE(QFileInfo::exists(env.userBoards() + QStringLiteral("/boards.old")));
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/Boards.xml")));
    // The written file's first element is BOARD_TYPE with text SYSTEM, and it still reads as a
    // board.
    const QDomDocument old = LoadXmlDocument(env.userBoards() + QStringLiteral("/OldOne.xml"));
    const QDomElement first = old.documentElement().firstChildElement();
    EXPECT_EQ(first.tagName(), "BOARD_TYPE");
    EXPECT_EQ(first.text(), "SYSTEM");
    EXPECT_EQ(ReadBoardFile(env.userBoards() + QStringLiteral("/OldOne.xml"))->Controller, "T6963C");
    // A name with an inner dot is written as a file of its own.
    EXPECT_TRUE(QFileInfo::exists(env.userBoards() + QStringLiteral("/Old.Two.xml")));
}

TEST(Boards, ProjectBoardNameComesFromTheInformationSection)
{
    const QStringList lines = ReadTextLines(Fixture(QStringLiteral("projects/PascalProject.pnwrt")));
    EXPECT_EQ(ProjectBoardName(lines), "Imported_Board");
    // Without a section, the first BOARD line is used with spaces trimmed. BOARD_TYPE and BOARDS
    // do not match.
    EXPECT_EQ(ProjectBoardName({"BOARD_TYPE = x", "BOARDS = y", "  BOARD = Found  ", "BOARD = Second"}), "Found");
    // A BOARD line after PROJECT_INFO_END is not found, so the result is empty.
    EXPECT_EQ(ProjectBoardName({"PROJECT_INFO_START", "COMPILER = x", "PROJECT_INFO_END", "BOARD = After"}), "");
}

TEST(Boards, ImportsTheBoardOfAPascalProject)
{
    FolderEnvironment env;
    const QStringList lines = ReadTextLines(Fixture(QStringLiteral("projects/PascalProject.pnwrt")));
    const QString path = WriteImportedBoardDefinition(lines, QStringLiteral("Imported_Board"));
    // The imported board is written into the user boards folder.
    EXPECT_EQ(QFileInfo(path).path(), QFileInfo(env.userBoards()).filePath());
    // The written XML must match the stored golden file byte for byte.
    ExpectGolden(ReadFile(path), QStringLiteral("ImportedPascalBoard.xml"));

    const auto board = ReadBoardFile(path);
    EXPECT_EQ(board->Architecture, "dsPIC");
    EXPECT_EQ(board->ExtMemNames(), QStringList({"MMC"}));
    EXPECT_EQ(board->SelectedExtMem, 0);
    EXPECT_EQ(board->AdcInit.Pascal.size(), 5); // the empty line inside the block is kept
    EXPECT_TRUE(board->AdcInit.C.isEmpty());
}

// A project's code box carries what the user wrote in another language: the imported board keeps it
// in that language, put back into its template.
TEST(Boards, ImportKeepsTheLinesOfEachLanguage)
{
    FolderEnvironment env;
    const QStringList lines = {
        "PROJECT_INFO_START",
        "COMPILER      = quillC PRO for PIC",
        "INIT_MCU_CODE_START",
        "void Init_MCU() {",
        "  OSCCON = 0x72;",
        JoinCodeBox({}, LanguageC, {CarriedLines{LanguagePascal, 2, 2, {"    OSCCON := 0x72;"}}}).join(u'\n'),
        "}",
        "INIT_MCU_CODE_END",
        "PROJECT_INFO_END",
    };
    const auto board =
        ReadBoardFile(WriteImportedBoardDefinition(lines.join(u'\n').split(u'\n'), QStringLiteral("Imported_Board")));
    EXPECT_EQ(board->McuInit.C, QStringList({"void Init_MCU() {", "  OSCCON = 0x72;", "}"}));
    // The carried Pascal line goes back into the Pascal template at the position given with it.
    EXPECT_EQ(board->McuInit.Pascal, QStringList({"procedure Init_MCU();", "  begin", "    OSCCON := 0x72;",
                                                  "    // Place your code here", "  end;"}));
    EXPECT_TRUE(board->McuInit.Basic.isEmpty());
}

TEST(Boards, ImportRefusesNamesThatWouldEscapeTheFolderOrBreakTheXml)
{
    FolderEnvironment env;
    const QStringList lines = ReadTextLines(Fixture(QStringLiteral("projects/PascalProject.pnwrt")));
    // Each name must throw before anything is written, as the two checks after the loop confirm.
    for (const char* name : {"../outside", "a/b", "", "9lives", "Controllers", "bad name"}) {
        EXPECT_THROW(WriteImportedBoardDefinition(lines, QLatin1String(name)), FileError) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(env.userDir() + QStringLiteral("/outside.xml")));
    EXPECT_TRUE(QDir(env.userBoards()).entryList(QDir::Files).isEmpty());

    // A connection name no XML element can carry is refused too, and nothing is written.
    QStringList badConnection = lines;
    // Only the connection name changes, into one that no XML element can carry.
    badConnection.replace(badConnection.indexOf("GLCD_CS1                = LATB0_bit"), "GLCD<CS1> = LATB0_bit");
    EXPECT_THROW(WriteImportedBoardDefinition(badConnection, QStringLiteral("Fine")), FileError);
    EXPECT_FALSE(QFileInfo::exists(env.userBoards() + QStringLiteral("/Fine.xml")));
}
