/*
 * Reads board definitions, one XML file per board, from the program's and the user's "Board Defs"
 * folders into TBoard objects, and reads the controller catalogue. Every file goes through
 * LoadXmlDocument, which limits size and nesting before a DOM is built. A malformed board throws
 * FileError, and LoadBoardFiles catches that per file so the other files still load. Writing goes
 * through WriteCodeBlock and SaveXmlDocument, which re-parses its own output before touching the
 * disk. Two converters produce board files: one splits the old combined Boards.xml into single
 * files, the other builds a user board from the info section of a project's lines.
 */
#include "model/settings/Boards.h"

#include "model/settings/CarriedCode.h"
#include "model/settings/SettingsController.h"
#include "model/settings/TargetRules.h"

#include "platform/ComponentText.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace pw {

namespace {

const QString kBoardDefs = QStringLiteral("Board Defs");
const QString kControllersFile = QStringLiteral("Controllers.xml");
const QString kCombinedBoardsFile = QStringLiteral("Boards.xml");

// Board files are small; anything much larger is not one of ours.
constexpr qint64 kMaxXmlFileBytes = 16 * 1024 * 1024;
// Elements nested deeper than this are not one of our files.
constexpr int kMaxXmlDepth = 256;
// Subfolders of "Board Defs" searched at most this deep (a folder link to a parent cannot loop).
constexpr int kMaxFolderDepth = 16;

// Language elements of code kinds 1, 2 and 3, in that order; kind n uses entry n - 1.
const char* const kLanguageElements[] = {"QUILLC", "QUILLPASCAL", "QUILLBASIC"};

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void ThrowBoardError(const QString& path, const QString& what)
{
    throw FileError(QStringLiteral("Board definition \"%1\": %2").arg(Native(path), what));
}

bool HasChildElements(const QDomElement& element)
{
    // True when the element holds any child element. Used to refuse elements where only text
    // belongs.
    return !element.firstChildElement().isNull();
}

// Text of a child that must hold text only; a required child that is missing is an error.
QString ChildText(const QDomElement& root, const QString& name, bool required, const QString& path)
{
    // Only the first child with this name counts; later duplicates are ignored.
    const QDomElement child = root.firstChildElement(name);
    if (child.isNull()) {
        if (required)
            ThrowBoardError(path, QStringLiteral("element %1 is missing").arg(name));
        return {};
    }
    if (HasChildElements(child))
        ThrowBoardError(path, QStringLiteral("element %1 holds elements where text is expected").arg(name));
    return child.text();
}

QStringList ConnectionEntries(const QDomElement& container, const QString& path, bool strict)
{
    QStringList entries;
    for (QDomElement child = container.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Strict mode is used for board files and refuses nested connections. The controller
        // catalogue reads its entries leniently.
        if (strict && HasChildElements(child))
            ThrowBoardError(path, QStringLiteral("connection %1 holds elements").arg(child.tagName()));
        // Each connection is stored as "tag;text", which SplitConnectionEntry takes apart again.
        // Example: <RS>PORTB</RS> gives "RS;PORTB".
        entries.append(child.tagName() + u';' + child.text());
    }
    return entries;
}

QStringList ChildConnections(const QDomElement& root, const QString& name, const QString& path)
{
    const QDomElement container = root.firstChildElement(name);
    if (container.isNull())
        ThrowBoardError(path, QStringLiteral("element %1 is missing").arg(name));
    return ConnectionEntries(container, path, true);
}

bool IsXmlNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool IsXmlNameChar(QChar c)
{
    // Accepts a subset of XML names: a letter or underscore first, then letters, digits, '_', '-',
    // '.' or non-spacing marks. A colon is never accepted.
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c.category() == QChar::Mark_NonSpacing;
}

} // namespace

bool IsValidXmlName(const QString& name)
{
    // "_x-1.2" passes, "1board" fails on its first character, and an empty name fails.
    if (name.isEmpty() || !IsXmlNameStart(name.at(0)))
        return false;
    for (QChar c : name)
        if (!IsXmlNameChar(c))
            return false;
    return true;
}

namespace {

QDomElement AppendText(QDomDocument& doc, QDomElement parent, const QString& name, const QString& text)
{
    QDomElement element = doc.createElement(name);
    // Empty text adds no text node, giving an empty element such as <LINE/>. Reading it back with
    // text() gives an empty string again.
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
    parent.appendChild(element);
    return element;
}

} // namespace

// ----- classes ---------------------------------------------------------------------------------

TCodeList::TCodeList(const TCodeList& other) : Kind(other.Kind), C(other.C), Pascal(other.Pascal), Basic(other.Basic)
{
    // Current must point into this object's own lists, not into the source's. It is therefore
    // derived from Kind rather than copied.
    SetCompiler(Kind);
}

TCodeList& TCodeList::operator=(const TCodeList& other)
{
    C = other.C;
    Pascal = other.Pascal;
    Basic = other.Basic;
    // For the same reason, Current is set again after the lists are copied, so it never points
    // into other.
    SetCompiler(other.Kind);
    return *this;
}

void TCodeList::SetCompiler(int kind)
{
    // Kind keeps any value given, even one outside 1..3; Current is then null.
    Kind = static_cast<quint8>(kind);
    switch (kind) {
    case 1: Current = &C; break;
    case 2: Current = &Pascal; break;
    case 3: Current = &Basic; break;
    default: Current = nullptr; break;
    }
}

QStringList TCodeList::Lines(int kind) const
{
    // Returns a copy of the list for kind 1 (C), 2 (Pascal) or 3 (Basic) whatever the current
    // selection, and an empty list for any other kind.
    switch (kind) {
    case 1: return C;
    case 2: return Pascal;
    case 3: return Basic;
    default: return {};
    }
}

void TExtMem::SetCompiler(int kind)
{
    // Keeps the three code lists of a medium on one language.
    Decl.SetCompiler(kind);
    Init.SetCompiler(kind);
    Read.SetCompiler(kind);
}

TExtMem* TBoard::SelectedMedium() const
{
    // Gives null for -1, the value a board keeps when no medium is marked selected, and for any
    // index past the list.
    if (SelectedExtMem < 0 || SelectedExtMem >= static_cast<int>(ExtMems.size()))
        return nullptr;
    return ExtMems[SelectedExtMem].get();
}

QStringList TBoard::ExtMemNames() const
{
    QStringList names;
    for (const auto& medium : ExtMems)
        names.append(medium->Name);
    return names;
}

ConnectionEntry SplitConnectionEntry(const QString& entry)
{
    // Splits at the first ';' only, so text that itself holds ';' stays whole: "D0;A;B" gives "D0"
    // and "A;B". An entry without ';' becomes the first part.
    const qsizetype at = entry.indexOf(u';');
    if (at < 0)
        return {entry, QString()};
    return {entry.left(at), entry.mid(at + 1)};
}

// ----- folders ---------------------------------------------------------------------------------

QString ProgramBoardDefsDir()
{
    const QString found = FindCaseInsensitive(ProgramDataDir(), kBoardDefs);
    // When the folder is not found, a path under the program folder is still built, and that
    // folder may not exist.
    return found.isEmpty() ? ProgramDataDir() + u'/' + kBoardDefs : found;
}

QString UserBoardDefsDir(bool create)
{
    const QString found = FindCaseInsensitive(UserDir(), kBoardDefs);
    if (!found.isEmpty())
        return found;
    const QString dir = UserDir() + u'/' + kBoardDefs;
    // The folder is created only when asked for; a failed creation throws FileError.
    if (create && !QDir().mkpath(dir))
        throw FileError(QStringLiteral("Cannot create folder \"%1\".").arg(Native(dir)));
    return dir;
}

namespace {

void FindFilesRecursiveAt(QStringList& list, const QString& folder, const QString& mask, int depth)
{
    // Adds one separator at the end so file and folder names can be appended directly.
    QString base = folder;
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    const QDir dir(base);
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    // This folder's files come first, sorted by name ignoring case, so the list has the same order
    // from run to run.
    for (const QString& name : dir.entryList({mask}, QDir::Files | QDir::Hidden | QDir::System, order))
        list.append(base + name);
    // Depth 0 is the given folder. At depth 16 files are still listed, but no subfolder is
    // entered.
    if (depth >= kMaxFolderDepth)
        return;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, order)) {
        // Folders whose names start with '.' are skipped, whether hidden or not.
        if (!name.startsWith(u'.'))
            FindFilesRecursiveAt(list, base + name, mask, depth + 1);
    }
}

} // namespace

void FindFilesRecursive(QStringList& list, const QString& folder, const QString& mask)
{
    FindFilesRecursiveAt(list, folder, mask, 0);
}

// ----- reading ---------------------------------------------------------------------------------

QDomDocument LoadXmlDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\".").arg(Native(path)));
    // The size is checked after opening and before any byte is read.
    if (file.size() > kMaxXmlFileBytes)
        throw FileError(QStringLiteral("File \"%1\" is too large.").arg(Native(path)));
    return ParseXmlDocument(file.readAll(), path);
}

QDomDocument ParseXmlDocument(const QByteArray& bytes, const QString& source)
{
    // Building a DOM takes time growing with the square of the nesting depth; our files nest a
    // few levels, so a deeply nested document is refused before it is built.
    QXmlStreamReader scan(bytes);
    int depth = 0;
    // QXmlStreamReader stops at its first error, so malformed input only ends this scan.
    // setContent below then reports it with line and column.
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        // Depth counts open elements, so the 257th nested start element throws.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth)
            throw FileError(QStringLiteral("File \"%1\" nests its elements too deeply.").arg(Native(source)));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        throw FileError(QStringLiteral("File \"%1\" is not well-formed XML (line %2, column %3: %4).")
                            .arg(Native(source))
                            .arg(line)
                            .arg(column)
                            .arg(message));
    }
    return doc;
}

void ReadCodeLines(const QDomElement& element, QStringList& lines)
{
    // Each child element is one code line whatever its tag. Lines are appended, so lines already
    // in the list stay.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        lines.append(child.text());
}

void ReadCodeBlock(const QDomElement& element, TCodeList* codeList)
{
    if (element.isNull() || !codeList)
        return;
    // Reading goes through Current, so SetCompiler selects each list in turn. Afterwards the list
    // is left on kind 3.
    for (int kind = 1; kind <= 3; ++kind) {
        codeList->SetCompiler(kind);
        // A missing language element is a null element with no children, so that language gets no
        // lines.
        ReadCodeLines(element.firstChildElement(QLatin1String(kLanguageElements[kind - 1])), *codeList->Current);
    }
}

std::unique_ptr<TBoard> ReadBoardFile(const QString& path)
{
    // The board's name is the file name without its last suffix: "My.Board.xml" gives "My.Board".
    return ReadBoardDocument(LoadXmlDocument(path), QFileInfo(path).completeBaseName(), path);
}

std::unique_ptr<TBoard> ReadBoardDocument(const QDomDocument& doc, const QString& name, const QString& path)
{
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        ThrowBoardError(path, QStringLiteral("the file has no root element"));

    auto board = std::make_unique<TBoard>();
    // Stays -1 until an EXT_MEM child carries SELECTED="TRUE".
    board->SelectedExtMem = -1;
    board->Name = name;
    auto text = [&](const char* element, bool required = true) {
        return ChildText(root, QLatin1String(element), required, path);
    };
    // Each required element that is missing throws, so a board either loads whole or not at all.
    board->Controller = text("CONTROLLER");
    board->Size = text("SIZE");
    board->Architecture = text("ARHITECTURE");
    board->DefaultDevice = text("DEFAULT_DEVICE");
    board->DefaultClock = text("DEFAULT_CLOCK");
    board->GlcdConnections = ChildConnections(root, QStringLiteral("GLCD_MODULE_CONNECTIONS"), path);
    board->TouchPanelConnections = ChildConnections(root, QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS"), path);
    board->ReadXChNo = text("READ_X_CH_NO");
    board->ReadYChNo = text("READ_Y_CH_NO");
    ReadCodeBlock(root.firstChildElement(QStringLiteral("ADC_INIT")), &board->AdcInit);
    board->AdcThreshold = text("ADC_THRESHOLD");
    board->XMin = text("X_MIN");
    board->XMax = text("X_MAX");
    board->YMin = text("Y_MIN");
    board->YMax = text("Y_MAX");
    const QDomElement calibration = root.firstChildElement(QStringLiteral("CALIBRATION"));
    // CALIBRATION is optional and defaults to "MANUAL". When present, it must hold text only.
    board->Calibration = calibration.isNull() ? QStringLiteral("MANUAL") : text("CALIBRATION");
    ReadCodeBlock(root.firstChildElement(QStringLiteral("MCU_INIT")), &board->McuInit);

    // A missing EXT_MEM gives a null element, so the loop runs zero times and the board has no
    // media.
    const QDomElement extMem = root.firstChildElement(QStringLiteral("EXT_MEM"));
    for (QDomElement child = extMem.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        auto medium = std::make_unique<TExtMem>();
        medium->Name = child.tagName();
        ReadCodeBlock(child.firstChildElement(QStringLiteral("DECL")), &medium->Decl);
        ReadCodeBlock(child.firstChildElement(QStringLiteral("INIT")), &medium->Init);
        ReadCodeBlock(child.firstChildElement(QStringLiteral("READ")), &medium->Read);
        // Only the exact value "TRUE" counts. If several media carry it, the last one is selected.
        if (child.attribute(QStringLiteral("SELECTED")) == QLatin1String("TRUE"))
            board->SelectedExtMem = static_cast<int>(board->ExtMems.size());
        board->ExtMems.push_back(std::move(medium));
    }
    return board;
}

BoardLoadResult LoadBoardFiles(const QStringList& folders)
{
    BoardLoadResult result;
    std::vector<int> origin; // folder index of each loaded board
    QStringList seenFolders;
    for (int f = 0; f < folders.size(); ++f) {
        // Canonical paths leave out folders that do not exist (an empty path) and the same folder
        // given twice, for instance through a link.
        const QString canonical = QFileInfo(folders[f]).canonicalFilePath();
        if (canonical.isEmpty() || seenFolders.contains(canonical))
            continue;
        seenFolders.append(canonical);

        QStringList files;
        FindFilesRecursive(files, folders[f], QStringLiteral("*.xml"));
        const QString top = QDir::cleanPath(folders[f]);
        for (const QString& file : files) {
            const QFileInfo info(file);
            // The controller catalogue lives in the same folder tree but is not a board.
            if (info.fileName().compare(kControllersFile, Qt::CaseInsensitive) == 0)
                continue;
            // The old combined file is split at start-up; where it cannot be moved away (a
            // read-only program folder) it stays and must not be taken for a board.
            if (info.fileName().compare(kCombinedBoardsFile, Qt::CaseInsensitive) == 0 &&
                QDir::cleanPath(info.path()) == top)
                continue;
            std::unique_ptr<TBoard> board;
            try {
                board = ReadBoardFile(file);
            } catch (const FileError&) {
                // A file that cannot be read is recorded and skipped, and loading goes on with the
                // next file.
                result.failedFiles.append(file);
                continue;
            }
            // A board of a later folder (the user's) takes the place of an earlier one of its name.
            bool replaced = false;
            for (size_t i = 0; i < result.boards.size(); ++i) {
                // Only a board from an earlier folder is replaced, so two files with one name in
                // the same folder both stay. Example: program folder "Alpha", user folder "alpha"
                // gives the user's board at the same index.
                if (origin[i] < f && result.boards[i]->Name.compare(board->Name, Qt::CaseInsensitive) == 0) {
                    result.boards[i] = std::move(board);
                    origin[i] = f;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                result.boards.push_back(std::move(board));
                origin.push_back(f);
            }
        }
    }
    return result;
}

BoardLoadResult LoadBoardFiles()
{
    // Program folder first and user folder second, so user boards win by the rule above.
    return LoadBoardFiles({ProgramBoardDefsDir(), UserBoardDefsDir()});
}

ControllerList ReadControllersFile(const QString& path)
{
    return ReadControllersDocument(LoadXmlDocument(path));
}

ControllerList ReadControllersDocument(const QDomDocument& doc)
{
    ControllerList controllers;
    const QDomElement root = doc.documentElement();
    for (QDomElement c = root.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        TController controller;
        controller.Name = c.tagName();
        for (QDomElement d = c.firstChildElement(); !d.isNull(); d = d.nextSiblingElement()) {
            TDispDimension dimension;
            // The dimension's size is its tag with the first character dropped.
            dimension.Size = d.tagName().mid(1);
            for (QDomElement a = d.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
                ControllerLayout layout;
                layout.Name = a.tagName();
                layout.GlcdConnections =
                    ConnectionEntries(a.firstChildElement(QStringLiteral("GLCD_MODULE_CONNECTIONS")), {}, false);
                layout.TouchPanelConnections =
                    ConnectionEntries(a.firstChildElement(QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS")), {}, false);
                dimension.Architectures.push_back(std::move(layout));
            }
            controller.Dimensions.push_back(std::move(dimension));
        }
        controllers.push_back(std::move(controller));
    }
    return controllers;
}

QString FindControllersFile()
{
    return FindDataFile(kBoardDefs + u'/' + kControllersFile);
}

QString ExpectedControllersFile()
{
    return ProgramBoardDefsDir() + u'/' + kControllersFile;
}

QString ControllerArchitectureElement(int arhitecture)
{
    static const char* const names[] = {"PIC", "DSPIC", "AVR", "_8051", "PIC32", "ARM", "ARM_ST"};
    // Codes 1 to 7 pick the names in order, so 4 gives "_8051"; any other code gives an empty
    // string.
    if (arhitecture < 1 || arhitecture > 7)
        return {};
    return QLatin1String(names[arhitecture - 1]);
}

// ----- writing ---------------------------------------------------------------------------------

bool IsSafeBoardName(const QString& name)
{
    // The name becomes both a file name and a root element name. It must be at most 200
    // characters, hold no ".." and no separators, and be a valid XML name.
    if (name.isEmpty() || name.size() > 200 || name.contains(QLatin1String("..")))
        return false;
    if (name.contains(u'/') || name.contains(u'\\'))
        return false;
    // These two names belong to the folder's own files: the controller catalogue and the old
    // combined boards file.
    if (name.compare(QLatin1String("Controllers"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Boards"), Qt::CaseInsensitive) == 0)
        return false;
    return IsValidXmlName(name);
}

QString UserBoardFilePath(const QString& name)
{
    // The name is checked before any folder is created, so a refused name leaves the disk
    // untouched.
    if (!IsSafeBoardName(name))
        throw FileError(QStringLiteral("\"%1\" cannot be used as a board name.").arg(name));
    // Creates the user folder when needed; this may throw FileError.
    UserBoardDefsDir(true);
    return UserDataFile(kBoardDefs + u'/' + name + QStringLiteral(".xml"));
}

void WriteCodeBlock(QDomElement element, const QStringList& lines, int kind)
{
    // A null element or a kind outside 1..3 is ignored.
    if (element.isNull() || kind < 1 || kind > 3)
        return;
    QDomDocument doc = element.ownerDocument();
    const QString languageName = QLatin1String(kLanguageElements[kind - 1]);
    QDomElement language = element.firstChildElement(languageName);
    // An existing language element is reused, so the block's other languages are kept and only
    // this language's lines are replaced.
    if (language.isNull())
        language = element.appendChild(doc.createElement(languageName)).toElement();
    // All old lines are removed first, so writing twice still stores each line once.
    while (language.hasChildNodes())
        language.removeChild(language.firstChild());
    for (const QString& line : lines)
        AppendText(doc, language, QStringLiteral("LINE"), line);
}

void SaveXmlDocument(const QDomDocument& document, const QString& path)
{
    const QByteArray bytes = document.toByteArray(2);
    // A character XML cannot hold (a control character in a code line, say) would make the file
    // unreadable; refuse to write it rather than lose the board later.
    QDomDocument check;
    // Parsing the bytes just produced proves that they can be read back before the file is
    // replaced.
    if (!check.setContent(bytes))
        throw FileError(
            QStringLiteral("Cannot write \"%1\": the board holds text that XML cannot store.").arg(Native(path)));
    WriteFileBytes(path, bytes);
}

namespace {

QDomDocument NewBoardDocument(QDomElement& root, const QString& rootName)
{
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    // root is an output: the caller fills the returned document through it.
    root = doc.createElement(rootName);
    doc.appendChild(root);
    return doc;
}

} // namespace

void SplitBoardDefinitions(const QString& path, const QString& targetFolder, const QStringList& alsoCheck)
{
    const QDomDocument combined = LoadXmlDocument(path);
    const QDomElement root = combined.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        // Unsafe names, such as "Controllers" or anything that is not a valid XML name, are
        // skipped rather than written.
        if (!IsSafeBoardName(name))
            continue;
        const QString fileName = name + QStringLiteral(".xml");
        // Looks in the target folder and every extra folder, ignoring case. A board that already
        // has a file is left alone, so an existing file is never overwritten.
        bool exists = !FindCaseInsensitive(targetFolder, fileName).isEmpty();
        for (const QString& folder : alsoCheck)
            exists = exists || !FindCaseInsensitive(folder, fileName).isEmpty();
        if (exists)
            continue;
        QDomDocument doc;
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement board = doc.importNode(child, true).toElement();
        doc.appendChild(board);
        QDomElement type = doc.createElement(QStringLiteral("BOARD_TYPE"));
        type.appendChild(doc.createTextNode(QStringLiteral("SYSTEM")));
        // BOARD_TYPE "SYSTEM" becomes the board's first child. Boards built from a project get
        // "USER" instead.
        board.insertBefore(type, board.firstChild());
        SaveXmlDocument(doc, targetFolder + u'/' + fileName);
    }
    const QFileInfo info(path);
    // Renamed to boards.old in its own folder, so the next start-up no longer finds Boards.xml
    // there.
    QFile::rename(path, info.path() + QStringLiteral("/boards.old"));
}

void SplitBoardDefinitionsAtStartUp()
{
    // The user folder is looked at first, then the program folder. Each combined file found is
    // split into the user folder, with the program folder also checked for existing names.
    const QStringList folders = {UserBoardDefsDir(), ProgramBoardDefsDir()};
    for (const QString& folder : folders) {
        const QString combined = FindCaseInsensitive(folder, kCombinedBoardsFile);
        if (combined.isEmpty())
            continue;
        try {
            // UserBoardDefsDir(true) runs inside the try, so a folder that cannot be created also
            // ends in the dialog.
            SplitBoardDefinitions(combined, UserBoardDefsDir(true), {ProgramBoardDefsDir()});
        } catch (const FileError& error) {
            // The error is shown rather than passed on, and start-up goes on with the next folder.
            dmDialogs().ShowErrorDialog(QStringLiteral("Cannot split board definitions"),
                                        QStringLiteral("The combined boards file could not be read."), error.message());
        }
    }
}

QString ReadBoardType(const QString& path)
{
    const QDomDocument doc = LoadXmlDocument(path);
    // A missing BOARD_TYPE gives an empty string.
    return doc.documentElement().firstChildElement(QStringLiteral("BOARD_TYPE")).text();
}

// ----- boards described in project files -------------------------------------------------------

namespace {

// Looked for through every line of a large project, so most lines are turned down by their last
// character and the rest compared in place, without a trimmed copy.
bool IsInfoStart(const QString& line)
{
    static const QString marker = QStringLiteral("PROJECT_INFO_START");
    qsizetype end = line.size();
    // Only ASCII whitespace is stripped here, so trailing non-ASCII characters reach the full
    // comparison.
    while (end > 0 && line[end - 1].unicode() < 0x80 && line[end - 1].isSpace())
        --end;
    if (end == 0)
        return false;
    const char16_t last = line[end - 1].unicode();
    // OR-ing with 0x20 lowercases an ASCII letter, so only lines ending in 't' or 'T', as the
    // marker does, go on. A line ending in "END" is turned down at once.
    if (last < 0x80 && (last | 0x20) != u't')
        return false;
    return SameTextIgnoringCase(QStringView(line).trimmed(), marker);
}

qsizetype InfoStartIndex(const QStringList& lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (IsInfoStart(lines[i]))
            return i;
    return -1;
}

QString RemoveBlanks(QString text)
{
    text.remove(u' ');
    text.remove(u'\t');
    return text;
}

} // namespace

QString ProjectBoardName(const QStringList& projectLines)
{
    // With no marker, InfoStartIndex gives -1, so the search starts at the first line.
    for (qsizetype i = InfoStartIndex(projectLines) + 1; i < projectLines.size(); ++i) {
        const QString line = projectLines[i].trimmed();
        if (line.compare(QLatin1String("PROJECT_INFO_END"), Qt::CaseInsensitive) == 0)
            break;
        const qsizetype eq = line.indexOf(u'=');
        // The key must be "BOARD" exactly, with case, after trimming, and the first such line
        // wins: " BOARD = Alpha " gives "Alpha".
        if (eq > 0 && line.left(eq).trimmed() == QLatin1String("BOARD"))
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString WriteImportedBoardDefinition(const QStringList& projectLines, const QString& boardName)
{
    // The name is checked and the folder created before the project is parsed, so a refused name
    // throws before any other work.
    const QString path = UserBoardFilePath(boardName);

    struct CodeBlockLines {
        const char* start;
        const char* end;
        QStringList lines;
    };
    enum { Tft, Tp, Adc, Mcu, Decl, InitMem, GetData, BlockCount };
    CodeBlockLines blocks[BlockCount] = {
        {"TFT_CONNECTION_START", "TFT_CONNECTION_END", {}},
        {"TP_CONNECTION_START", "TP_CONNECTION_END", {}},
        {"ADC_CODE_START", "ADC_CODE_END", {}},
        {"INIT_MCU_CODE_START", "INIT_MCU_CODE_END", {}},
        {"EXT_MEM_DECL_CODE_START", "EXT_MEM_DECL_CODE_END", {}},
        {"INIT_EXT_MEM_CODE_START", "INIT_EXT_MEM_CODE_END", {}},
        {"GET_DATA_CODE_START", "GET_DATA_CODE_END", {}},
    };
    QHash<QString, QString> keys;
    QString familyWord;
    QString architectureWord;

    qsizetype i = InfoStartIndex(projectLines) + 1;
    while (i < projectLines.size()) {
        const QString& line = projectLines[i++];
        if (line.trimmed().isEmpty())
            continue;
        CodeBlockLines* block = nullptr;
        for (CodeBlockLines& candidate : blocks)
            if (line.contains(QLatin1String(candidate.start)))
                block = &candidate;
        if (block) {
            // Lines are taken verbatim, untrimmed, up to the end marker. If no end marker follows,
            // every remaining line is taken.
            while (i < projectLines.size() && projectLines[i].trimmed() != QLatin1String(block->end))
                block->lines.append(projectLines[i++]);
            // Steps past the end marker so it is not read as a key line.
            ++i; // the end marker
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Blanks anywhere in the key are removed: "X MIN" becomes "XMIN".
        const QString key = RemoveBlanks(line.left(eq));
        if (key == QLatin1String("COMPILER")) {
            const QStringList words = line.mid(eq + 1).split(u' ', Qt::SkipEmptyParts);
            familyWord = words.value(0);
            // "COMPILER = quillC ARM" gives family "quillC" and architecture "ARM". A single word
            // serves as both.
            architectureWord = words.isEmpty() ? QString() : words.last();
        } else if (!keys.contains(key)) {
            keys.insert(key, RemoveBlanks(line.mid(eq + 1)));
        }
    }

    int kind = 0;
    for (int k = 1; k <= 3; ++k) {
        static const char* const families[] = {"quillC", "quillPascal", "quillBasic"};
        // The family is matched to kind 1, 2 or 3 ignoring case; any other word leaves kind 0.
        if (familyWord.compare(QLatin1String(families[k - 1]), Qt::CaseInsensitive) == 0)
            kind = k;
    }

    QDomElement root;
    QDomDocument doc = NewBoardDocument(root, boardName);
    auto add = [&](const char* name, const QString& text) { return AppendText(doc, root, QLatin1String(name), text); };
    // A code block holds what the user wrote in the project's language, and in the other languages
    // what it carries for them (put back into their templates).
    const TArchitecture architecture = ArchitectureOfWord(architectureWord);
    auto addCode = [&](QDomElement parent, const char* name, const QStringList& lines, CodeBlock block) {
        QDomElement element = doc.createElement(QLatin1String(name));
        parent.appendChild(element);
        for (int language = 1; language <= 3; ++language)
            if (const auto code =
                    CodeBoxLinesIn(lines, kind, language, CodeBlockTemplate(block, language, architecture)))
                WriteCodeBlock(element, *code, language);
    };
    auto addConnections = [&](const char* name, const QStringList& lines) {
        QDomElement container = add(name, QString());
        for (const QString& raw : lines) {
            // Blanks are removed from the whole line, so "DATA = PORTA" gives an element DATA
            // holding "PORTA". Lines without '=' are skipped.
            const QString line = RemoveBlanks(raw);
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString connection = line.left(eq);
            // A name that cannot be an element aborts the import with FileError before any file is
            // written.
            if (!IsValidXmlName(connection))
                throw FileError(
                    QStringLiteral("The project's connection \"%1\" cannot be stored in a board definition.")
                        .arg(connection));
            AppendText(doc, container, connection, line.mid(eq + 1));
        }
    };

    add("BOARD_TYPE", QStringLiteral("USER"));
    add("CONTROLLER", keys.value(QStringLiteral("CONTROLLER")));
    add("SIZE", keys.value(QStringLiteral("DIMENSIONS")));
    add("ARHITECTURE", architectureWord);
    add("DEFAULT_DEVICE", keys.value(QStringLiteral("DEVICE")));
    add("DEFAULT_CLOCK", keys.value(QStringLiteral("CLOCK")));
    addConnections("GLCD_MODULE_CONNECTIONS", blocks[Tft].lines);
    addConnections("TOUCH_PANEL_MODULE_CONNECTIONS", blocks[Tp].lines);
    add("READ_X_CH_NO", keys.value(QStringLiteral("READX_ADCHNO")));
    add("READ_Y_CH_NO", keys.value(QStringLiteral("READY_ADCHNO")));
    addCode(root, "ADC_INIT", blocks[Adc].lines, CodeBlock::AdcInit);
    add("ADC_THRESHOLD", keys.value(QStringLiteral("THRESHOLD")));
    // ReadBoardDocument finds each element by name, so the order of X_MIN, Y_MIN, X_MAX and Y_MAX
    // here does not affect reading.
    add("X_MIN", keys.value(QStringLiteral("XMIN")));
    add("Y_MIN", keys.value(QStringLiteral("YMIN")));
    add("X_MAX", keys.value(QStringLiteral("XMAX")));
    add("Y_MAX", keys.value(QStringLiteral("YMAX")));
    addCode(root, "MCU_INIT", blocks[Mcu].lines, CodeBlock::McuInit);
    QDomElement extMem = add("EXT_MEM", QString());
    QString mediumName = keys.value(QStringLiteral("EXT_MEM_TYPE"));
    // A project without EXT_MEM_TYPE gets a medium named "MMC".
    if (mediumName.isEmpty())
        mediumName = QStringLiteral("MMC");
    if (!IsValidXmlName(mediumName))
        throw FileError(
            QStringLiteral("The project's medium \"%1\" cannot be stored in a board definition.").arg(mediumName));
    QDomElement medium = doc.createElement(mediumName);
    // The only medium is marked selected, so the board reads back with SelectedExtMem 0.
    medium.setAttribute(QStringLiteral("SELECTED"), QStringLiteral("TRUE"));
    extMem.appendChild(medium);
    addCode(medium, "DECL", blocks[Decl].lines, CodeBlock::Declarations);
    addCode(medium, "INIT", blocks[InitMem].lines, CodeBlock::MediumInit);
    addCode(medium, "READ", blocks[GetData].lines, CodeBlock::MediumRead);
    add("CALIBRATION", keys.value(QStringLiteral("CALIBRATION")));

    // Nothing is written until the whole document is built, so any throw above leaves no file
    // behind.
    SaveXmlDocument(doc, path);
    return path;
}

} // namespace pw
