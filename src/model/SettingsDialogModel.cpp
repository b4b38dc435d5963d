/*
 * Keeps the enabled and visible state of the dialog's controls by control name, storing only the
 * exceptions, and maps touch-panel control names to their label captions.
 */
#include "model/SettingsDialogModel.h"

#include <QHash>

namespace pw {

void SettingsDialogModel::SetEnabled(const QString& control, bool enabled)
{
    // Only disabled names are stored; enabling removes the name, and repeated calls leave a single
    // entry.
    if (enabled)
        m_disabled.remove(control);
    else
        m_disabled.insert(control);
}

void SettingsDialogModel::SetVisible(const QString& control, bool visible)
{
    if (visible)
        m_hidden.remove(control);
    else
        m_hidden.insert(control);
}

QString SettingsFieldCaption(const QString& control)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("READ_X_CH_NO"), QStringLiteral("READ-X: A/D Channel")},
        {QStringLiteral("READ_Y_CH_NO"), QStringLiteral("READ-Y: A/D Channel")},
        {QStringLiteral("ADC_THRESHOLD"), QStringLiteral("ADC Threshold Value")},
        {QStringLiteral("XMIN_Edit"), QStringLiteral("XMin")},
        {QStringLiteral("XMAX_Edit"), QStringLiteral("XMax")},
        {QStringLiteral("YMIN_Edit"), QStringLiteral("YMin")},
        {QStringLiteral("YMAX_Edit"), QStringLiteral("YMax")},
        {QStringLiteral("DRIVEX_LEFT"), QStringLiteral("DriveA")},
        {QStringLiteral("DRIVEX_RIGHT"), QStringLiteral("DriveB")},
        {QStringLiteral("DRIVEX_LEFT_DIRECTION"), QStringLiteral("DriveA_Direction")},
        {QStringLiteral("DRIVEX_RIGHT_DIRECTION"), QStringLiteral("DriveB_Direction")},
    };
    // A control name not in the table gives an empty caption.
    return captions.value(control);
}

} // namespace pw
