// The three readers of a project file: the project information into a target, the
// diagram texts into new screens, and the screen section into the screens' settings.
#include "model/ProjectFiles.h"

#include "model/Project.h"

#include "diagram/DiagramText.h"
#include "model/files/Bitmaps.h"
#include "model/objects/DisplayObjects.h"
#include "model/NameSettling.h"
#include "model/files/NotUnderstood.h"
#include "model/files/ProjectFileFormat.h"
#include "model/settings/TargetRules.h"
#include "platform/BoolText.h"
#include "platform/ColorText.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"
#include "platform/IntText.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <QFileInfo>
#include <QScopeGuard>

namespace pw {

namespace {

// The lines after start up to the first line that begins with endMarker (excluded); index is left
// on the line after the end line (or at the end of the lines).
QStringList TakeBlock(const QStringList& lines, int& index, const QString& endMarker)
{
    // The end line is consumed but never appended. For lines "a", "b", "END x", "c" with index 0
    // and marker "END", the block is "a", "b" and index ends at 3. With no end line, every
    // remaining line is taken and index ends at lines.size().
    QStringList block;
    while (index < lines.size()) {
        const QString& line = lines[index++];
        if (line.startsWith(endMarker))
            break;
        block.append(line);
    }
    return block;
}

int IntValue(const QString& key, const QString& text)
{
    // Throws a FileError that names the key and the text. The screen section turns it into a
    // DamagedProjectError that carries the file line.
    const std::optional<int32_t> value = IntFromText(text);
    if (!value)
        throw FileError(QStringLiteral("%1: '%2' is not a valid integer value").arg(key, text));
    return *value;
}

// A colour of the screen section, checked on its own line so that a bad one is named with it.
const QString& CheckedColourText(const QString& text)
{
    TColor colour = 0;
    // An empty colour passes unchecked and stays empty.
    if (!text.isEmpty() && !StringToColor(text, &colour))
        throw FileError(QStringLiteral("'%1' is not a valid colour").arg(text));
    return text;
}

bool BoolValue(const QString& key, const QString& text)
{
    // The text is trimmed for the conversion, but the error quotes it untrimmed.
    const std::optional<bool> value = BoolFromText(text.trimmed());
    if (!value)
        throw FileError(QStringLiteral("%1: '%2' is not a valid boolean value").arg(key, text));
    return *value;
}

// The values of a project information section, by their meaning. A key the section lacks (or
// leaves empty where an empty value means nothing) is none.
struct StoredInformation {
    // Each optional is none when the key is missing or its value is empty, so the board's or the
    // language's default applies later.
    std::optional<QString> Board, Compiler, Controller, Dimensions, Device, Clock;
    std::optional<QString> ReadX, ReadY, Threshold, XMin, XMax, YMin, YMax;
    std::optional<QStringList> AdcCode, McuCode, DeclarationCode, MediumInitCode, ReadCode;
    std::optional<std::vector<ConnectionEntry>> DisplayConnections;
    // Not optional: every TP_CONNECTION block adds its entries. A later TFT_CONNECTION block
    // replaces an earlier one.
    std::vector<ConnectionEntry> TouchConnections;
    std::optional<bool> TouchPanel, Preset, External, JpegAsBmp, FileSystem, ExternalResources, OnePixelSpace;
};

std::vector<ConnectionEntry> StoredConnections(const QStringList& block)
{
    std::vector<ConnectionEntry> entries;
    for (const QString& line : block) {
        // Blank lines inside a connection block are skipped.
        if (line.trimmed().isEmpty())
            continue;
        ConnectionEntry entry;
        SplitNameValue(line, entry.name, entry.value);
        entries.push_back(entry);
    }
    return entries;
}

StoredInformation ReadStoredInformation(const QStringList& lines)
{
    StoredInformation info;
    static const QString infoStart = QStringLiteral("PROJECT_INFO_START");
    int i = 0;
    for (int k = 0; k < lines.size(); ++k)
        if (SameTextIgnoringCase(lines[k], infoStart)) {
            i = k + 1;
            break;
        }

    // code points at the StoredInformation list that the block fills.
    struct Block {
        const char* start;
        const char* end;
        std::optional<QStringList> StoredInformation::*code;
    };
    // The ADC block is tested in the main chain before the connection blocks; the others are
    // tested only after every key of that chain has failed.
    static const Block adcBlock = {"ADC_CODE_START", "ADC_CODE_END", &StoredInformation::AdcCode};
    static const Block laterBlocks[] = {
        {"INIT_MCU_CODE_START", "INIT_MCU_CODE_END", &StoredInformation::McuCode},
        {"EXT_MEM_DECL_CODE_START", "EXT_MEM_DECL_CODE_END", &StoredInformation::DeclarationCode},
        {"INIT_EXT_MEM_CODE_START", "INIT_EXT_MEM_CODE_END", &StoredInformation::MediumInitCode},
        {"GET_DATA_CODE_START", "GET_DATA_CODE_END", &StoredInformation::ReadCode},
    };
    // The code blocks hold the stored lines as they are (no template for an empty block).
    const auto readBlock = [&](const Block& block) {
        // Moves i past the block's end line, so the block's lines are never read as keys. An empty
        // block still sets the field, and the stored empty lines win over any default.
        info.*block.code = TakeBlock(lines, i, QLatin1String(block.end));
    };
    static const struct {
        const char* key;
        std::optional<QString> StoredInformation::*value;
    } calibrationValues[] = {
        {"THRESHOLD", &StoredInformation::Threshold}, {"XMIN", &StoredInformation::XMin},
        {"XMAX", &StoredInformation::XMax},           {"YMIN", &StoredInformation::YMin},
        {"YMAX", &StoredInformation::YMax},
    };

    while (i < lines.size()) {
        const QString& line = lines[i++];
        const auto has = [&](const char* key) { return line.contains(QLatin1String(key)); };
        // The value after the '=' is trimmed. For "CLOCK = 16000000 " it is "16000000".
        const QString value = ValueAfterEquals(line).trimmed();
        const auto text = [&](std::optional<QString>& field) {
            if (!value.isEmpty())
                field = value;
        };
        // The first key found decides, in this order.
        if (line.startsWith(QLatin1String("BOARD"))) {
            text(info.Board);
        } else if (has("COMPILER")) {
            text(info.Compiler);
        } else if (has("CONTROLLER")) {
            text(info.Controller);
        } else if (has("DIMENSIONS")) {
            text(info.Dimensions);
        } else if (has("DEVICE")) {
            text(info.Device);
        } else if (has("CLOCK")) {
            text(info.Clock);
        } else if (has("RSRC_FORMAT")) {
            // A line that names neither CODE nor BINARY leaves External none, which reads as false
            // later.
            if (line.contains(QLatin1String("CODE")))
                info.External = false;
            else if (line.contains(QLatin1String("BINARY")))
                info.External = true;
        } else if (has("RSRC_JPEG2BMP")) {
            // A value that is not a boolean counts as true here and for RSRC_FILESYS and
            // TP_CHECKED.
            info.JpegAsBmp = BoolFromText(value).value_or(true);
        } else if (has("RSRC_FILESYS")) {
            info.FileSystem = BoolFromText(value).value_or(true);
        } else if (has("TP_CHECKED")) {
            info.TouchPanel = BoolFromText(value).value_or(true);
        } else if (has("READX_ADCHNO")) {
            text(info.ReadX);
        } else if (has("READY_ADCHNO")) {
            text(info.ReadY);
        } else if (has(adcBlock.start)) {
            readBlock(adcBlock);
        } else if (has("TFT_CONNECTION_START")) {
            info.DisplayConnections = StoredConnections(TakeBlock(lines, i, QStringLiteral("TFT_CONNECTION_END")));
        } else if (has("TP_CONNECTION_START")) {
            for (const ConnectionEntry& entry :
                 StoredConnections(TakeBlock(lines, i, QStringLiteral("TP_CONNECTION_END"))))
                info.TouchConnections.push_back(entry);
        } else {
            // The four later code blocks are tried first, then the calibration values. done keeps
            // a line from matching twice and skips the remaining checks.
            bool done = false;
            for (const Block& block : laterBlocks)
                if (has(block.start)) {
                    readBlock(block);
                    done = true;
                    break;
                }
            for (const auto& entry : calibrationValues)
                if (!done && has(entry.key)) {
                    text(info.*entry.value);
                    done = true;
                }
            if (done)
                continue;
            if (has("CALIBRATION")) {
                if (line.contains(QLatin1String("Manual")))
                    info.Preset = false;
                else if (line.contains(QLatin1String("Preset")))
                    info.Preset = true;
            } else if (has("TP_ENABLE")) {
                // Only exactly "0" or "1" sets the touch panel; any other value leaves what an
                // earlier line gave.
                if (value == QLatin1String("0"))
                    info.TouchPanel = false;
                else if (value == QLatin1String("1"))
                    info.TouchPanel = true;
            } else if (has("EXT_RSRC")) {
                // Unlike the other flags, an unreadable EXT_RSRC value counts as false.
                info.ExternalResources = BoolFromText(value).value_or(false);
            } else if (has("ONE_PIXEL_SPACE_WIDTH")) {
                info.OnePixelSpace = BoolFromText(value).value_or(true);
            }
        }
    }
    return info;
}

std::vector<ConnectionEntry> SplitConnectionEntries(const QStringList& entries)
{
    std::vector<ConnectionEntry> split;
    for (const QString& entry : entries)
        split.push_back(SplitConnectionEntry(entry));
    return split;
}

} // namespace

// ----- project information ------------------------------------------------------------------------

void ProjectFiles::LoadProject_Settings(const QStringList& lines)
{
    // The project's current setting is passed in, so a file without EXT_RSRC keeps it.
    bool external = m_project.ExternalResources();
    const TargetConfig read = ReadProjectTarget(lines, m_project.settings().Catalogue(), external);
    m_project.SetExternalResources(external);
    m_project.TakeReadTarget(read);
}

// Builds the target from the stored board's defaults (or the Custom board's) and then lays over it
// every value the file stored.
TargetConfig ReadProjectTarget(const QStringList& lines, const TargetCatalogue& catalogue, bool& externalResources)
{
    const StoredInformation info = ReadStoredInformation(lines);
    if (info.ExternalResources)
        externalResources = *info.ExternalResources;
    const auto stored = [](const std::optional<QString>& value, const QString& otherwise) {
        return value ? *value : otherwise;
    };

    // What a new project on the stored board with the stored compiler has, then what the project
    // stored over it.
    TargetConfig t;
    // A board name that the catalogue does not list leaves board null, and the project reads as
    // the Custom board.
    const TBoard* board = info.Board ? catalogue.FindBoard(*info.Board) : nullptr;
    t.Board = board ? board->Name : kCustomBoard;
    const QStringList compilers = board ? BoardCompilerNames(*board) : CompilerNames();
    // A stored compiler that is not listed gives an empty name. A board then falls back to its
    // first compiler, while the Custom board keeps the name empty.
    t.Compiler = info.Compiler ? ListedItem(compilers, *info.Compiler) : QString();
    if (t.Compiler.isEmpty() && board)
        t.Compiler = compilers.first();
    t.Language = CompilerKindOfName(t.Compiler);

    // The architecture: the compiler's, then each device chosen in turn may name an ARM variant.
    QStringList devices;
    if (board) {
        const QString& boardDevice = board->DefaultDevice;
        // The architecture comes from the board's first compiler, flagged when the board's default
        // device starts with "STM". It then follows the first device of that architecture.
        t.Architecture = ArchitectureOfCompilerName(compilers.first(), boardDevice.startsWith(QLatin1String("STM")));
        t.Architecture = ArchitectureFollowingDevice(t.Architecture, catalogue.Devices(t.Architecture).value(0));
        const TArchitecture boardArchitecture = ArchitectureOfWord(board->Architecture);
        // _arARM_ST boards list the devices of _arARM.
        devices = catalogue.Devices(boardArchitecture == _arARM_ST ? _arARM : boardArchitecture);
        t.Device = BoardDevice(*board, devices);
    } else {
        t.Architecture = ArchitectureOfCompilerName(t.Compiler);
        devices = catalogue.Devices(t.Architecture);
        t.Device = devices.value(0);
    }
    // The architecture follows each device chosen in turn: the default one, then the stored one.
    t.Architecture = ArchitectureFollowingDevice(t.Architecture, t.Device);
    if (info.Device) {
        // A device the list lacks (its compiler is not installed here) is kept as stored.
        t.Device = ListedItem(devices, *info.Device);
        if (t.Device.isEmpty())
            t.Device = *info.Device;
        t.Architecture = ArchitectureFollowingDevice(t.Architecture, t.Device);
    }

    // The controller: the stored one in the catalogue's spelling. A board shows its own with its
    // own size; the Custom board shows the stored one when it lists it, with the stored size when
    // that controller offers it.
    t.Controller = CatalogueControllerName(
        catalogue.Controllers,
        info.Controller ? info.Controller->toUpper() : (board ? board->Controller : CustomControllerNames().first()));
    if (board) {
        t.ShownController = board->Controller;
        t.DisplaySize = board->Size;
    } else {
        t.ShownController = ListedItem(CustomControllerNames(), t.Controller);
        if (t.ShownController.isEmpty())
            t.ShownController = CustomControllerNames().first();
        const QStringList sizes = ControllerSizes(t.ShownController);
        const QString usual = CustomSizeNames().first();
        // The Custom board takes the usual custom size when its controller offers it, else the
        // controller's first size. A stored size is used only when the controller lists it.
        t.DisplaySize = sizes.contains(usual) ? usual : sizes.value(0);
        if (info.Dimensions)
            if (const QString listed = ListedItem(sizes, *info.Dimensions); !listed.isEmpty())
                t.DisplaySize = listed;
    }
    const auto pixels = DisplayPixels(t.DisplaySize);
    // A size name that gives no pixels falls back to 128 by 64.
    t.DisplayWidth = pixels ? pixels->first : 128;
    t.DisplayHeight = pixels ? pixels->second : 64;
    // True only for that board, whose name is compared in any letter case, and a language other
    // than C.
    t.WideCaptionCounters = board &&
                            board->Name.compare(QLatin1String("lumenpad_for_ATmega"), Qt::CaseInsensitive) == 0 &&
                            t.Language != LanguageC;
    t.Clock = stored(info.Clock, board ? board->DefaultClock : QStringLiteral("8000000"));
    t.OnePixelSpace = info.OnePixelSpace.value_or(false);

    // The connections: the controllers file's layout, a board's own, then the stored ones.
    const ControllerLayout* layout =
        FindControllerLayout(catalogue.Controllers, t.Controller, t.DisplaySize, t.Architecture);
    // Display connections by precedence: the stored ones, then the board's, then the controller
    // layout's (at most kConnectionFieldCount), then numbered placeholder labels with no pin.
    if (info.DisplayConnections) {
        t.DisplayPins = PlaceStoredConnections(*info.DisplayConnections, board != nullptr);
    } else if (board) {
        t.DisplayPins = PlaceConnections(SplitConnectionEntries(board->GlcdConnections), true);
    } else if (layout) {
        const auto entries = SplitConnectionEntries(layout->GlcdConnections);
        for (int n = 0; n < int(entries.size()) && n < kConnectionFieldCount; ++n)
            t.DisplayPins.push_back({entries[size_t(n)].name, PinOrTodo(entries[size_t(n)].value), n});
    } else {
        for (int n = 0; n < kConnectionFieldCount; ++n)
            t.DisplayPins.push_back({QStringLiteral("Label_%1").arg(n), kTodo, n});
    }

    TouchPanelConfig& tp = t.TouchPanel;
    // All four touch pins start with no pin. The layout fills them, then the board's entries
    // override, then the stored ones override. The direction pins are listed except on _arARM_ST.
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        pin->Pin = kTodo;
    if (layout && !layout->TouchPanelConnections.isEmpty()) {
        tp.DriveA.Listed = tp.DriveB.Listed = true;
        tp.DriveADirection.Listed = tp.DriveBDirection.Listed = t.Architecture != _arARM_ST;
        for (const ConnectionEntry& entry : SplitConnectionEntries(layout->TouchPanelConnections))
            if (TouchPin* pin = TouchPinNamed(tp, entry.name, t.Architecture))
                pin->Pin = PinOrTodo(entry.value);
    }
    if (board)
        for (const ConnectionEntry& entry : SplitConnectionEntries(board->TouchPanelConnections))
            if (TouchPin* pin = TouchPinNamed(tp, entry.name, t.Architecture))
                pin->Pin = entry.value;
    for (const ConnectionEntry& entry : info.TouchConnections)
        if (TouchPin* pin = TouchPinNamed(tp, entry.name, t.Architecture))
            pin->Pin = entry.value;

    // A file that says nothing about the touch panel reads it as enabled.
    tp.Enabled = info.TouchPanel.value_or(true);
    tp.ReadXChannel = stored(info.ReadX, board ? board->ReadXChNo : kTodo);
    tp.ReadYChannel = stored(info.ReadY, board ? board->ReadYChNo : kTodo);
    tp.Threshold = stored(info.Threshold, board ? board->AdcThreshold : kTodo);
    TouchCalibration& calibration = tp.Calibration;
    // Hand-edited board files spell the calibration in any letter case.
    calibration.Preset =
        info.Preset.value_or(board && board->Calibration.startsWith(QLatin1String("PRESET"), Qt::CaseInsensitive));
    calibration.XMin = stored(info.XMin, board ? board->XMin : kTodo);
    calibration.XMax = stored(info.XMax, board ? board->XMax : kTodo);
    calibration.YMin = stored(info.YMin, board ? board->YMin : kTodo);
    calibration.YMax = stored(info.YMax, board ? board->YMax : kTodo);

    ResourceStorage& resources = t.Resources;
    const TExtMem* medium = board ? board->SelectedMedium() : nullptr;
    resources.External = info.External.value_or(false);
    resources.Medium = medium ? medium->Name : QString();
    resources.JpegAsBmp = info.JpegAsBmp.value_or(true);
    resources.FileSystem = info.FileSystem.value_or(true);

    // The code blocks: the stored lines, else the board's or the medium's code in the language,
    // else the language's template.
    const auto code = [&](const std::optional<QStringList>& storedLines, const TCodeList* defaults, CodeBlock block) {
        if (storedLines)
            return *storedLines;
        const QStringList given = defaults ? defaults->Lines(t.Language) : QStringList();
        return IsEmptyCodeBlock(given) ? CodeBlockTemplate(block, t.Language, t.Architecture) : given;
    };
    t.McuInitCode = code(info.McuCode, board ? &board->McuInit : nullptr, CodeBlock::McuInit);
    tp.AdcInitCode = code(info.AdcCode, board ? &board->AdcInit : nullptr, CodeBlock::AdcInit);
    resources.DeclarationCode = code(info.DeclarationCode, medium ? &medium->Decl : nullptr, CodeBlock::Declarations);
    resources.InitCode = code(info.MediumInitCode, medium ? &medium->Init : nullptr, CodeBlock::MediumInit);
    resources.ReadCode = code(info.ReadCode, medium ? &medium->Read : nullptr, CodeBlock::MediumRead);
    return t;
}

// ----- diagram texts ------------------------------------------------------------------------------

namespace {

QString PictureNote(const TDgrImage& image)
{
    // "Name" alone, or "Name (path)" with the path in the platform's separators.
    return image.PicturePath.isEmpty()
               ? image.Name
               : QStringLiteral("%1 (%2)").arg(image.Name, QDir::toNativeSeparators(image.PicturePath));
}

// The rounded kinds' corner radius; nullptr for the other kinds.
int* CornerRadiusOf(DiagramControl& control)
{
    DisplayObject* object = AsDisplayObject(&control);
    // A control that is not a display object falls to the default case and has no radius.
    switch (object ? object->Kind() : ObjectKind::Box) {
    case ObjectKind::ButtonRound: return &static_cast<TDgrButtonRound&>(control).CornerRadius;
    case ObjectKind::BoxRound: return &static_cast<TDgrBoxRound&>(control).CornerRadius;
    case ObjectKind::CheckBox: return &static_cast<TDgrCheckBox&>(control).CornerRadius;
    case ObjectKind::ProgressBar: return &static_cast<TDgrProgressBar&>(control).CornerRadius;
    default: return nullptr;
    }
}

TDgrImage* AsImage(DiagramControl* control)
{
    DisplayObject* object = AsDisplayObject(control);
    return object && object->Kind() == ObjectKind::Image ? static_cast<TDgrImage*>(control) : nullptr;
}

// Numbers read from a file are brought within what a display can show, so that no rule,
// painter or scroll range computes beyond the integers: positions within +/- the largest side
// the pixel matrix takes (in diagram units of the screen's grid), sizes within 0 and that side,
// corner radii, pen widths and font sizes within that side in pixels. Not a number reads as 0.
class GeometryBounds {
public:
    // m_units is kSide times the larger grid step, clamped to 1..64. A non-finite step counts as 0
    // and so as 1. For a grid of 8 by 4, positions stay within ±8×kSide.
    explicit GeometryBounds(const Diagram& diagram)
    {
        const double grid = std::max(Finite(diagram.Grid.SizeX), Finite(diagram.Grid.SizeY));
        m_units = kSide * std::clamp(grid, 1.0, 64.0);
    }

    // True when anything was changed.
    bool Apply(DiagramControl& control)
    {
        // Reset for each control, so the result reports this control alone.
        m_changed = false;
        // Told apart by kind rather than by dynamic_cast: a project holds thousands of objects,
        // and a cast that fails walks the whole of a deep class tree.
        if (control.IsLine()) {
            auto* line = static_cast<DiagramLine*>(&control);
            for (double* v : {&line->X0, &line->Y0, &line->X1, &line->Y1})
                Bound(*v, -m_units, m_units);
            Bound(line->Pen.Width, 0, kSide);
        } else if (control.IsBlock() && !control.IsGroup()) {
            auto* block = static_cast<Block*>(&control);
            // The four bounds are read into locals and written back once through SetBounds, only
            // when one of them changed. m_changed holds only these four at that point.
            double left = block->Left(), top = block->Top(), width = block->Width(), height = block->Height();
            Bound(left, -m_units, m_units);
            Bound(top, -m_units, m_units);
            Bound(width, 0, m_units);
            Bound(height, 0, m_units);
            if (m_changed)
                block->SetBounds(left, top, width, height);
            Bound(block->MinWidth, 0, int(m_units));
            Bound(block->MinHeight, 0, int(m_units));
            Bound(block->Pen.Width, 0, kSide);
            // Font sizes may be negative, so they are bounded within ±kSide.
            Bound(block->Font.Size, -kSide, kSide);
        }
        // Text cells are bounded for every kind, lines and groups included.
        for (TTextCell& cell : control.TextCells)
            Bound(cell.Font.Size, -kSide, kSide);
        if (int* corner = CornerRadiusOf(control))
            Bound(*corner, 0, kSide);
        return m_changed;
    }

private:
    static constexpr int kSide = TPixelMatrix::kMaxSide;
    static double Finite(double v) { return std::isfinite(v) ? v : 0; }
    template <typename T>
    void Bound(T& value, T low, T high)
    {
        // NaN becomes 0 brought into range. NaN never compares equal, so the second test marks it
        // changed. For int, isnan is always false.
        const T bounded = std::isnan(double(value)) ? std::clamp(T(0), low, high) : std::clamp(value, low, high);
        if (bounded != value || std::isnan(double(value))) {
            value = bounded;
            m_changed = true;
        }
    }
    // These overloads let a call mix int and double arguments, as in Bound(width, 0, m_units),
    // which template deduction alone would reject.
    void Bound(double& value, double low, double high) { Bound<double>(value, low, high); }
    void Bound(int& value, int low, int high) { Bound<int>(value, low, high); }

    // kSide until the constructor scales it by the grid.
    double m_units = kSide;
    bool m_changed = false;
};

} // namespace

void ProjectFiles::ReadScreenDiagram(TMyScreen& screen, const ComponentObject& stored, const QString& projectFolder,
                                     const std::shared_ptr<ImageReading>& images)
{
    TatDiagram& d = *screen.Diagram;
    // Stored objects bring their names: the constructors need not look for free ones (which
    // would search the whole project for every object read). Every image is sized and filled
    // below.
    DisplayContext reading = *m_project.displayContext();
    reading.UniqueName = nullptr;
    reading.Reading = images;
    ReadDiagramObject(stored, d, &reading);
    // Built after reading, so it uses the grid that the read diagram stored.
    GeometryBounds bounds(d);
    for (int i = 0; i < d.ControlCount(); ++i)
        if (bounds.Apply(*d.Control(i)))
            m_readingNotes.Bounded.append(d.Control(i)->Name);
    m_readingNotes.KeptValues.append(NotUnderstoodNotes(d));
    for (int i = 0; i < d.ControlCount(); ++i)
        if (auto* image = AsImage(d.Control(i))) {
            // The pixels are sized with the project's own context. A picture is noted only when
            // loading failed and the image marks its picture unreadable.
            if (!SizeAndLoadImagePixels(*image, *m_project.displayContext(), projectFolder) && image->PictureUnreadable)
                m_readingNotes.Pictures.append(PictureNote(*image));
        }
    d.ShowHint = m_project.settings().ShowObjectHints;
}

void ProjectFiles::LoadDiagramsFromFile(const QStringList& lines)
{
    // The diagram texts are checked before the first screen is appended, so a mismatch adds no
    // screen.
    const std::vector<ComponentObject> diagrams = CheckedProjectDiagrams(lines);
    const QString& projectFile = m_project.ProjectFileName();
    const QString folder = projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absolutePath();
    // One ImageReading serves every screen of the file.
    const auto images = std::make_shared<ImageReading>();
    for (const ComponentObject& stored : diagrams) {
        // Each screen is appended without announcement and then read.
        ReadScreenDiagram(m_project.AppendScreenUnannounced(m_project.NewScreen()), stored, folder, images);
    }
}

// ----- screen section -------------------------------------------------------------------------------

bool ProjectFiles::LoadScreens(const QString& fileName, const QStringList& lines, bool linesGiven)
{
    return ReadScreenSection(fileName, lines, linesGiven).ok;
}

ProjectFiles::ScreenSectionResult ProjectFiles::ReadScreenSection(const QString& fileName, const QStringList& lines,
                                                                  bool linesGiven)
{
    ScreenSectionResult result;

    // Event-routine names come from the objects' own properties.
    const std::vector<std::unique_ptr<TMyScreen>>& screens = m_project.Screens();
    // A screen file collects the handler names of the last screen only; a project file collects
    // those of every screen.
    if (linesGiven) {
        if (!screens.empty())
            m_project.CollectHandlerNames(*screens.back());
    } else {
        for (const auto& screen : screens)
            m_project.CollectHandlerNames(*screen);
    }
    m_project.SetHandlerNames(m_project.HandlerNames()); // sorted, without duplicates

    const QStringList section = ScreenSectionOf(lines);
    const QString projectFolder = QFileInfo(fileName).absolutePath();
    // A screen file's blocks start at the last screen, a project's at the first. With no screens,
    // target is 0 and no block applies.
    size_t target = linesGiven ? (screens.empty() ? 0 : screens.size() - 1) : 0;

    // Running values: a key missing from a block keeps the previous block's value.
    QString name, screenColor, gridColor;
    int layer = 0;
    int orientation = 0;
    bool start = false, isStatic = false, showGrid = false;
    bool collecting = false;
    DiagramControl* legacyObject = nullptr;

    // target advances even past the last screen, so surplus blocks are skipped; applied counts
    // only the blocks that reached a screen.
    const auto applyBlock = [&] {
        if (target < screens.size()) {
            m_project.InitScreen(screens[target].get(), name, layer, gridColor, showGrid, orientation, screenColor,
                                 isStatic, start);
            ++result.applied;
        }
        ++target;
    };

    QString activeName;
    bool activeLine = false;
    // The 1-based number of the line "SCREEN_SECTION" in the file.
    const int sectionLine = std::max(FindSectionLine(lines, QStringLiteral("SCREEN_SECTION")), 0) + 1;
    for (int i = 0; i < section.size(); ++i) {
        try {
            const QString line = section[i].trimmed();
            if (line.isEmpty())
                continue;
            const QString value = ValueAfterEquals(line);
            // A ScreenName line closes the previous block and starts a new one. legacyObject is
            // reset so that later lines do not reach the previous screen's object.
            if (line.startsWith(QLatin1String("ScreenName="))) {
                if (collecting)
                    applyBlock();
                collecting = true;
                legacyObject = nullptr;
                name = value;
            } else if (line.startsWith(QLatin1String("CurrentLayer="))) {
                layer = IntValue(QStringLiteral("CurrentLayer"), value);
            } else if (line.startsWith(QLatin1String("StartScreen="))) {
                start = BoolValue(QStringLiteral("StartScreen"), value);
            } else if (line.startsWith(QLatin1String("StaticScreen="))) {
                isStatic = BoolValue(QStringLiteral("StaticScreen"), value);
            } else if (line.startsWith(QLatin1String("ObjectName="))) {
                // A legacy object block: its event routines and picture up to the ClassName line.
                QString onUp, onDown, onClick, onPress, picture;
                // j stops on the ClassName line, which is read for the class below.
                int j = i + 1;
                for (; j < section.size(); ++j) {
                    const QString l = section[j].trimmed();
                    if (l.contains(QLatin1String("ClassName=")))
                        break;
                    const QString v = ValueAfterEquals(l);
                    if (l.startsWith(QLatin1String("OnUp=")))
                        onUp = v;
                    else if (l.startsWith(QLatin1String("OnDown=")))
                        onDown = v;
                    else if (l.startsWith(QLatin1String("OnClick=")))
                        onClick = v;
                    else if (l.startsWith(QLatin1String("OnPress=")))
                        onPress = v;
                    else if (l.startsWith(QLatin1String("PictureName=")))
                        picture = v; // ".\" stays relative: the project stays movable
                }
                // Without a ClassName line the section stops with ok false. Blocks already closed
                // stay applied; the open block is not applied.
                if (j >= section.size()) {
                    dmDialogs().ShowErrorDialog(
                        QStringLiteral("Cannot load project file"), QStringLiteral("File corrupted."),
                        QStringLiteral("Project file ") + u'"' + fileName + u'"' + QStringLiteral(" is corrupted."));
                    result.ok = false;
                    return result;
                }
                // Handler names are added even when the object is not found.
                for (const QString* n : {&onUp, &onDown, &onClick, &onPress})
                    m_project.AddHandlerName(*n);
                const QString className = ValueAfterEquals(section[j].trimmed());
                // The object is looked up by class and name on the screen that the current block
                // applies to.
                legacyObject = m_project.FindObjectOnScreen(className, value, int(target));
                if (!AsDisplayObject(legacyObject))
                    legacyObject = nullptr;
                if (DisplayObject* object = AsDisplayObject(legacyObject)) {
                    if (!onUp.isEmpty())
                        object->OnUp = onUp;
                    if (!onDown.isEmpty())
                        object->OnDown = onDown;
                    if (!onClick.isEmpty())
                        object->OnClick = onClick;
                    if (!onPress.isEmpty())
                        object->OnPress = onPress;
                    // The block's font is taken from its first text cell.
                    if (auto* block = dynamic_cast<Block*>(legacyObject))
                        if (!block->TextCells.empty())
                            block->Font = block->TextCells[0].Font;
                    if (auto* image = dynamic_cast<TDgrImage*>(legacyObject)) {
                        if (!picture.isEmpty())
                            image->PicturePath = picture;
                        const DisplayContext& context = *m_project.displayContext();
                        // The matrix is sized to the display before the picture is loaded into it.
                        image->SizePixelMatrix(context.DisplayWidth, context.DisplayHeight, context);
                        if (!LoadImagePixels(*image, context, projectFolder) && image->PictureUnreadable)
                            m_readingNotes.Pictures.append(PictureNote(*image));
                    }
                }
                // The loop's increment then steps past the ClassName line.
                i = j;
            } else if (line.startsWith(QLatin1String("ActiveScreen"))) {
                // ActiveScreen ends the section: the open block is applied and no later line is
                // read.
                if (collecting)
                    applyBlock();
                collecting = false;
                activeName = value;
                activeLine = true;
                break;
            } else if (line.startsWith(QLatin1String("ScreenColor"))) {
                screenColor = CheckedColourText(value);
            } else if (line.startsWith(QLatin1String("ScreenOrientation"))) {
                orientation = IntValue(QStringLiteral("ScreenOrientation"), value);
            } else if (line.startsWith(QLatin1String("ScreenShowGrid"))) {
                // An unreadable ScreenShowGrid reads as false, whereas StartScreen and
                // StaticScreen throw.
                showGrid = BoolFromText(value.trimmed()).value_or(false);
            } else if (line.startsWith(QLatin1String("ScreenGridColor"))) {
                gridColor = CheckedColourText(value);
            } else if (legacyObject) {
                const auto number = [&] { return IntFromText(value); };
                const ObjectKind kind = AsDisplayObject(legacyObject)->Kind();
                // Radio buttons and progress bars take no character range.
                auto* textBlock = kind == ObjectKind::RadioButton || kind == ObjectKind::ProgressBar
                                      ? nullptr
                                      : dynamic_cast<TDgrTextBlock*>(legacyObject);
                if (line.startsWith(QLatin1String("PressColEnabled="))) {
                    if (auto* button = dynamic_cast<TDgrTextButton*>(legacyObject)) {
                        // The press colour is only ever switched on, for button kinds and a value
                        // of 1; a 0 leaves it as it was.
                        if ((kind == ObjectKind::Button || kind == ObjectKind::ButtonRound ||
                             kind == ObjectKind::CircleButton) &&
                            number() == 1)
                            button->PressColorEnabled = true;
                    }
                } else if (line.startsWith(QLatin1String("FontColor="))) {
                    // number() is tested for holding a value, so a stored 0 is applied too; a
                    // value that does not convert is skipped.
                    if (auto* label = dynamic_cast<TDgrLabel*>(legacyObject); label && number())
                        label->SetFontColorCode(*number());
                } else if (line.startsWith(QLatin1String("StartChar="))) {
                    if (textBlock && number())
                        textBlock->StartChar = *number();
                } else if (line.startsWith(QLatin1String("EndChar="))) {
                    if (textBlock && number())
                        textBlock->EndChar = *number();
                } else if (line.startsWith(QLatin1String("Static="))) {
                    // An unreadable Static value is ignored.
                    if (const auto flag = BoolFromText(value.trimmed()))
                        AsDisplayObject(legacyObject)->Static_ = *flag;
                }
            }
        } catch (const DamagedProjectError&) {
            // Passed on as it is, with the line it already names.
            throw;
        } catch (const FileError& e) {
            // A value the section cannot take is named with its line in the file.
            throw DamagedProjectError(sectionLine + i + 1, e.message());
        }
    }
    // The last block counts even when no ActiveScreen line follows it.
    if (collecting)
        applyBlock();

    // The active screen is looked up only when an ActiveScreen line was read.
    TMyScreen* active = activeLine ? m_project.FindScreen(activeName) : nullptr;
    if (active) {
        // Its undo stack is cleared first, so selecting it records its first state as the only
        // one.
        active->Diagram->ClearUndoStack();
        m_project.SelectScreen(active); // records its first undo state
        m_project.ApplyDisplayColours();
    } else if (TMyScreen* last = m_project.CurrentScreen(); m_project.LoadingProject() && last) {
        // The screen read last stays current, as it would have had every screen been shown in turn,
        // with its first undo state as a shown screen has.
        m_project.SetCurrentScreen(last);
        // The baseline is set only when no undo state exists yet, so an existing history is kept.
        if (!last->Diagram->HasUndoState())
            last->Diagram->SetUndoBaseline();
    }
    return result;
}

void ProjectFiles::ShowReadingNotes(const QString& fileName)
{
    // Moved out and cleared first, so the notes of this opening are shown once and the next
    // opening starts empty.
    const ReadingNotes notes = std::move(m_readingNotes);
    m_readingNotes.Clear();
    QStringList parts;
    // The file as this program saved it keeps the values it named on an earlier opening.
    const std::vector<const TMyScreen*> screens = m_project.ScreenList();
    // Recomputed from the screens as read; a later save marks the file for these values.
    m_namedKeptValues = NotUnderstoodValueTexts(screens);
    // When the file's mark equals the mark of the values named now, the user was told on an
    // earlier opening, and that part is left out.
    const bool keptBefore = !notes.KeptMark.isEmpty() && !notes.KeptValues.isEmpty() &&
                            notes.KeptMark == NotUnderstoodMark(screens, m_namedKeptValues);
    if (!notes.KeptValues.isEmpty() && !keptBefore)
        parts.append(QStringLiteral("These stored values were not understood; they are kept as they are and saved "
                                    "unchanged:\n") +
                     notes.KeptValues.join(u'\n'));
    if (!notes.Pictures.isEmpty())
        parts.append(QStringLiteral("The pictures of these image objects could not be read, neither as stored nor "
                                    "from their picture file; they are shown as the no-picture image:\n") +
                     notes.Pictures.join(u'\n'));
    if (!notes.Bounded.isEmpty())
        parts.append(QStringLiteral("The position or size of these objects lay beyond what a display can show and "
                                    "was brought within bounds:\n") +
                     notes.Bounded.join(u'\n'));
    if (!notes.Renamed.empty())
        parts.append(ImportRenamesMessage(notes.Renamed, QStringLiteral("the project")));
    // Nothing to report shows no message.
    if (parts.isEmpty())
        return;
    dmDialogs().MessageBox(QStringLiteral("Project ") + QDir::toNativeSeparators(fileName) +
                               QStringLiteral(" was opened with warnings.\n\n") + parts.join(QStringLiteral("\n\n")),
                           MsgIcon::Warning, MsgButtons::Ok);
}

} // namespace pw
