// The touch panel's switches, resources and code boxes, and the dialog's fields set from code
// (choices, texts, switches and code boxes), each running its change handler.
#include "model/settings/SettingsController.h"

#include "model/settings/TargetRules.h"

#include <optional>

namespace pw {

namespace {

using F = SettingsField;

// The four calibration values; they are enabled only while the touch panel is on and preset
// calibration is chosen, and disabled together in every other case.
constexpr SettingsField kCalibrationFields[] = {F::CalibrationXMin, F::CalibrationXMax, F::CalibrationYMin,
                                                F::CalibrationYMax};

// Relies on the touch-panel pin fields lying between DriveYUp and DriveXRightDirection in
// SettingsField's order, so any field declared inside that range counts as a pin.
bool IsTouchPanelPinField(SettingsField field)
{
    return field >= F::DriveYUp && field <= F::DriveXRightDirection;
}

} // namespace

// ----- touch panel -------------------------------------------------------------------------------

void SettingsController::TouchPanelSwitched()
{
    // The pin fields follow the touch panel's switch by themselves (TouchPanelField).
    const bool on = m_target->TouchPanel.Enabled;
    for (const SettingsField field : {F::ReadXChannel, F::ReadYChannel, F::AdcThreshold, F::AdcInitCode, F::AdcGroup,
                                      F::CalibrationGroup, F::ManualCalibration, F::PresetCalibration})
        m_dialog.SetEnabled(field, on);
    // Reads the enabled state just set above, so the calibration values follow both the panel's
    // switch and the preset choice: panel off with Preset still true gives false, and all four
    // values are disabled.
    const bool preset = m_dialog.IsEnabled(F::PresetCalibration) && m_target->TouchPanel.Calibration.Preset;
    for (const SettingsField field : kCalibrationFields)
        m_dialog.SetEnabled(field, preset);
}

// Only the dialog changes here; the target's Preset flag has already been cleared by the
// CalibrationChosen step that SetChecked runs before calling this handler.
void SettingsController::ManualCalibrationChosen()
{
    m_dialog.SetEnabled(F::PresetGroup, false);
    for (const SettingsField field : kCalibrationFields)
        m_dialog.SetEnabled(field, false);
}

void SettingsController::PresetCalibrationChosen()
{
    m_dialog.SetEnabled(F::PresetGroup, true);
    for (const SettingsField field : kCalibrationFields)
        m_dialog.SetEnabled(field, true);
}

// Pin fields take their visible and enabled states from TouchPanelField, which derives them from
// the target; every other field takes them from the dialog's model.
bool SettingsController::FieldVisibleAndEnabled(SettingsField field) const
{
    if (IsTouchPanelPinField(field)) {
        const LabeledField shown = TouchPanelField(field);
        return shown.visible && shown.enabled;
    }
    return m_dialog.IsVisible(field) && m_dialog.IsEnabled(field);
}

// An edit of a hidden or disabled field is ignored completely: the board does not count as
// modified and a device edit re-derives nothing.
void SettingsController::BoardValueEdited(SettingsField field)
{
    if (!FieldVisibleAndEnabled(field))
        return;
    m_dialog.BoardModified = true;
    if (field == F::Device)
        ApplyArchitectureFromDevice();
}

// Runs the device step again on the device text already stored in the target, with the current
// board and the connections read from the controllers file.
void SettingsController::ApplyArchitectureFromDevice()
{
    // The ARM variant follows the device name alone.
    *m_target = DeviceChosen(*m_target, m_target->Device, m_dialog.CurrentBoard, ReadConnections());
}

// ----- resources and code boxes -----------------------------------------------------------------

void SettingsController::ResourcesInCodeChosen()
{
    // The target's External flag has already been cleared by the ResourcesChosen step; this only
    // updates the dialog's fields and the resource panel.
    for (const SettingsField field : ExternalResourceFields())
        m_dialog.SetEnabled(field, false);
    emit externalResourcesSwitched(false);
}

void SettingsController::ExternalResourcesChosen()
{
    for (const SettingsField field : ExternalResourceFields())
        m_dialog.SetEnabled(field, true);
    emit externalResourcesSwitched(true);
}

// The medium is looked up by name on the current board and may be null; the dialog's medium is
// selected before the target rules' step runs.
void SettingsController::MediumPicked()
{
    SelectExtMem(FindMedium(m_dialog.CurrentBoard, m_target->Resources.Medium));
    *m_target = pw::MediumPicked(*m_target, m_target->Resources.Medium, m_dialog.CurrentBoard);
    m_dialog.BoardModified = true;
}

// A null medium is accepted and clears the selection; a found one has its code lists switched to
// the target's language.
void SettingsController::SelectExtMem(TExtMem* medium)
{
    m_dialog.SelectedExtMem = medium;
    if (medium)
        medium->SetCompiler(m_target->Language);
}

// Fills the target's code from the current board and the selected medium, then marks the board as
// modified.
void SettingsController::LoadCodeBoxes()
{
    *m_target = WithBoardCode(*m_target, m_dialog.CurrentBoard, m_dialog.SelectedExtMem);
    m_dialog.BoardModified = true;
}

const QStringList* SettingsController::CodeBoxLines(SettingsField box) const
{
    // Shares the switch of the non-const overload; here the pointer is only returned, and nothing
    // is written through it.
    return const_cast<SettingsController*>(this)->CodeBoxLines(box);
}

// Points into whichever target is current, so a pointer taken before the dialog opens or closes
// refers to the other target afterwards.
QStringList* SettingsController::CodeBoxLines(SettingsField box)
{
    switch (box) {
    case F::McuInitCode: return &m_target->McuInitCode;
    case F::AdcInitCode: return &m_target->TouchPanel.AdcInitCode;
    case F::MediumDeclarations: return &m_target->Resources.DeclarationCode;
    case F::MediumInitCode: return &m_target->Resources.InitCode;
    case F::MediumReadCode: return &m_target->Resources.ReadCode;
    default: return nullptr;
    }
}

QStringList SettingsController::CodeBoxTemplate(SettingsField box) const
{
    const auto block = [box]() -> std::optional<CodeBlock> {
        switch (box) {
        case F::McuInitCode: return CodeBlock::McuInit;
        case F::AdcInitCode: return CodeBlock::AdcInit;
        case F::MediumDeclarations: return CodeBlock::Declarations;
        case F::MediumInitCode: return CodeBlock::MediumInit;
        case F::MediumReadCode: return CodeBlock::MediumRead;
        default: return std::nullopt;
        }
    }();
    // The template depends on the target's language and architecture; a field that is not a code
    // box gets an empty list.
    return block ? CodeBlockTemplate(*block, m_target->Language, m_target->Architecture) : QStringList();
}

void SettingsController::CodeBoxEdited(SettingsField box)
{
    m_dialog.BoardModified = true;
    QStringList* lines = CodeBoxLines(box);
    // A box the user empties is refilled with the template of the present language, as
    // IsEmptyCodeBlock judges emptiness.
    if (lines && IsEmptyCodeBlock(*lines))
        *lines = CodeBoxTemplate(box);
}

void SettingsController::ObjectHintsSwitched()
{
    // Emits the option's current value; SetChecked stores the value before this handler runs.
    emit objectHintsSwitched(s.ShowObjectHints);
}

void SettingsController::ToggleAdvanced()
{
    // Any value other than 1 becomes 1, for example 0 gives 1, 1 gives 0, and 2 gives 1.
    s.AdvSettingsTag = s.AdvSettingsTag == 1 ? 0 : 1;
}

// ----- choices, texts, switches and code boxes from code -------------------------------------------

QString* SettingsController::ComboValue(SettingsField combo)
{
    switch (combo) {
    case F::Board: return &m_target->Board;
    case F::Compiler: return &m_target->Compiler;
    case F::Device: return &m_target->Device;
    case F::Controller: return &m_target->ShownController;
    case F::DisplaySize: return &m_target->DisplaySize;
    case F::Medium: return &m_target->Resources.Medium;
    default: return nullptr;
    }
}

QStringList* SettingsController::ComboList(SettingsField combo)
{
    switch (combo) {
    // The board list belongs to the program settings; every other list is the dialog model's own.
    case F::Board: return &s.BoardNames;
    case F::Compiler: return &m_dialog.CompilerItems;
    case F::Device: return &m_dialog.DeviceItems;
    case F::Controller: return &m_dialog.ControllerItems;
    case F::DisplaySize: return &m_dialog.SizeItems;
    case F::Medium: return &m_dialog.MediaItems;
    default: return nullptr;
    }
}

const QString& SettingsController::ComboText(SettingsField combo) const
{
    // A static empty string, so a field without a choice still gets a valid reference back.
    static const QString none;
    const QString* text = const_cast<SettingsController*>(this)->ComboValue(combo);
    return text ? *text : none;
}

const QStringList& SettingsController::ComboItems(SettingsField combo) const
{
    static const QStringList none;
    const QStringList* items = const_cast<SettingsController*>(this)->ComboList(combo);
    return items ? *items : none;
}

void SettingsController::RunComboChange(SettingsField combo)
{
    switch (combo) {
    case F::Board: BoardChosen(); break;
    case F::Compiler: CompilerChosen(); break;
    // A device set from code goes through BoardValueEdited, so while the Device field is hidden or
    // disabled the text changes but the architecture is not re-derived.
    case F::Device: BoardValueEdited(F::Device); break;
    case F::Controller: ControllerChosen(); break;
    case F::DisplaySize: DisplaySizeChosen(); break;
    default: break; // the medium: only a user's pick counts (MediumPicked)
    }
}

void SettingsController::SetComboText(SettingsField combo, const QString& text)
{
    QString* current = ComboValue(combo);
    // Setting the text a choice already shows returns early, so its handler does not run a second
    // time.
    if (!current || *current == text)
        return;
    *current = text;
    // What the handler selects next is picked from the lists the new value gives.
    ShowChoices();
    // The lists are refreshed again after the handler, because the handler may itself change the
    // board, compiler or size; outside the dialog the result then goes to the project.
    RunComboChange(combo);
    ShowChoices();
    HandOverOwnTarget();
}

void SettingsController::ShowChoices()
{
    m_dialog.TakeChoices(DialogChoices(*m_target, Catalogue()));
}

bool SettingsController::SelectComboItem(SettingsField combo, const QString& text)
{
    for (const QString& item : ComboItems(combo)) {
        // The first case-insensitive match is stored with the list's own spelling: "custom" stores
        // "Custom".
        if (item.compare(text, Qt::CaseInsensitive) == 0) {
            SetComboText(combo, item);
            return true;
        }
    }
    return false;
}

void SettingsController::SelectComboIndex(SettingsField combo, int index)
{
    const QStringList& items = ComboItems(combo);
    // An index outside the list, including any index into an empty list, changes nothing.
    if (index >= 0 && index < items.size())
        SetComboText(combo, items[index]);
}

QString* SettingsController::EditText(SettingsField field)
{
    // Touch-panel pins are checked first; their text lives inside the target's TouchPin entries.
    if (TouchPin* pin = TouchPanelPin(field))
        return &pin->Pin;
    TouchPanelConfig& tp = m_target->TouchPanel;
    switch (field) {
    case F::Clock: return &m_target->Clock;
    case F::ReadXChannel: return &tp.ReadXChannel;
    case F::ReadYChannel: return &tp.ReadYChannel;
    case F::AdcThreshold: return &tp.Threshold;
    case F::CalibrationXMin: return &tp.Calibration.XMin;
    case F::CalibrationXMax: return &tp.Calibration.XMax;
    case F::CalibrationYMin: return &tp.Calibration.YMin;
    case F::CalibrationYMax: return &tp.Calibration.YMax;
    default: return nullptr;
    }
}

const QString* SettingsController::EditText(SettingsField field) const
{
    return const_cast<SettingsController*>(this)->EditText(field);
}

void SettingsController::SetEditText(SettingsField field, const QString& text)
{
    QString* target = EditText(field);
    if (!target || *target == text)
        return;
    *target = text;
    // The text is stored even when BoardValueEdited then ignores it because the field is hidden or
    // disabled.
    BoardValueEdited(field);
    HandOverOwnTarget();
}

void SettingsController::SetConnectionPin(int slot, const QString& pin)
{
    // Only the first pin listed for the slot is changed. Unlike BoardValueEdited, the board counts
    // as modified here without any check of the field's visibility.
    for (DisplayPin& shown : m_target->DisplayPins) {
        if (shown.Slot != slot)
            continue;
        if (shown.Pin != pin) {
            shown.Pin = pin;
            m_dialog.BoardModified = true;
            HandOverOwnTarget();
        }
        return;
    }
}

namespace {

// The switches: the value each shows (the other choice of a pair shows it inverted), the step a
// click takes on the target (else the value is set as it stands) and the handler it then runs.
struct Switch {
    SettingsField field;
    // Returns a reference into either the program options or the target, so a switch without a
    // step is set by plain assignment.
    bool& (*value)(ProgramOptions& o, TargetConfig& t);
    // True for the second choice of a pair, which shows the stored flag inverted.
    bool inverted;
    void (SettingsController::*handler)();
    // The target rules' step for a click; when present, it replaces direct assignment of the flag.
    TargetConfig (*step)(const TargetConfig& before, bool value) = nullptr;
};

using O = ProgramOptions;
using T = TargetConfig;
// The calibration and resource pairs each share one flag. For example, with Preset true,
// ManualCalibration shows unchecked and PresetCalibration shows checked.
const Switch kSwitches[] = {
    {F::GenerateCodeOnSave, [](O& o, T&) -> bool& { return o.GenerateCodeOnSave; }, false, nullptr},
    {F::GenerateConfigFile, [](O& o, T&) -> bool& { return o.GenerateConfigFile; }, false, nullptr},
    {F::QuietCodeGeneration, [](O& o, T&) -> bool& { return o.QuietCodeGeneration; }, false, nullptr},
    {F::WarnOnOutsideChanges, [](O& o, T&) -> bool& { return o.WarnOnOutsideChanges; }, false, nullptr},
    {F::AutomaticUpdates, [](O& o, T&) -> bool& { return o.AutomaticUpdates; }, false, nullptr},
    {F::ShowObjectHints, [](O& o, T&) -> bool& { return o.ShowObjectHints; }, false,
     &SettingsController::ObjectHintsSwitched},
    {F::OnePixelSpace, [](O&, T& t) -> bool& { return t.OnePixelSpace; }, false, nullptr},
    {F::TouchPanelEnabled, [](O&, T& t) -> bool& { return t.TouchPanel.Enabled; }, false,
     &SettingsController::TouchPanelSwitched, &TouchPanelSwitched},
    {F::ManualCalibration, [](O&, T& t) -> bool& { return t.TouchPanel.Calibration.Preset; }, true,
     &SettingsController::ManualCalibrationChosen, &CalibrationChosen},
    {F::PresetCalibration, [](O&, T& t) -> bool& { return t.TouchPanel.Calibration.Preset; }, false,
     &SettingsController::PresetCalibrationChosen, &CalibrationChosen},
    {F::ResourcesInCode, [](O&, T& t) -> bool& { return t.Resources.External; }, true,
     &SettingsController::ResourcesInCodeChosen, &ResourcesChosen},
    {F::ResourcesExternal, [](O&, T& t) -> bool& { return t.Resources.External; }, false,
     &SettingsController::ExternalResourcesChosen, &ResourcesChosen},
    {F::JpegAsBmp, [](O&, T& t) -> bool& { return t.Resources.JpegAsBmp; }, false, nullptr},
    {F::FileSystem, [](O&, T& t) -> bool& { return t.Resources.FileSystem; }, false, nullptr},
};

// A linear search; it returns nullptr for a field that is not a switch, and callers treat that as
// "not a switch".
const Switch* FindSwitch(SettingsField field)
{
    for (const Switch& entry : kSwitches)
        if (entry.field == field)
            return &entry;
    return nullptr;
}

} // namespace

bool SettingsController::IsChecked(SettingsField field) const
{
    const Switch* entry = FindSwitch(field);
    // The shown state is the stored flag XOR inverted; a field that is not a switch reads false.
    return entry && entry->value(s, *m_target) != entry->inverted;
}

void SettingsController::SetChecked(SettingsField field, bool checked)
{
    const Switch* entry = FindSwitch(field);
    if (!entry)
        return;
    // SetChecked(ManualCalibration, true) gives value false, so the step stores Preset false and
    // ManualCalibrationChosen then runs.
    const bool value = checked != entry->inverted;
    if (entry->step)
        *m_target = entry->step(*m_target, value);
    else
        entry->value(s, *m_target) = value;
    // The handler runs after the target has changed, so it reads the new state; it runs even when
    // the value did not change.
    if (entry->handler)
        (this->*entry->handler)();
    HandOverOwnTarget();
}

void SettingsController::SetCodeBoxLines(SettingsField box, const QStringList& lines)
{
    QStringList* target = CodeBoxLines(box);
    if (!target)
        return;
    *target = lines;
    // CodeBoxEdited may replace lines that IsEmptyCodeBlock judges empty with the language's
    // template before the target is handed over.
    CodeBoxEdited(box);
    HandOverOwnTarget();
}

} // namespace pw
