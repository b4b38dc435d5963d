#include "model/settings/SettingsDialogModel.h"

namespace pw {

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
    default: return {};
    }
}

} // namespace pw
