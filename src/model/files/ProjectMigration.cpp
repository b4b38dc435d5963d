/*
 * Brings project file text of an older version up to kProjectFileVersion entirely in memory.
 * MigrateProjectLines hands a copy of the lines to a Migration object, whose Run performs each
 * step from the file's version upward: step 0 adds the per-screen settings, the version line, the
 * new code blocks and the resource options, step 1 changes nothing, and step 2 halves every
 * diagram's scale and rewrites the diagram texts. The two steps share the lines, the screens read
 * from the diagram texts, and a flag recording whether those screens were read, so step 2 reuses
 * the screens step 0 loaded. The caller's lines are replaced only when every step succeeded.
 */
#include "model/files/ProjectMigration.h"

#include "diagram/DiagramText.h"
#include "model/objects/DisplayObjects.h"
#include "model/files/ProjectFileFormat.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"
#include "platform/ColorText.h"
#include "platform/FileError.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace pw {

namespace {

// Marker lines of the screen section and the project information; each end marker is searched only
// after its start marker.
const QString kScreenSection = QStringLiteral("SCREEN_SECTION");
const QString kScreenSectionEnd = QStringLiteral("SCREEN_SECTION_END");
const QString kInfoStart = QStringLiteral("PROJECT_INFO_START");
const QString kInfoEnd = QStringLiteral("PROJECT_INFO_END");

// The language taken from a version 0 file's COMPILER line; with NoLanguage every routine skeleton
// is empty, so only the block markers are written.
enum Language { NoLanguage = 0, LangC = 1, LangPascal = 2, LangBasic = 3 };

// Line indexes of a section's start and end markers; a missing marker stays -1, and an end at or
// before the start counts as not found.
struct Section {
    int start = -1;
    int end = -1;
    bool found() const { return start >= 0 && end > start; }
};

// The project information starts at a whole line, letter case ignored (where the version is
// looked for); the other section lines are found trimmed.
int FindStartLine(const QStringList& lines, const QString& text)
{
    // Only the project information start is matched as a whole line with case ignored; every other
    // marker goes to FindSectionLine.
    if (text != kInfoStart)
        return FindSectionLine(lines, text);
    for (int i = 0; i < lines.size(); ++i)
        if (SameTextIgnoringCase(lines[i], text))
            return i;
    return -1;
}

Section FindSection(const QStringList& lines, const QString& startLine, const QString& endLine)
{
    Section s;
    s.start = FindStartLine(lines, startLine);
    // The end is searched only when the start exists and only below it, so an end marker standing
    // above the start is never taken.
    if (s.start >= 0)
        s.end = FindSectionLine(lines, endLine, s.start + 1);
    return s;
}

// The number of the last "ScreenCount=" line of the section (searching backwards); 0 when none.
int SectionScreenCount(const QStringList& lines, const Section& section)
{
    // Searches from the line before the end marker up to, but not including, the start marker, so
    // the last ScreenCount line wins; a value that is not a number reads as 0, just as a missing
    // line does.
    for (int i = section.end - 1; i > section.start; --i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1String("ScreenCount=")))
            return ValueAfterEquals(trimmed).trimmed().toInt();
    }
    return 0;
}

Language LanguageOfCompiler(const QString& value)
{
    // The compiler name may appear anywhere in the value and case is ignored; a value matching
    // none of the three gives NoLanguage.
    const QString upper = value.trimmed().toUpper();
    if (upper.contains(QLatin1String("QUILLC")))
        return LangC;
    if (upper.contains(QLatin1String("QUILLPASCAL")))
        return LangPascal;
    if (upper.contains(QLatin1String("QUILLBASIC")))
        return LangBasic;
    return NoLanguage;
}

QStringList RoutineHead(Language language, const QString& name)
{
    switch (language) {
    case LangC: return {QStringLiteral("void %1() {").arg(name)};
    // Pascal's head takes two lines, so its skeleton is one line longer than the others.
    case LangPascal: return {QStringLiteral("procedure %1();").arg(name), QStringLiteral("  begin")};
    case LangBasic: return {QStringLiteral("sub procedure %1()").arg(name)};
    default: return {};
    }
}

QStringList RoutineEnd(Language language)
{
    switch (language) {
    case LangC: return {QStringLiteral("}")};
    case LangPascal: return {QStringLiteral("  end;")};
    case LangBasic: return {QStringLiteral("end sub")};
    default: return {};
    }
}

QString PlaceCodeHere(Language language)
{
    switch (language) {
    case LangC: return QStringLiteral("  // Place your code here");
    case LangPascal: return QStringLiteral("    // Place your code here");
    case LangBasic: return QStringLiteral("  ' Place your code here");
    default: return {};
    }
}

QStringList RoutineSkeleton(Language language, const QString& name)
{
    // For example, LangC with "Init_MCU" gives "void Init_MCU() {", the "Place your code here"
    // line and "}".
    if (language == NoLanguage)
        return {};
    return RoutineHead(language, name) + QStringList{PlaceCodeHere(language)} + RoutineEnd(language);
}

// The read routine's head follows pic32: its count and num parameters are dword/longword/unsigned
// long on PIC32 and word/unsigned int otherwise; NoLanguage gives no lines at all.
QStringList GetDataSkeleton(Language language, bool pic32)
{
    QString head;
    switch (language) {
    case LangC:
        head = QStringLiteral("char* ") + QStringLiteral("GLCD") +
               (pic32 ? QStringLiteral("_Get_Data(unsigned long offset, unsigned long count, unsigned long *num) {")
                      : QStringLiteral("_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) {"));
        return {head, PlaceCodeHere(language), QStringLiteral("}")};
    case LangPascal:
        head = QStringLiteral("function ") + QStringLiteral("GLCD") +
               (pic32 ? QStringLiteral("_Get_Data(offset: dword; count: dword; var num: dword): ^byte;")
                      : QStringLiteral("_Get_Data(offset: dword; count: word; var num: word): ^byte;"));
        return {head, QStringLiteral("  begin"), PlaceCodeHere(language), QStringLiteral("  end;")};
    case LangBasic:
        head =
            QStringLiteral("sub function ") + QStringLiteral("GLCD") +
            (pic32 ? QStringLiteral(
                         "_Get_Data(dim offset as longword, dim count as longword; dim byref num as longword) as ^byte")
                   : QStringLiteral(
                         "_Get_Data(dim offset as longword, dim count as word; dim byref num as word) as ^byte"));
        return {head, PlaceCodeHere(language), QStringLiteral("end sub")};
    default: return {};
    }
}

class Migration {
public:
    Migration(QStringList lines, const MigrationInputs& inputs) : m_lines(std::move(lines)), m_in(inputs) {}

    // Steps run from the file's version up to the current one. For version 0 with current 3, that
    // means Step0To1, a step that does nothing, then Step2To3; version 2 runs only Step2To3. The
    // first failing result is returned with m_lines half changed, and the caller then throws them
    // away.
    int Run(int version)
    {
        // Versions below 0 have never been written; they are taken as the oldest.
        for (int step = std::max(version, 0); step < kProjectFileVersion; ++step) {
            const int result = step == 0 ? Step0To1() : step == 2 ? Step2To3() : int(kMigrationDone);
            if (result != kMigrationDone)
                return result;
        }
        // Rewrites the VERSION line that step 0 inserted, or that the file already held, to the
        // current version.
        SetProjectVersionLine(m_lines, kProjectFileVersion);
        return kMigrationDone;
    }

    const QStringList& lines() const { return m_lines; }

private:
    // Reads the diagram texts named by the screen section; false when not all of them read.
    bool LoadScreens(const Section& section)
    {
        const int count = SectionScreenCount(m_lines, section);
        std::vector<std::unique_ptr<TMyScreen>> screens;
        if (count == 0) {
            // A project without screens reads whole only when it holds no diagram text either.
            m_loaded = !m_lines.mid(0, section.start).join(QString()).trimmed().size();
            return m_loaded;
        }
        // A file holding more diagram texts than it names screens would lose the others when it is
        // rewritten; it is not migrated.
        try {
            // The texts are read once here only to be counted; a FileError means some text does
            // not read, and both cases leave m_screens and m_loaded as they were.
            if (ReadDiagramTexts(m_lines.mid(0, section.start), TextSizeLimit::Unlimited).size() != size_t(count))
                return false;
        } catch (const FileError&) {
            return false;
        }
        if (LoadDiagramsForMigration(m_lines, count, &screens, m_in.context) != 0)
            return false;
        m_screens = std::move(screens);
        m_loaded = true;
        return true;
    }

    int Step0To1()
    {
        const Section section = FindSection(m_lines, kScreenSection, kScreenSectionEnd);
        if (!section.found())
            return kMigrationNoScreenSection;
        // When the screens do not load, step 0 still goes on without the per-screen lines, and
        // step 2 later refuses the file.
        if (LoadScreens(section)) {
            size_t next = 0;
            const QString indent(16, u' ');
            // Each ScreenName line receives four lines below it, taken from the next loaded screen
            // in order. For example, a portrait diagram with its grid shown gets
            // ScreenOrientation=1 and ScreenShowGrid=-1. The loop stops at the end marker or once
            // the screens run out.
            for (int i = section.start + 1; i < m_lines.size() && next < m_screens.size(); ++i) {
                if (SameTextIgnoringCase(m_lines[i].trimmed(), kScreenSectionEnd))
                    break;
                if (!m_lines[i].trimmed().startsWith(QLatin1String("ScreenName=")))
                    continue;
                const TatDiagram& d = *m_screens[next++]->Diagram;
                const QStringList inserted = {
                    indent + QStringLiteral("StaticScreen=False"),
                    indent + QStringLiteral("ScreenOrientation=") +
                        (d.Page.Orientation == PageOrientation::poPortrait ? u'1' : u'0'),
                    indent + QStringLiteral("ScreenShowGrid=") +
                        (d.Grid.Visible ? QStringLiteral("-1") : QStringLiteral("0")),
                    indent + QStringLiteral("ScreenGridColor=") + ColorToString(d.Grid.Pen.Color),
                };
                for (int k = 0; k < inserted.size(); ++k)
                    m_lines.insert(i + 1 + k, inserted[k]);
                // Skips the four inserted lines so that the index lands back on the screen's own
                // lines.
                i += int(inserted.size());
            }
        }

        Section info = FindSection(m_lines, kInfoStart, kInfoEnd);
        if (!info.found())
            return kMigrationNoProjectInfo;
        // An empty information section gets a blank line, so the version line still lands two
        // below the start, where SetProjectVersionLine looks for it.
        if (info.end == info.start + 1)
            m_lines.insert(info.start + 1, QString());
        const int versionLine = info.start + 2;
        m_lines.insert(versionLine, QStringLiteral("VERSION=1"));

        Language language = NoLanguage;
        const TBoard* board = nullptr;
        bool pic32 = false;
        // Keys are matched by substring in the order of the branches, so a line holding both BOARD
        // and COMPILER counts as a board line only.
        for (int i = versionLine; i < m_lines.size(); ++i) {
            const QString line = m_lines[i].trimmed();
            const QString value = ValueAfterEquals(line).trimmed();
            if (line.contains(QLatin1String("BOARD"))) {
                // Without settings, or with a board that is not known, no external medium code is
                // produced later.
                board = m_in.settings ? m_in.settings->FindBoard(value) : nullptr;
            } else if (line.contains(QLatin1String("CALIBRATION"))) {
                if (value.contains(QLatin1String("Use Calibration Constants")))
                    m_lines[i] = QStringLiteral("CALIBRATION   = Preset");
            } else if (line.contains(QLatin1String("ORIENTATION"))) {
                // Removing the line and stepping i back leaves i on the line that followed it once
                // the loop increments.
                m_lines.removeAt(i--);
            } else if (line.contains(QLatin1String("COMPILER"))) {
                language = LanguageOfCompiler(value);
                // The read routine's parameter types follow the file's own compiler.
                pic32 = ArchitectureOfCompilerName(value) == _arPIC32;
            } else if (line.contains(QLatin1String("ADC_CODE_START"))) {
                // The routine head goes just below the start marker; subtracting 1 makes the loop
                // resume on the first line after the head.
                i = InsertAt(i + 1, RoutineHead(language, QStringLiteral("Init_ADC"))) - 1;
            } else if (line.contains(QLatin1String("ADC_CODE_END"))) {
                // The routine end goes above the end marker and i moves to that marker. The new
                // blocks follow it and i is set just before the line after them. The blocks use
                // the language and board only if COMPILER and BOARD lines came before this point.
                i = InsertAt(i, RoutineEnd(language));
                i = InsertAt(i + 1, NewCodeBlocks(language, board, pic32)) - 1;
            } else if (line.contains(QLatin1String("TFT_Set_Active"))) {
                m_lines[i].replace(QLatin1String("SetIndex"), QLatin1String("Set_Index"));
                m_lines[i].replace(QLatin1String("WriteCommand"), QLatin1String("Write_Command"));
                m_lines[i].replace(QLatin1String("WriteData"), QLatin1String("Write_Data"));
            } else if (line.contains(kInfoEnd)) {
                // The resource options go above the end marker, and the scan stops, because the
                // marker has moved below them.
                InsertAt(i, {QStringLiteral("RSRC_FORMAT   = CODE"), QStringLiteral("RSRC_JPEG2BMP = True"),
                             QStringLiteral("RSRC_FILESYS  = True"), QString()});
                break;
            }
        }
        return kMigrationDone;
    }

    // Inserts the lines at index; returns the index after them.
    int InsertAt(int index, const QStringList& inserted)
    {
        for (const QString& line : inserted)
            m_lines.insert(index++, line);
        return index;
    }

    static QStringList NewCodeBlocks(Language language, const TBoard* board, bool pic32)
    {
        std::unique_ptr<TExtMem> medium;
        // An external medium is used only when the language is known and the board has a selected
        // medium. It is built from that medium and set to the file's language, and its code
        // replaces the declaration, init and read skeletons.
        if (language != NoLanguage && board && board->SelectedMedium()) {
            medium = std::make_unique<TExtMem>(*board->SelectedMedium());
            medium->SetCompiler(language);
        }
        QStringList out{QString(), QStringLiteral("INIT_MCU_CODE_START")};
        out += RoutineSkeleton(language, QStringLiteral("Init_MCU"));
        out += {QStringLiteral("INIT_MCU_CODE_END"), QString(), QStringLiteral("EXT_MEM_DECL_CODE_START")};
        if (medium)
            out += medium->Decl.CurrentLines();
        else
            out += language == LangBasic ? QStringLiteral("' Place your global declarations here")
                                         : QStringLiteral("// Place your global declarations here");
        out += {QStringLiteral("EXT_MEM_DECL_CODE_END"), QString(), QStringLiteral("INIT_EXT_MEM_CODE_START")};
        out += medium ? medium->Init.CurrentLines() : RoutineSkeleton(language, QStringLiteral("Init_Ext_Mem"));
        out += {QStringLiteral("INIT_EXT_MEM_CODE_END"), QString(), QStringLiteral("GET_DATA_CODE_START")};
        out += medium ? medium->Read.CurrentLines() : GetDataSkeleton(language, pic32);
        out += QStringLiteral("GET_DATA_CODE_END");
        return out;
    }

    int Step2To3()
    {
        const Section section = FindSection(m_lines, kScreenSection, kScreenSectionEnd);
        if (!section.found())
            return kMigrationNoScreenSection;
        // Scaling needs every diagram: a file read at the old scale must never be saved as new.
        if (!m_loaded && !LoadScreens(section))
            return kMigrationUnreadableDiagrams;
        for (const auto& screen : m_screens)
            HalveScale(*screen->Diagram);

        // The new file is the rewritten diagram texts followed by everything from the screen
        // section down; whatever stood above the section is replaced by them.
        QStringList out;
        for (const auto& screen : m_screens)
            out += DiagramTextLines(*screen);
        out += m_lines.mid(section.start);
        const int start = FindStartLine(out, kInfoStart);
        const int end = start < 0 ? -1 : FindSectionLine(out, kInfoEnd, start + 1);
        // m_lines is replaced only after the information end is found, so a failure here leaves it
        // as step 0 left it.
        if (end < 0)
            return kMigrationNoProjectInfo;
        m_lines = out;
        InsertAt(end,
                 {QStringLiteral("//FONT SPACE OPTIONS"), QStringLiteral("ONE_PIXEL_SPACE_WIDTH = True"), QString()});
        return kMigrationDone;
    }

    void HalveScale(TatDiagram& d) const
    {
        // The zoom is doubled while the geometry is halved. For example, a block at Left 100 with
        // Width 40 ends up at 50 and 20.
        d.Zoom *= 2;
        for (DiagramControl* control : d.Controls()) {
            if (auto* line = dynamic_cast<DiagramLine*>(control)) {
                line->X0 /= 2;
                line->Y0 /= 2;
                line->X1 /= 2;
                line->Y1 /= 2;
                continue;
            }
            auto* block = dynamic_cast<Block*>(control);
            // A group's bounds are its members', which are scaled on their own.
            if (!block || block->IsGroup())
                continue;
            // Only positive values are halved; zero and negative values stay as they are.
            if (block->Left() > 0)
                block->SetLeft(block->Left() / 2);
            if (block->Top() > 0)
                block->SetTop(block->Top() / 2);
            if (block->Width() > 0)
                block->SetWidth(block->Width() / 2);
            if (block->Height() > 0)
                block->SetHeight(block->Height() / 2);
            // Only the first text cell's font is scaled.
            if (!block->TextCells.empty() && block->TextCells[0].Font.Size > 0)
                block->TextCells[0].Font.Size /= 2;
            if (auto* image = dynamic_cast<TDgrImage*>(block)) {
                // An image whose picture file exists gets a picture size equal to its new halved
                // size, rounded half to even.
                if (PictureFileExists(image->PicturePath)) {
                    image->PictureWidth = RoundHalfEven(image->Width());
                    image->PictureHeight = RoundHalfEven(image->Height());
                } else {
                    // The no-picture image it shows becomes its picture, at that picture's size.
                    if (image->Picture.isEmpty())
                        image->Picture = FindPlaceholderPicture().Bytes;
                    image->SetWidth(37);
                    image->SetHeight(31);
                    image->PictureWidth = 37;
                    image->PictureHeight = 31;
                }
            }
            // A round box with zero pen width is given width 1.
            if (auto* box = dynamic_cast<TDgrBoxRound*>(block); box && box->Pen.Width == 0)
                box->Pen.Width = 1;
        }
    }

    bool PictureFileExists(const QString& stored) const
    {
        // An empty path never exists. A relative path is resolved against the project folder, and
        // with no folder it counts as missing.
        if (stored.trimmed().isEmpty())
            return false;
        const QString path = NormalizeStoredPath(stored);
        if (QFileInfo(path).isAbsolute())
            return QFileInfo(path).isFile();
        return !m_in.projectFolder.isEmpty() && QFileInfo(QDir(m_in.projectFolder).filePath(path)).isFile();
    }

    QStringList m_lines;
    const MigrationInputs& m_in;
    std::vector<std::unique_ptr<TMyScreen>> m_screens;
    bool m_loaded = false;
};

} // namespace

int LoadDiagramsForMigration(const QStringList& lines, int count, std::vector<std::unique_ptr<TMyScreen>>* target,
                             const std::shared_ptr<const DisplayContext>& context)
{
    // Each screen is created with pointers to the screens read so far. Nothing is appended to
    // target until all of them have read, so any failure leaves target as it was.
    if (count <= 0)
        return 1;
    if (!target)
        return 2;
    try {
        const std::vector<ComponentObject> texts = ReadDiagramTexts(lines, TextSizeLimit::Unlimited);
        if (texts.size() < size_t(count))
            return 3;
        // The stored objects bring their names; nothing is looked up for them.
        DisplayContext reading = context ? *context : DisplayContext::Default();
        reading.UniqueName = nullptr;
        std::vector<std::unique_ptr<TMyScreen>> read;
        for (int i = 0; i < count; ++i) {
            auto screen = std::make_unique<TMyScreen>(context, ScreenPointers(read));
            ReadDiagramObject(texts[size_t(i)], *screen->Diagram, &reading);
            read.push_back(std::move(screen));
        }
        for (auto& screen : read)
            target->push_back(std::move(screen));
    } catch (const FileError&) {
        return 3;
    }
    return 0;
}

void SetProjectVersionLine(QStringList& lines, int version)
{
    const int start = FindStartLine(lines, kInfoStart);
    if (start < 0 || start + 2 >= lines.size() || !lines[start + 2].contains(QLatin1String("VERSION")))
        return;
    lines[start + 2] = ProjectInfoLine(QStringLiteral("VERSION"), QString::number(version));
}

int MigrateProjectLines(QStringList& lines, const MigrationInputs& inputs)
{
    // A newer version is refused with the lines left untouched, and the current version needs no
    // work.
    const int version = ProjectFileVersion(lines);
    if (version > kProjectFileVersion)
        return kMigrationNewerVersion;
    if (version == kProjectFileVersion)
        return kMigrationDone;
    // The migration works on its own copy of the lines, which replaces the caller's lines only on
    // kMigrationDone.
    Migration migration(lines, inputs);
    const int result = migration.Run(version);
    if (result == kMigrationDone)
        lines = migration.lines();
    return result;
}

} // namespace pw
