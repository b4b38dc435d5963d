/*
 * Maps a device name to its configuration words and writes them as the project's XML .cfg file.
 * kDeviceConfigs holds one comma-joined string per device. DeviceConfigValues finds the device's
 * entry and splits that string. McuConfigFileLines wraps the values in the MCU_DEVICE_FLAGS
 * markup. GenerateMcuConfigFile writes those lines to the ".cfg" output and creates no file when
 * the list comes back empty.
 */
#include "codegen/DeviceConfigTables.h"

#include "codegen/GeneratedFile.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/StagedOutput.h"
#include "model/settings/TargetConfig.h"

namespace pw {

namespace {

// One table row: the exact device name that is matched, and its "address:value" pairs joined by
// commas.
struct DeviceConfig {
    const char* Device;
    const char* Values; // comma-separated, as written
};

// The compiler joins each row's adjacent literals into one string, so every piece that is split
// across source lines must end with a comma, or two values would run together. The first row whose
// name matches wins.
const DeviceConfig kDeviceConfigs[] = {
    {"P18F8527", "$300001:$0006,$300002:$001F,$300003:$001E,$300004:$00F3,$300005:$0083,$300006:$0081,"
                 "$300008:$0007,$300009:$00C0,$30000A:$0007,$30000B:$00E0,$30000C:$0007,$30000D:$0040"},
    {"P18F8722", "$300001:$0006,$300002:$001F,$300003:$001E,$300004:$00F3,$300005:$0083,$300006:$0081,"
                 "$300008:$00FF,$300009:$00C0,$30000A:$00FF,$30000B:$00E0,$30000C:$00FF,$30000D:$0040"},
    {"P18F8520", "$300001:$0026,$300002:$000F,$300003:$000E,$300004:$0083,$300005:$0003,$300006:$0081,"
                 "$300008:$00FF,$300009:$00C0,$30000A:$00FF,$30000B:$00E0,$30000C:$00FF,$30000D:$0040"},
    {"P30F4013", "$F80000:$8706,$F80002:$003F,$F80004:$87B3,$F80006:$310F,$F80008:$330F,$F8000A:$0007,$F8000C:$C003"},
    {"P24F16KA102", "$F80000:$000F,$F80004:$0003,$F80006:$0083,$F80008:$00BE,$F8000A:$005F,$F8000C:$00FB,"
                    "$F8000E:$00C3,$F80010:$00FF"},
    {"P18F4520", "$300001:$0006,$300002:$001F,$300003:$001E,$300005:$0083,$300006:$0081,$300008:$000F,"
                 "$300009:$00C0,$30000A:$000F,$30000B:$00E0,$30000C:$000F,$30000D:$0040"},
    {"P24FJ96GA010", "$00FFFC:$FBBD,$00FFFE:$3E7F"},
    {"P32MX360F256L", "$1FC02FF4:$10071,$1FC02FF8:$1485A3,$1FC02FFC:$110FF003"},
    {"P32MX795F512L", "$1FC02FF0:$C7070000,$1FC02FF4:$0151,$1FC02FF8:$14C503,$1FC02FFC:$110FF00F"},
    {"P18F45K22", "$300001:$0033,$300002:$001F,$300003:$003C,$300005:$00BD,$300006:$0081,$300008:$000F,"
                  "$300009:$00C0,$30000A:$000F,$30000B:$00E0,$30000C:$000F,$30000D:$0040"},
    {"P18F87K22", "$300000:$0015,$300001:$0013,$300002:$007F,$300003:$007C,$300004:$00F9,$300005:$008B,"
                  "$300006:$0091,$300008:$00FF,$300009:$00C0,$30000A:$00FF,$30000B:$00E0,$30000C:$00FF,$30000D:$0040"},
    {"STM32F107VC", "$400FE060:$5010081,$400FE070:$1D8402,$400FE060:$10644"},
    {"LM3S9B95", "$400FE060:$1C03B90,$400FE070:$C1004000"},
    {"ATMEGA32", "LOW:$C0,HIGH:$D9"},
    {"TM4C129XNCZAD", "$400FE0B0:$33300004,$400FE07C:$0011,$400FE160:$800018,$400FE164:$0000"},
};

} // namespace

QStringList DeviceConfigValues(const QString& device, const QString& clock)
{
    // This is the only device whose table depends on the clock. With any other clock it gets an
    // empty list, so no .cfg file is written for it.
    if (device == QLatin1String("LM3S9B95") && clock != QLatin1String("80000000"))
        return {};
    // The match is an exact, case-sensitive string comparison. An unknown device falls through to
    // the empty result below.
    for (const DeviceConfig& config : kDeviceConfigs)
        if (device == QLatin1String(config.Device))
            return QString::fromLatin1(config.Values).split(QLatin1Char(','));
    return {};
}

QStringList McuConfigFileLines(const QString& device, const QString& clock)
{
    const QStringList values = DeviceConfigValues(device, clock);
    // An empty list means there is no table for this device. Callers take an empty line list as
    // the sign to write nothing.
    if (values.isEmpty())
        return {};
    // COUNT carries the number of values, so the reader knows how many VALUEn blocks follow.
    QStringList lines{QStringLiteral("<?xml version=\"1.0\"?>"),
                      QStringLiteral("<MCU_DEVICE_FLAGS>"),
                      QStringLiteral("  <DEVICE>"),
                      QStringLiteral("    <DEVICE_NAME>%1</DEVICE_NAME>").arg(device),
                      QStringLiteral("    <VALUE>"),
                      QStringLiteral("      <COUNT>%1</COUNT>").arg(values.size())};
    // Each value gets a block numbered from 0. With two values the output is COUNT 2, then VALUE0
    // and VALUE1, each wrapping one VAL line.
    for (int k = 0; k < values.size(); ++k) {
        lines << QStringLiteral("      <VALUE%1>").arg(k) << QStringLiteral("        <VAL>%1</VAL>").arg(values[k])
              << QStringLiteral("      </VALUE%1>").arg(k);
    }
    lines << QStringLiteral("    </VALUE>") << QStringLiteral("  </DEVICE>");
    // These device-specific elements follow the DEVICE block and come just before the closing root
    // tag.
    if (device == QLatin1String("ATMEGA32"))
        lines << QStringLiteral("  <BOOT>0</BOOT>");
    if (device == QLatin1String("TM4C129XNCZAD"))
        lines << QStringLiteral("  <STACK_ALLOCATION>0</STACK_ALLOCATION>")
              << QStringLiteral("  <DATA_TYPE_SIZE>0</DATA_TYPE_SIZE>");
    lines << QStringLiteral("</MCU_DEVICE_FLAGS>");
    return lines;
}

void GenerateMcuConfigFile(GeneratorState& g)
{
    const QStringList lines = McuConfigFileLines(g.target().Device, g.target().Clock);
    // The empty check comes before the file is created. Because of it, a device without a table
    // leaves any existing .cfg untouched.
    if (lines.isEmpty())
        return;
    // The file is named after the project with the ".cfg" suffix. Each line is written as given,
    // and then the file is closed.
    GeneratedFile file = OpenOutputFile(g, CreateOutputFile(g, QStringLiteral(".cfg")));
    for (const QString& line : lines)
        file.WriteLine(line);
    file.Close();
}

} // namespace pw
