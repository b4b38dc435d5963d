#pragma once
// What the project settings dialog shows besides the target it edits: the lists its boxes offer,
// which of its controls are enabled or shown, how the connection fields are laid out, and what its
// logic keeps between the user's choices (the chosen board and medium, the code boxes a change of
// language left, whether the board's definition was changed). Only the dialog and its logic
// (SettingsController) use it; the values chosen live in the project's target.
#include "model/settings/Boards.h"
#include "model/Constants.h"
#include <QString>
#include <QStringList>
#include <bitset>

namespace pw {

struct TargetCatalogue;
struct TargetConfig;

// The dialog's fields and the controls whose state its logic sets. The dialog maps each to its
// widget; the 28 connection fields are addressed by slot instead (ConnectionField).
enum class SettingsField {
    // choices
    Board,
    Compiler,
    Device,
    Controller,
    DisplaySize,
    Medium,
    // texts
    Clock,
    ReadXChannel,
    ReadYChannel,
    AdcThreshold,
    CalibrationXMin,
    CalibrationXMax,
    CalibrationYMin,
    CalibrationYMax,
    // the touch panel's pins in the order of the touch-panel group (the four DriveY ones are never
    // shown)
    DriveYUp,
    DriveYDown,
    DriveYUpDirection,
    DriveYDownDirection,
    DriveXLeft,
    DriveXRight,
    DriveXLeftDirection,
    DriveXRightDirection,
    // switches: the program options, then the project's
    GenerateCodeOnSave,
    GenerateConfigFile,
    QuietCodeGeneration,
    WarnOnOutsideChanges,
    AutomaticUpdates,
    ShowObjectHints,
    OnePixelSpace,
    TouchPanelEnabled,
    ManualCalibration,
    PresetCalibration,
    ResourcesInCode,
    ResourcesExternal,
    JpegAsBmp,
    FileSystem,
    // code boxes
    McuInitCode,
    AdcInitCode,
    MediumDeclarations,
    MediumInitCode,
    MediumReadCode,
    // groups and labels with a state of their own
    AdcGroup,
    CalibrationGroup,
    PresetGroup,
    MediumLabel,
    OptionsLabel,
    DeclarationsLabel,
    InitCodeLabel,
    ReadCodeLabel,
    FileNameNote,
};
inline constexpr int kSettingsFieldCount = int(SettingsField::FileNameNote) + 1;

// A labelled field of the dialog: the label shows the connection name, the field its pin.
struct LabeledField {
    QString caption;
    QString text;
    bool visible = false;
    bool enabled = true;
    bool operator==(const LabeledField&) const = default;
};

// What the dialog's choices offer for a target, and whether its controller and size are the
// user's to choose (the Custom board) or the board's own.
struct SettingsChoices {
    QStringList Compilers;
    QStringList Devices;
    QStringList Controllers;
    QStringList Sizes;
    QStringList Media;
    bool ControllerAndSizeOpen = true;
    bool operator==(const SettingsChoices&) const = default;
};

// The choices follow from the target and the catalogue alone. A board offers its three compilers,
// the devices of its architecture (the target's when the board names none known), its one
// controller and size and its media. The Custom board offers every compiler, the devices of the
// target's architecture, every controller, the sizes of the shown controller (the six sizes for a
// controller outside the table) and no medium.
SettingsChoices DialogChoices(const TargetConfig& target, const TargetCatalogue& catalogue);

struct SettingsDialogModel {
    QStringList CompilerItems;
    QStringList DeviceItems;
    QStringList ControllerItems;
    QStringList SizeItems;
    QStringList MediaItems;
    // The connection fields in a board's two columns with the note about them; otherwise the
    // Custom board's grid.
    bool BoardLayout = false;
    TBoard* CurrentBoard = nullptr; // the chosen board, none for "Custom"
    TExtMem* SelectedExtMem = nullptr;
    bool BoardModified = false;
    // Language and architecture when the dialog was shown, for OK to see what changed.
    int LanguageWhenShown = 0;
    TArchitecture ArchitectureWhenShown = _arUnknown;

    // Enabled and visible states of the fields. Fields not recorded are enabled and visible.
    bool IsEnabled(SettingsField field) const { return !m_disabled.test(size_t(field)); }
    void SetEnabled(SettingsField field, bool enabled) { m_disabled.set(size_t(field), !enabled); }
    bool IsVisible(SettingsField field) const { return !m_hidden.test(size_t(field)); }
    void SetVisible(SettingsField field, bool visible) { m_hidden.set(size_t(field), !visible); }

    // The lists and the enabled states of the controller and the size take the choices.
    void TakeChoices(const SettingsChoices& choices);

    bool operator==(const SettingsDialogModel&) const = default;

private:
    std::bitset<kSettingsFieldCount> m_disabled;
    std::bitset<kSettingsFieldCount> m_hidden;
};

// Captions of the touch-panel page's labels ("READ-X: A/D Channel", ...); empty for other fields.
QString SettingsFieldCaption(SettingsField field);

} // namespace pw
