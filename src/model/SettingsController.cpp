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
QString ArchitectureTitle(TArhitecture arhitecture)
{
    static const char* const titles[] = {"", "PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM", "ARM", "FT90x"};
    return arhitecture > 0 && arhitecture < int(std::size(titles)) ? QLatin1String(titles[arhitecture]) : QString();
}

const QString kDeviceCB = QStringLiteral("DeviceCB");
const QString kLabeledEdit = QStringLiteral("LabeledEdit");

// The controls of the Resources page that only work while resources are stored externally.
const QStringList& ExternalResourceControls()
{
    static const QStringList names = {
        QStringLiteral("MediaLBL"),      QStringLiteral("MediaCB"),         QStringLiteral("OptionsLBL"),
        QStringLiteral("FileSystemCHB"), QStringLiteral("GlobalDeclLBL"),   QStringLiteral("GlobalDeclMEMO"),
        QStringLiteral("InitCodeLBL"),   QStringLiteral("InitCodeMEMO"),    QStringLiteral("ReadCodeLBL"),
        QStringLiteral("ReadCodeMEMO"),  QStringLiteral("ResourceNameLBL"),
    };
    return names;
}

const QStringList& CalibrationEdits()
{
    static const QStringList names = {QStringLiteral("XMIN_Edit"), QStringLiteral("XMAX_Edit"),
                                      QStringLiteral("YMIN_Edit"), QStringLiteral("YMAX_Edit")};
    return names;
}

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
    constexpr qint64 kLargestKept = 16 * 1024 * 1024;
    struct Parsed {
        QString path;
        QByteArray bytes;
        QDomDocument document;
    };
    thread_local Parsed kept;
    const auto content = [&path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestKept)
            return std::nullopt;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return bytes;
    };
    const std::optional<QByteArray> before = content();
    if (before && !kept.document.isNull() && kept.path == path && kept.bytes == *before)
        return kept.document;
    QDomDocument document = LoadXmlDocument(path);
    // A file rewritten while it was parsed is not kept: the document may hold either content.
    if (before && content() == before)
        kept = {path, *before, document};
    return document;
}

int ConnectionFieldIndex(const QString& control)
{
    if (!control.startsWith(kLabeledEdit))
        return -1;
    bool ok = false;
    const int n = control.mid(kLabeledEdit.size()).toInt(&ok);
    return ok && n >= 0 && n < kConnectionFieldCount ? n : -1;
}

} // namespace

SettingsController::SettingsController(ProjectSettings& settings, SettingsObserver* observer)
    : s(settings), m_observer(observer ? observer : &m_noObserver)
{
    s.SetEnabled(QStringLiteral("Jpeg2BmpCHB"), false);
    for (const QString& control : ExternalResourceControls())
        s.SetEnabled(control, s.BinaryRB);
}

// ----- creation ---------------------------------------------------------------------------------

void SettingsController::FormCreate(const IniFile* programSettings)
{
    s.CurrentBoard = nullptr;
    s.SelectedExtMem = nullptr;
    s.BoardModified = false;
    FillDevLists();
    s.DRIVEX_LEFT.caption = QStringLiteral("DriveA");
    s.DRIVEX_RIGHT.caption = QStringLiteral("DriveB");
    s.DRIVEX_LEFT_DIRECTION.caption = QStringLiteral("DriveA_Direction");
    s.DRIVEX_RIGHT_DIRECTION.caption = QStringLiteral("DriveB_Direction");
    for (LabeledEdit* edit : {&s.DRIVEY_UP, &s.DRIVEY_DOWN, &s.DRIVEY_UP_DIRECTION, &s.DRIVEY_DOWN_DIRECTION})
        edit->visible = false;
    m_observer->SetDesignerColours(clWhite, clBlack);
    s.SuppressConnectionRefresh = false;
    LoadBoards(false);
    LoadControllers();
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
    const QString selectName = useSaveDialogName ? SaveDialogBoardName : s.BoardCB;
    // The boards are about to be replaced: nothing may keep pointing at them.
    s.CurrentBoard = nullptr;
    s.SelectedExtMem = nullptr;
    s.Boards.clear();

    BoardLoadResult loaded = LoadBoardFiles();
    s.Boards = std::move(loaded.boards);
    QStringList newFailures;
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

    QStringList items = {kCustomBoard};
    for (const auto& board : s.Boards)
        items.append(board->Name);
    s.BoardCBItems = items;
    s.BoardCB.clear();
    QString select = kCustomBoard;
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
    if (path.isEmpty()) {
        ShowMissingControllersFile();
        return;
    }
    try {
        s.Controllers = ReadControllersFile(path);
    } catch (const FileError&) {
        dmDialogs().MessageBox(QStringLiteral("Error occurred during loading controllers"), MsgIcon::Error,
                               MsgButtons::Ok);
    }
    if (s.DeviceCB.contains(QLatin1String("STM32"))) {
        for (LabeledEdit* edit : {&s.DRIVEY_UP, &s.DRIVEY_DOWN, &s.DRIVEY_UP_DIRECTION, &s.DRIVEY_DOWN_DIRECTION,
                                  &s.DRIVEX_LEFT_DIRECTION, &s.DRIVEX_RIGHT_DIRECTION})
            edit->visible = false;
    }
}

void SettingsController::ShowMissingControllersFile() const
{
    dmDialogs().ShowErrorDialog(QStringLiteral("Cannot find controllers file"),
                                QStringLiteral("Cannot find file with controllers descriptions."),
                                QStringLiteral("File ") + u'"' + QDir::toNativeSeparators(ExpectedControllersFile()) +
                                    u'"' + QStringLiteral(" does not exist. Back up your projects") +
                                    QStringLiteral(" and reinstall the application."));
}

// ----- compiler and devices ----------------------------------------------------------------------

QString SettingsController::GetCompilerPath(const QString& compilerName)
{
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
    static const char* const registryWords[] = {"PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM"};
    static const char* const families[] = {"quillC", "quillPascal", "quillBasic"};
    for (int arch = _arPIC; arch <= _arARM; ++arch) {
        QString folder;
        for (const char* family : families) {
            folder = GetCompilerPath(
                QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(registryWords[arch - 1])));
            if (!folder.isEmpty())
                break;
        }
        QStringList devices;
        if (folder.isEmpty()) {
            devices = FixedDeviceList(arch);
        } else {
            QStringList files;
            const QString defs = FindCaseInsensitive(folder, QStringLiteral("Defs"));
            if (!defs.isEmpty())
                FindFilesRecursive(files, defs, QStringLiteral("*.qlk"));
            for (const QString& file : files) {
                const QString name = ExtractFileNameNoExt(file);
                const QString upper = name.toUpper();
                if (arch == _arPIC && (upper.contains(QLatin1String("P12")) || upper.contains(QLatin1String("P16"))))
                    continue;
                devices.append(name);
            }
        }
        s.DeviceLists[arch - 1] = devices;
    }
    s.DeviceLists[_arARM_ST - 1] = s.DeviceLists[_arARM - 1];
}

void SettingsController::FillDevicesCB(int arhitecture)
{
    if (arhitecture < 1 || arhitecture > 7)
        return;
    s.DeviceCBItems = s.DeviceLists[arhitecture - 1];
    s.DeviceCB.clear();
}

void SettingsController::CompilerCBChange()
{
    if (s.CompilerCB.isEmpty())
        return;
    const TArhitecture before = s.Arhitecture;
    const TArhitecture after = ArchitectureOfCompiler();
    const bool architectureChanges = after != _arUnknown && after != before;
    // The pins, the device and the code boxes give way to the new architecture's defaults only
    // when the architecture changes, and then after asking when the user has set them.
    const bool replace = architectureChanges && ConfirmTargetReplacement(before, after);
    if (architectureChanges) {
        s.Arhitecture = after;
        if (replace) {
            FillDevicesCB(after);
            SelectComboIndex(Combo::DeviceCB, 0);
        } else {
            const QString device = s.DeviceCB;
            FillDevicesCB(after);
            s.DeviceCB = device;
        }
    }
    if (s.CompilerKind <= 3)
        s.PreviousLanguage = s.CompilerKind;
    const int kind = CompilerKindOfName(s.CompilerCB);
    // The same compiler chosen again (a board set up anew) takes the defaults as well.
    if (kind != 0)
        SetCompilerKind(kind, replace || (!architectureChanges && kind == s.CompilerKind));
    if (replace)
        ChangeConnections();

    const int family = CompilerKindOfName(s.CompilerCB);
    if (family != 0)
        m_observer->SetCodeLanguage(family);

    const bool sixteenBit =
        s.BoardCB.compare(QLatin1String("lumenpad_for_ATmega"), Qt::CaseInsensitive) == 0 && s.CompilerKind != 1;
    s.WideCaptionCounters = sixteenBit;
    s.BoardModified = false;
}

TArhitecture SettingsController::ArchitectureOfCompiler() const
{
    // The ARM variant follows the device chosen now when it is one of ARM (as a device chosen
    // sets it), else the board's device.
    const bool armDevice = s.DeviceCB.startsWith(QLatin1String("STM")) ||
                           s.DeviceCB.startsWith(QLatin1String("LM3S")) || s.DeviceCB.startsWith(QLatin1String("LM4F"));
    const QString device = armDevice || !s.CurrentBoard ? s.DeviceCB : s.CurrentBoard->DefaultDevice;
    return ArchitectureOfCompilerName(s.CompilerCB, device.startsWith(QLatin1String("STM")));
}

bool SettingsController::ConfirmTargetReplacement(TArhitecture before, TArhitecture after)
{
    // A board brings its own pins and device.
    if (s.CurrentBoard || before == _arUnknown || !UserSetPinsOrDevice(before))
        return true;
    const int answer = dmDialogs().MessageBox(
        QStringLiteral(
            "The new compiler changes the architecture from %1 to %2. Do you want to replace the display and "
            "touch panel pins and the device with the defaults of %2?")
            .arg(ArchitectureTitle(before), ArchitectureTitle(after)),
        MsgIcon::Question, MsgButtons::YesNo);
    return answer == mrYes;
}

bool SettingsController::UserSetPinsOrDevice(TArhitecture arhitecture)
{
    const QStringList devices =
        arhitecture >= 1 && arhitecture <= 7 ? s.DeviceLists[size_t(arhitecture - 1)] : QStringList();
    if (!s.DeviceCB.isEmpty() && s.DeviceCB != devices.value(0))
        return true;
    // The pins the controllers file gives this architecture, laid out on a copy of the values.
    const SettingsValues kept = s.values();
    s.Arhitecture = arhitecture;
    ChangeConnections();
    const SettingsValues defaults = s.values();
    s.values() = kept;
    if (defaults.LabeledEdits != kept.LabeledEdits)
        return true;
    for (auto pin : {&SettingsValues::DRIVEX_LEFT, &SettingsValues::DRIVEX_RIGHT,
                     &SettingsValues::DRIVEX_LEFT_DIRECTION, &SettingsValues::DRIVEX_RIGHT_DIRECTION})
        if ((defaults.*pin).text != (kept.*pin).text)
            return true;
    return false;
}

void SettingsController::SetCompilerKind(int kind, bool defaultCode)
{
    const int before = s.CompilerKind;
    // The code boxes each language had stay with it while the board and the architecture stay:
    // back in that language the user's code is there again.
    if (defaultCode)
        s.KeptCodeBoxes = {};
    else if (before >= 1 && before <= 3 && before != kind)
        s.KeptCodeBoxes[size_t(before - 1)] = {s.InitMCU_Memo, s.ADC_CODE_Memo, s.GlobalDeclMEMO, s.InitCodeMEMO,
                                               s.ReadCodeMEMO};
    s.CompilerKind = static_cast<quint8>(kind);
    if (s.SelectedExtMem)
        s.SelectedExtMem->SetCompiler(kind);
    if (s.CurrentBoard) {
        s.CurrentBoard->McuInit.SetCompiler(kind);
        s.CurrentBoard->AdcInit.SetCompiler(kind);
    }
    if (!defaultCode && before == kind)
        return; // the architecture changed and the user keeps what was set
    const QList<QStringList> kept =
        !defaultCode && kind >= 1 && kind <= 3 ? s.KeptCodeBoxes[size_t(kind - 1)] : QList<QStringList>();
    if (kept.size() == 5) {
        s.InitMCU_Memo = kept[0];
        s.ADC_CODE_Memo = kept[1];
        s.GlobalDeclMEMO = kept[2];
        s.InitCodeMEMO = kept[3];
        s.ReadCodeMEMO = kept[4];
        return;
    }
    LoadCodeMemos();
}

// ----- boards ------------------------------------------------------------------------------------

void SettingsController::BoardCBChange()
{
    if (s.BoardCB.isEmpty())
        return;
    TBoard* board = FindBoard(s.BoardCB);
    SelectBoard(board);
    s.SuppressConnectionRefresh = true;
    if (board)
        SetBoardComponents(s.BoardCB);
    else
        LoadCustomBoard();
    s.BoardModified = false;
    s.SuppressConnectionRefresh = false;
}

void SettingsController::BoardCBSelect()
{
    ApplyDisplaySize(s.SizeCB);
}

void SettingsController::SelectBoard(TBoard* board)
{
    s.KeptCodeBoxes = {};
    s.CurrentBoard = board;
    s.MediaCBItems.clear();
    s.MediaCB.clear();
    s.SelectedExtMem = nullptr;
    s.BoardModified = false;
    if (!board)
        return;
    board->McuInit.SetCompiler(s.CompilerKind);
    board->AdcInit.SetCompiler(s.CompilerKind);
    s.MediaCBItems = board->ExtMemNames();
    if (TExtMem* medium = board->SelectedMedium()) {
        SelectExtMem(medium);
        s.MediaCB = medium->Name;
    }
}

void SettingsController::SetBoardComponents(const QString& boardName)
{
    TBoard* board = FindBoard(boardName);
    if (!board)
        return;

    s.ControllerCBItems = {board->Controller};
    s.ControllerCB.clear();
    SelectComboIndex(Combo::ControllerCB, 0);
    SetControllerName(board->Controller);
    s.SetEnabled(QStringLiteral("ControllerCB"), false);

    s.SizeCBItems = {board->Size};
    s.SizeCB.clear();
    SelectComboIndex(Combo::SizeCB, 0);
    s.SetEnabled(QStringLiteral("SizeCB"), false);

    const QString previousCompiler = s.CompilerCB;
    s.CompilerCBItems = BoardCompilerNames(*board);
    s.CompilerCB.clear();
    if (!SelectComboItem(Combo::CompilerCB, previousCompiler))
        SelectComboIndex(Combo::CompilerCB, 0);

    const TArhitecture boardArch = ArchitectureOfWord(board->Arhitecture);
    if (boardArch != _arUnknown)
        FillDevicesCB(boardArch == _arARM_ST ? _arARM : boardArch);
    if (!SelectComboItem(Combo::DeviceCB, board->DefaultDevice))
        SelectComboIndex(Combo::DeviceCB, 0);

    s.deviceClock = board->DefaultClock;
    ReArrangeConnFields(boardName);

    s.READ_X_CH_NO = board->ReadXChNo;
    s.READ_Y_CH_NO = board->ReadYChNo;
    s.ADC_THRESHOLD = board->AdcThreshold;
    s.XMIN_Edit = board->XMin;
    s.XMAX_Edit = board->XMax;
    s.YMIN_Edit = board->YMin;
    s.YMAX_Edit = board->YMax;

    // Hand-edited files spell the value in any letter case.
    if (board->Calibration.startsWith(QLatin1String("PRESET"), Qt::CaseInsensitive)) {
        s.Preset_RB = true;
        s.Manual_RB = false;
        if (s.IsEnabled(QStringLiteral("Preset_RB")))
            Preset_RBClick();
    } else {
        s.Manual_RB = true;
        s.Preset_RB = false;
        if (s.IsEnabled(QStringLiteral("Manual_RB")))
            Manual_RBClick();
    }
}

void SettingsController::LoadCustomBoard()
{
    SetComboText(Combo::BoardCB, kCustomBoard);
    s.Connections_LBL = false;

    s.SetEnabled(QStringLiteral("ControllerCB"), true);
    s.ControllerCBItems = CustomControllerNames();
    s.ControllerCB.clear();
    if (!s.ControllerName.isEmpty()) {
        if (s.ControllerCBItems.contains(s.ControllerName)) {
            const QString name = s.ControllerName;
            SetComboText(Combo::ControllerCB, name);
            SetControllerName(name);
        }
    } else {
        SelectComboIndex(Combo::ControllerCB, 0);
        SetControllerName(s.ControllerCB);
    }
    ControllerCBChange();

    s.SetEnabled(QStringLiteral("SizeCB"), true);
    s.SizeCBItems = CustomSizeNames();
    s.SizeCB.clear();
    if (s.DisplayWidth != 0 && s.DisplayHeight != 0) {
        if (!SelectComboItem(Combo::SizeCB, QStringLiteral("%1x%2").arg(s.DisplayWidth).arg(s.DisplayHeight)))
            SelectComboIndex(Combo::SizeCB, 0);
    } else {
        s.DisplayWidth = 128;
        s.DisplayHeight = 64;
        SelectComboIndex(Combo::SizeCB, 0);
    }

    const QString previousCompiler = s.CompilerCB;
    s.CompilerCBItems = CompilerNames();
    s.CompilerCB.clear();
    SelectComboItem(Combo::CompilerCB, previousCompiler);

    FillDefaultConnectionGrid();

    for (LabeledEdit* edit : {&s.DRIVEX_LEFT, &s.DRIVEX_RIGHT, &s.DRIVEX_LEFT_DIRECTION, &s.DRIVEX_RIGHT_DIRECTION,
                              &s.DRIVEY_UP_DIRECTION, &s.DRIVEY_DOWN_DIRECTION})
        edit->text = kTodo;
    for (QString* text :
         {&s.READ_X_CH_NO, &s.READ_Y_CH_NO, &s.ADC_THRESHOLD, &s.XMIN_Edit, &s.XMAX_Edit, &s.YMIN_Edit, &s.YMAX_Edit})
        *text = kTodo;
    for (QStringList* memo : {&s.InitMCU_Memo, &s.ADC_CODE_Memo, &s.GlobalDeclMEMO, &s.InitCodeMEMO, &s.ReadCodeMEMO})
        memo->clear();
    s.KeptCodeBoxes = {};
    LoadCodeMemos();

    ChangeConnections();
    s.BoardModified = false;
}

void SettingsController::ShowNewProjectDefaults()
{
    LoadCustomBoard();
    s.CodeRB = true;
    CodeRBClick();
    s.onePixelSpaceCB = false;
    SetTouchPanelEnabled(true);
}

void SettingsController::SetTouchPanelEnabled(bool enabled)
{
    s.EnableTPCheckBox = enabled;
    EnableTPCheckBoxClick();
}

void SettingsController::RememberLanguageAndArchitecture()
{
    s.PreviousCompilerKind = s.CompilerKind;
    s.PreviousArhitecture = s.Arhitecture;
}

void SettingsController::FillDefaultConnectionGrid()
{
    s.ConnectionsBoardLayout = false;
    for (int n = 0; n < kConnectionFieldCount; ++n) {
        LabeledEdit& field = s.LabeledEdits[n];
        field.visible = true;
        field.caption = QStringLiteral("Label_%1").arg(n);
        field.text = kTodo;
    }
}

// ----- controller and size ----------------------------------------------------------------------

void SettingsController::ControllerCBChange()
{
    if (s.SuppressConnectionRefresh)
        return;
    const QString rememberedSize = s.SizeCB;
    const QString controller = s.ControllerCB;
    const QStringList sizes = ControllerSizes(controller);
    if (!sizes.isEmpty()) {
        s.SizeCBItems = sizes;
        s.SizeCB.clear();
        SetControllerName(controller);
    }
    if (IsBlackOnWhiteController(controller))
        m_observer->SetDesignerColours(clBlack, clWhite);

    if (controller == QLatin1String("S1D13700") && !AskForS1D13700Library())
        SelectComboIndex(Combo::ControllerCB, 0);

    if (!SelectComboItem(Combo::SizeCB, rememberedSize))
        SelectComboIndex(Combo::SizeCB, 0);
    ChangeConnections();
}

void SettingsController::SizeCBChange()
{
    if (!s.SuppressConnectionRefresh)
        ChangeConnections();
    ApplyDisplaySize(s.SizeCB);
    m_observer->ProjectModified();
}

void SettingsController::SetControllerName(const QString& name)
{
    // A name read from a project (upper-cased there) keeps the catalogue's spelling.
    s.ControllerName = CatalogueControllerName(s.Controllers, name);
}

void SettingsController::ApplyDisplaySize(const QString& sizeText)
{
    const auto pixels = DisplayPixels(sizeText);
    if (!pixels)
        return;
    const auto [width, height] = *pixels;
    const bool portrait = m_observer->HasCurrentScreen() && m_observer->CurrentScreenIsPortrait();
    s.DisplayWidth = portrait ? height : width;
    s.DisplayHeight = portrait ? width : height;
    ShowDisplaySizeOnScreen();
}

bool SettingsController::IsKnownBoard(const QString& boardName) const
{
    return boardName.compare(kCustomBoard, Qt::CaseInsensitive) == 0 || FindBoard(boardName);
}

void SettingsController::ShowDisplaySizeOnScreen()
{
    if (!m_observer->HasCurrentScreen())
        return;
    const bool small = s.DisplayWidth < 320 || s.DisplayHeight < 240;
    m_observer->ApplyDisplaySizeToCurrentScreen(s.DisplayWidth, s.DisplayHeight,
                                                small ? QStringLiteral("400%") : QStringLiteral("200%"));
}

bool SettingsController::AskForS1D13700Library()
{
    if (CompilerHasS1D13700Library())
        return true;
    const int answer = dmDialogs().MessageBox(
        QStringLiteral("You do not have a valid patch  of ") + s.CompilerCB +
            QStringLiteral(" installed, supporting EPSON's GLCD. Would you like to open a page for downloading a "
                           "compiler upgrade?"),
        MsgIcon::Warning, MsgButtons::YesNo);
    if (answer == mrYes)
        m_observer->OpenCompilerUpgradePage(s.CompilerCB);
    return false;
}

bool SettingsController::CompilerHasS1D13700Library() const
{
    const QString folder = GetCompilerPath(s.CompilerCB);
    if (folder.isEmpty())
        return false;
    // The device text is typed by the user or read from a project: it names a file, never a path.
    if (s.DeviceCB.isEmpty() || s.DeviceCB.contains(u'/') || s.DeviceCB.contains(u'\\') ||
        s.DeviceCB.contains(QLatin1String("..")))
        return false;
    const QString deviceFile =
        FindCaseInsensitive(folder, QStringLiteral("Defs/") + s.DeviceCB + QStringLiteral(".qlk"));
    if (deviceFile.isEmpty())
        return false;
    QDomDocument doc;
    try {
        doc = LoadXmlDocument(deviceFile);
    } catch (const FileError&) {
        return false;
    }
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
    const QString path = FindControllersFile();
    if (path.isEmpty()) {
        ShowMissingControllersFile();
        return;
    }
    if (s.SizeCB.isEmpty() || s.ControllerName.isEmpty())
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
    const QDomElement controller = doc.documentElement().firstChildElement(s.ControllerName);
    if (controller.isNull()) {
        fail();
        return;
    }
    const QDomElement size = controller.firstChildElement(QStringLiteral("_") + s.SizeCB);
    const QString archName = ControllerArchitectureElement(s.Arhitecture);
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
    for (LabeledEdit& field : s.LabeledEdits)
        field.visible = false;
    for (int i = 0; i < connections.size() && i < kConnectionFieldCount; ++i) {
        const ConnectionEntry entry = SplitConnectionEntry(connections[i]);
        LabeledEdit& field = s.LabeledEdits[i];
        field.visible = true;
        field.caption = entry.name;
        field.text = PinOrTodo(entry.value);
    }
}

void SettingsController::DrawTPEdits(const QStringList& connections)
{
    for (LabeledEdit* edit : s.TouchPanelEdits())
        edit->visible = false;
    if (connections.isEmpty())
        return;
    s.DRIVEX_LEFT.visible = true;
    s.DRIVEX_LEFT.caption = QStringLiteral("DriveA");
    s.DRIVEX_RIGHT.visible = true;
    s.DRIVEX_RIGHT.caption = QStringLiteral("DriveB");
    if (s.Arhitecture != _arARM_ST) {
        s.DRIVEX_LEFT_DIRECTION.visible = true;
        s.DRIVEX_LEFT_DIRECTION.caption = QStringLiteral("DriveA_Direction");
        s.DRIVEX_RIGHT_DIRECTION.visible = true;
        s.DRIVEX_RIGHT_DIRECTION.caption = QStringLiteral("DriveB_Direction");
    }
    for (const QString& connection : connections) {
        const ConnectionEntry entry = SplitConnectionEntry(connection);
        if (LabeledEdit* edit = s.TouchPanelEdit(s.TFTTP_to_GLCDTP(entry.name, 0)))
            edit->text = PinOrTodo(entry.value);
    }
}

void SettingsController::ReArrangeConnFields(const QString& boardName)
{
    const TBoard* board = FindBoard(boardName);
    if (!board)
        return;
    s.Connections_LBL = true;
    s.ConnectionsBoardLayout = true;
    for (LabeledEdit& field : s.LabeledEdits)
        field.visible = false;

    std::vector<ConnectionEntry> connections;
    for (const QString& connection : board->GlcdConnections)
        connections.push_back(SplitConnectionEntry(connection));
    ShowDisplayPins(PlaceConnections(connections, true));

    for (const QString& connection : board->TouchPanelConnections) {
        const ConnectionEntry entry = SplitConnectionEntry(connection);
        if (LabeledEdit* edit = s.TouchPanelEdit(s.TFTTP_to_GLCDTP(entry.name, 0)))
            edit->text = entry.value;
    }
}

void SettingsController::ShowDisplayPins(const std::vector<DisplayPin>& pins)
{
    for (LabeledEdit& field : s.LabeledEdits)
        field.visible = false;
    for (const DisplayPin& pin : pins) {
        LabeledEdit& field = s.LabeledEdits[size_t(pin.Slot)];
        field.caption = pin.Name;
        field.text = pin.Pin;
        field.visible = true;
    }
}

void SettingsController::ShowReadTarget(const TargetConfig& t)
{
    TBoard* board = FindBoard(t.Board);
    SelectBoard(board);
    s.BoardCB = t.Board;
    s.CompilerCBItems = board ? BoardCompilerNames(*board) : CompilerNames();
    s.CompilerCB = t.Compiler;
    s.PreviousLanguage = 0;
    s.CompilerKind = quint8(t.Language);
    s.Arhitecture = t.Architecture;
    if (board) {
        board->McuInit.SetCompiler(t.Language);
        board->AdcInit.SetCompiler(t.Language);
    }
    if (s.SelectedExtMem)
        s.SelectedExtMem->SetCompiler(t.Language);
    if (t.Language != 0)
        m_observer->SetCodeLanguage(t.Language);
    const TArhitecture listed = board ? ArchitectureOfWord(board->Arhitecture) : ArchitectureOfCompilerName(t.Compiler);
    s.DeviceCBItems = Catalogue().Devices(listed == _arARM_ST ? _arARM : listed);
    s.DeviceCB = t.Device;
    s.deviceClock = t.Clock;

    s.ControllerName = t.Controller;
    s.ControllerCBItems = board ? QStringList{board->Controller} : CustomControllerNames();
    s.ControllerCB = t.ShownController;
    s.SizeCBItems = board ? QStringList{board->Size} : ControllerSizes(t.ShownController);
    s.SizeCB = t.DisplaySize;
    s.SetEnabled(QStringLiteral("ControllerCB"), !board);
    s.SetEnabled(QStringLiteral("SizeCB"), !board);
    s.DisplayWidth = t.DisplayWidth;
    s.DisplayHeight = t.DisplayHeight;
    ApplyDisplaySize(t.DisplaySize);
    s.onePixelSpaceCB = t.OnePixelSpace;
    s.WideCaptionCounters = t.WideCaptionCounters;

    s.Connections_LBL = board != nullptr;
    s.ConnectionsBoardLayout = board != nullptr;
    ShowDisplayPins(t.DisplayPins);

    const TouchPanelConfig& tp = t.TouchPanel;
    const std::pair<LabeledEdit*, const TouchPin*> touchPins[] = {
        {&s.DRIVEX_LEFT, &tp.DriveA},
        {&s.DRIVEX_RIGHT, &tp.DriveB},
        {&s.DRIVEX_LEFT_DIRECTION, &tp.DriveADirection},
        {&s.DRIVEX_RIGHT_DIRECTION, &tp.DriveBDirection},
    };
    for (const auto& [field, pin] : touchPins) {
        field->text = pin->Pin;
        field->visible = pin->Listed;
    }
    s.READ_X_CH_NO = tp.ReadXChannel;
    s.READ_Y_CH_NO = tp.ReadYChannel;
    s.ADC_THRESHOLD = tp.Threshold;
    s.ADC_CODE_Memo = tp.AdcInitCode;
    s.XMIN_Edit = tp.Calibration.XMin;
    s.XMAX_Edit = tp.Calibration.XMax;
    s.YMIN_Edit = tp.Calibration.YMin;
    s.YMAX_Edit = tp.Calibration.YMax;
    s.EnableTPCheckBox = tp.Enabled;
    EnableTPCheckBoxClick();
    s.Preset_RB = tp.Calibration.Preset;
    s.Manual_RB = !tp.Calibration.Preset;
    if (tp.Calibration.Preset && s.IsEnabled(QStringLiteral("Preset_RB")))
        Preset_RBClick();
    else if (!tp.Calibration.Preset && s.IsEnabled(QStringLiteral("Manual_RB")))
        Manual_RBClick();
    EnableTPCheckBoxClick();

    const ResourceStorage& resources = t.Resources;
    s.CodeRB = !resources.External;
    s.BinaryRB = resources.External;
    if (resources.External)
        BinaryRBClick();
    else
        CodeRBClick();
    s.MediaCB = resources.Medium;
    s.Jpeg2BmpCHB = resources.JpegAsBmp;
    s.FileSystemCHB = resources.FileSystem;
    s.GlobalDeclMEMO = resources.DeclarationCode;
    s.InitCodeMEMO = resources.InitCode;
    s.ReadCodeMEMO = resources.ReadCode;
    s.InitMCU_Memo = t.McuInitCode;
    s.BoardModified = false;

    if (!board && IsBlackOnWhiteController(t.ShownController))
        m_observer->SetDesignerColours(clBlack, clWhite);
    if (!board && t.ShownController == QLatin1String("S1D13700"))
        AskForS1D13700Library();
}

// ----- touch panel -------------------------------------------------------------------------------

void SettingsController::EnableTPCheckBoxClick()
{
    const bool on = s.EnableTPCheckBox;
    for (LabeledEdit* edit : {&s.DRIVEX_LEFT, &s.DRIVEX_RIGHT, &s.DRIVEX_LEFT_DIRECTION, &s.DRIVEX_RIGHT_DIRECTION})
        edit->enabled = on;
    for (const char* control : {"READ_X_CH_NO", "READ_Y_CH_NO", "ADC_THRESHOLD", "ADC_CODE_Memo", "ADCGroupBox",
                                "Calibration_GB", "Manual_RB", "Preset_RB"})
        s.SetEnabled(QLatin1String(control), on);
    const bool preset = s.IsEnabled(QStringLiteral("Preset_RB")) && s.Preset_RB;
    for (const QString& edit : CalibrationEdits())
        s.SetEnabled(edit, preset);
}

void SettingsController::Manual_RBClick()
{
    s.Preset_RB = false;
    s.SetEnabled(QStringLiteral("Preset_GB"), false);
    for (const QString& edit : CalibrationEdits())
        s.SetEnabled(edit, false);
}

void SettingsController::Preset_RBClick()
{
    s.Manual_RB = false;
    s.SetEnabled(QStringLiteral("Preset_GB"), true);
    for (const QString& edit : CalibrationEdits())
        s.SetEnabled(edit, true);
}

bool SettingsController::ControlVisibleAndEnabled(const QString& control) const
{
    const int n = ConnectionFieldIndex(control);
    if (n >= 0)
        return s.LabeledEdits[n].visible && s.LabeledEdits[n].enabled;
    if (const LabeledEdit* edit = s.TouchPanelEdit(control))
        return edit->visible && edit->enabled;
    return s.IsVisible(control) && s.IsEnabled(control);
}

void SettingsController::BoardDef_Change(const QString& sender)
{
    if (!ControlVisibleAndEnabled(sender))
        return;
    s.BoardModified = true;
    if (sender == kDeviceCB)
        ApplyArchitectureFromDevice();
}

void SettingsController::ApplyArchitectureFromDevice()
{
    // The ARM variant follows the device name alone.
    const TArhitecture arch = ArchitectureFollowingDevice(s.Arhitecture, s.DeviceCB);
    if (arch == s.Arhitecture)
        return;
    s.Arhitecture = arch;
    if (s.CurrentBoard)
        ReArrangeConnFields(s.CurrentBoard->Name);
    ChangeConnections();
}

// ----- resources and code boxes -----------------------------------------------------------------

void SettingsController::CodeRBClick()
{
    s.BinaryRB = false;
    for (const QString& control : ExternalResourceControls())
        s.SetEnabled(control, false);
    m_observer->HideResourcePanel();
}

void SettingsController::BinaryRBClick()
{
    s.CodeRB = false;
    for (const QString& control : ExternalResourceControls())
        s.SetEnabled(control, true);
    m_observer->ShowResourcePanel();
}

void SettingsController::MediaCBSelect()
{
    TExtMem* found = nullptr;
    if (s.CurrentBoard) {
        for (const auto& medium : s.CurrentBoard->ExtMems)
            if (medium->Name.compare(s.MediaCB, Qt::CaseInsensitive) == 0) {
                found = medium.get();
                break;
            }
    }
    SelectExtMem(found);
    s.KeptCodeBoxes = {};
    LoadCodeMemos();
}

void SettingsController::SelectExtMem(TExtMem* medium)
{
    s.SelectedExtMem = medium;
    if (medium)
        medium->SetCompiler(s.CompilerKind);
}

void SettingsController::LoadCodeMemos()
{
    if (s.CurrentBoard) {
        s.InitMCU_Memo = s.CurrentBoard->McuInit.CurrentLines();
        s.ADC_CODE_Memo = s.CurrentBoard->AdcInit.CurrentLines();
    } else {
        s.InitMCU_Memo.clear();
        s.ADC_CODE_Memo.clear();
    }
    MemoOnChange(QStringLiteral("InitMCU_Memo"));
    MemoOnChange(QStringLiteral("ADC_CODE_Memo"));
    if (s.SelectedExtMem) {
        s.GlobalDeclMEMO = s.SelectedExtMem->Decl.CurrentLines();
        s.InitCodeMEMO = s.SelectedExtMem->Init.CurrentLines();
        s.ReadCodeMEMO = s.SelectedExtMem->Read.CurrentLines();
    } else {
        s.GlobalDeclMEMO.clear();
        s.InitCodeMEMO.clear();
        s.ReadCodeMEMO.clear();
    }
    MemoOnChange(QStringLiteral("GlobalDeclMEMO"));
    MemoOnChange(QStringLiteral("InitCodeMEMO"));
    MemoOnChange(QStringLiteral("ReadCodeMEMO"));
}

QStringList* SettingsController::Memo(const QString& name)
{
    if (name == QLatin1String("InitMCU_Memo"))
        return &s.InitMCU_Memo;
    if (name == QLatin1String("ADC_CODE_Memo"))
        return &s.ADC_CODE_Memo;
    if (name == QLatin1String("GlobalDeclMEMO"))
        return &s.GlobalDeclMEMO;
    if (name == QLatin1String("InitCodeMEMO"))
        return &s.InitCodeMEMO;
    if (name == QLatin1String("ReadCodeMEMO"))
        return &s.ReadCodeMEMO;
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
    for (const auto& entry : blocks)
        if (name == QLatin1String(entry.memo))
            return CodeBlockTemplate(entry.block, s.CompilerKind, s.Arhitecture);
    return {};
}

void SettingsController::MemoOnChange(const QString& sender)
{
    s.BoardModified = true;
    QStringList* memo = Memo(sender);
    if (memo && IsEmptyCodeBlock(*memo))
        *memo = MemoTemplate(sender);
}

void SettingsController::show_hint_objectsClick()
{
    m_observer->SetScreensShowHint(s.show_hint_objects);
}

void SettingsController::AdvSettingsBTNClick()
{
    s.AdvSettingsTag = s.AdvSettingsTag == 1 ? 0 : 1;
}

// ----- combo boxes and edits ---------------------------------------------------------------------

QString* SettingsController::ComboText(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: return &s.BoardCB;
    case Combo::CompilerCB: return &s.CompilerCB;
    case Combo::DeviceCB: return &s.DeviceCB;
    case Combo::ControllerCB: return &s.ControllerCB;
    case Combo::SizeCB: return &s.SizeCB;
    case Combo::MediaCB: return &s.MediaCB;
    }
    return nullptr;
}

QStringList* SettingsController::ComboItems(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: return &s.BoardCBItems;
    case Combo::CompilerCB: return &s.CompilerCBItems;
    case Combo::DeviceCB: return &s.DeviceCBItems;
    case Combo::ControllerCB: return &s.ControllerCBItems;
    case Combo::SizeCB: return &s.SizeCBItems;
    case Combo::MediaCB: return &s.MediaCBItems;
    }
    return nullptr;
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

void SettingsController::SetComboText(Combo combo, const QString& text)
{
    QString* current = ComboText(combo);
    if (*current == text)
        return;
    *current = text;
    RunComboChange(combo);
}

bool SettingsController::SelectComboItem(Combo combo, const QString& text)
{
    for (const QString& item : *ComboItems(combo)) {
        if (item.compare(text, Qt::CaseInsensitive) == 0) {
            SetComboText(combo, item);
            return true;
        }
    }
    return false;
}

void SettingsController::SelectComboIndex(Combo combo, int index)
{
    const QStringList& items = *ComboItems(combo);
    if (index >= 0 && index < items.size())
        SetComboText(combo, items[index]);
}

QString* SettingsController::EditText(const QString& control)
{
    const int n = ConnectionFieldIndex(control);
    if (n >= 0)
        return &s.LabeledEdits[n].text;
    if (LabeledEdit* edit = s.TouchPanelEdit(control))
        return &edit->text;
    static const struct {
        const char* name;
        QString ProjectSettings::*member;
    } edits[] = {
        {"deviceClock", &ProjectSettings::deviceClock},   {"READ_X_CH_NO", &ProjectSettings::READ_X_CH_NO},
        {"READ_Y_CH_NO", &ProjectSettings::READ_Y_CH_NO}, {"ADC_THRESHOLD", &ProjectSettings::ADC_THRESHOLD},
        {"XMIN_Edit", &ProjectSettings::XMIN_Edit},       {"XMAX_Edit", &ProjectSettings::XMAX_Edit},
        {"YMIN_Edit", &ProjectSettings::YMIN_Edit},       {"YMAX_Edit", &ProjectSettings::YMAX_Edit},
    };
    for (const auto& edit : edits)
        if (control == QLatin1String(edit.name))
            return &(s.*edit.member);
    return nullptr;
}

void SettingsController::SetEditText(const QString& control, const QString& text)
{
    QString* target = EditText(control);
    if (!target || *target == text)
        return;
    *target = text;
    BoardDef_Change(control);
}

void SettingsController::SetMemoLines(const QString& name, const QStringList& lines)
{
    QStringList* memo = Memo(name);
    if (!memo)
        return;
    *memo = lines;
    MemoOnChange(name);
}

} // namespace pw
