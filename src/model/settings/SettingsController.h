#pragma once
// The behaviour of the project settings dialog: it turns the user's choices into a target and
// keeps the dialog's own model (SettingsDialogModel: the lists, enabled and visible states, the
// connection fields' layout) in step with it. The target it changes is the attached project's
// (SetProject), or its own while no project is attached. It holds what each choice sets off
// (CompilerChosen, BoardChosen, ControllerChosen, DisplaySizeChosen, BoardValueEdited, ...), reads
// the board list and controller catalogue of the program's settings, and runs showing / OK /
// Cancel and Save Board As. The widget dialog binds to one controller and forwards its controls'
// events here. A project read brings a whole target (ShowReadTarget); nothing of it is replayed
// through the chains.
//
// Selecting an entry of a combo box from code runs that box's change handler exactly as a user
// selection does (SelectCombo*); the chains rely on it.
//
// What the settings change outside the target and the dialog (designer colours, the current
// screen's page, highlighters, code views, the resource panel) is emitted as signals, to which the
// design surface and the window's panels connect (directly: every panel has caught up when the
// emit returns, those connected first hearing it first).
#include "model/settings/ProgramSettings.h"
#include "model/settings/SettingsDialogModel.h"
#include "model/settings/TargetRules.h"
#include "platform/ColorText.h"
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pw {

class IniFile;
class Project;

// What the settings ask of the user beyond the message dialogs: the "Save Board As" dialog and
// the compiler maker's upgrade page in the browser.
class SettingsRequests {
public:
    virtual ~SettingsRequests() = default;
    // Shows the "Save Board As" dialog modally (see SaveBoardForm); returns 1 (new name),
    // 10 (overwrite a listed board) or 2 (cancel) and the name typed.
    virtual int ShowSaveBoardDialog(QString& boardName) = 0;
    // Yes to the missing S1D13700 library question: opens the compiler's upgrade page.
    virtual void OpenCompilerUpgradePage(const QString& compilerName) = 0;
};

// The stand-in while nobody answers: every "Save Board As" is cancelled, no page opens.
class CancellingSettingsRequests : public SettingsRequests {
public:
    int ShowSaveBoardDialog(QString& boardName) override;
    void OpenCompilerUpgradePage(const QString& compilerName) override;
};

// What the dialog was shown with: the project's target (which the dialog leaves alone while it
// is open), the dialog's model and the one program option Cancel puts back.
struct SettingsSnapshot {
    TargetConfig target;
    SettingsDialogModel dialog;
    bool WarnOnOutsideChanges = true;
    quint8 PreviousLanguage = 0;
};

class SettingsController : public QObject {
    Q_OBJECT
public:
    explicit SettingsController(ProgramSettings& settings);

    ProgramSettings& settings() { return s; }
    const ProgramSettings& settings() const { return s; }
    // The target the settings change: while the dialog is open (from Shown until OK or Cancel) a
    // copy of the project's, which OK hands to the project and Cancel drops; otherwise the
    // controller's own, which follows the attached project's target: a change made to it outside
    // the dialog is handed to the project as an edit (Project::SetTarget).
    const TargetConfig& target() const { return *m_target; }
    // Sets that target whole, as a choice would (a value the dialog has no control for).
    void SetTarget(const TargetConfig& target);
    // The language before the last change of compiler (0 none), for the code generator's
    // conversion of the events code; the attached project keeps it too (a change made in the
    // dialog once OK hands the target over).
    quint8 PreviousLanguage() const { return m_previousLanguage; }
    const SettingsDialogModel& dialog() const { return m_dialog; }
    // The answers to the requests to the user (not owned; nullptr restores the stand-in).
    void SetRequests(SettingsRequests* requests) { m_requests = requests ? requests : &m_noRequests; }
    SettingsRequests& requests() const { return *m_requests; }
    // The project the settings belong to (nullptr: none, as while the program starts). Attaching
    // one hands it the target the settings show, and from then on the settings change the
    // project's target; its current screen and file name are what the display size and OK read.
    // Detaching keeps the project's last target as the controller's own.
    void SetProject(Project* project);
    Project* project() const { return m_project; }

    // ----- creation and the catalogues -----
    // Loads the catalogue (device lists, boards, controllers), reporting what failed, and, when a
    // program settings store is given, the program options.
    void Initialize(const IniFile* programSettings = nullptr);
    void StoreProgramOptions(IniFile* programSettings = nullptr);
    void LoadBoards(bool useSaveDialogName);
    void LoadControllers();
    // The board name typed in the save-board dialog (LoadBoards(true) selects it).
    QString SaveDialogBoardName;

    // ----- compiler, device, board -----
    // The user picked a board: the display fields follow the current screen's orientation again.
    void BoardPicked();
    // The Custom board chosen (BoardChosen of the target rules), and the controller's choice run
    // on it as when the user chooses the controller.
    void LoadCustomBoard();
    // What File > New shows before the user chooses a board: the Custom board's defaults (its
    // device and the default clock among them), resources in the program, the touch panel on, no
    // one-pixel space.
    void ShowNewProjectDefaults();
    // The touch panel switched on or off as its check box does.
    void SetTouchPanelEnabled(bool enabled);
    // The settings as they stand count as the board's own (nothing to offer saving).
    void ForgetBoardChanges() { m_dialog.BoardModified = false; }
    // The language and architecture before the dialog is shown, for OK to see what changed.
    void RememberLanguageAndArchitecture();
    TBoard* FindBoard(const QString& name) const { return s.FindBoard(name); }
    void SetPreviousLanguage(quint8 language);

    // ----- controller and size -----
    void ControllerChosen();
    void DisplaySizeChosen();
    void SetControllerName(const QString& name);
    void ApplyDisplaySize(const QString& sizeText);
    // The display's pixels follow the current screen's orientation again.
    void RefreshDisplaySize() { ApplyDisplaySize(m_target->DisplaySize); }
    // Whether the project file's board is one the settings offer ("Custom" included).
    bool IsKnownBoard(const QString& boardName) const;
    bool CompilerHasS1D13700Library() const;
    // True when the compiler has the S1D13700 library; otherwise asks whether to open the upgrade
    // page and gives false.
    bool AskForS1D13700Library();

    // ----- connection fields and touch panel -----
    // Connection field 0..27 as the dialog shows it (hidden when the target lists no connection in
    // that slot).
    LabeledField ConnectionField(int slot) const;
    // The touch-panel pin fields (DriveYUp, ..., DriveXRightDirection) in the order the
    // touch-panel group holds them; the four DriveY ones are never shown.
    static const std::array<SettingsField, 8>& TouchPanelFields();
    LabeledField TouchPanelField(SettingsField field) const;
    void LoadControllerConnections();
    void ShowBoardConnections(const QString& boardName);
    // The dialog after the touch panel's switch and the calibration choice; the target takes
    // them through the steps of the target rules (SetChecked, SetTouchPanelEnabled).
    void TouchPanelSwitched();
    void ManualCalibrationChosen();
    void PresetCalibrationChosen();
    // The user changed a value of the board's definition (the device, the clock, a touch-panel
    // field, ...): the board counts as modified when the field is shown and enabled.
    void BoardValueEdited(SettingsField field);
    // The switches (GenerateCodeOnSave, ..., TouchPanelEnabled, ManualCalibration,
    // PresetCalibration, ResourcesInCode, ResourcesExternal, JpegAsBmp, FileSystem). Setting one
    // runs its click handler; of the two calibration and the two resource choices only the one
    // chosen is ever set (on). False for another field.
    bool IsChecked(SettingsField field) const;
    void SetChecked(SettingsField field, bool checked);

    // ----- resources and code boxes -----
    // The dialog and the designer after the resources choice; the target takes it through
    // ResourcesChosen (SetChecked).
    void ResourcesInCodeChosen();
    void ExternalResourcesChosen();
    void MediumPicked();
    // The code boxes: McuInitCode, AdcInitCode, MediumDeclarations, MediumInitCode and
    // MediumReadCode (none for another field).
    void CodeBoxEdited(SettingsField box);
    QStringList* CodeBoxLines(SettingsField box);
    const QStringList* CodeBoxLines(SettingsField box) const;
    // The template an empty code box receives in the present language (empty for none).
    QStringList CodeBoxTemplate(SettingsField box) const;
    void ObjectHintsSwitched();
    void ToggleAdvanced();

    // ----- showing, OK, Cancel, Save As -----
    void Shown();
    void Closed();
    // Returns mrOk when the dialog closes accepted; 0 when it stays open (the board-modified
    // question was answered Yes and the board was not saved).
    int Accept();
    // Returns mrCancel; drops the copy, so the project keeps the target it had, and the dialog's
    // model comes back as it was shown.
    int Cancel();
    // Returns true when a board was saved (and the board list reloaded with it selected).
    bool SaveBoardAs();
    void SaveBoardDefinition(const QString& path) const;
    const SettingsSnapshot& SavedSettings() const { return m_snapshot; }

    // ----- reading a project -----
    // The boards, controllers and devices the settings know.
    TargetCatalogue Catalogue() const { return s.Catalogue(); }
    // The settings show the target of a project just read: its values, with the lists, enabled
    // states and fields of the dialog that go with them. On the Custom board a S1D13700 the
    // compiler has no library for is kept, after asking about the upgrade.
    void ShowReadTarget(const TargetConfig& target);

    // ----- project board import -----
    // True when the BOARD line of the project's information section names a listed board ("Custom"
    // included); boardName receives that line's value.
    bool IsProjectBoardKnown(const QString& projectFile, QString& boardName) const;
    // Writes the project's board as a user board definition, reloads the boards and selects the last
    // entry. Throws FileError (unsafe name, unreadable project, write failure).
    void ImportBoardDefinition(const QString& projectFile, const QString& boardName);

    // ----- choices and texts from code (run the field's change handler) -----
    // The choices: Board, Compiler, Device, Controller, DisplaySize and Medium; another field
    // shows no text and lists nothing.
    void SetComboText(SettingsField combo, const QString& text);
    // Selects the listed item equal to text without regard to case; false (nothing changes) when
    // it is not listed.
    bool SelectComboItem(SettingsField combo, const QString& text);
    void SelectComboIndex(SettingsField combo, int index);
    // The text a choice shows, and its items.
    const QString& ComboText(SettingsField combo) const;
    const QStringList& ComboItems(SettingsField combo) const;
    // The text of a text field (Clock, ReadXChannel, ..., CalibrationYMax, the touch-panel pins);
    // none for another field.
    const QString* EditText(SettingsField field) const;
    // Sets a text field's text and runs BoardValueEdited for it.
    void SetEditText(SettingsField field, const QString& text);
    // Sets the pin of connection field 0..27; nothing when the target lists no connection there.
    // The board counts as modified.
    void SetConnectionPin(int slot, const QString& pin);
    // Sets a code box's lines and runs CodeBoxEdited for it.
    void SetCodeBoxLines(SettingsField box, const QStringList& lines);

    // Boards whose file failed to load and were reported (each is reported once).
    const QSet<QString>& ReportedBoardFailures() const { return m_reportedFailures; }

signals:
    // The designer's draw and clear colours.
    void designerColoursChanged(pw::TColor drawColor, pw::TColor clearColor);
    // The generated-code views and the user-code editor take the highlighter of language 1..3.
    void codeLanguageChanged(int compilerKind);
    // A display size was applied while a screen is current: the screen's snap grid becomes 1 x 1,
    // the zoom selector takes zoomText ("400%" / "200%") and runs its change handler, the page of
    // the current diagram becomes width x height display pixels (portrait page orientation), the
    // diagram is refreshed and the screen tab bar follows the diagram.
    void displaySizeApplied(int width, int height, const QString& zoomText);
    // The current screen is to be painted again (Cancel restored the settings).
    void screenRepaintNeeded();
    // Every screen's diagram shows object hints or not.
    void objectHintsSwitched(bool show);
    // OK handed the target to the project: an edit of it, whether anything changed or not (a
    // choice in the open dialog changes only its copy and announces nothing).
    void projectModified();
    // Resources stored externally or in the code: the resource panel shows while its view action
    // is checked, or hides.
    void externalResourcesSwitched(bool external);
    // The binary resource file may have come or gone (the locate button follows it).
    void resourceFileChanged();
    // OK after a change of language, with an events-code file of the new language in the code
    // folder: the user code is taken from it.
    void eventsCodeLanguageChanged();
    // OK after a change of language or architecture: the project's code folder (ends with "/"),
    // and then the generated files of that folder are to be shown.
    void outputFolderChanged(const QString& folder);
    void generatedFilesChanged();

private:
    // The fields of the Resources page that only work while resources are stored externally.
    static const std::vector<SettingsField>& ExternalResourceFields();
    // The dialog's lists and the states a board fixes follow the target (DialogChoices).
    void ShowChoices();
    // The board named by the target chosen: the dialog takes the board (and its medium), the
    // target takes BoardChosen of the target rules, and the dialog follows the target.
    void BoardChosen();
    void SelectBoard(TBoard* board);
    void ApplyBoard();
    QString* ComboValue(SettingsField combo);
    QStringList* ComboList(SettingsField combo);
    void RunComboChange(SettingsField combo);
    // The compiler chosen: asks whether the new architecture's defaults replace what the user
    // set, when the compiler would replace any, then takes the step and shows its device list.
    void CompilerChosen();
    // True when the user answers Yes to replacing what was set (named in userSet) with the
    // defaults of the architecture to.
    bool AskToReplaceUserSet(TArchitecture from, TArchitecture to, const UserSetValues& userSet);
    ReplaceQuestion AskToReplaceUserSet();
    // The target and the dialog take a compiler chosen (with the language before it): the
    // previous language, the lists, the code views.
    void CompilerTaken(int languageBefore, const TargetConfig& after);
    ControllerConnectionsReader ReadConnections() const;
    // The code boxes take the board's and the medium's code, or the templates.
    void LoadCodeBoxes();
    // The medium the dialog shows (its code lists in the target's language).
    void SelectExtMem(TExtMem* medium);
    QString* EditText(SettingsField field);
    // The pin of DriveXLeft, ..., DriveXRightDirection; none for another field.
    TouchPin* TouchPanelPin(SettingsField field);
    bool FieldVisibleAndEnabled(SettingsField field) const;
    void ShowMissingControllersFile() const;
    // What the controllers file lists for the present controller, size and architecture; what
    // cannot be read is reported.
    ControllerConnections ReadControllerConnections(const TargetConfig& target) const;
    // The dialog starts working on a copy of the target; EndEditing goes back to the project's
    // (or the controller's own) target.
    void BeginEditing();
    void EndEditing();
    // A choice changed the target: the project hears of it unless the dialog edits its copy.
    void TargetChosen();
    // Outside the dialog the controller's own target is handed to the attached project (an edit
    // when it differs).
    void HandOverOwnTarget();
    // OK: the project takes the copy.
    void HandOverCopy();
    void ApplyArchitectureFromDevice();
    // The current screen takes the display fields (page, zoom), when there is one.
    void ShowDisplaySizeOnScreen();
    bool HasCurrentScreen() const;
    bool CurrentScreenIsPortrait() const;
    QString ProjectFileName() const;

    ProgramSettings& s;
    // The target outside the dialog (the attached project's as last handed over or shown).
    TargetConfig m_ownTarget = InitialTarget();
    // The target the choices change: m_ownTarget, or m_copy while the dialog is open.
    TargetConfig* m_target = &m_ownTarget;
    TargetConfig m_copy;
    quint8 m_previousLanguage = 0;
    SettingsDialogModel m_dialog;
    CancellingSettingsRequests m_noRequests;
    SettingsRequests* m_requests = &m_noRequests;
    Project* m_project = nullptr;
    SettingsSnapshot m_snapshot;
    QSet<QString> m_reportedFailures;
};

// The eighteen compiler names in the order of the "Custom" board's list.
const QStringList& CompilerNames();
// The eleven controllers and the six sizes of the "Custom" board's lists.
const QStringList& CustomControllerNames();
const QStringList& CustomSizeNames();
// Sizes a controller offers ("128x64", ...); empty for a name outside the table (exact comparison).
QStringList ControllerSizes(const QString& controllerName);
// The architecture a compiler name's last word gives (ignoring case); armWithStm picks ARM_ST.
TArchitecture ArchitectureOfCompilerName(const QString& compilerName, bool armWithStm = false);
// Language 1..3 of a compiler name by its family word (case-sensitive), 0 for none.
int CompilerKindOfName(const QString& compilerName);
// Board-file word of an architecture: "PIC", "DSPIC", ..., "ARM_ST" (upper case, "_ar" dropped).
QString ArchitectureWord(TArchitecture architecture);
// Architecture of a board's ARHITECTURE word (ignoring case), 0 for an unknown word.
TArchitecture ArchitectureOfWord(const QString& word);
// Black-on-white controllers: exactly "T6963C", "RA6963" and "S1D13700".
bool IsBlackOnWhiteController(const QString& controllerText);

} // namespace pw
