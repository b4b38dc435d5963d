/*
 * Maps controller names to their library family and finds a target's display connections by name;
 * both are linear scans over short lists.
 */
#include "model/settings/TargetConfig.h"

namespace pw {

quint8 ControllerLibraryOf(const QString& name)
{
    static const struct {
        const char* name;
        quint8 family;
    } table[] = {
        {"KS0108", 1},           {"S6B0108", 1},           {"NT7108C", 1},           {"T6963C", 2},
        {"RA6963", 2},           {"S1D13700", 3},          {"SPI_Glcd_KS0108", 4},   {"SPI_Glcd_S6B0108", 4},
        {"SPI_Glcd_NT7108C", 4}, {"SPI_T6963C_T6963C", 5}, {"SPI_T6963C_RA6963", 5},
    };
    // Case-insensitive, so "ks0108" gives 1; a name outside the table, empty included, gives 0.
    for (const auto& entry : table)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.family;
    return 0;
}

quint8 TargetConfig::ControllerFamily() const
{
    return ControllerLibraryOf(Controller);
}

const DisplayPin* TargetConfig::FindDisplayPin(const QString& name) const
{
    // Case-sensitive, and the earliest entry in DisplayPins wins when names repeat.
    for (const DisplayPin& pin : DisplayPins)
        if (pin.Name == name)
            return &pin;
    return nullptr;
}

} // namespace pw
