/*
 * Turns one settings choice (board, compiler, device, controller, display size, medium or a
 * switch) into a new TargetConfig, and looks things up in the board and controller catalogue. Each
 * Chosen function copies the target before and returns the target after, so the caller may keep or
 * drop the result. Board and compiler choices run their steps in a fixed order: display size, then
 * compiler (which may ask through ReplaceQuestion whether user-set pins and code are replaced),
 * then device, then connections. Later steps overwrite what earlier ones set. Connection lists
 * from boards and controllers are split into name/value entries and placed onto the numbered
 * connection slots.
 */
#include "model/settings/TargetRules.h"

#include "model/settings/CarriedCode.h"
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsController.h"

#include <algorithm>
#include <array>

namespace pw {

const TBoard* TargetCatalogue::FindBoard(const QString& name) const
{
    // Case-insensitive; the first board with that name wins. Unknown and empty names give null,
    // which BoardChosen treats as the Custom board.
    for (const auto& board : Boards)
        if (board->Name.compare(name, Qt::CaseInsensitive) == 0)
            return board.get();
    return nullptr;
}

QStringList TargetCatalogue::Devices(TArchitecture architecture) const
{
    // Architectures 1..7 index DeviceLists from 0, so architecture 3 reads DeviceLists[2];
    // _arUnknown and any other value give an empty list.
    return architecture >= 1 && architecture <= 7 ? DeviceLists[size_t(architecture - 1)] : QStringList();
}

QStringList BoardCompilerNames(const TBoard& board)
{
    // "ARM_ST" in any letter case becomes "ARM", so such a board offers "quillC PRO for ARM" and
    // its Pascal and Basic twins; other architecture words are used as spelled.
    const QString arch = board.Architecture.compare(QLatin1String("ARM_ST"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("ARM")
                             : board.Architecture;
    return {QStringLiteral("quillC PRO for ") + arch, QStringLiteral("quillPascal PRO for ") + arch,
            QStringLiteral("quillBasic PRO for ") + arch};
}

TArchitecture ArchitectureFollowingDevice(TArchitecture architecture, const QString& device)
{
    // Case-sensitive prefixes: "STM..." selects the ARM_ST variant and "LM3S..."/"LM4F..." plain
    // ARM. Any other device keeps the architecture passed in, so passing _arUnknown tests whether
    // a device is one of these ARM parts.
    if (device.startsWith(QLatin1String("STM")))
        return _arARM_ST;
    if (device.startsWith(QLatin1String("LM3S")) || device.startsWith(QLatin1String("LM4F")))
        return _arARM;
    return architecture;
}

QString BoardDevice(const TBoard& board, const QStringList& devices)
{
    // Without a default device the board takes the first listed device, or an empty string when
    // the list is empty.
    if (board.DefaultDevice.isEmpty())
        return devices.value(0);
    const QString listed = ListedItem(devices, board.DefaultDevice);
    // The list's spelling is preferred; a default the list lacks is still returned in the board's
    // own spelling.
    return listed.isEmpty() ? board.DefaultDevice : listed;
}

QString ListedItem(const QStringList& items, const QString& text)
{
    // Returns the item in the list's own spelling, so "ks0108" against a list holding "KS0108"
    // gives "KS0108"; no match gives an empty string.
    for (const QString& item : items)
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    return {};
}

QString CatalogueControllerName(const ControllerList& controllers, const QString& name)
{
    // The custom controller names take precedence over the catalogue; a name found in neither
    // comes back unchanged, so the result is never empty for a non-empty name.
    if (const QString known = ListedItem(CustomControllerNames(), name); !known.isEmpty())
        return known;
    for (const TController& controller : controllers)
        if (controller.Name.compare(name, Qt::CaseInsensitive) == 0)
            return controller.Name;
    return name;
}

const ControllerLayout* FindControllerLayout(const ControllerList& controllers, const QString& controller,
                                             const QString& size, TArchitecture architecture)
{
    const QString element = ControllerArchitectureElement(architecture);
    // An architecture with no layout element, or an empty controller or size, finds nothing.
    if (controller.isEmpty() || size.isEmpty() || element.isEmpty())
        return nullptr;
    // Only the first controller of that exact (case-sensitive) name and its first dimension of
    // that size are searched; a later entry with the same name or size is never reached.
    for (const TController& c : controllers) {
        if (c.Name != controller)
            continue;
        for (const TDispDimension& dimension : c.Dimensions) {
            if (dimension.Size != size)
                continue;
            for (const ControllerLayout& layout : dimension.Architectures)
                if (layout.Name == element)
                    return &layout;
            return nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

QString PinOrTodo(const QString& value)
{
    // A value that is only a type word, in any letter case, counts as a pin not yet given and
    // becomes kTodo; any other text, empty included, is kept.
    for (const char* placeholder : {"char", "sbit", "unsigned int"})
        if (value.compare(QLatin1String(placeholder), Qt::CaseInsensitive) == 0)
            return kTodo;
    return value;
}

namespace {

bool IsDirectionLine(const QString& name)
{
    // Case-sensitive, so "DriveA_Direction" is a direction line and "DRIVEX_LEFT_DIRECTION" is
    // not.
    return name.contains(QLatin1String("Direction"));
}

// Where a slot stands in the order the project file lists the slots.
int SlotRank(int slot)
{
    const auto& order = ProgramSettings::ConnectionFieldOrder();
    // A slot absent from the order gets the order's size as its rank, so it sorts after every
    // listed slot.
    return int(std::find(order.begin(), order.end(), slot) - order.begin());
}

} // namespace

std::vector<DisplayPin> PlaceStoredConnections(const std::vector<ConnectionEntry>& connections, bool boardLayout)
{
    // Without a board layout the stored entries are placed as PlaceConnections places them.
    if (!boardLayout)
        return PlaceConnections(connections, false);
    // The slots each kind takes follow from how many there are: a board's layout of its plain
    // connections, then its direction lines.
    std::vector<ConnectionEntry> byKind;
    // All plain lines first, then all direction lines, so that each kind is given the same set of
    // slots it would get from a board laid out this way, whatever the file's order.
    for (bool direction : {false, true})
        for (const ConnectionEntry& connection : connections)
            if (IsDirectionLine(connection.name) == direction)
                byKind.push_back(connection);
    std::array<std::vector<int>, 2> kindSlots;
    // Only the slot numbers are kept from this placement; the names are matched to them again
    // below.
    for (const DisplayPin& pin : PlaceConnections(byKind, true))
        kindSlots[IsDirectionLine(pin.Name) ? 1 : 0].push_back(pin.Slot);
    // Within a kind the lines take the slots in the order the file lists slots, so that the file
    // written from them lists the connections as they were read.
    for (std::vector<int>& kind : kindSlots)
        std::sort(kind.begin(), kind.end(), [](int a, int b) { return SlotRank(a) < SlotRank(b); });
    // One cursor per kind: each connection in file order takes the next slot of its kind, and a
    // connection finding none left is dropped.
    std::array<size_t, 2> next{};
    std::vector<DisplayPin> pins;
    for (const ConnectionEntry& connection : connections) {
        const size_t kind = IsDirectionLine(connection.name) ? 1 : 0;
        if (next[kind] < kindSlots[kind].size())
            pins.push_back({connection.name, connection.value, kindSlots[kind][next[kind]++]});
    }
    // DisplayPins are kept in slot order.
    std::sort(pins.begin(), pins.end(), [](const DisplayPin& a, const DisplayPin& b) { return a.Slot < b.Slot; });
    return pins;
}

std::vector<DisplayPin> PlaceConnections(const std::vector<ConnectionEntry>& connections, bool boardLayout)
{
    std::vector<DisplayPin> pins;
    if (boardLayout) {
        // Plain lines fill the first column (slots 0 up to kConnectionColumnRows) and direction
        // lines the rest; a line whose column is full spills into the other column.
        std::array<bool, kConnectionFieldCount> taken{};
        // Lowest free slot in [from, to), or -1 when all are taken.
        const auto nextFree = [&taken](int from, int to) {
            for (int n = from; n < to; ++n)
                if (!taken[size_t(n)])
                    return n;
            return -1;
        };
        for (const ConnectionEntry& connection : connections) {
            const bool direction = IsDirectionLine(connection.name);
            int n =
                direction ? nextFree(kConnectionColumnRows, kConnectionFieldCount) : nextFree(0, kConnectionColumnRows);
            if (n < 0)
                n = direction ? nextFree(0, kConnectionColumnRows)
                              : nextFree(kConnectionColumnRows, kConnectionFieldCount);
            // Every slot is taken, so this connection and all later ones are dropped.
            if (n < 0)
                break;
            taken[size_t(n)] = true;
            pins.push_back({connection.name, connection.value, n});
        }
    } else {
        // Without a board layout, as many slots as connections (capped at the field count) are
        // used. They are walked in ConnectionFieldOrder, so with three connections the first goes
        // to whichever of slots 0..2 that order lists first.
        const int count = std::min<int>(int(connections.size()), kConnectionFieldCount);
        size_t k = 0;
        for (int n : ProgramSettings::ConnectionFieldOrder())
            if (n < count) {
                pins.push_back({connections[k].name, connections[k].value, n});
                ++k;
            }
    }
    std::sort(pins.begin(), pins.end(), [](const DisplayPin& a, const DisplayPin& b) { return a.Slot < b.Slot; });
    return pins;
}

TouchPin* TouchPinNamed(TouchPanelConfig& tp, const QString& name, TArchitecture architecture)
{
    // Each drive line is found by the name the generated code uses or by its field name, both
    // without regard to case.
    const struct {
        const QString& codeName;
        const char* fieldName;
        TouchPin* pin;
        bool direction;
    } lines[] = {
        {kDriveAName, "DRIVEX_LEFT", &tp.DriveA, false},
        {kDriveBName, "DRIVEX_RIGHT", &tp.DriveB, false},
        {kDriveADirectionName, "DRIVEX_LEFT_DIRECTION", &tp.DriveADirection, true},
        {kDriveBDirectionName, "DRIVEX_RIGHT_DIRECTION", &tp.DriveBDirection, true},
    };
    for (const auto& line : lines) {
        // On ARM_ST targets the direction lines match only by field name, so a "DriveA_Direction"
        // entry is ignored there while "DRIVEX_LEFT_DIRECTION" still finds it.
        const bool byCodeName =
            !(line.direction && architecture == _arARM_ST) && name.compare(line.codeName, Qt::CaseInsensitive) == 0;
        if (byCodeName || name.compare(QLatin1String(line.fieldName), Qt::CaseInsensitive) == 0)
            return line.pin;
    }
    // Null for any other name; callers then skip the entry.
    return nullptr;
}

std::optional<std::pair<int, int>> DisplayPixels(const QString& sizeText)
{
    constexpr int kMaxDisplaySide = 4096;
    // Only a lowercase x separates the sides, at its first occurrence: "128x64" gives (128, 64)
    // and " 320 x 240 " gives (320, 240) after trimming, while "128X64" and "128" give nothing.
    const qsizetype x = sizeText.indexOf(u'x');
    if (x < 0)
        return std::nullopt;
    bool okWidth = false;
    bool okHeight = false;
    const int width = sizeText.left(x).trimmed().toInt(&okWidth);
    const int height = sizeText.mid(x + 1).trimmed().toInt(&okHeight);
    // Both sides must be whole numbers from 1 to 4096.
    if (!okWidth || !okHeight || width <= 0 || height <= 0 || width > kMaxDisplaySide || height > kMaxDisplaySide)
        return std::nullopt;
    return std::pair{width, height};
}

QStringList CodeBlockTemplate(CodeBlock block, int language, TArchitecture architecture)
{
    // A language outside 1..3, including 0 (none chosen), has no template and gives an empty
    // block.
    if (language < 1 || language > 3)
        return {};
    if (block == CodeBlock::Declarations) {
        // The declarations block is a single comment line, and only language 3 uses the ' comment.
        return {language == 3 ? QStringLiteral("' Place your global declarations here")
                              : QStringLiteral("// Place your global declarations here")};
    }
    QString head;
    if (block == CodeBlock::MediumRead) {
        // On PIC32 the count and num parameters are 32-bit; every other architecture uses the
        // 16-bit forms.
        const bool pic32 = architecture == _arPIC32;
        static const char* const tails[2][3] = {
            {"_Get_Data(unsigned long offset, unsigned int count, unsigned int *num) {",
             "_Get_Data(offset: dword; count: word; var num: word): ^byte;",
             "_Get_Data(dim offset as longword, dim count as word; dim byref num as word) as ^byte"},
            {"_Get_Data(unsigned long offset, unsigned long count, unsigned long *num) {",
             "_Get_Data(offset: dword; count: dword; var num: dword): ^byte;",
             "_Get_Data(dim offset as longword, dim count as longword; dim byref num as longword) as ^byte"},
        };
        static const char* const starts[3] = {"char* ", "function ", "sub function "};
        // In C this gives "char* GLCD_Get_Data(unsigned long offset, unsigned int count, unsigned
        // int *num) {".
        head = QLatin1String(starts[language - 1]) + QStringLiteral("GLCD") +
               QLatin1String(tails[pic32 ? 1 : 0][language - 1]);
    } else {
        // McuInit and AdcInit get their routines; any other block reaching this point, that is
        // MediumInit, gets Init_Ext_Mem.
        const char* routine = block == CodeBlock::McuInit   ? "Init_MCU"
                              : block == CodeBlock::AdcInit ? "Init_ADC"
                                                            : "Init_Ext_Mem";
        static const char* const formats[3] = {"void %1() {", "procedure %1();", "sub procedure %1()"};
        // For example language 2 with AdcInit gives "procedure Init_ADC();".
        head = QString::fromLatin1(formats[language - 1]).arg(QLatin1String(routine));
    }
    switch (language) {
    case 1: return {head, QStringLiteral("  // Place your code here"), QStringLiteral("}")};
    case 2:
        return {head, QStringLiteral("  begin"), QStringLiteral("    // Place your code here"),
                QStringLiteral("  end;")};
    default: return {head, QStringLiteral("  ' Place your code here"), QStringLiteral("end sub")};
    }
}

bool IsEmptyCodeBlock(const QStringList& lines)
{
    // A block holding one empty line counts as empty, as does a block with no lines.
    return lines.isEmpty() || (lines.size() == 1 && lines.first().isEmpty());
}

TargetConfig WithControllerConnections(const TargetConfig& before, const ControllerConnections& connections)
{
    TargetConfig after = before;
    // A missing display list leaves the pins as they were; a present list, even an empty one,
    // replaces them all.
    if (connections.Display) {
        const QStringList& display = *connections.Display;
        after.DisplayPins.clear();
        // Slots follow list order from 0, and entries past the field count are ignored.
        for (int i = 0; i < display.size() && i < kConnectionFieldCount; ++i) {
            const ConnectionEntry entry = SplitConnectionEntry(display[i]);
            after.DisplayPins.push_back({entry.name, PinOrTodo(entry.value), i});
        }
    }
    if (connections.TouchPanel) {
        TouchPanelConfig& tp = after.TouchPanel;
        // An empty touch list marks all four drive lines as not listed; on ARM_ST the direction
        // lines are never listed.
        const bool listed = !connections.TouchPanel->isEmpty();
        tp.DriveA.Listed = tp.DriveB.Listed = listed;
        tp.DriveADirection.Listed = tp.DriveBDirection.Listed = listed && after.Architecture != _arARM_ST;
        // Lines the list does not name keep their previous pins, and names TouchPinNamed does not
        // know are skipped.
        for (const QString& connection : *connections.TouchPanel) {
            const ConnectionEntry entry = SplitConnectionEntry(connection);
            if (TouchPin* pin = TouchPinNamed(tp, entry.name, after.Architecture))
                pin->Pin = PinOrTodo(entry.value);
        }
    }
    return after;
}

TargetConfig WithBoardConnections(const TargetConfig& before, const TBoard& board)
{
    TargetConfig after = before;
    std::vector<ConnectionEntry> connections;
    for (const QString& connection : board.GlcdConnections)
        connections.push_back(SplitConnectionEntry(connection));
    // The fields in the order of their slots; a later connection in a slot takes it over.
    after.DisplayPins.clear();
    // The board's entries are placed with the board layout, so its plain and direction lines go to
    // separate columns.
    for (const DisplayPin& pin : PlaceConnections(connections, true)) {
        std::vector<DisplayPin>& pins = after.DisplayPins;
        // The first pin at or past this slot is where the new pin goes, which keeps DisplayPins
        // sorted by slot.
        const auto at = std::find_if(pins.begin(), pins.end(),
                                     [&pin](const DisplayPin& placed) { return placed.Slot >= pin.Slot; });
        if (at != pins.end() && at->Slot == pin.Slot)
            *at = pin;
        else
            pins.insert(at, pin);
    }
    for (const QString& connection : board.TouchPanelConnections) {
        const ConnectionEntry entry = SplitConnectionEntry(connection);
        // Board touch values are taken as written, without PinOrTodo, and the Listed flags stay as
        // they were.
        if (TouchPin* pin = TouchPinNamed(after.TouchPanel, entry.name, after.Architecture))
            pin->Pin = entry.value;
    }
    return after;
}

TargetConfig DeviceChosen(const TargetConfig& before, const QString& device, const TBoard* board,
                          const ControllerConnectionsReader& readConnections)
{
    TargetConfig after = before;
    after.Device = device;
    // The device name changes the architecture only for the ARM prefixes; in every other case only
    // the device text changes.
    const TArchitecture architecture = ArchitectureFollowingDevice(after.Architecture, device);
    if (architecture == after.Architecture)
        return after;
    after.Architecture = architecture;
    // Board connections come first and the controller's connections for the new architecture are
    // applied over them.
    if (board)
        after = WithBoardConnections(after, *board);
    return WithControllerConnections(after, readConnections(after));
}

TargetConfig DisplaySizeChosen(const TargetConfig& before, const QString& size,
                               const ControllerConnections& connections, bool portrait)
{
    TargetConfig after = before;
    after.DisplaySize = size;
    after = WithControllerConnections(after, connections);
    SetDisplayPixels(after, size, portrait);
    return after;
}

TargetConfig ControllerChosen(const TargetConfig& before, const ControllerChoice& choice,
                              const ControllerList& controllers, bool portrait,
                              const ControllerConnectionsReader& readConnections)
{
    TargetConfig after = before;
    after.ShownController = choice.Controller;
    // With the S1D13700 library not in use, the first name listed for the choice is shown instead.
    if (choice.Controller == QLatin1String("S1D13700") && !choice.S1D13700Library && !choice.Listed.isEmpty())
        after.ShownController = choice.Listed.first();
    const QStringList sizes = ControllerSizes(after.ShownController);
    // A controller with no sizes keeps the previous Controller and size and only rereads the
    // connections.
    if (sizes.isEmpty())
        return WithControllerConnections(after, readConnections(after));
    after.Controller = CatalogueControllerName(controllers, after.ShownController);
    // The previous size is kept when the new controller lists it (in its listed spelling);
    // otherwise the controller's first size is used.
    QString size = ListedItem(sizes, before.DisplaySize);
    if (size.isEmpty())
        size = sizes.first();
    after.DisplaySize = size;
    // The connections are read after Controller and size are set, so they belong to the new pair.
    return DisplaySizeChosen(after, size, readConnections(after), portrait);
}

TArchitecture CompilerArchitecture(const TargetConfig& target, const QString& compiler, const TBoard* board)
{
    // An ARM device chosen now decides the variant, as choosing it did.
    const bool armDevice = ArchitectureFollowingDevice(_arUnknown, target.Device) != _arUnknown;
    // Without a board, or with an ARM device already chosen, the current device decides; otherwise
    // the board's default device does. A device starting with "STM" is passed to
    // ArchitectureOfCompilerName as true.
    const QString& device = armDevice || !board ? target.Device : board->DefaultDevice;
    return ArchitectureOfCompilerName(compiler, device.startsWith(QLatin1String("STM")));
}

namespace {

// True when a compiler changes the target's architecture to a known one.
bool ChangesArchitecture(const TargetConfig& before, TArchitecture architecture)
{
    // A compiler whose architecture cannot be told never counts as a change.
    return architecture != _arUnknown && architecture != before.Architecture;
}

bool SamePins(const TargetConfig& a, const TargetConfig& b)
{
    // Display pins are compared together with their slots; for the touch lines only the pin texts
    // count, not the Listed flags.
    if (a.DisplayPins != b.DisplayPins)
        return false;
    for (auto pin : {&TouchPanelConfig::DriveA, &TouchPanelConfig::DriveB, &TouchPanelConfig::DriveADirection,
                     &TouchPanelConfig::DriveBDirection})
        if ((a.TouchPanel.*pin).Pin != (b.TouchPanel.*pin).Pin)
            return false;
    return true;
}

// The five code blocks of a target, in the order of CodeBlock.
std::array<QStringList*, 5> CodeBlockFields(TargetConfig& t)
{
    // The order must match CodeBlock, since both CodeBlockLines and WithCode index this array with
    // a CodeBlock value.
    return {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode, &t.Resources.InitCode,
            &t.Resources.ReadCode};
}

std::array<const QStringList*, 5> CodeBlockFields(const TargetConfig& t)
{
    return {&t.McuInitCode, &t.TouchPanel.AdcInitCode, &t.Resources.DeclarationCode, &t.Resources.InitCode,
            &t.Resources.ReadCode};
}

} // namespace

const QStringList& CodeBlockLines(const TargetConfig& target, CodeBlock block)
{
    // The block is a reference into the target, so it is valid only as long as the target is.
    return *CodeBlockFields(target)[size_t(block)];
}

QStringList& CodeBlockLines(TargetConfig& target, CodeBlock block)
{
    return *CodeBlockFields(target)[size_t(block)];
}

namespace {

// The target's language becomes language. boardCode: the code blocks take the board's and the
// medium's code (or the templates). Otherwise a change of language takes each block from the
// language left (whose code, as the target before had it, is left's) to the new one; the same
// language leaves the blocks alone.
TargetConfig WithLanguage(const TargetConfig& target, const TargetConfig& left, int language, bool boardCode,
                          const TBoard* board, const TExtMem* medium)
{
    TargetConfig after = target;
    after.Language = quint8(language);
    // An unknown previous language leaves nothing to convert, so the board's, the medium's or the
    // template code is loaded.
    if (boardCode || left.Language < 1 || left.Language > 3)
        return WithBoardCode(after, board, medium);
    if (left.Language == language)
        return after;
    // Each block is converted from the left language to the new one against its base code in both
    // languages; the bases are computed from the board and medium as each language would load
    // them.
    const TargetConfig leftBase = WithBoardCode(left, board, medium);
    const TargetConfig newBase = WithBoardCode(after, board, medium);
    const std::array<QStringList*, 5> blocks = CodeBlockFields(after);
    const std::array<const QStringList*, 5> leftBlocks = CodeBlockFields(left);
    const std::array<const QStringList*, 5> leftBases = CodeBlockFields(leftBase);
    const std::array<const QStringList*, 5> newBases = CodeBlockFields(newBase);
    for (size_t i = 0; i < blocks.size(); ++i)
        *blocks[i] = CodeBoxInLanguage(*leftBlocks[i], left.Language, *leftBases[i], language, *newBases[i]);
    return after;
}

} // namespace

UserSetValues UserSetValuesReplaced(const TargetConfig& before, const QString& compiler, const TBoard* board,
                                    const ControllerConnectionsReader& readConnections)
{
    // Nothing counts as user-set when a board is chosen, when the architecture is still unknown,
    // or when the compiler leaves the architecture as it is.
    if (board || before.Architecture == _arUnknown ||
        !ChangesArchitecture(before, CompilerArchitecture(before, compiler, board)))
        return {};
    // Pins count as user-set when they differ from what the controller's connections would give
    // now.
    const TargetConfig defaults = WithControllerConnections(before, readConnections(before));
    UserSetValues set{!SamePins(defaults, before)};
    // The code boxes shown, against the templates they began as.
    const auto written = [&before](CodeBlock block) {
        const QStringList& lines = CodeBlockLines(before, block);
        // A block counts as written only when it is neither empty nor still its template for the
        // current language and architecture.
        return !IsEmptyCodeBlock(lines) && lines != CodeBlockTemplate(block, before.Language, before.Architecture);
    };
    set.McuCode = written(CodeBlock::McuInit);
    set.AdcCode = written(CodeBlock::AdcInit);
    // Any one of the three medium blocks being written marks the memory code as user-set.
    for (const CodeBlock block : {CodeBlock::Declarations, CodeBlock::MediumInit, CodeBlock::MediumRead})
        set.MemoryCode = set.MemoryCode || written(block);
    return set;
}

TargetConfig CompilerChosen(const TargetConfig& before, const CompilerChoice& choice, const TBoard* board,
                            const TExtMem* medium, const TargetCatalogue& catalogue,
                            const ControllerConnectionsReader& readConnections)
{
    TargetConfig after = before;
    TargetConfig& t = after;
    t.Compiler = choice.Compiler;
    // An empty compiler only clears the name; everything else stays.
    if (choice.Compiler.isEmpty())
        return after;
    const TArchitecture architecture = CompilerArchitecture(t, choice.Compiler, board);
    const bool changes = ChangesArchitecture(t, architecture);
    // Only a change of architecture replaces anything; what the user keeps stays.
    const bool replacesPins = changes && !choice.Kept.Pins;
    const bool replacesCode = changes && !choice.Kept.Code();
    const bool sameLanguage = CompilerKindOfName(choice.Compiler) == t.Language;
    if (changes) {
        t.Architecture = architecture;
        const QStringList devices = catalogue.Devices(architecture);
        // The board's default device (or the first device of the new architecture) is chosen next.
        // The architecture is already updated at this point, so DeviceChosen reloads connections
        // only if that device implies yet another architecture.
        t = DeviceChosen(t, board ? BoardDevice(*board, devices) : devices.value(0), board, readConnections);
    }
    if (const int language = CompilerKindOfName(choice.Compiler))
        t = WithLanguage(t, before, language, replacesCode || (!changes && sameLanguage), board, medium);
    // Kept pins stay as they were; otherwise the controller's connections for the new architecture
    // replace them.
    if (replacesPins)
        t = WithControllerConnections(t, readConnections(t));
    t.WideCaptionCounters =
        t.Board.compare(QLatin1String("lumenpad_for_ATmega"), Qt::CaseInsensitive) == 0 && t.Language != LanguageC;
    return after;
}

TargetConfig CompilerChosenAsking(const TargetConfig& before, const QString& compiler, const TBoard* board,
                                  const TExtMem* medium, const TargetCatalogue& catalogue,
                                  const ControllerConnectionsReader& readConnections,
                                  const ReplaceQuestion& replaceUserSet)
{
    const TargetConfig& t = before;
    const UserSetValues userSet = UserSetValuesReplaced(t, compiler, board, readConnections);
    // The question is asked only when something user-set would be replaced. Declining keeps those
    // values, and accepting passes an empty UserSetValues so that everything is replaced.
    const bool keep =
        userSet.Any() && !replaceUserSet(t.Architecture, CompilerArchitecture(t, compiler, board), userSet);
    return CompilerChosen(before, {compiler, keep ? userSet : UserSetValues{}}, board, medium, catalogue,
                          readConnections);
}

TargetConfig TouchPanelSwitched(const TargetConfig& before, bool on)
{
    TargetConfig after = before;
    // Only the switch changes; pins and code stay, so switching back restores them.
    after.TouchPanel.Enabled = on;
    return after;
}

TargetConfig CalibrationChosen(const TargetConfig& before, bool preset)
{
    TargetConfig after = before;
    after.TouchPanel.Calibration.Preset = preset;
    return after;
}

TargetConfig ResourcesChosen(const TargetConfig& before, bool external)
{
    TargetConfig after = before;
    after.Resources.External = external;
    return after;
}

namespace {

// The target with the five code blocks given, an empty one taking its template.
TargetConfig WithCode(const TargetConfig& before, const std::array<QStringList, 5>& code)
{
    TargetConfig after = before;
    const std::array<QStringList*, 5> fields = CodeBlockFields(after);
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] =
            IsEmptyCodeBlock(code[i]) ? CodeBlockTemplate(CodeBlock(i), after.Language, after.Architecture) : code[i];
    return after;
}

} // namespace

TargetConfig WithBoardCode(const TargetConfig& before, const TBoard* board, const TExtMem* medium)
{
    const int language = before.Language;
    // Without a board, the MCU and ADC blocks fall back to their templates, and without a medium
    // the three resource blocks do.
    return WithCode(before, {board ? board->McuInit.Lines(language) : QStringList(),
                             board ? board->AdcInit.Lines(language) : QStringList(),
                             medium ? medium->Decl.Lines(language) : QStringList(),
                             medium ? medium->Init.Lines(language) : QStringList(),
                             medium ? medium->Read.Lines(language) : QStringList()});
}

TExtMem* FindMedium(const TBoard* board, const QString& name)
{
    // Case-insensitive, among the given board's media only; a null board or an unknown name gives
    // null.
    if (board)
        for (const auto& medium : board->ExtMems)
            if (medium->Name.compare(name, Qt::CaseInsensitive) == 0)
                return medium.get();
    return nullptr;
}

TargetConfig MediumPicked(const TargetConfig& before, const QString& medium, const TBoard* board)
{
    TargetConfig after = before;
    after.Resources.Medium = medium;
    // All five blocks are reloaded, including the board's MCU and ADC code, so edits in any of
    // them are lost.
    return WithBoardCode(after, board, FindMedium(board, medium));
}

bool SetDisplayPixels(TargetConfig& target, const QString& sizeText, bool portrait)
{
    const auto pixels = DisplayPixels(sizeText);
    // An unparsable size returns false and leaves the pixel fields untouched.
    if (!pixels)
        return false;
    const auto [width, height] = *pixels;
    // Portrait swaps the sides: "128x64" in portrait gives width 64 and height 128.
    target.DisplayWidth = portrait ? height : width;
    target.DisplayHeight = portrait ? width : height;
    return true;
}

namespace {

// The Custom board's connection fields before the controllers file fills them: every slot,
// labelled by its number, its pin still to be given.
std::vector<DisplayPin> DefaultConnectionGrid()
{
    std::vector<DisplayPin> pins;
    // Names run "Label_0", "Label_1" and so on, one for each slot.
    for (int slot = 0; slot < kConnectionFieldCount; ++slot)
        pins.push_back({QStringLiteral("Label_%1").arg(slot), kTodo, slot});
    return pins;
}

TargetConfig CustomBoardChosen(const TargetConfig& before, const TargetCatalogue& catalogue, bool portrait,
                               const ControllerConnectionsReader& readConnections,
                               const ReplaceQuestion& replaceUserSet)
{
    TargetConfig after = before;
    // Custom has no media, so the medium name is cleared.
    after.Board = kCustomBoard;
    after.Resources.Medium.clear();

    // An empty controller becomes the first custom controller. ShownController stays empty unless
    // the controller's exact spelling is one of the custom names.
    if (after.Controller.isEmpty())
        after.Controller = CustomControllerNames().first();
    after.ShownController = CustomControllerNames().contains(after.Controller) ? after.Controller : QString();

    const QStringList sizes = DialogChoices(after, catalogue).Sizes;
    QString size = sizes.value(0);
    // The current pixel size is kept when the list has it as "WxH". A target with no size yet gets
    // 128x64, which the first listed size then replaces if it parses.
    if (after.DisplayWidth != 0 && after.DisplayHeight != 0) {
        const QString shown =
            ListedItem(sizes, QStringLiteral("%1x%2").arg(after.DisplayWidth).arg(after.DisplayHeight));
        if (!shown.isEmpty())
            size = shown;
    } else {
        after.DisplayWidth = 128;
        after.DisplayHeight = 64;
    }
    // No controller connections are passed here; they are read once, at the end.
    after = DisplaySizeChosen(after, size, {}, portrait);

    // The compiler is kept only if the full compiler list has it, in the list's spelling;
    // otherwise the target is left with no compiler.
    const QString compiler = ListedItem(CompilerNames(), before.Compiler);
    after.Compiler.clear();
    if (!compiler.isEmpty())
        after = CompilerChosenAsking(after, compiler, nullptr, nullptr, catalogue, readConnections, replaceUserSet);

    // The connection grid and touch texts are reset after the compiler step, because that step may
    // have replaced pins.
    after.DisplayPins = DefaultConnectionGrid();
    TouchPanelConfig& tp = after.TouchPanel;
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        pin->Pin = kTodo;
    for (QString* text : {&tp.ReadXChannel, &tp.ReadYChannel, &tp.Threshold, &tp.Calibration.XMin, &tp.Calibration.XMax,
                          &tp.Calibration.YMin, &tp.Calibration.YMax})
        *text = kTodo;
    // The code blocks take their templates.
    after = WithBoardCode(after, nullptr, nullptr);
    // Last of all, the controller's connections are laid over the grid, so any slots they fill
    // replace the numbered labels.
    return WithControllerConnections(after, readConnections(after));
}

} // namespace

TargetConfig BoardChosen(const TargetConfig& before, const QString& boardName, const TargetCatalogue& catalogue,
                         bool portrait, const ControllerConnectionsReader& readConnections,
                         const ReplaceQuestion& replaceUserSet)
{
    const TBoard* board = catalogue.FindBoard(boardName);
    // Any name the catalogue does not have, including "Custom", selects the Custom board.
    if (!board)
        return CustomBoardChosen(before, catalogue, portrait, readConnections, replaceUserSet);

    TargetConfig after = before;
    after.Board = boardName;
    const TExtMem* medium = board->SelectedMedium();
    after.Resources.Medium = medium ? medium->Name : QString();
    // The board's controller is shown even where the catalogue spells it otherwise.
    after.ShownController = board->Controller;
    after.Controller = CatalogueControllerName(catalogue.Controllers, board->Controller);
    after = DisplaySizeChosen(after, board->Size, {}, portrait);

    const QStringList compilers = BoardCompilerNames(*board);
    const QString compiler = ListedItem(compilers, before.Compiler);
    after.Compiler.clear();
    // The previous compiler is kept if this board offers it, otherwise the board's C compiler is
    // used; the question about user-set values is asked inside.
    after = CompilerChosenAsking(after, compiler.isEmpty() ? compilers.first() : compiler, board, medium, catalogue,
                                 readConnections, replaceUserSet);

    // A board of an architecture the program does not know keeps the list and the device.
    if (ArchitectureOfWord(board->Architecture) != _arUnknown)
        after.Device.clear();
    const QString device = BoardDevice(*board, DialogChoices(after, catalogue).Devices);
    if (!device.isEmpty() && device != after.Device)
        after = DeviceChosen(after, device, board, readConnections);

    after.Clock = board->DefaultClock;
    // The board's connections come last, after the compiler and device steps have reloaded theirs,
    // so the board's pins win.
    after = WithBoardConnections(after, *board);
    TouchPanelConfig& tp = after.TouchPanel;
    tp.ReadXChannel = board->ReadXChNo;
    tp.ReadYChannel = board->ReadYChNo;
    tp.Threshold = board->AdcThreshold;
    tp.Calibration.XMin = board->XMin;
    tp.Calibration.XMax = board->XMax;
    tp.Calibration.YMin = board->YMin;
    tp.Calibration.YMax = board->YMax;
    // Hand-edited files spell the value in any letter case.
    return CalibrationChosen(after, board->Calibration.startsWith(QLatin1String("PRESET"), Qt::CaseInsensitive));
}

} // namespace pw
