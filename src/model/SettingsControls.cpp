// The touch panel's switches, resources and code boxes, and the dialog's controls set from code by
// name (combo boxes, edits, check boxes and radio buttons), each running its change handler.
#include "model/SettingsController.h"

#include "model/TargetRules.h"

namespace pw {

namespace {

// Passed as the sender name to BoardValueEdited so that a device change, once accepted, also
// re-derives the architecture.
const QString kDeviceCB = QStringLiteral("DeviceCB");
const QString kLabeledEdit = QStringLiteral("LabeledEdit");

const QStringList& CalibrationEdits()
{
    static const QStringList names = {QStringLiteral("XMIN_Edit"), QStringLiteral("XMAX_Edit"),
                                      QStringLiteral("YMIN_Edit"), QStringLiteral("YMAX_Edit")};
    return names;
}

// Maps "LabeledEdit<n>" to n: "LabeledEdit3" gives 3. It returns -1 if the prefix is missing, the
// suffix is empty or not a number, or n falls outside 0 to kConnectionFieldCount - 1.
int ConnectionFieldIndex(const QString& control)
{
    if (!control.startsWith(kLabeledEdit))
        return -1;
    bool ok = false;
    const int n = control.mid(kLabeledEdit.size()).toInt(&ok);
    return ok && n >= 0 && n < kConnectionFieldCount ? n : -1;
}

} // namespace

// ----- touch panel -------------------------------------------------------------------------------

void SettingsController::TouchPanelSwitched()
{
    // The pin fields follow the touch panel's switch by themselves (TouchPanelField).
    const bool on = m_target.TouchPanel.Enabled;
    // Each of these touch panel controls takes the switch's state directly.
    for (const char* control : {"READ_X_CH_NO", "READ_Y_CH_NO", "ADC_THRESHOLD", "ADC_CODE_Memo", "ADCGroupBox",
                                "Calibration_GB", "Manual_RB", "Preset_RB"})
        m_dialog.SetEnabled(QLatin1String(control), on);
    // Reads back Preset_RB's state, which was just set from the switch. The calibration edits
    // therefore open only when the panel is on and preset calibration is chosen; turning the panel
    // off closes them as well.
    const bool preset = m_dialog.IsEnabled(QStringLiteral("Preset_RB")) && m_target.TouchPanel.Calibration.Preset;
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, preset);
}

// Runs when the Manual radio button is clicked. It stores manual mode and locks the preset group
// with its four edits.
void SettingsController::ManualCalibrationChosen()
{
    m_target.TouchPanel.Calibration.Preset = false;
    m_dialog.SetEnabled(QStringLiteral("Preset_GB"), false);
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, false);
}

// The mirror of ManualCalibrationChosen: it stores preset mode and opens the group and its edits.
void SettingsController::PresetCalibrationChosen()
{
    m_target.TouchPanel.Calibration.Preset = true;
    m_dialog.SetEnabled(QStringLiteral("Preset_GB"), true);
    for (const QString& edit : CalibrationEdits())
        m_dialog.SetEnabled(edit, true);
}

// Connection fields are judged by visibility alone. Touch panel pin fields need both visible and
// enabled. Every other name is checked against the dialog's own state.
bool SettingsController::ControlVisibleAndEnabled(const QString& control) const
{
    const int n = ConnectionFieldIndex(control);
    if (n >= 0)
        return ConnectionField(n).visible;
    if (TouchPanelFieldIndex(control) >= 0) {
        const LabeledField field = TouchPanelField(control);
        return field.visible && field.enabled;
    }
    return m_dialog.IsVisible(control) && m_dialog.IsEnabled(control);
}

// Edits coming from a hidden or disabled control leave BoardModified untouched. The value itself
// has already been written by the caller.
void SettingsController::BoardValueEdited(const QString& sender)
{
    if (!ControlVisibleAndEnabled(sender))
        return;
    m_dialog.BoardModified = true;
    if (sender == kDeviceCB)
        ApplyArchitectureFromDevice();
}

void SettingsController::ApplyArchitectureFromDevice()
{
    // The ARM variant follows the device name alone.
    const TArchitecture arch = ArchitectureFollowingDevice(m_target.Architecture, m_target.Device);
    // When the architecture is unchanged, returning here skips reloading the board and controller
    // connections.
    if (arch == m_target.Architecture)
        return;
    m_target.Architecture = arch;
    // Board connections are shown only when a board is current, but the controller connections are
    // reloaded either way.
    if (m_dialog.CurrentBoard)
        ShowBoardConnections(m_dialog.CurrentBoard->Name);
    LoadControllerConnections();
}

// ----- resources and code boxes -----------------------------------------------------------------

void SettingsController::ResourcesInCodeChosen()
{
    // Storing in-code resources disables every external resource control and hides the resource
    // panel.
    m_target.Resources.External = false;
    for (const QString& control : ExternalResourceControls())
        m_dialog.SetEnabled(control, false);
    m_observer->HideResourcePanel();
}

void SettingsController::ExternalResourcesChosen()
{
    m_target.Resources.External = true;
    for (const QString& control : ExternalResourceControls())
        m_dialog.SetEnabled(control, true);
    m_observer->ShowResourcePanel();
}

// Looks up the chosen medium by name in the current board's list, ignoring case. With no board or
// no match, nothing is selected and the three resource code boxes are cleared before templates
// refill them.
void SettingsController::MediumPicked()
{
    TExtMem* found = nullptr;
    if (m_dialog.CurrentBoard) {
        for (const auto& medium : m_dialog.CurrentBoard->ExtMems)
            if (medium->Name.compare(m_target.Resources.Medium, Qt::CaseInsensitive) == 0) {
                found = medium.get();
                break;
            }
    }
    SelectExtMem(found);
    // Resetting KeptCodeBoxes before LoadCodeBoxes makes the new medium's code replace what was
    // shown.
    m_dialog.KeptCodeBoxes = {};
    LoadCodeBoxes();
}

void SettingsController::SelectExtMem(TExtMem* medium)
{
    m_dialog.SelectedExtMem = medium;
    // The chosen medium is told the target language so that its code blocks match it.
    if (medium)
        medium->SetCompiler(m_target.Language);
}

// Copies the current board's MCU and ADC code, then the selected medium's three blocks, clearing
// any whose source is missing. Each CodeBoxEdited call then puts a template into a box left empty
// and marks the board modified.
void SettingsController::LoadCodeBoxes()
{
    if (m_dialog.CurrentBoard) {
        m_target.McuInitCode = m_dialog.CurrentBoard->McuInit.CurrentLines();
        m_target.TouchPanel.AdcInitCode = m_dialog.CurrentBoard->AdcInit.CurrentLines();
    } else {
        m_target.McuInitCode.clear();
        m_target.TouchPanel.AdcInitCode.clear();
    }
    CodeBoxEdited(QStringLiteral("InitMCU_Memo"));
    CodeBoxEdited(QStringLiteral("ADC_CODE_Memo"));
    if (m_dialog.SelectedExtMem) {
        m_target.Resources.DeclarationCode = m_dialog.SelectedExtMem->Decl.CurrentLines();
        m_target.Resources.InitCode = m_dialog.SelectedExtMem->Init.CurrentLines();
        m_target.Resources.ReadCode = m_dialog.SelectedExtMem->Read.CurrentLines();
    } else {
        m_target.Resources.DeclarationCode.clear();
        m_target.Resources.InitCode.clear();
        m_target.Resources.ReadCode.clear();
    }
    CodeBoxEdited(QStringLiteral("GlobalDeclMEMO"));
    CodeBoxEdited(QStringLiteral("InitCodeMEMO"));
    CodeBoxEdited(QStringLiteral("ReadCodeMEMO"));
}

// Forwards to the non-const overload so the table of names exists in only one place.
const QStringList* SettingsController::CodeBoxLines(const QString& name) const
{
    return const_cast<SettingsController*>(this)->CodeBoxLines(name);
}

// A name not listed here returns nullptr, which callers treat as "not a code box".
QStringList* SettingsController::CodeBoxLines(const QString& name)
{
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

// The template depends on both the target language and the architecture. An unknown box name gives
// an empty list.
QStringList SettingsController::CodeBoxTemplate(const QString& name) const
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
            return CodeBlockTemplate(entry.block, m_target.Language, m_target.Architecture);
    return {};
}

void SettingsController::CodeBoxEdited(const QString& sender)
{
    // Marks the board modified even when the name is not a code box.
    m_dialog.BoardModified = true;
    QStringList* memo = CodeBoxLines(sender);
    // A box judged empty by IsEmptyCodeBlock is refilled with its template, so a box cleared by
    // the user comes back with default code.
    if (memo && IsEmptyCodeBlock(*memo))
        *memo = CodeBoxTemplate(sender);
}

void SettingsController::ObjectHintsSwitched()
{
    m_observer->SetScreensShowHint(s.show_hint_objects);
}

void SettingsController::ToggleAdvanced()
{
    // Flips between 0 and 1. Any value other than 1 becomes 1.
    s.AdvSettingsTag = s.AdvSettingsTag == 1 ? 0 : 1;
}

// ----- combo boxes and edits ---------------------------------------------------------------------

QString* SettingsController::ComboValue(Combo combo)
{
    // Each combo's text lives in a target field. nullptr comes back only for a value outside the
    // enum.
    switch (combo) {
    case Combo::BoardCB: return &m_target.Board;
    case Combo::CompilerCB: return &m_target.Compiler;
    case Combo::DeviceCB: return &m_target.Device;
    case Combo::ControllerCB: return &m_target.ShownController;
    case Combo::SizeCB: return &m_target.DisplaySize;
    case Combo::MediaCB: return &m_target.Resources.Medium;
    }
    return nullptr;
}

QStringList* SettingsController::ComboList(Combo combo)
{
    switch (combo) {
    // The board list is kept in the settings, while every other list comes from the dialog.
    case Combo::BoardCB: return &s.BoardNames;
    case Combo::CompilerCB: return &m_dialog.CompilerItems;
    case Combo::DeviceCB: return &m_dialog.DeviceItems;
    case Combo::ControllerCB: return &m_dialog.ControllerItems;
    case Combo::SizeCB: return &m_dialog.SizeItems;
    case Combo::MediaCB: return &m_dialog.MediaItems;
    }
    return nullptr;
}

// ComboText and ComboItems give const access by forwarding to the mutable lookups.
const QString& SettingsController::ComboText(Combo combo) const
{
    return *const_cast<SettingsController*>(this)->ComboValue(combo);
}

const QStringList& SettingsController::ComboItems(Combo combo) const
{
    return *const_cast<SettingsController*>(this)->ComboList(combo);
}

// Runs the handler for a combo's new text. A device change goes through BoardValueEdited so that
// the visible/enabled check applies.
void SettingsController::RunComboChange(Combo combo)
{
    switch (combo) {
    case Combo::BoardCB: BoardChosen(); break;
    case Combo::CompilerCB: CompilerChosen(); break;
    case Combo::DeviceCB: BoardValueEdited(kDeviceCB); break;
    case Combo::ControllerCB: ControllerChosen(); break;
    case Combo::SizeCB: DisplaySizeChosen(); break;
    case Combo::MediaCB: break; // only a user's pick counts (MediumPicked)
    }
}

void SettingsController::SetComboText(Combo combo, const QString& text)
{
    QString* current = ComboValue(combo);
    // Setting the same text again runs no handler, so repeated sets have no side effects.
    if (*current == text)
        return;
    *current = text;
    RunComboChange(combo);
}

// Matching ignores case but stores the list's own spelling, so "abc" selects and stores "ABC". The
// first match wins, and false means no item matched.
bool SettingsController::SelectComboItem(Combo combo, const QString& text)
{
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
    // An out-of-range index is ignored and the text stays as it was.
    if (index >= 0 && index < items.size())
        SetComboText(combo, items[index]);
}

QString* SettingsController::EditText(const QString& control)
{
    // The lookup lives in the const overload; this one removes const from its result.
    return const_cast<QString*>(std::as_const(*this).EditText(control));
}

// Searches connection fields first, then touch panel pins, then the fixed edits below. Any other
// name gives nullptr.
const QString* SettingsController::EditText(const QString& control) const
{
    const int n = ConnectionFieldIndex(control);
    // "LabeledEdit<n>" maps to the display pin whose Slot equals n. If no pin has that slot the
    // result is nullptr, even though the name is valid.
    if (n >= 0) {
        for (const DisplayPin& pin : m_target.DisplayPins)
            if (pin.Slot == n)
                return &pin.Pin;
        return nullptr;
    }
    if (const TouchPin* pin = const_cast<SettingsController*>(this)->TouchPanelPin(control))
        return &pin->Pin;
    const TouchPanelConfig& tp = m_target.TouchPanel;
    const TouchCalibration& calibration = tp.Calibration;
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
    QString* target = EditText(control);
    // Unknown controls and unchanged text are ignored. Otherwise the text is stored even if
    // BoardValueEdited then skips the modified flag for a hidden or disabled control.
    if (!target || *target == text)
        return;
    *target = text;
    BoardValueEdited(control);
}

namespace {

// The check boxes and radio buttons: the value each shows (the other button of a radio pair shows
// it inverted) and the handler a click runs.
struct CheckControl {
    // The control name that FindCheckControl matches against.
    const char* name;
    // Returns a reference to the bool behind the control, so the same accessor both reads and
    // writes it.
    bool& (*value)(ProjectSettings& s);
    // True for the button of a radio pair that shows its shared bool negated.
    bool inverted;
    // The member run after a write, or nullptr when the control has no handler.
    void (SettingsController::*handler)();
};

using S = ProjectSettings;
// Each radio pair shares one bool. With Preset false, Manual_RB reads as checked (false != true)
// and Preset_RB as unchecked.
const CheckControl kCheckControls[] = {
    {"cbGenerateCodeOnSave", [](S& s) -> bool& { return s.cbGenerateCodeOnSave; }, false, nullptr},
    {"cbGenerate_CFG", [](S& s) -> bool& { return s.cbGenerate_CFG; }, false, nullptr},
    {"show_gen_code_cb", [](S& s) -> bool& { return s.show_gen_code_cb; }, false, nullptr},
    {"cbShow_Warrning", [](S& s) -> bool& { return s.WarnOnOutsideChanges; }, false, nullptr},
    {"cb_auto_updates", [](S& s) -> bool& { return s.cb_auto_updates; }, false, nullptr},
    {"show_hint_objects", [](S& s) -> bool& { return s.show_hint_objects; }, false,
     &SettingsController::ObjectHintsSwitched},
    {"onePixelSpaceCB", [](S& s) -> bool& { return s.EditTarget().OnePixelSpace; }, false, nullptr},
    {"EnableTPCheckBox", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Enabled; }, false,
     &SettingsController::TouchPanelSwitched},
    {"Manual_RB", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Calibration.Preset; }, true,
     &SettingsController::ManualCalibrationChosen},
    {"Preset_RB", [](S& s) -> bool& { return s.EditTarget().TouchPanel.Calibration.Preset; }, false,
     &SettingsController::PresetCalibrationChosen},
    {"CodeRB", [](S& s) -> bool& { return s.EditTarget().Resources.External; }, true,
     &SettingsController::ResourcesInCodeChosen},
    {"BinaryRB", [](S& s) -> bool& { return s.EditTarget().Resources.External; }, false,
     &SettingsController::ExternalResourcesChosen},
    {"Jpeg2BmpCHB", [](S& s) -> bool& { return s.EditTarget().Resources.JpegAsBmp; }, false, nullptr},
    {"FileSystemCHB", [](S& s) -> bool& { return s.EditTarget().Resources.FileSystem; }, false, nullptr},
};

// Linear search; the first entry with an exact name match is returned.
const CheckControl* FindCheckControl(const QString& name)
{
    for (const CheckControl& control : kCheckControls)
        if (name == QLatin1String(control.name))
            return &control;
    return nullptr;
}

} // namespace

// Unknown names read as unchecked. The const_cast only lets the shared accessor be called; the
// value is only read.
bool SettingsController::IsChecked(const QString& control) const
{
    const CheckControl* check = FindCheckControl(control);
    return check && check->value(const_cast<ProjectSettings&>(s)) != check->inverted;
}

void SettingsController::SetChecked(const QString& control, bool checked)
{
    const CheckControl* check = FindCheckControl(control);
    if (!check)
        return;
    // Storing checked != inverted means SetChecked("Manual_RB", true) stores Preset = false.
    check->value(s) = checked != check->inverted;
    // The handler runs even when the stored value did not change.
    if (check->handler)
        (this->*check->handler)();
}

void SettingsController::SetCodeBoxLines(const QString& name, const QStringList& lines)
{
    // Names that are not code boxes are ignored.
    QStringList* memo = CodeBoxLines(name);
    if (!memo)
        return;
    *memo = lines;
    // Setting an empty list therefore leaves the box holding its template, and the board is marked
    // modified.
    CodeBoxEdited(name);
}

} // namespace pw
