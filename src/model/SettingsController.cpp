/*
 * Runs the project settings dialog's logic over a target configuration (m_target, taken from
 * ProjectSettings::EditTarget()) and a dialog model (m_dialog) that holds the combo lists, enabled
 * flags, the chosen board and storage medium, and the code boxes kept for each language. Every
 * combo box is bound to a target field through ComboValue and ComboList, and SetComboText runs
 * that combo's handler only when the text really changes, so one choice cascades: board, then
 * controller, size, compiler and device, then connections. Pins come either from the board's own
 * lists (ReArrangeConnFields) or from the controllers XML file, found by controller, size and
 * architecture (ChangeConnections). FormCreate fills the device lists, boards and controllers into
 * ProjectSettings before anything else runs. The board and medium pointers in m_dialog point into
 * s.Boards, so they are cleared whenever the boards are reloaded.
 */
#include "model/SettingsController.h"

#include "model/NameHelpers.h"
#include "model/TargetRules.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace pw {

namespace {

// An architecture as the compiler names give it.
QString ArchitectureTitle(TArchitecture arhitecture)
{
    // Indexed directly by the architecture value: 0 and any value outside the table give an empty
    // title, and both ARM variants share one title; for example, a value of 3 gives "AVR".
    static const char* const titles[] = {"", "PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM", "ARM", "FT90x"};
    return arhitecture > 0 && arhitecture < int(std::size(titles)) ? QLatin1String(titles[arhitecture]) : QString();
}

// The sender name BoardDef_Change checks for, to let a device change switch the architecture
// variant.
const QString kDeviceCB = QStringLiteral("DeviceCB");
// Connection edits are named by this prefix followed by their slot number, for example
// "LabeledEdit3" for slot 3 (see ConnectionFieldIndex).
const QString kLabeledEdit = QStringLiteral("LabeledEdit");

// The controls of the Resources page that only work while resources are stored externally.
const QStringList& ExternalResourceControls()
{
    // These controls are enabled exactly when Resources.External is set: by the constructor, and
    // by CodeRBClick and BinaryRBClick.
    static const QStringList names = {
        QStringLiteral("MediaLBL"),      QStringLiteral("MediaCB"),         QStringLiteral("OptionsLBL"),
        QStringLiteral("FileSystemCHB"), QStringLiteral("GlobalDeclLBL"),   QStringLiteral("GlobalDeclMEMO"),
        QStringLiteral("InitCodeLBL"),   QStringLiteral("InitCodeMEMO"),    QStringLiteral("ReadCodeLBL"),
        QStringLiteral("ReadCodeMEMO"),  QStringLiteral("ResourceNameLBL"),
    };
    return names;
}

// The four calibration edits, which are enabled only while preset calibration is chosen and its
// radio button is enabled.
const QStringList& CalibrationEdits()
{
    static const QStringList names = {QStringLiteral("XMIN_Edit"), QStringLiteral("XMAX_Edit"),
                                      QStringLiteral("YMIN_Edit"), QStringLiteral("YMAX_Edit")};
    return names;
}

// Flattens each child element into "tag;text", in document order, for the connection drawing
// methods; for example, a child <CS>X</CS> gives "CS;X". A container with no child elements gives
// an empty list.
QStringList ConnectionList(const QDomElement& container)
{
    QStringList entries;
    for (QDomElement child = container.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        entries.append(child.tagName() + u';' + child.text());
    return entries;
}

// The controllers file, parsed. Opening a project on a custom board asks for it several times,
// and parsing the whole catalogue costs more than the rest of the board set-up: the document is
// kept with the bytes it was parsed from and parsed again only when the file's content differs
// (it may be edited or replaced while the program runs). Throws FileError as LoadXmlDocument.
QDomDocument LoadControllersDocument(const QString& path)
{
    // A file larger than 16 MiB makes content() return nothing, so it is parsed on every call and
    // never kept.
    constexpr qint64 kLargestKept = 16 * 1024 * 1024;
    struct Parsed {
        QString path;
        QByteArray bytes;
        QDomDocument document;
    };
    // One cached document per thread, and only for the last path stored; asking for a different
    // path parses that file and replaces the entry.
    thread_local Parsed kept;
    // Reads the whole file again on each call. It gives nothing when the file cannot be opened, is
    // too large or fails to read; then there is neither a cache hit nor a store.
    const auto content = [&path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKept)
            return std::nullopt;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    };
    // A hit needs the same path, the same bytes and a document that was already parsed. Copies of
    // a QDomDocument share their nodes, so every caller gets the same tree.
    const std::optional<QByteArray> before = content();
    if (before && !kept.document.isNull() && kept.path == path && kept.bytes == *before)
        return kept.document;
    // When LoadXmlDocument throws, the exception leaves before the cache is touched, so the
    // earlier entry stays.
    QDomDocument document = LoadXmlDocument(path);
    // A file rewritten while it was parsed is not kept: the document may hold either content.
    if (before && content() == before)
        kept = {path, *before, document};
    // A document whose second read failed or differed is still returned; it is just not cached.
    return document;
}

// Index of a touch-panel pin field in TouchPanelFieldNames (any letter case), -1 for another name.
int TouchPanelFieldIndex(const QString& name)
{
    // A linear, case-insensitive search of the eight names; the index found is what TouchPanelPin
    // and TouchPanelField map to pins and captions.
    const auto& names = SettingsController::TouchPanelFieldNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// "LabeledEdit7" gives 7. Any other prefix, a suffix that is not a number (toInt fails, even on an
// empty suffix), or a number outside 0..kConnectionFieldCount-1 gives -1.
int ConnectionFieldIndex(const QString& control)
{
    if (!control.startsWith(kLabeledEdit))
        return -1;
    bool ok = false;
    const int n = control.mid(kLabeledEdit.size()).toInt(&ok);
    return ok && n >= 0 && n < kConnectionFieldCount ? n : -1;
}

} // namespace

// Without an observer, calls go to m_noObserver, so no m_observer call needs a null check. The
// JPEG check box always starts disabled, while the external resource controls follow the stored
// External flag.
SettingsController::SettingsController(ProjectSettings& settings, SettingsObserver* observer)
    : s(settings), m_target(settings.EditTarget()), m_observer(observer ? observer : &m_noObserver)
{
    m_dialog.SetEnabled(QStringLiteral("Jpeg2BmpCHB"), false);
    for (const QString& control : ExternalResourceControls())
        m_dialog.SetEnabled(control, m_target.Resources.External);
}

// ----- creation ---------------------------------------------------------------------------------

void SettingsController::FormCreate(const IniFile* programSettings)
{
    // The pointers are cleared before LoadBoards replaces s.Boards. SuppressConnectionRefresh is
    // cleared before LoadBoards, because LoadBoards ends in SetComboText, and the board handler's
    // cascade should then reach ChangeConnections. FillDevLists comes first, because that cascade
    // fills the device combo from s.DeviceLists.
    m_dialog.CurrentBoard = nullptr;
    m_dialog.SelectedExtMem = nullptr;
    m_dialog.BoardModified = false;
    FillDevLists();
    m_observer->SetDesignerColours(clWhite, clBlack);
    m_dialog.SuppressConnectionRefresh = false;
    LoadBoards(false);
    LoadControllers();
    // Program options are read only when an ini file is given; FormDestroy writes them back under
    // the same condition.
    if (programSettings)
        LoadProgramOptions(s, *programSettings);
}

void SettingsController::FormDestroy(IniFile* programSettings)
{
    if (programSettings)
        SaveProgramOptions(s, *programSettings);
}

void SettingsController::LoadBoards(bool useSaveDialogName)
{
    // After a board is saved, the caller passes true to reselect the saved board by its dialog
    // name; otherwise the target's current board is kept.
    const QString selectName = useSaveDialogName ? SaveDialogBoardName : m_target.Board;
    // The boards are about to be replaced: nothing may keep pointing at them.
    m_dialog.CurrentBoard = nullptr;
    m_dialog.SelectedExtMem = nullptr;
    s.Boards.clear();

    // Old boards are dropped before the new ones are moved in; the pointers into them were already
    // cleared above.
    BoardLoadResult loaded = LoadBoardFiles();
    s.Boards = std::move(loaded.boards);
    QStringList newFailures;
    // Each failing file is reported once for the controller's lifetime: m_reportedFailures
    // remembers it, so a reload that fails on the same file stays silent.
    for (const QString& file : loaded.failedFiles) {
        if (!m_reportedFailures.contains(file)) {
            m_reportedFailures.insert(file);
            newFailures.append(QDir::toNativeSeparators(file));
        }
    }
    if (!newFailures.isEmpty()) {
        dmDialogs().MessageBox(QStringLiteral("Error occurred during loading boards") + QStringLiteral("\r\n\r\n") +
                                   newFailures.join(QStringLiteral("\r\n")),
                               MsgIcon::Error, MsgButtons::Ok);
    }

    // The custom board entry is always item 0, followed by the loaded boards in load order.
    QStringList items = {kCustomBoard};
    for (const auto& board : s.Boards)
        items.append(board->Name);
    s.BoardNames = items;
    // Clearing the bound field makes SetComboText see a change even when the same name is picked
    // again. So BoardCBChange always runs: with board "B" selected, a reload clears Board, and
    // SetComboText("B") then differs and runs the handler.
    m_target.Board.clear();
    QString select = kCustomBoard;
    // The match ignores letter case and keeps the list's spelling; a name that matches nothing
    // selects the custom board.
    for (const QString& item : items)
        if (item.compare(selectName, Qt::CaseInsensitive) == 0) {
            select = item;
            break;
        }
    SetComboText(Combo::BoardCB, select);
}

void SettingsController::LoadControllers()
{
    const QString path = FindControllersFile();
    // Without a controllers file, s.Controllers is left as it was and only the error dialog is
    // shown.
    if (path.isEmpty()) {
        ShowMissingControllersFile();
        return;
    }
    try {
        // If reading throws, the assignment never happens, so s.Controllers keeps its earlier
        // contents.
        s.Controllers = ReadControllersFile(path);
    } catch (const FileError&) {
        dmDialogs().MessageBox(QStringLiteral("Error occurred during loading controllers"), MsgIcon::Error,
                               MsgButtons::Ok);
    }
    // Devices whose name contains that substring hide both direction pins of the touch panel.
    if (m_target.Device.contains(QLatin1String("STM32"))) {
        for (TouchPin* pin : {&m_target.TouchPanel.DriveADirection, &m_target.TouchPanel.DriveBDirection})
            pin->Listed = false;
    }
}

void SettingsController::ShowMissingControllersFile() const
{
    // The message shows the expected path in the platform's native separators.
    dmDialogs().ShowErrorDialog(QStringLiteral("Cannot find controllers file"),
                                QStringLiteral("Cannot find file with controllers descriptions."),
                                QStringLiteral("File ") + u'"' + QDir::toNativeSeparators(ExpectedControllersFile()) +
                                    u'"' + QStringLiteral(" does not exist. Back up your projects") +
                                    QStringLiteral(" and reinstall the application."));
}

// ----- compiler and devices ----------------------------------------------------------------------

QString SettingsController::GetCompilerPath(const QString& compilerName)
{
    // The compiler's name is appended to a fixed registry path. The current user is tried before
    // the machine, and the first non-empty value that names an existing folder wins; otherwise the
    // result is empty.
    const QString key = QStringLiteral("Software\\Tessellon\\") + compilerName;
    for (RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
        const std::optional<QString> value = RegReadValue(root, key);
        if (!value || value->isEmpty())
            continue;
        const QString folder = NormalizeStoredPath(*value);
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

void SettingsController::FillDevLists()
{
    // Both tables are indexed by arch - 1 in the loop below, so their order follows the
    // architecture values from _arPIC to _arARM.
    static const char* const registryWords[] = {"PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM"};
    static const char* const families[] = {"quillC", "quillPascal", "quillBasic"};
    for (int arch = _arPIC; arch <= _arARM; ++arch) {
        QString folder;
        // The three compiler families are tried in order, and the first one installed for this
        // architecture supplies the device definitions.
        for (const char* family : families) {
            folder = GetCompilerPath(
                QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(registryWords[arch - 1])));
            if (!folder.isEmpty())
                break;
        }
        QStringList devices;
        if (folder.isEmpty()) {
            // Without an installed compiler, the built-in list for the architecture is used.
            devices = FixedDeviceList(arch);
        } else {
            QStringList files;
            // The Defs folder is found whatever its letter case, and every *.qlk file below it
            // becomes a device named after the file without its extension.
            const QString defs = FindCaseInsensitive(folder, QStringLiteral("Defs"));
            if (!defs.isEmpty())
                FindFilesRecursive(files, defs, QStringLiteral("*.qlk"));
            for (const QString& file : files) {
                const QString name = ExtractFileNameNoExt(file);
                const QString upper = name.toUpper();
                // For the first architecture, devices whose upper-cased name contains either
                // substring are left out; for example, "p16x" is skipped and "p18x" is kept.
                if (arch == _arPIC && (upper.contains(QLatin1String("P12")) || upper.contains(QLatin1String("P16"))))
                    continue;
                devices.append(name);
            }
        }
        // The list is stored at arch - 1, the slot FillDevicesCB and UserSetPinsOrDevice read.
        s.DeviceLists[arch - 1] = devices;
    }
    // The second ARM variant gets a copy of the first's list, so both offer the same devices.
    s.DeviceLists[_arARM_ST - 1] = s.DeviceLists[_arARM - 1];
}

void SettingsController::FillDevicesCB(int arhitecture)
{
    // Only values 1 to 7 have a list; any other value leaves the device combo untouched.
    if (arhitecture < 1 || arhitecture > 7)
        return;
    m_dialog.DeviceItems = s.DeviceLists[arhitecture - 1];
    // The device is cleared so the caller's next selection counts as a change.
    m_target.Device.clear();
}

void SettingsController::CompilerCBChange()
{
    // An empty compiler (the combo cleared just before a reselect) does nothing.
    if (m_target.Compiler.isEmpty())
        return;
    const TArchitecture before = m_target.Architecture;
    const TArchitecture after = ArchitectureOfCompiler();
    // A compiler whose architecture is unknown never counts as a change of architecture.
    const bool architectureChanges = after != _arUnknown && after != before;
    // The pins, the device and the code boxes give way to the new architecture's defaults only
    // when the architecture changes, and then after asking when the user has set them.
    const bool replace = architectureChanges && ConfirmTargetReplacement(before, after);
    // Without replacement the device text survives: FillDevicesCB clears it, and it is written
    // back, even when the new list does not contain it.
    if (architectureChanges) {
        m_target.Architecture = after;
        if (replace) {
            FillDevicesCB(after);
            SelectComboIndex(Combo::DeviceCB, 0);
        } else {
            const QString device = m_target.Device;
            FillDevicesCB(after);
            m_target.Device = device;
        }
    }
    // Only languages 0 to 3 are remembered as the previous language.
    if (m_target.Language <= 3)
        s.PreviousLanguage = m_target.Language;
    const int kind = CompilerKindOfName(m_target.Compiler);
    // The same compiler chosen again (a board set up anew) takes the defaults as well.
    if (kind != 0)
        SetCompilerKind(kind, replace || (!architectureChanges && kind == m_target.Language));
    // Connections are reloaded only on replacement, so pins the user typed stay otherwise.
    if (replace)
        ChangeConnections();

    // The observer is told the code language whenever the compiler name maps to a known kind.
    const int family = CompilerKindOfName(m_target.Compiler);
    if (family != 0)
        m_observer->SetCodeLanguage(family);

    // Wide caption counters are on only for one named board with any language other than 1; every
    // other target turns them off.
    const bool sixteenBit = m_target.Board.compare(QLatin1String("lumenpad_for_ATmega"), Qt::CaseInsensitive) == 0 &&
                            m_target.Language != 1;
    m_target.WideCaptionCounters = sixteenBit;
    // What this handler set does not count as a user change to the board.
    m_dialog.BoardModified = false;
}

TArchitecture SettingsController::ArchitectureOfCompiler() const
{
    // The ARM variant follows the device chosen now when it is one of ARM (as a device chosen
    // sets it), else the board's device.
    const bool armDevice = m_target.Device.startsWith(QLatin1String("STM")) ||
                           m_target.Device.startsWith(QLatin1String("LM3S")) ||
                           m_target.Device.startsWith(QLatin1String("LM4F"));
    // An ARM device name (one of the three prefixes) or a custom board decides by the target's
    // device; otherwise the board's default device decides. For example, with a board whose
    // default device starts with "STM" and an empty target device, the board device makes the
    // compiler map to the ST variant.
    const QString device = armDevice || !m_dialog.CurrentBoard ? m_target.Device : m_dialog.CurrentBoard->DefaultDevice;
    return ArchitectureOfCompilerName(m_target.Compiler, device.startsWith(QLatin1String("STM")));
}

bool SettingsController::ConfirmTargetReplacement(TArchitecture before, TArchitecture after)
{
    // A board brings its own pins and device.
    if (m_dialog.CurrentBoard || before == _arUnknown || !UserSetPinsOrDevice(before))
        return true;
    const int answer = dmDialogs().MessageBox(
        QStringLiteral(
            "The new compiler changes the architecture from %1 to %2. Do you want to replace the display and "
            "touch panel pins and the device with the defaults of %2?")
            .arg(ArchitectureTitle(before), ArchitectureTitle(after)),
        MsgIcon::Question, MsgButtons::YesNo);
    // Any answer other than Yes keeps the user's pins and device.
    return answer == mrYes;
}

bool SettingsController::UserSetPinsOrDevice(TArchitecture arhitecture)
{
    // A device that differs from the first device of the old architecture's list counts as set by
    // the user; for example, with list ["A", "B"], device "B" gives true. An empty device does
    // not.
    const QStringList devices =
        arhitecture >= 1 && arhitecture <= 7 ? s.DeviceLists[size_t(arhitecture - 1)] : QStringList();
    if (!m_target.Device.isEmpty() && m_target.Device != devices.value(0))
        return true;
    // The pins the controllers file gives this architecture, laid out on the target and put back.
    const TargetConfig kept = m_target;
    const SettingsDialogModel keptDialog = m_dialog;
    m_target.Architecture = arhitecture;
    ChangeConnections();
    const TargetConfig defaults = m_target;
    m_target = kept;
    m_dialog = keptDialog;
    // DisplayPins are compared whole, so a different caption, pin or slot all count.
    if (defaults.DisplayPins != kept.DisplayPins)
        return true;
    // Only the Pin text of the four touch pins is compared, through pointers to members; the
    // Listed flags are not.
    for (auto pin : {&TouchPanelConfig::DriveA, &TouchPanelConfig::DriveB, &TouchPanelConfig::DriveADirection,
                     &TouchPanelConfig::DriveBDirection})
        if ((defaults.TouchPanel.*pin).Pin != (kept.TouchPanel.*pin).Pin)
            return true;
    return false;
}

void SettingsController::SetCompilerKind(int kind, bool defaultCode)
{
    const int before = m_target.Language;
    // The code boxes each language had stay with it while the board and the architecture stay:
    // back in that language the user's code is there again.
    if (defaultCode)
        m_dialog.KeptCodeBoxes = {};
    else if (before >= 1 && before <= 3 && before != kind)
        m_dialog.KeptCodeBoxes[size_t(before - 1)] = {m_target.McuInitCode, m_target.TouchPanel.AdcInitCode,
                                                      m_target.Resources.DeclarationCode, m_target.Resources.InitCode,
                                                      m_target.Resources.ReadCode};
    // The kind is stored as a quint8 Language; kinds come in as 1 to 3 from CompilerKindOfName.
    m_target.Language = static_cast<quint8>(kind);
    // The board's and the medium's code sets switch to the new language, so that CurrentLines in
    // LoadCodeMemos gives that language's code.
    if (m_dialog.SelectedExtMem)
        m_dialog.SelectedExtMem->SetCompiler(kind);
    if (m_dialog.CurrentBoard) {
        m_dialog.CurrentBoard->McuInit.SetCompiler(kind);
        m_dialog.CurrentBoard->AdcInit.SetCompiler(kind);
    }
    if (!defaultCode && before == kind)
        return; // the architecture changed and the user keeps what was set
    // Boxes are restored only without defaults and when the slot holds all five lists. For
    // example, going from language 1 to 2 stores language 1's boxes in slot 0, and going back to 1
    // finds five lists there and puts them back. Any other case loads the board's or medium's
    // code.
    const QList<QStringList> kept =
        !defaultCode && kind >= 1 && kind <= 3 ? m_dialog.KeptCodeBoxes[size_t(kind - 1)] : QList<QStringList>();
    if (kept.size() == 5) {
        m_target.McuInitCode = kept[0];
        m_target.TouchPanel.AdcInitCode = kept[1];
        m_target.Resources.DeclarationCode = kept[2];
        m_target.Resources.InitCode = kept[3];
        m_target.Resources.ReadCode = kept[4];
        return;
    }
    LoadCodeMemos();
}

// ----- boards ------------------------------------------------------------------------------------

void SettingsController::BoardCBChange()
{
    // An empty board text (the field cleared before a reselect) does nothing.
    if (m_target.Board.isEmpty())
        return;
    // A name that is not a loaded board is treated as the custom board.
    TBoard* board = FindBoard(m_target.Board);
    SelectBoard(board);
    // While suppressed, the controller and size handlers that the combo cascade triggers do not
    // read the controllers file: a board places its own pins, and LoadCustomBoard calls
    // ChangeConnections itself at its end.
    m_dialog.SuppressConnectionRefresh = true;
    if (board)
        SetBoardComponents(m_target.Board);
    else
        LoadCustomBoard();
    m_dialog.BoardModified = false;
    m_dialog.SuppressConnectionRefresh = false;
}

void SettingsController::BoardCBSelect()
{
    // Re-applies the current size text, for example after a screen's orientation may have changed.
    ApplyDisplaySize(m_target.DisplaySize);
}

void SettingsController::SelectBoard(TBoard* board)
{
    // A new board starts with no kept code boxes and no medium; the medium list and the medium
    // name are rebuilt only when a board is given.
    m_dialog.KeptCodeBoxes = {};
    m_dialog.CurrentBoard = board;
    m_dialog.MediaItems.clear();
    m_target.Resources.Medium.clear();
    m_dialog.SelectedExtMem = nullptr;
    m_dialog.BoardModified = false;
    if (!board)
        return;
    // The board's code sets follow the current language before their lines are read.
    board->McuInit.SetCompiler(m_target.Language);
    board->AdcInit.SetCompiler(m_target.Language);
    m_dialog.MediaItems = board->ExtMemNames();
    // The board's preselected medium is stored directly in the target, not through SetComboText,
    // so no combo handler runs for it.
    if (TExtMem* medium = board->SelectedMedium()) {
        SelectExtMem(medium);
        m_target.Resources.Medium = medium->Name;
    }
}

void SettingsController::SetBoardComponents(const QString& boardName)
{
    TBoard* board = FindBoard(boardName);
    if (!board)
        return;

    // Each combo's list is replaced and its bound field cleared before index 0 is selected, so
    // SetComboText sees a change and runs the handler. For the controller combo, ShownController
    // is cleared, and the board's one controller then runs ControllerCBChange, which returns at
    // once while suppressed.
    m_dialog.ControllerItems = {board->Controller};
    m_target.ShownController.clear();
    SelectComboIndex(Combo::ControllerCB, 0);
    SetControllerName(board->Controller);
    // A board fixes its controller and its size, so both combos are disabled.
    m_dialog.SetEnabled(QStringLiteral("ControllerCB"), false);

    m_dialog.SizeItems = {board->Size};
    m_target.DisplaySize.clear();
    SelectComboIndex(Combo::SizeCB, 0);
    m_dialog.SetEnabled(QStringLiteral("SizeCB"), false);

    // The earlier compiler is reselected when the board offers it, in any letter case; otherwise
    // the first is taken. Clearing the field first makes CompilerCBChange run in both cases.
    const QString previousCompiler = m_target.Compiler;
    m_dialog.CompilerItems = BoardCompilerNames(*board);
    m_target.Compiler.clear();
    if (!SelectComboItem(Combo::CompilerCB, previousCompiler))
        SelectComboIndex(Combo::CompilerCB, 0);

    // A board of the second ARM variant lists the first variant's devices, which are the same list
    // (see FillDevLists).
    const TArchitecture boardArch = ArchitectureOfWord(board->Architecture);
    if (boardArch != _arUnknown)
        FillDevicesCB(boardArch == _arARM_ST ? _arARM : boardArch);
    // The board's default device is selected if listed, otherwise the first device.
    if (!SelectComboItem(Combo::DeviceCB, board->DefaultDevice))
        SelectComboIndex(Combo::DeviceCB, 0);

    m_target.Clock = board->DefaultClock;
    // Display and touch pins come from the board's own connection lists.
    ReArrangeConnFields(boardName);

    m_target.TouchPanel.ReadXChannel = board->ReadXChNo;
    m_target.TouchPanel.ReadYChannel = board->ReadYChNo;
    m_target.TouchPanel.Threshold = board->AdcThreshold;
    m_target.TouchPanel.Calibration.XMin = board->XMin;
    m_target.TouchPanel.Calibration.XMax = board->XMax;
    m_target.TouchPanel.Calibration.YMin = board->YMin;
    m_target.TouchPanel.Calibration.YMax = board->YMax;

    // Hand-edited files spell the value in any letter case.
    if (board->Calibration.startsWith(QLatin1String("PRESET"), Qt::CaseInsensitive)) {
        m_target.TouchPanel.Calibration.Preset = true;
        // The Preset flag is set either way; the radio handler that enables the matching controls
        // runs only while that radio is enabled, that is, while the touch panel is on.
        if (m_dialog.IsEnabled(QStringLiteral("Preset_RB")))
            Preset_RBClick();
    } else {
        m_target.TouchPanel.Calibration.Preset = false;
        if (m_dialog.IsEnabled(QStringLiteral("Manual_RB")))
            Manual_RBClick();
    }
}

void SettingsController::LoadCustomBoard()
{
    // When the board text already is the custom entry, this does nothing; otherwise it runs
    // BoardCBChange.
    SetComboText(Combo::BoardCB, kCustomBoard);

    m_dialog.SetEnabled(QStringLiteral("ControllerCB"), true);
    m_dialog.ControllerItems = CustomControllerNames();
    m_target.ShownController.clear();
    // A stored controller is shown only when the custom list contains its exact spelling;
    // otherwise ShownController stays empty.
    if (!m_target.Controller.isEmpty()) {
        if (m_dialog.ControllerItems.contains(m_target.Controller)) {
            const QString name = m_target.Controller;
            SetComboText(Combo::ControllerCB, name);
            SetControllerName(name);
        }
    } else {
        SelectComboIndex(Combo::ControllerCB, 0);
        SetControllerName(m_target.ShownController);
    }
    // Called directly because the combo may not have changed. While BoardCBChange suppresses
    // refreshes, it returns at once.
    ControllerCBChange();

    m_dialog.SetEnabled(QStringLiteral("SizeCB"), true);
    m_dialog.SizeItems = CustomSizeNames();
    m_target.DisplaySize.clear();
    // A stored size is looked up as "WxH"; for example, 240 by 128 looks for "240x128", and the
    // first size is used when that is missing. Without a stored size, 128 by 64 is set before the
    // first size is picked.
    if (m_target.DisplayWidth != 0 && m_target.DisplayHeight != 0) {
        if (!SelectComboItem(Combo::SizeCB,
                             QStringLiteral("%1x%2").arg(m_target.DisplayWidth).arg(m_target.DisplayHeight)))
            SelectComboIndex(Combo::SizeCB, 0);
    } else {
        m_target.DisplayWidth = 128;
        m_target.DisplayHeight = 64;
        SelectComboIndex(Combo::SizeCB, 0);
    }

    // The earlier compiler survives only if the full list has it; otherwise the compiler stays
    // empty and CompilerCBChange does not run.
    const QString previousCompiler = m_target.Compiler;
    m_dialog.CompilerItems = CompilerNames();
    m_target.Compiler.clear();
    SelectComboItem(Combo::CompilerCB, previousCompiler);

    // Placeholder fields fill every slot first; ChangeConnections below replaces them when the
    // controllers file has lists for this controller, size and architecture.
    FillDefaultConnectionGrid();

    TouchPanelConfig& tp = m_target.TouchPanel;
    // Pins, channels, threshold and calibration get the placeholder text, and every code box is
    // emptied.
    for (TouchPin* pin : {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection})
        pin->Pin = kTodo;
    for (QString* text :
         {&m_target.TouchPanel.ReadXChannel, &m_target.TouchPanel.ReadYChannel, &m_target.TouchPanel.Threshold,
          &m_target.TouchPanel.Calibration.XMin, &m_target.TouchPanel.Calibration.XMax,
          &m_target.TouchPanel.Calibration.YMin, &m_target.TouchPanel.Calibration.YMax})
        *text = kTodo;
    for (QStringList* memo :
         {&m_target.McuInitCode, &m_target.TouchPanel.AdcInitCode, &m_target.Resources.DeclarationCode,
          &m_target.Resources.InitCode, &m_target.Resources.ReadCode})
        memo->clear();
    m_dialog.KeptCodeBoxes = {};
    // With no board and no medium selected, LoadCodeMemos empties the boxes and passes each one to
    // MemoOnChange, which puts the language's template into a box it finds empty.
    LoadCodeMemos();

    ChangeConnections();
    // MemoOnChange marked the board as modified; this set-up does not count as a user edit.
    m_dialog.BoardModified = false;
}

void SettingsController::ShowNewProjectDefaults()
{
    // The custom board comes first, since it resets pins and code; the resource, spacing and touch
    // panel defaults are then set on top.
    LoadCustomBoard();
    m_target.Resources.External = false;
    CodeRBClick();
    m_target.OnePixelSpace = false;
    SetTouchPanelEnabled(true);
}

void SettingsController::SetTouchPanelEnabled(bool enabled)
{
    // The handler brings the touch panel controls in line with the new flag.
    m_target.TouchPanel.Enabled = enabled;
    EnableTPCheckBoxClick();
}

void SettingsController::RememberLanguageAndArchitecture()
{
    // Keeps the language and architecture the dialog opened with.
    m_dialog.LanguageWhenShown = m_target.Language;
    m_dialog.ArchitectureWhenShown = m_target.Architecture;
}

void SettingsController::FillDefaultConnectionGrid()
{
    // BoardLayout false marks the grid as the controllers file's layout. Every slot n shows the
    // caption "Label_n" with the placeholder pin.
    m_dialog.BoardLayout = false;
    HideConnectionFields();
    for (int n = 0; n < kConnectionFieldCount; ++n)
        ShowConnectionField(n, QStringLiteral("Label_%1").arg(n), kTodo);
}

// ----- controller and size ----------------------------------------------------------------------

void SettingsController::ControllerCBChange()
{
    // Returns while a board set-up suppresses refreshes.
    if (m_dialog.SuppressConnectionRefresh)
        return;
    // The chosen size is reselected after the size list is replaced; if the new list lacks it, the
    // first size is taken.
    const QString rememberedSize = m_target.DisplaySize;
    const QString controller = m_target.ShownController;
    const QStringList sizes = ControllerSizes(controller);
    // A controller without sizes leaves the size list and the stored controller name unchanged.
    if (!sizes.isEmpty()) {
        m_dialog.SizeItems = sizes;
        m_target.DisplaySize.clear();
        SetControllerName(controller);
    }
    // This only switches to black on white; colours are never switched back here.
    if (IsBlackOnWhiteController(controller))
        m_observer->SetDesignerColours(clBlack, clWhite);

    // When the library is missing, the first controller is selected, which runs this handler again
    // for that controller if it differs.
    if (controller == QLatin1String("S1D13700") && !AskForS1D13700Library())
        SelectComboIndex(Combo::ControllerCB, 0);

    if (!SelectComboItem(Combo::SizeCB, rememberedSize))
        SelectComboIndex(Combo::SizeCB, 0);
    // Connections reload only after the size is settled, because they are looked up by controller
    // and size.
    ChangeConnections();
}

void SettingsController::SizeCBChange()
{
    // Suppression skips only the connections; the size is still applied and the project still
    // marked modified.
    if (!m_dialog.SuppressConnectionRefresh)
        ChangeConnections();
    ApplyDisplaySize(m_target.DisplaySize);
    m_observer->ProjectModified();
}

void SettingsController::SetControllerName(const QString& name)
{
    // A name read from a project (upper-cased there) keeps the catalogue's spelling.
    m_target.Controller = CatalogueControllerName(s.Controllers, name);
}

void SettingsController::ApplyDisplaySize(const QString& sizeText)
{
    // Text that DisplayPixels cannot parse changes nothing. On a portrait screen the two numbers
    // swap: "320x240" gives width 240 and height 320.
    const auto pixels = DisplayPixels(sizeText);
    if (!pixels)
        return;
    const auto [width, height] = *pixels;
    const bool portrait = m_observer->HasCurrentScreen() && m_observer->CurrentScreenIsPortrait();
    m_target.DisplayWidth = portrait ? height : width;
    m_target.DisplayHeight = portrait ? width : height;
    ShowDisplaySizeOnScreen();
}

bool SettingsController::IsKnownBoard(const QString& boardName) const
{
    // The custom entry matches in any letter case.
    return boardName.compare(kCustomBoard, Qt::CaseInsensitive) == 0 || FindBoard(boardName);
}

void SettingsController::ShowDisplaySizeOnScreen()
{
    if (!m_observer->HasCurrentScreen())
        return;
    // The zoom is 400% when either side is below 320 by 240, and 200% otherwise; for example,
    // 128x64 and 480x200 give 400%, and 320x240 gives 200%.
    const bool small = m_target.DisplayWidth < 320 || m_target.DisplayHeight < 240;
    m_observer->ApplyDisplaySizeToCurrentScreen(m_target.DisplayWidth, m_target.DisplayHeight,
                                                small ? QStringLiteral("400%") : QStringLiteral("200%"));
}

bool SettingsController::AskForS1D13700Library()
{
    // True only when the library is found. Otherwise the user may open the upgrade page, and the
    // result is false whatever the answer.
    if (CompilerHasS1D13700Library())
        return true;
    const int answer = dmDialogs().MessageBox(
        QStringLiteral("You do not have a valid patch  of ") + m_target.Compiler +
            QStringLiteral(" installed, supporting EPSON's GLCD. Would you like to open a page for downloading a "
                           "compiler upgrade?"),
        MsgIcon::Warning, MsgButtons::YesNo);
    if (answer == mrYes)
        m_observer->OpenCompilerUpgradePage(m_target.Compiler);
    return false;
}

bool SettingsController::CompilerHasS1D13700Library() const
{
    // The compiler's name doubles as its registry name; an unregistered compiler has no library.
    const QString folder = GetCompilerPath(m_target.Compiler);
    if (folder.isEmpty())
        return false;
    // The device text is typed by the user or read from a project: it names a file, never a path.
    if (m_target.Device.isEmpty() || m_target.Device.contains(u'/') || m_target.Device.contains(u'\\') ||
        m_target.Device.contains(QLatin1String("..")))
        return false;
    // The device's definition file is looked up under Defs in any letter case.
    const QString deviceFile =
        FindCaseInsensitive(folder, QStringLiteral("Defs/") + m_target.Device + QStringLiteral(".qlk"));
    if (deviceFile.isEmpty())
        return false;
    QDomDocument doc;
    // An unreadable or malformed definition file counts as having no library.
    try {
        doc = LoadXmlDocument(deviceFile);
    } catch (const FileError&) {
        return false;
    }
    // Each child of LIBRARIES is checked by its ALIAS text, which only needs to contain the
    // library name.
    const QDomElement libraries = doc.documentElement().firstChildElement(QStringLiteral("LIBRARIES"));
    for (QDomElement library = libraries.firstChildElement(); !library.isNull();
         library = library.nextSiblingElement()) {
        if (library.firstChildElement(QStringLiteral("ALIAS")).text().contains(QLatin1String("EPSON_S1D13700")))
            return true;
    }
    return false;
}

// ----- connection fields -------------------------------------------------------------------------

void SettingsController::ChangeConnections()
{
    // The lookup is: the controller element, then its child "_" + size (for example "_240x128"),
    // then the architecture's child, then its two connection lists.
    const QString path = FindControllersFile();
    if (path.isEmpty()) {
        ShowMissingControllersFile();
        return;
    }
    // Without a size or a controller there is nothing to look up, and no message is shown.
    if (m_target.DisplaySize.isEmpty() || m_target.Controller.isEmpty())
        return;
    auto fail = [] {
        dmDialogs().MessageBox(QStringLiteral("Error occurred while loading controller."), MsgIcon::Error,
                               MsgButtons::Ok);
    };
    QDomDocument doc;
    try {
        doc = LoadControllersDocument(path);
    } catch (const FileError&) {
        fail();
        return;
    }
    // The controller's name is used directly as a tag name.
    const QDomElement controller = doc.documentElement().firstChildElement(m_target.Controller);
    if (controller.isNull()) {
        fail();
        return;
    }
    const QDomElement size = controller.firstChildElement(QStringLiteral("_") + m_target.DisplaySize);
    const QString archName = ControllerArchitectureElement(m_target.Architecture);
    // A missing size or architecture block returns silently and leaves the current pins; a missing
    // controller or connection block shows the error.
    if (size.isNull() || archName.isEmpty())
        return;
    const QDomElement arch = size.firstChildElement(archName);
    if (arch.isNull())
        return;
    const QDomElement glcd = arch.firstChildElement(QStringLiteral("GLCD_MODULE_CONNECTIONS"));
    if (glcd.isNull()) {
        fail();
        return;
    }
    // Display pins are drawn before the touch block is checked, so a missing touch block still
    // leaves the new display pins in place.
    DrawGlcdEdits(ConnectionList(glcd));
    const QDomElement touch = arch.firstChildElement(QStringLiteral("TOUCH_PANEL_MODULE_CONNECTIONS"));
    if (touch.isNull()) {
        fail();
        return;
    }
    DrawTPEdits(ConnectionList(touch));
}

void SettingsController::DrawGlcdEdits(const QStringList& connections)
{
    // All fields are hidden first. Entries fill slots 0 upward, entries beyond
    // kConnectionFieldCount are dropped, and empty values become the placeholder through
    // PinOrTodo.
    HideConnectionFields();
    for (int i = 0; i < connections.size() && i < kConnectionFieldCount; ++i) {
        const ConnectionEntry entry = SplitConnectionEntry(connections[i]);
        ShowConnectionField(i, entry.name, PinOrTodo(entry.value));
    }
}

void SettingsController::DrawTPEdits(const QStringList& connections)
{
    TouchPanelConfig& tp = m_target.TouchPanel;
    // An empty list unlists all four pins. The direction pins are never listed on the second ARM
    // variant.
    const bool listed = !connections.isEmpty();
    tp.DriveA.Listed = tp.DriveB.Listed = listed;
    tp.DriveADirection.Listed = tp.DriveBDirection.Listed = listed && m_target.Architecture != _arARM_ST;
    for (const QString& connection : connections) {
        const ConnectionEntry entry = SplitConnectionEntry(connection);
        // Entries that name no pin are ignored, and pins no entry names keep their earlier value.
        if (TouchPin* pin = TouchPinNamed(tp, entry.name, m_target.Architecture))
            pin->Pin = PinOrTodo(entry.value);
    }
}

void SettingsController::ReArrangeConnFields(const QString& boardName)
{
    const TBoard* board = FindBoard(boardName);
    if (!board)
        return;
    // BoardLayout true marks the grid as the board's layout; PlaceConnections decides the slots.
    m_dialog.BoardLayout = true;

    std::vector<ConnectionEntry> connections;
    for (const QString& connection : board->GlcdConnections)
        connections.push_back(SplitConnectionEntry(connection));
    ShowDisplayPins(PlaceConnections(connections, true));

    for (const QString& connection : board->TouchPanelConnections) {
        const ConnectionEntry entry = SplitConnectionEntry(connection);
        // Touch pin values are copied as the board gives them, without the placeholder
        // substitution DrawTPEdits does.
        if (TouchPin* pin = TouchPinNamed(m_target.TouchPanel, entry.name, m_target.Architecture))
            pin->Pin = entry.value;
    }
}

void SettingsController::ShowDisplayPins(const std::vector<DisplayPin>& pins)
{
    // Every earlier field is hidden, so only the board's pins remain.
    HideConnectionFields();
    for (const DisplayPin& pin : pins)
        ShowConnectionField(pin.Slot, pin.Name, pin.Pin);
}

void SettingsController::ShowConnectionField(int slot, const QString& caption, const QString& text)
{
    // DisplayPins stays sorted by slot. A new slot is inserted before the first larger one, and an
    // existing slot is overwritten. For example, with slots [0, 2, 5], showing 3 gives [0, 2, 3,
    // 5], and showing 2 replaces the entry for slot 2.
    std::vector<DisplayPin>& pins = m_target.DisplayPins;
    auto at = std::find_if(pins.begin(), pins.end(), [slot](const DisplayPin& pin) { return pin.Slot >= slot; });
    if (at != pins.end() && at->Slot == slot)
        *at = {caption, text, slot};
    else
        pins.insert(at, {caption, text, slot});
}

// A shown field is visible and enabled; a slot with no entry gives the default field.
LabeledField SettingsController::ConnectionField(int slot) const
{
    for (const DisplayPin& pin : m_target.DisplayPins)
        if (pin.Slot == slot)
            return {pin.Name, pin.Pin, true, true};
    return {};
}

// The order matters: indices 4 to 7 are the pins DriveA, DriveB, DriveADirection and
// DriveBDirection in TouchPanelPin and TouchPanelField, and indices 0 to 3 have no pin.
const std::array<QString, 8>& SettingsController::TouchPanelFieldNames()
{
    static const std::array<QString, 8> names = {
        QStringLiteral("DRIVEY_UP"),
        QStringLiteral("DRIVEY_DOWN"),
        QStringLiteral("DRIVEY_UP_DIRECTION"),
        QStringLiteral("DRIVEY_DOWN_DIRECTION"),
        QStringLiteral("DRIVEX_LEFT"),
        QStringLiteral("DRIVEX_RIGHT"),
        QStringLiteral("DRIVEX_LEFT_DIRECTION"),
        QStringLiteral("DRIVEX_RIGHT_DIRECTION"),
    };
    return names;
}

TouchPin* SettingsController::TouchPanelPin(const QString& name)
{
    // Board and controller files spell the field names in any letter case.
    TouchPanelConfig& tp = m_target.TouchPanel;
    TouchPin* const pins[] = {&tp.DriveA, &tp.DriveB, &tp.DriveADirection, &tp.DriveBDirection};
    const int n = TouchPanelFieldIndex(name);
    // For example, "drivex_right" gives index 5 and so DriveB, while "DRIVEY_UP" gives 0 and so
    // null.
    return n >= 4 ? pins[n - 4] : nullptr;
}

LabeledField SettingsController::TouchPanelField(const QString& name) const
{
    const int n = TouchPanelFieldIndex(name);
    // The first four names give a hidden field captioned with the name itself; an unknown name
    // gives an empty caption.
    if (n < 4)
        return {n < 0 ? QString() : TouchPanelFieldNames()[size_t(n)], {}, false, true};
    static const QString captions[] = {kDriveAName, kDriveBName, kDriveADirectionName, kDriveBDirectionName};
    // Visible follows the pin's Listed flag, and enabled follows the touch panel switch.
    const TouchPin* pin = const_cast<SettingsController*>(this)->TouchPanelPin(name);
    return {captions[n - 4], pin->Pin, pin->Listed, m_target.TouchPanel.Enabled};
}

void SettingsController::ShowReadTarget(const TargetConfig& t)
{
    // SelectBoard runs before the read target is assigned, because it clears fields of m_target
    // that the assignment must then overwrite.
    TBoard* board = FindBoard(t.Board);
    SelectBoard(board);
    m_target = t;
    // A previous language of 0 means there is none to return to.
    s.PreviousLanguage = 0;
    if (board) {
        board->McuInit.SetCompiler(t.Language);
        board->AdcInit.SetCompiler(t.Language);
    }
    if (m_dialog.SelectedExtMem)
        m_dialog.SelectedExtMem->SetCompiler(t.Language);
    if (t.Language != 0)
        m_observer->SetCodeLanguage(t.Language);

    // The lists the dialog offers with this target.
    m_dialog.CompilerItems = board ? BoardCompilerNames(*board) : CompilerNames();
    const TArchitecture listed =
        board ? ArchitectureOfWord(board->Architecture) : ArchitectureOfCompilerName(t.Compiler);
    // A target on the second ARM variant lists the first variant's devices.
    m_dialog.DeviceItems = Catalogue().Devices(listed == _arARM_ST ? _arARM : listed);
    m_dialog.ControllerItems = board ? QStringList{board->Controller} : CustomControllerNames();
    m_dialog.SizeItems = board ? QStringList{board->Size} : ControllerSizes(t.ShownController);
    m_dialog.SetEnabled(QStringLiteral("ControllerCB"), !board);
    m_dialog.SetEnabled(QStringLiteral("SizeCB"), !board);
    m_dialog.BoardLayout = board != nullptr;
    ApplyDisplaySize(t.DisplaySize);

    // The first call sets the radios' enabled state, which the radio handlers depend on. The
    // second recomputes the calibration edits after a radio handler may have changed them.
    EnableTPCheckBoxClick();
    const bool preset = t.TouchPanel.Calibration.Preset;
    if (preset && m_dialog.IsEnabled(QStringLiteral("Preset_RB")))
        Preset_RBClick();
    else if (!preset && m_dialog.IsEnabled(QStringLiteral("Manual_RB")))
        Manual_RBClick();
    EnableTPCheckBoxClick();
    if (t.Resources.External)
        BinaryRBClick();
    else
        CodeRBClick();
    m_dialog.BoardModified = false;

    // Only custom-board targets get the colour switch and the library check.
    if (!board && IsBlackOnWhiteController(t.ShownController))
        m_observer->SetDesignerColours(clBlack, clWhite);
    if (!board && t.ShownController == QLatin1String("S1D13700"))
        AskForS1D13700Library();
}

// ----- touch panel -------------------------------------------------------------------------------

void SettingsController::EnableTPCheckBoxClick()
{
    // The pin fields follow the touch panel's switch by themselves (TouchPanelField).
    const bool on = m_target.TouchPanel.Enabled;
    // These controls follow the touch panel switch; the pin fields do so through TouchPanelField.
    for (const char* control : {"READ_X_CH_NO", "READ_Y_CH_NO", "ADC_THRESHOLD", "ADC_CODE_Memo", "ADCGroupBox",
                                "Calibration_GB", "Manual_RB", "Preset_RB"})
        m_dialog.SetEnabled(QLatin1String(control), on);
    // Calibration edits are enabled only when the touch panel is on (so Preset_RB is enabled) and
    // preset calibration is chosen.
    const bool preset = m_dialog.IsEnabled(QStringLiteral("Preset_RB")) && m_target.TouchPanel.Calibration.Preset;
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, preset);
}

void SettingsController::Manual_RBClick()
{
    m_target.TouchPanel.Calibration.Preset = false;
    // Manual calibration disables the preset group and all four calibration edits.
    m_dialog.SetEnabled(QStringLiteral("Preset_GB"), false);
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, false);
}

void SettingsController::Preset_RBClick()
{
    m_target.TouchPanel.Calibration.Preset = true;
    // Enables the preset group and its edits regardless of the touch panel switch;
    // EnableTPCheckBoxClick applies that switch again.
    m_dialog.SetEnabled(QStringLiteral("Preset_GB"), true);
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, true);
}

bool SettingsController::ControlVisibleAndEnabled(const QString& control) const
{
    // Connection edits need only to be shown. All eight touch panel names need to be visible and
    // enabled, so the first four are always false. Other controls use the dialog's flags.
    const int n = ConnectionFieldIndex(control);
    if (n >= 0)
        return ConnectionField(n).visible;
    if (TouchPanelFieldIndex(control) >= 0) {
        const LabeledField field = TouchPanelField(control);
        return field.visible && field.enabled;
    }
    return m_dialog.IsVisible(control) && m_dialog.IsEnabled(control);
}

void SettingsController::BoardDef_Change(const QString& sender)
{
    // Changes from hidden or disabled controls do not mark the board as modified.
    if (!ControlVisibleAndEnabled(sender))
        return;
    m_dialog.BoardModified = true;
    // Only a device change can switch the architecture variant.
    if (sender == kDeviceCB)
        ApplyArchitectureFromDevice();
}

void SettingsController::ApplyArchitectureFromDevice()
{
    // The ARM variant follows the device name alone.
    const TArchitecture arch = ArchitectureFollowingDevice(m_target.Architecture, m_target.Device);
    if (arch == m_target.Architecture)
        return;
    m_target.Architecture = arch;
    // With a board, its pins are laid out again for the new variant. ChangeConnections then runs
    // in both cases, and where the controllers file has lists for the variant they replace what
    // was placed.
    if (m_dialog.CurrentBoard)
        ReArrangeConnFields(m_dialog.CurrentBoard->Name);
    ChangeConnections();
}

// ----- resources and code boxes -----------------------------------------------------------------

void SettingsController::CodeRBClick()
{
    // Resources kept in code disable every external resource control and hide the resource panel.
    m_target.Resources.External = false;
    for (const QString& control : ExternalResourceControls())
        m_dialog.SetEnabled(control, false);
    m_observer->HideResourcePanel();
}

void SettingsController::BinaryRBClick()
{
    // External resources enable those controls and show the resource panel.
    m_target.Resources.External = true;
    for (const QString& control : ExternalResourceControls())
        m_dialog.SetEnabled(control, true);
    m_observer->ShowResourcePanel();
}

void SettingsController::MediaCBSelect()
{
    // The medium name is matched in any letter case among the board's media; with no board or no
    // match, no medium is selected.
    TExtMem* found = nullptr;
    if (m_dialog.CurrentBoard) {
        for (const auto& medium : m_dialog.CurrentBoard->ExtMems)
            if (medium->Name.compare(m_target.Resources.Medium, Qt::CaseInsensitive) == 0) {
                found = medium.get();
                break;
            }
    }
    SelectExtMem(found);
    // A different medium brings different code, so the kept boxes are dropped and the code is
    // reloaded.
    m_dialog.KeptCodeBoxes = {};
    LoadCodeMemos();
}

void SettingsController::SelectExtMem(TExtMem* medium)
{
    m_dialog.SelectedExtMem = medium;
    // The medium's code follows the current language.
    if (medium)
        medium->SetCompiler(m_target.Language);
}

void SettingsController::LoadCodeMemos()
{
    // Board code comes from the board's current language, and medium code from the selected
    // medium; without them the boxes are emptied.
    if (m_dialog.CurrentBoard) {
        m_target.McuInitCode = m_dialog.CurrentBoard->McuInit.CurrentLines();
        m_target.TouchPanel.AdcInitCode = m_dialog.CurrentBoard->AdcInit.CurrentLines();
    } else {
        m_target.McuInitCode.clear();
        m_target.TouchPanel.AdcInitCode.clear();
    }
    // MemoOnChange fills an empty box with its template and marks the board as modified; callers
    // that must not count as an edit reset BoardModified afterwards.
    MemoOnChange(QStringLiteral("InitMCU_Memo"));
    MemoOnChange(QStringLiteral("ADC_CODE_Memo"));
    if (m_dialog.SelectedExtMem) {
        m_target.Resources.DeclarationCode = m_dialog.SelectedExtMem->Decl.CurrentLines();
        m_target.Resources.InitCode = m_dialog.SelectedExtMem->Init.CurrentLines();
        m_target.Resources.ReadCode = m_dialog.SelectedExtMem->Read.CurrentLines();
    } else {
        m_target.Resources.DeclarationCode.clear();
        m_target.Resources.InitCode.clear();
        m_target.Resources.ReadCode.clear();
    }
    MemoOnChange(QStringLiteral("GlobalDeclMEMO"));
    MemoOnChange(QStringLiteral("InitCodeMEMO"));
    MemoOnChange(QStringLiteral("ReadCodeMEMO"));
}

const QStringList* SettingsController::Memo(const QString& name) const
{
    // The const overload reuses the non-const lookup and only reads through the result.
    return const_cast<SettingsController*>(this)->Memo(name);
}

QStringList* SettingsController::Memo(const QString& name)
{
    // Maps the five code box names to their target fields; any other name gives null.
    if (name == QLatin1String("InitMCU_Memo"))
        return &m_target.McuInitCode;
    if (name == QLatin1String("ADC_CODE_Memo"))
        return &m_target.TouchPanel.AdcInitCode;
    if (name == QLatin1String("GlobalDeclMEMO"))
        return &m_target.Resources.DeclarationCode;
    if (name == QLatin1String("InitCodeMEMO"))
        return &m_target.Resources.InitCode;
    if (name == QLatin1String("ReadCodeMEMO"))
        return &m_target.Resources.ReadCode;
    return nullptr;
}

QStringList SettingsController::MemoTemplate(const QString& name) const
{
    static const struct {
        const char* memo;
        CodeBlock block;
    } blocks[] = {
        {"InitMCU_Memo", CodeBlock::McuInit},        {"ADC_CODE_Memo", CodeBlock::AdcInit},
        {"GlobalDeclMEMO", CodeBlock::Declarations}, {"InitCodeMEMO", CodeBlock::MediumInit},
        {"ReadCodeMEMO", CodeBlock::MediumRead},
    };
    // The template depends on the box, the current language and the architecture; an unknown box
    // gives an empty list.
    for (const auto& entry : blocks)
        if (name == QLatin1String(entry.memo))
            return CodeBlockTemplate(entry.block, m_target.Language, m_target.Architecture);
    return {};
}

void SettingsController::MemoOnChange(const QString& sender)
{
    // The board counts as modified even for a name that maps to no box.
    m_dialog.BoardModified = true;
    QStringList* memo = Memo(sender);
    // A box left empty gets its template back, so the code boxes are never shown empty.
    if (memo && IsEmptyCodeBlock(*memo))
        *memo = MemoTemplate(sender);
}

void SettingsController::show_hint_objectsClick()
{
    // Pushes the stored hint setting to the screens; SetChecked has already written it.
    m_observer->SetScreensShowHint(s.show_hint_objects);
}

void SettingsController::AdvSettingsBTNClick()
{
    // Toggles between 0 and 1; any other value becomes 1.
    s.AdvSettingsTag = s.AdvSettingsTag == 1 ? 0 : 1;
}

// ----- combo boxes and edits ---------------------------------------------------------------------

QString* SettingsController::ComboValue(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: return &m_target.Board;
    case Combo::CompilerCB: return &m_target.Compiler;
    case Combo::DeviceCB: return &m_target.Device;
    // The controller combo is bound to ShownController; the stored Controller is set separately by
    // SetControllerName in the catalogue's spelling.
    case Combo::ControllerCB: return &m_target.ShownController;
    case Combo::SizeCB: return &m_target.DisplaySize;
    case Combo::MediaCB: return &m_target.Resources.Medium;
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

QStringList* SettingsController::ComboList(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: return &s.BoardNames;
    case Combo::CompilerCB: return &m_dialog.CompilerItems;
    case Combo::DeviceCB: return &m_dialog.DeviceItems;
    case Combo::ControllerCB: return &m_dialog.ControllerItems;
    case Combo::SizeCB: return &m_dialog.SizeItems;
    case Combo::MediaCB: return &m_dialog.MediaItems;
    }
    return nullptr;
}

const QString& SettingsController::ComboText(Combo combo) const
{
    // Assumes a bound combo: the pointer is dereferenced without a check.
    return *const_cast<SettingsController*>(this)->ComboValue(combo);
}

const QStringList& SettingsController::ComboItems(Combo combo) const
{
    return *const_cast<SettingsController*>(this)->ComboList(combo);
}

void SettingsController::RunComboChange(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: BoardCBChange(); break;
    case Combo::CompilerCB: CompilerCBChange(); break;
    case Combo::DeviceCB: BoardDef_Change(kDeviceCB); break;
    case Combo::ControllerCB: ControllerCBChange(); break;
    case Combo::SizeCB: SizeCBChange(); break;
    case Combo::MediaCB: break; // only a user's pick counts (MediaCBSelect)
    }
}

// The comparison is exact, so handlers run only on a real change; callers that need the handler
// clear the field first.
void SettingsController::SetComboText(Combo combo, const QString& text)
{
    QString* current = ComboValue(combo);
    if (*current == text)
        return;
    *current = text;
    RunComboChange(combo);
}

bool SettingsController::SelectComboItem(Combo combo, const QString& text)
{
    // The search ignores letter case, but the list's spelling is stored. With no match, the field
    // is left unchanged and the result is false.
    for (const QString& item : ComboItems(combo)) {
        if (item.compare(text, Qt::CaseInsensitive) == 0) {
            SetComboText(combo, item);
            return true;
        }
    }
    return false;
}

void SettingsController::SelectComboIndex(Combo combo, int index)
{
    const QStringList& items = ComboItems(combo);
    // An index out of range, such as 0 on an empty list, does nothing, so a field cleared before
    // stays empty.
    if (index >= 0 && index < items.size())
        SetComboText(combo, items[index]);
}

QString* SettingsController::EditText(const QString& control)
{
    // The non-const overload reuses the const lookup; every pointer it returns points into this
    // controller's target.
    return const_cast<QString*>(std::as_const(*this).EditText(control));
}

const QString* SettingsController::EditText(const QString& control) const
{
    // Connection edits point into DisplayPins, so the pointer lasts only until that vector
    // changes; a slot that is not shown gives null.
    const int n = ConnectionFieldIndex(control);
    if (n >= 0) {
        for (const DisplayPin& pin : m_target.DisplayPins)
            if (pin.Slot == n)
                return &pin.Pin;
        return nullptr;
    }
    // Any of the four DRIVEX names maps to its pin's text.
    if (const TouchPin* pin = const_cast<SettingsController*>(this)->TouchPanelPin(control))
        return &pin->Pin;
    const TouchPanelConfig& tp = m_target.TouchPanel;
    const TouchCalibration& calibration = tp.Calibration;
    // The remaining plain edits, matched by exact name; any other control gives null.
    const std::pair<const char*, const QString*> edits[] = {
        {"deviceClock", &m_target.Clock}, {"READ_X_CH_NO", &tp.ReadXChannel}, {"READ_Y_CH_NO", &tp.ReadYChannel},
        {"ADC_THRESHOLD", &tp.Threshold}, {"XMIN_Edit", &calibration.XMin},   {"XMAX_Edit", &calibration.XMax},
        {"YMIN_Edit", &calibration.YMin}, {"YMAX_Edit", &calibration.YMax},
    };
    for (const auto& [name, text] : edits)
        if (control == QLatin1String(name))
            return text;
    return nullptr;
}

void SettingsController::SetEditText(const QString& control, const QString& text)
{
    // Unknown controls and unchanged text are ignored. The new text is stored even when
    // BoardDef_Change then ignores a hidden or disabled sender.
    QString* target = EditText(control);
    if (!target || *target == text)
        return;
    *target = text;
    BoardDef_Change(control);
}

namespace {

// The check boxes and radio buttons: the value each shows (the other button of a radio pair shows
// it inverted) and the handler a click runs.
struct CheckControl {
    // The control's exact name, as FindCheckControl compares it.
    const char* name;
    // Returns a reference into the settings, so one accessor serves both IsChecked and SetChecked.
    bool& (*value)(ProjectSettings& s);
    // Set for the radio button that shows the opposite of the stored flag.
    bool inverted;
    // Run after the value is written; null means the value is only stored.
    void (SettingsController::*handler)();
};

using S = ProjectSettings;
// Paired radio buttons share one flag. For example, checking CodeRB stores External = (true !=
// true), which is false, and its handler then disables the external resource controls.
const CheckControl kCheckControls[] = {
    {"cbGenerateCodeOnSave", [](S& s) -> bool& { return s.cbGenerateCodeOnSave; }, false, nullptr},
    {"cbGenerate_CFG", [](S& s) -> bool& { return s.cbGenerate_CFG; }, false, nullptr},
    {"show_gen_code_cb", [](S& s) -> bool& { return s.show_gen_code_cb; }, false, nullptr},
    {"cbShow_Warrning", [](S& s) -> bool& { return s.WarnOnOutsideChanges; }, false, nullptr},
    {"cb_auto_updates", [](S& s) -> bool& { return s.cb_auto_updates; }, false, nullptr},
    {"show_hint_objects", [](S& s) -> bool& { return s.show_hint_objects; }, false,
     &SettingsController::show_hint_objectsClick},
    {"onePixelSpaceCB", [](S& s) -> bool& { return s.EditTarget().OnePixelSpace; }, false, nullptr},
    {"EnableTPCheckBox", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Enabled; }, false,
     &SettingsController::EnableTPCheckBoxClick},
    {"Manual_RB", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Calibration.Preset; }, true,
     &SettingsController::Manual_RBClick},
    {"Preset_RB", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Calibration.Preset; }, false,
     &SettingsController::Preset_RBClick},
    {"CodeRB", [](S& s) -> bool& { return s.EditTarget().Resources.External; }, true, &SettingsController::CodeRBClick},
    {"BinaryRB", [](S& s) -> bool& { return s.EditTarget().Resources.External; }, false,
     &SettingsController::BinaryRBClick},
    {"Jpeg2BmpCHB", [](S& s) -> bool& { return s.EditTarget().Resources.JpegAsBmp; }, false, nullptr},
    {"FileSystemCHB", [](S& s) -> bool& { return s.EditTarget().Resources.FileSystem; }, false, nullptr},
};

const CheckControl* FindCheckControl(const QString& name)
{
    // Exact, case-sensitive match; unknown names give null.
    for (const CheckControl& control : kCheckControls)
        if (name == QLatin1String(control.name))
            return &control;
    return nullptr;
}

} // namespace

bool SettingsController::IsChecked(const QString& control) const
{
    const CheckControl* check = FindCheckControl(control);
    // Unknown controls read as unchecked. The const_cast is needed because the accessor takes
    // non-const settings and returns a reference.
    return check && check->value(const_cast<ProjectSettings&>(s)) != check->inverted;
}

void SettingsController::SetChecked(const QString& control, bool checked)
{
    const CheckControl* check = FindCheckControl(control);
    if (!check)
        return;
    // The flag is written before the handler, which reads it. For example, SetChecked("Manual_RB",
    // true) stores Preset = false and then runs Manual_RBClick.
    check->value(s) = checked != check->inverted;
    if (check->handler)
        (this->*check->handler)();
}

void SettingsController::SetMemoLines(const QString& name, const QStringList& lines)
{
    // Unknown box names are ignored, and empty lines are replaced by the template through
    // MemoOnChange.
    QStringList* memo = Memo(name);
    if (!memo)
        return;
    *memo = lines;
    MemoOnChange(name);
}

} // namespace pw
