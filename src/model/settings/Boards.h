#pragma once
// Board definitions and the controller catalogue: the in-memory classes, the readers and writers
// of the board definition files and of Controllers.xml, the split of the old combined Boards.xml
// and the import of a board described inside a project file.
//
// Board files live in the folder "Board Defs": the shipped ones (BOARD_TYPE SYSTEM) in the program
// data, the ones the user saves (BOARD_TYPE USER) in the user folder. A board's name is its file
// name without ".xml"; the root element's name plays no part when reading.
#include "platform/FileError.h"
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace pw {

// One code block in up to three languages (elements QUILLC, QUILLPASCAL, QUILLBASIC of LINEs).
class TCodeList {
public:
    TCodeList() = default;
    TCodeList(const TCodeList& other);
    TCodeList& operator=(const TCodeList& other);

    quint8 Kind = 0;                // 1 C, 2 Pascal, 3 Basic, other: none
    QStringList* Current = nullptr; // the list of Kind, or none
    QStringList C, Pascal, Basic;

    // Stores the kind and points Current at that language's list (none for other values).
    void SetCompiler(int kind);
    // The lines of Current, or none.
    QStringList CurrentLines() const { return Current ? *Current : QStringList(); }
    // The lines of language kind 1..3 (none for other kinds), whatever Current points at.
    QStringList Lines(int kind) const;
};

// One external medium for resources (a child of EXT_MEM).
class TExtMem {
public:
    QString Name;
    TCodeList Decl, Init, Read;
    void SetCompiler(int kind);
};

// One board definition.
class TBoard {
public:
    int SelectedExtMem = -1;
    QString Name;
    QString Controller, Size, Architecture, DefaultDevice, DefaultClock;
    QString ReadXChNo, ReadYChNo, AdcThreshold, XMin, XMax, YMin, YMax;
    QString Calibration = QStringLiteral("MANUAL");
    QStringList GlcdConnections;                   // "name;value", document order
    QStringList TouchPanelConnections;             // "name;value"
    std::vector<std::unique_ptr<TExtMem>> ExtMems; // document order; each medium keeps its name
    TCodeList McuInit, AdcInit;

    // The medium at SelectedExtMem, or none.
    TExtMem* SelectedMedium() const;
    QStringList ExtMemNames() const;
};

using BoardList = std::vector<std::unique_ptr<TBoard>>;

// Controllers.xml: controller / "_WxH" size / architecture / the two connection lists.
class ControllerLayout {
public:
    QString Name;                // as written: PIC, DSPIC, AVR, _8051, PIC32, ARM, ARM_ST
    QStringList GlcdConnections; // "name;value"
    QStringList TouchPanelConnections;
};

class TDispDimension {
public:
    QString Size; // element name without its leading "_", e.g. "128x64"
    std::vector<ControllerLayout> Architectures;
};

class TController {
public:
    QString Name;
    std::vector<TDispDimension> Dimensions;
};

using ControllerList = std::vector<TController>;

// A connection entry "name;value" split at its first ";".
struct ConnectionEntry {
    QString name;
    QString value;
};
ConnectionEntry SplitConnectionEntry(const QString& entry);

// ----- folders ----------------------------------------------------------------------------------

// "Board Defs" in the program data and in the user folder (the latter created when asked).
QString ProgramBoardDefsDir();
QString UserBoardDefsDir(bool create = false);

// Appends the full path of every file in folder matching mask (a wildcard such as "*.xml"), then
// does the same for each subfolder not beginning with ".", depth first. Entries of one folder are
// taken in name order without regard to case.
void FindFilesRecursive(QStringList& list, const QString& folder, const QString& mask);

// ----- reading ----------------------------------------------------------------------------------

// Appends the text of every child element of element, in order; nothing when element is null.
void ReadCodeLines(const QDomElement& element, QStringList& lines);
// Fills the three languages of codeList from the QUILLC/QUILLPASCAL/QUILLBASIC children of element.
// Afterwards Current points at the Basic list. Nothing when element is null or codeList is none.
void ReadCodeBlock(const QDomElement& element, TCodeList* codeList);

// Reads one board definition file. Throws FileError when the file cannot be read, is not
// well-formed XML, lacks a required element or holds elements where text is expected.
std::unique_ptr<TBoard> ReadBoardFile(const QString& path);
// The same from a parsed document; name is the board's name, source names it in messages.
std::unique_ptr<TBoard> ReadBoardDocument(const QDomDocument& document, const QString& name, const QString& source);

// Result of reading every board file of the board folders.
struct BoardLoadResult {
    BoardList boards;        // load order: program data first, then the user folder (a user
                             // file of the same name takes the program one's place)
    QStringList failedFiles; // full paths of the files that did not load
};
// Collects "*.xml" under the given folders (recursively), skipping Controllers.xml anywhere and the
// old combined Boards.xml at the top of a folder. A file that fails is left out and named in
// failedFiles.
BoardLoadResult LoadBoardFiles(const QStringList& folders);
BoardLoadResult LoadBoardFiles(); // program data and user "Board Defs"

// Reads Controllers.xml. Throws FileError when it cannot be read or is not well-formed.
ControllerList ReadControllersFile(const QString& path);
ControllerList ReadControllersDocument(const QDomDocument& document);
// Path of Controllers.xml (user folder first, then the program data); empty when none exists.
QString FindControllersFile();
// The path the missing-file message names.
QString ExpectedControllersFile();

// The architecture element of Controllers.xml for a TArchitecture value 1..7; empty otherwise.
QString ControllerArchitectureElement(int arhitecture);

// ----- writing ----------------------------------------------------------------------------------

// A name an XML element can carry (letters, digits, "_", "-", "." ; not starting with a digit,
// "-" or "."; no namespace colon).
bool IsValidXmlName(const QString& name);

// A board name a file may carry: a valid XML name that is also a plain file name (no path
// separators, no "..", not empty). Board files are only ever written under names that pass.
bool IsSafeBoardName(const QString& name);
// Full path of the user board file for name; throws FileError for a name that is not safe.
QString UserBoardFilePath(const QString& name);

// Writes lines as the block of one language under element: the language child (QUILLC,
// QUILLPASCAL or QUILLBASIC for kind 1..3) is found or appended and emptied, then one LINE per line.
// Nothing happens when element is null or the kind is not 1..3.
void WriteCodeBlock(QDomElement element, const QStringList& lines, int kind);

// Saves a document whole (temporary file and rename). Throws FileError.
void SaveXmlDocument(const QDomDocument& document, const QString& path);
// Loads a document; throws FileError naming the file and the parse error.
QDomDocument LoadXmlDocument(const QString& path);
// Parses bytes; throws FileError naming source and the parse error.
QDomDocument ParseXmlDocument(const QByteArray& bytes, const QString& source);

// Splits the combined boards file at path into one file per board in targetFolder (a board whose
// file exists in targetFolder or in any of the alsoCheck folders is left alone), inserting
// BOARD_TYPE SYSTEM first, then moves the file to "boards.old" beside it (a failed move is
// ignored). A child whose name is not a safe board name is skipped. Throws FileError when the
// file cannot be parsed.
void SplitBoardDefinitions(const QString& path, const QString& targetFolder, const QStringList& alsoCheck = {});
// Looks for Boards.xml in the user and program "Board Defs" and splits each into the user folder.
// Failures are reported through the dialogs module.
void SplitBoardDefinitionsAtStartUp();

// BOARD_TYPE of an existing board file ("" when absent). Throws FileError when unreadable.
QString ReadBoardType(const QString& path);

// The board line of a project's information section: the first line after "PROJECT_INFO_START"
// whose key (the text before "=", trimmed) is exactly BOARD; its value trimmed. Empty when none.
QString ProjectBoardName(const QStringList& projectLines);

// Writes the board described in the project's settings section as a USER board definition file
// named boardName in the user "Board Defs" folder and returns its path. Throws FileError for an
// unsafe name or a write failure.
QString WriteImportedBoardDefinition(const QStringList& projectLines, const QString& boardName);

} // namespace pw
