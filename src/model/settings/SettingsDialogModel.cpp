/*
 * Derives what the settings dialog's boxes offer from a target and the board catalogue, copies
 * those lists into the dialog model, and gives captions for the touch-panel labels. DialogChoices
 * reads only its arguments and changes nothing; TakeChoices applies its result, so the controller
 * and size boxes are enabled exactly when no catalogue board matches the target's board.
 */
#include "model/settings/SettingsDialogModel.h"

#include "model/settings/SettingsController.h"
#include "model/settings/TargetConfig.h"
#include "model/settings/TargetRules.h"

namespace pw {

SettingsChoices DialogChoices(const TargetConfig& target, const TargetCatalogue& catalogue)
{
    const TBoard* board = catalogue.FindBoard(target.Board);
    // A board whose architecture word is not recognised falls back to the target's own
    // architecture for the device list.
    const TArchitecture boardArchitecture = board ? ArchitectureOfWord(board->Architecture) : _arUnknown;
    const TArchitecture listed = boardArchitecture != _arUnknown ? boardArchitecture : target.Architecture;
    // The ARM_ST boards build with the ARM compilers and choose among the ARM devices.
    const QStringList devices = catalogue.Devices(listed == _arARM_ST ? _arARM : listed);
    // A found board fixes controller and size to its single values and closes those boxes;
    // otherwise every compiler and controller is offered, with the shown controller's sizes, or
    // all custom sizes when that controller lists none.
    if (board)
        return {BoardCompilerNames(*board), devices, {board->Controller}, {board->Size}, board->ExtMemNames(), false};
    const QStringList sizes = ControllerSizes(target.ShownController);
    return {CompilerNames(), devices, CustomControllerNames(), sizes.isEmpty() ? CustomSizeNames() : sizes, {}, true};
}

void SettingsDialogModel::TakeChoices(const SettingsChoices& choices)
{
    CompilerItems = choices.Compilers;
    DeviceItems = choices.Devices;
    ControllerItems = choices.Controllers;
    SizeItems = choices.Sizes;
    MediaItems = choices.Media;
    SetEnabled(SettingsField::Controller, choices.ControllerAndSizeOpen);
    SetEnabled(SettingsField::DisplaySize, choices.ControllerAndSizeOpen);
}

QString SettingsFieldCaption(SettingsField field)
{
    switch (field) {
    case SettingsField::ReadXChannel: return QStringLiteral("READ-X: A/D Channel");
    case SettingsField::ReadYChannel: return QStringLiteral("READ-Y: A/D Channel");
    case SettingsField::AdcThreshold: return QStringLiteral("ADC Threshold Value");
    case SettingsField::CalibrationXMin: return QStringLiteral("XMin");
    case SettingsField::CalibrationXMax: return QStringLiteral("XMax");
    case SettingsField::CalibrationYMin: return QStringLiteral("YMin");
    case SettingsField::CalibrationYMax: return QStringLiteral("YMax");
    case SettingsField::DriveXLeft: return QStringLiteral("DriveA");
    case SettingsField::DriveXRight: return QStringLiteral("DriveB");
    case SettingsField::DriveXLeftDirection: return QStringLiteral("DriveA_Direction");
    case SettingsField::DriveXRightDirection: return QStringLiteral("DriveB_Direction");
    // Every other field gets an empty caption here, the four DriveY fields included.
    default: return {};
    }
}

} // namespace pw
