#pragma once
// The configuration words of the devices the generator knows, and the device configuration file
// (<OutputFolder><ProjectName>.cfg) the compiler reads them from.
#include <QString>
#include <QStringList>

namespace pw {

class GeneratorState;

// The configuration values of a device ("$300001:$0006", ...), in the order they are written;
// empty for a device without a table. The name is compared with regard to case; "LM3S9B95" has
// its values only with the clock "80000000".
QStringList DeviceConfigValues(const QString& device, const QString& clock);

// The lines of the configuration file of a device; empty when it has no table.
QStringList McuConfigFileLines(const QString& device, const QString& clock);

// Writes the configuration file of the project's device (an existing one is emptied first);
// nothing is written, and an existing file stays, for a device without a table. Throws FileError.
void GenerateMcuConfigFile(GeneratorState& g);

} // namespace pw
