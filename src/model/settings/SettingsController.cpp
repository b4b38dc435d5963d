// The dialog's creation and catalogues (boards, controllers, devices) and the chains of the
// compiler, board, controller and size choices, and a read project's target shown.
#include "model/settings/SettingsController.h"

#include "model/NameHelpers.h"
#include "model/Project.h"
#include "model/settings/TargetRules.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace pw {

namespace {

// An architecture as the compiler names give it.
QString ArchitectureTitle(TArchitecture architecture)
{
    static const char* const titles[] = {"", "PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM", "ARM", "FT90x"};
    // Indexes the table by the architecture's value; 0, negatives and values past the table's end
    // give an empty string.
    return architecture > 0 && architecture < int(std::size(titles)) ? QLatin1String(titles[architecture]) : QString();
}

} // namespace

const std::vector<SettingsField>& SettingsController::ExternalResourceFields()
{
    using F = SettingsField;
    // Built once; these fields are enabled together only while resources are external.
    static const std::vector<SettingsField> fields = {
        F::MediumLabel,        F::Medium,        F::OptionsLabel,   F::FileSystem,    F::DeclarationsLabel,
        F::MediumDeclarations, F::InitCodeLabel, F::MediumInitCode, F::ReadCodeLabel, F::MediumReadCode,
        F::FileNameNote,
    };
    return fields;
}

// Declines without asking: returns mrCancel and leaves boardName as it was passed.
int CancellingSettingsRequests::ShowSaveBoardDialog(QString& boardName)
{
    (void)boardName;
    return mrCancel;
}

void CancellingSettingsRequests::OpenCompilerUpgradePage(const QString& compilerName)
{
    (void)compilerName;
}

// JpegAsBmp starts disabled, and the external-resource fields follow the starting target's
// External flag.
SettingsController::SettingsController(ProgramSettings& settings) : s(settings)
{
    m_dialog.SetEnabled(SettingsField::JpegAsBmp, false);
    for (const SettingsField field : ExternalResourceFields())
        m_dialog.SetEnabled(field, m_target->Resources.External);
}

void SettingsController::SetProject(Project* project)
{
    if (project == m_project)
        return;
    // A dialog still open gives way: its copy is dropped.
    EndEditing();
    // The project that leaves hands its target back, so the controller keeps editing that target
    // with no project attached.
    if (Project* left = std::exchange(m_project, nullptr)) {
        m_ownTarget = left->target();
        left->AttachSettingsLogic(nullptr);
    }
    if (project) {
        // The incoming project takes the controller's own target and pending previous language
        // before it is attached, so it starts in step with the controller.
        project->SetTarget(m_ownTarget);
        project->SetPreviousLanguage(m_previousLanguage);
        m_project = project;
        project->AttachSettingsLogic(this);
    }
}

void SettingsController::SetTarget(const TargetConfig& target)
{
    *m_target = target;
    // The choices are shown before the hand-over, so the project receives the target as shown.
    ShowChoices();
    HandOverOwnTarget();
}

void SettingsController::HandOverOwnTarget()
{
    // Only edits made on the controller's own target reach the project here; while m_target points
    // at m_copy, nothing is passed on.
    if (m_project && m_target == &m_ownTarget)
        m_project->SetTarget(m_ownTarget);
}

void SettingsController::SetPreviousLanguage(quint8 language)
{
    m_previousLanguage = language;
    // The value is always remembered, but it reaches the project only while the dialog's copy is
    // not being edited.
    if (m_project && m_target != &m_copy)
        m_project->SetPreviousLanguage(language);
}

// ----- creation ---------------------------------------------------------------------------------

void SettingsController::Initialize(const IniFile* programSettings)
{
    // Board pointers are cleared before the boards reload, so none is left pointing into the list
    // being replaced.
    m_dialog.CurrentBoard = nullptr;
    m_dialog.SelectedExtMem = nullptr;
    m_dialog.BoardModified = false;
    s.LoadDeviceLists();
    // Designer colours start at white on black; a black-on-white controller chosen later switches
    // them.
    emit designerColoursChanged(clWhite, clBlack);
    LoadBoards(false);
    LoadControllers();
    if (programSettings)
        LoadProgramOptions(s, *programSettings);
}

void SettingsController::StoreProgramOptions(IniFile* programSettings)
{
    if (programSettings)
        SaveProgramOptions(s, *programSettings);
}

void SettingsController::LoadBoards(bool useSaveDialogName)
{
    const QString selectName = useSaveDialogName ? SaveDialogBoardName : m_target->Board;
    // The boards are about to be replaced: nothing may keep pointing at them.
    m_dialog.CurrentBoard = nullptr;
    m_dialog.SelectedExtMem = nullptr;
    // A failing file is reported once for the life of the controller; files already in
    // m_reportedFailures are skipped on later reloads.
    QStringList newFailures;
    for (const QString& file : s.LoadBoards()) {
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

    // Board is cleared, then set again through the combo. The case-insensitive match takes the
    // list's own spelling, and an unlisted name falls back to "Custom".
    m_target->Board.clear();
    QString select = kCustomBoard;
    for (const QString& item : s.BoardNames)
        if (item.compare(selectName, Qt::CaseInsensitive) == 0) {
            select = item;
            break;
        }
    SetComboText(SettingsField::Board, select);
}

void SettingsController::LoadControllers()
{
    // Missing returns right after its message. Unreadable shows its error but still goes on to the
    // STM32 step, with the controllers held before.
    switch (s.LoadControllers()) {
    case ControllersFileRead::Missing: ShowMissingControllersFile(); return;
    case ControllersFileRead::Unreadable:
        dmDialogs().MessageBox(QStringLiteral("Error occurred during loading controllers"), MsgIcon::Error,
                               MsgButtons::Ok);
        break;
    case ControllersFileRead::Read: break;
    }
    // With an STM32 device, the two touch-panel direction pins are marked as not listed.
    if (m_target->Device.contains(QLatin1String("STM32"))) {
        for (TouchPin* pin : {&m_target->TouchPanel.DriveADirection, &m_target->TouchPanel.DriveBDirection})
            pin->Listed = false;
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

void SettingsController::CompilerChosen()
{
    // An empty compiler, as when nothing is selected, changes nothing.
    const QString compiler = m_target->Compiler;
    if (compiler.isEmpty())
        return;
    const TargetConfig after = CompilerChosenAsking(*m_target, compiler, m_dialog.CurrentBoard, m_dialog.SelectedExtMem,
                                                    Catalogue(), ReadConnections(), AskToReplaceUserSet());
    CompilerTaken(m_target->Language, after);
}

void SettingsController::CompilerTaken(int languageBefore, const TargetConfig& after)
{
    // The user code stays in the language it was written in until a save, a run or the other
    // language's events code takes its place: a second change before that is still a change from
    // that language, and a change back to it is none.
    const int written = m_previousLanguage != 0 ? m_previousLanguage : languageBefore;
    if (written <= 3)
        SetPreviousLanguage(quint8(written == after.Language ? 0 : written));
    *m_target = after;
    ShowChoices();
    // CompilerKindOfName gives 0 for a name of no known family, so no signal is sent then.
    if (const int language = CompilerKindOfName(m_target->Compiler))
        emit codeLanguageChanged(language);
    m_dialog.BoardModified = false;
}

ControllerConnectionsReader SettingsController::ReadConnections() const
{
    // The reader captures this, so it must not be called after the controller is gone.
    return [this](const TargetConfig& t) { return ReadControllerConnections(t); };
}

ReplaceQuestion SettingsController::AskToReplaceUserSet()
{
    // The returned function captures this; it forwards to the member overload, which asks the
    // user.
    return [this](TArchitecture from, TArchitecture to, const UserSetValues& userSet) {
        return AskToReplaceUserSet(from, to, userSet);
    };
}

bool SettingsController::AskToReplaceUserSet(TArchitecture from, TArchitecture to, const UserSetValues& userSet)
{
    QStringList named;
    if (userSet.Pins)
        named << QStringLiteral("the display and touch panel pins");
    if (userSet.McuCode)
        named << QStringLiteral("the MCU initialization code");
    if (userSet.AdcCode)
        named << QStringLiteral("the A/D module setup code");
    if (userSet.MemoryCode)
        named << QStringLiteral("the external memory code");
    // "a and b", "a, b and c"
    const QString last = named.takeLast();
    const QString list = named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    const int answer =
        dmDialogs().MessageBox(QStringLiteral("The new compiler changes the architecture from %1 to %2. Do you want to "
                                              "replace %3 with the defaults of %2?")
                                   .arg(ArchitectureTitle(from), ArchitectureTitle(to), list),
                               MsgIcon::Question, MsgButtons::YesNo);
    // Only an explicit Yes replaces; No keeps the user's values.
    return answer == mrYes;
}

// ----- boards ------------------------------------------------------------------------------------

void SettingsController::BoardChosen()
{
    if (m_target->Board.isEmpty())
        return;
    // FindBoard gives null for "Custom" or an unknown name, so SelectBoard then only clears the
    // board pointers.
    SelectBoard(FindBoard(m_target->Board));
    ApplyBoard();
}

void SettingsController::ApplyBoard()
{
    // Saved before *m_target is overwritten, so CompilerTaken can compare against the language in
    // use before the board.
    const int languageBefore = m_target->Language;
    const TargetConfig after = pw::BoardChosen(*m_target, m_target->Board, Catalogue(), CurrentScreenIsPortrait(),
                                               ReadConnections(), AskToReplaceUserSet());
    *m_target = after;
    // The board chose a compiler, as the Custom board does one it lists: what follows the
    // compiler's choice follows it.
    if (!after.Compiler.isEmpty())
        CompilerTaken(languageBefore, after);
    m_dialog.BoardLayout = m_dialog.CurrentBoard != nullptr;
    if (DisplayPixels(m_target->DisplaySize))
        ShowDisplaySizeOnScreen();
    TargetChosen();
    // Calibration is reapplied only for a real board, and only when the matching choice is
    // enabled.
    if (m_dialog.CurrentBoard) {
        const bool preset = m_target->TouchPanel.Calibration.Preset;
        if (preset && m_dialog.IsEnabled(SettingsField::PresetCalibration))
            PresetCalibrationChosen();
        else if (!preset && m_dialog.IsEnabled(SettingsField::ManualCalibration))
            ManualCalibrationChosen();
    }
    m_dialog.BoardModified = false;
    ShowChoices();
}

void SettingsController::BoardPicked()
{
    ApplyDisplaySize(m_target->DisplaySize);
}

void SettingsController::SelectBoard(TBoard* board)
{
    m_dialog.CurrentBoard = board;
    m_dialog.SelectedExtMem = nullptr;
    m_dialog.BoardModified = false;
    if (!board)
        return;
    // The board's init code follows the target's current language, which may change again when the
    // board is applied.
    board->McuInit.SetCompiler(m_target->Language);
    board->AdcInit.SetCompiler(m_target->Language);
    // A board whose SelectedMedium gives none leaves SelectedExtMem cleared.
    if (TExtMem* medium = board->SelectedMedium())
        SelectExtMem(medium);
}

void SettingsController::LoadCustomBoard()
{
    // Board is set before ApplyBoard, which reads it from the target.
    m_target->Board = kCustomBoard;
    SelectBoard(nullptr);
    ApplyBoard();
    // Outside the board choice the controller's choice runs as well: the designer takes the
    // controller's colours, and S1D13700 without the compiler's library gives way.
    ControllerChosen();
    HandOverOwnTarget();
}

void SettingsController::ShowNewProjectDefaults()
{
    // The Custom board goes first; the device, clock and resource settings below then replace what
    // it left.
    LoadCustomBoard();
    // A new project's device is the first of its architecture's list: the device of the project
    // before does not carry over, so it is not taken for one the user set. (Choosing the Custom
    // board for an open project keeps its device.)
    if (m_target->Architecture != _arUnknown) {
        // An unknown architecture keeps its device, since it has no list to take a first entry
        // from.
        m_target->Device.clear();
        SelectComboIndex(SettingsField::Device, 0);
    }
    m_target->Clock = kDefaultClock;
    *m_target = ResourcesChosen(*m_target, false);
    ResourcesInCodeChosen();
    m_target->OnePixelSpace = false;
    SetTouchPanelEnabled(true);
}

void SettingsController::SetTouchPanelEnabled(bool enabled)
{
    *m_target = pw::TouchPanelSwitched(*m_target, enabled);
    TouchPanelSwitched();
    HandOverOwnTarget();
}

void SettingsController::RememberLanguageAndArchitecture()
{
    m_dialog.LanguageWhenShown = m_target->Language;
    m_dialog.ArchitectureWhenShown = m_target->Architecture;
}

// ----- controller and size ----------------------------------------------------------------------

void SettingsController::ControllerChosen()
{
    // Colours are emitted for the chosen name, and again below if the controller logic replaced
    // it.
    const QString chosen = m_target->ShownController;
    if (IsBlackOnWhiteController(chosen))
        emit designerColoursChanged(clBlack, clWhite);
    // The || means only S1D13700 triggers the library check and its question; every other
    // controller is allowed at once.
    const ControllerChoice choice{chosen, chosen != QLatin1String("S1D13700") || AskForS1D13700Library(),
                                  m_dialog.ControllerItems};
    *m_target = pw::ControllerChosen(*m_target, choice, s.Controllers, CurrentScreenIsPortrait(), ReadConnections());
    const QString& controller = m_target->ShownController;
    if (controller != chosen && IsBlackOnWhiteController(controller))
        emit designerColoursChanged(clBlack, clWhite);
    // A controller outside the custom table stops here, so the choices and the screen are not
    // refreshed.
    const QStringList sizes = ControllerSizes(controller);
    if (sizes.isEmpty())
        return;
    // The size was chosen anew in the controller's list.
    ShowChoices();
    if (DisplayPixels(m_target->DisplaySize))
        ShowDisplaySizeOnScreen();
    TargetChosen();
}

void SettingsController::DisplaySizeChosen()
{
    // Connections are read from the target that already names the new size, before the size is
    // applied.
    const ControllerConnections connections = ReadControllerConnections(*m_target);
    const QString size = m_target->DisplaySize;
    *m_target = pw::DisplaySizeChosen(*m_target, size, connections, CurrentScreenIsPortrait());
    if (DisplayPixels(size))
        ShowDisplaySizeOnScreen();
    TargetChosen();
}

void SettingsController::SetControllerName(const QString& name)
{
    // A name read from a project (upper-cased there) keeps the catalogue's spelling.
    m_target->Controller = CatalogueControllerName(s.Controllers, name);
}

void SettingsController::ApplyDisplaySize(const QString& sizeText)
{
    if (SetDisplayPixels(*m_target, sizeText, CurrentScreenIsPortrait()))
        ShowDisplaySizeOnScreen();
}

bool SettingsController::IsKnownBoard(const QString& boardName) const
{
    return s.IsKnownBoard(boardName);
}

void SettingsController::ShowDisplaySizeOnScreen()
{
    if (!HasCurrentScreen())
        return;
    // Either side below 320x240 counts as small: 240x128 gives 400%, while 320x240 and 640x240
    // give 200%.
    const bool small = m_target->DisplayWidth < 320 || m_target->DisplayHeight < 240;
    emit displaySizeApplied(m_target->DisplayWidth, m_target->DisplayHeight,
                            small ? QStringLiteral("400%") : QStringLiteral("200%"));
}

bool SettingsController::HasCurrentScreen() const
{
    return m_project && m_project->CurrentScreen();
}

bool SettingsController::CurrentScreenIsPortrait() const
{
    // Any non-zero orientation of the current screen counts as portrait; with no screen the answer
    // is landscape.
    return HasCurrentScreen() && m_project->CurrentScreen()->Orientation != 0;
}

QString SettingsController::ProjectFileName() const
{
    return m_project ? m_project->ProjectFileName() : QString();
}

bool SettingsController::AskForS1D13700Library()
{
    // With the library present nothing is asked. Without it the user may open the upgrade page,
    // but the answer is false either way.
    if (CompilerHasS1D13700Library())
        return true;
    const int answer = dmDialogs().MessageBox(
        QStringLiteral("You do not have a valid patch  of ") + m_target->Compiler +
            QStringLiteral(" installed, supporting EPSON's GLCD. Would you like to open a page for downloading a "
                           "compiler upgrade?"),
        MsgIcon::Warning, MsgButtons::YesNo);
    if (answer == mrYes)
        m_requests->OpenCompilerUpgradePage(m_target->Compiler);
    return false;
}

bool SettingsController::CompilerHasS1D13700Library() const
{
    const QString folder = CompilerFolder(m_target->Compiler);
    if (folder.isEmpty())
        return false;
    // The device text is typed by the user or read from a project: it names a file, never a path.
    if (m_target->Device.isEmpty() || m_target->Device.contains(u'/') || m_target->Device.contains(u'\\') ||
        m_target->Device.contains(QLatin1String("..")))
        return false;
    const QString deviceFile =
        FindCaseInsensitive(folder, QStringLiteral("Defs/") + m_target->Device + QStringLiteral(".qlk"));
    if (deviceFile.isEmpty())
        return false;
    QDomDocument doc;
    try {
        doc = LoadXmlDocument(deviceFile);
    } catch (const FileError&) {
        return false;
    }
    const QDomElement libraries = doc.documentElement().firstChildElement(QStringLiteral("LIBRARIES"));
    // Any library whose ALIAS text contains EPSON_S1D13700 counts. A missing LIBRARIES element has
    // no children, so the loop ends and the result is false.
    for (QDomElement library = libraries.firstChildElement(); !library.isNull();
         library = library.nextSiblingElement()) {
        if (library.firstChildElement(QStringLiteral("ALIAS")).text().contains(QLatin1String("EPSON_S1D13700")))
            return true;
    }
    return false;
}

// ----- reading a project -----------------------------------------------------------------------

void SettingsController::ShowReadTarget(const TargetConfig& t)
{
    TBoard* board = FindBoard(t.Board);
    SelectBoard(board);
    *m_target = t;
    // A project just read has no pending earlier language.
    SetPreviousLanguage(0);
    if (board) {
        board->McuInit.SetCompiler(t.Language);
        board->AdcInit.SetCompiler(t.Language);
    }
    if (m_dialog.SelectedExtMem)
        m_dialog.SelectedExtMem->SetCompiler(t.Language);
    if (t.Language != 0)
        emit codeLanguageChanged(t.Language);

    ShowChoices();
    m_dialog.BoardLayout = board != nullptr;
    // Only the pixels are applied here; the size is not chosen anew, so the read connections stay.
    ApplyDisplaySize(t.DisplaySize);

    TouchPanelSwitched();
    const bool preset = t.TouchPanel.Calibration.Preset;
    if (preset && m_dialog.IsEnabled(SettingsField::PresetCalibration))
        PresetCalibrationChosen();
    else if (!preset && m_dialog.IsEnabled(SettingsField::ManualCalibration))
        ManualCalibrationChosen();
    TouchPanelSwitched();
    if (t.Resources.External)
        ExternalResourcesChosen();
    else
        ResourcesInCodeChosen();
    m_dialog.BoardModified = false;

    // Without a board, ControllerChosen does not run, so the black-on-white colours and the
    // S1D13700 library check are done here.
    if (!board && IsBlackOnWhiteController(t.ShownController))
        emit designerColoursChanged(clBlack, clWhite);
    if (!board && t.ShownController == QLatin1String("S1D13700"))
        AskForS1D13700Library();
}

} // namespace pw
