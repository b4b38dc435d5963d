// The fixed tables of the project settings: compilers, controllers and sizes, device lists,
// architecture words, and the program options kept in Settings.ini.
#include "model/settings/SettingsController.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

namespace pw {

namespace {

// Architecture words in compiler names, by TArchitecture 1..6 (ARM_ST compiles with the ARM compilers).
const char* const kCompilerArchWords[] = {"PIC", "DSPIC", "PIC32", "AVR", "ARM", "8051"};
// The position here is the compiler kind: CompilerKindOfName returns index + 1, so reordering
// changes kinds 1..3.
const char* const kFamilies[] = {"quillC", "quillPascal", "quillBasic"};

} // namespace

const QStringList& CompilerNames()
{
    // Built once on first call: 3 families times 6 architecture words give 18 names, family by
    // family, from "quillC PRO for PIC" to "quillBasic PRO for 8051".
    static const QStringList names = [] {
        QStringList list;
        for (const char* family : kFamilies)
            for (const char* arch : kCompilerArchWords)
                list.append(QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(arch)));
        return list;
    }();
    return names;
}

const QStringList& CustomControllerNames()
{
    static const QStringList names = {
        QStringLiteral("KS0108"),
        QStringLiteral("S6B0108"),
        QStringLiteral("NT7108C"),
        QStringLiteral("T6963C"),
        QStringLiteral("RA6963"),
        QStringLiteral("S1D13700"),
        QStringLiteral("SPI_Glcd_KS0108"),
        QStringLiteral("SPI_Glcd_S6B0108"),
        QStringLiteral("SPI_Glcd_NT7108C"),
        QStringLiteral("SPI_T6963C_T6963C"),
        QStringLiteral("SPI_T6963C_RA6963"),
    };
    return names;
}

const QStringList& CustomSizeNames()
{
    static const QStringList sizes = {
        QStringLiteral("128x64"),  QStringLiteral("240x64"),  QStringLiteral("240x128"),
        QStringLiteral("128x128"), QStringLiteral("320x240"), QStringLiteral("640x240"),
    };
    return sizes;
}

// A name outside CustomControllerNames gets no sizes. A listed name gets the sizes of its library
// number: 1 and 4 share 128x64, 2 and 5 share three sizes, and 3 has two. Any other library number
// gives none.
QStringList ControllerSizes(const QString& controllerName)
{
    // Exact comparison: a board may name a controller the table does not know.
    const int at = static_cast<int>(CustomControllerNames().indexOf(controllerName));
    if (at < 0)
        return {};
    switch (ControllerLibraryOf(controllerName)) {
    case 1:
    case 4: return {QStringLiteral("128x64")};
    case 2:
    case 5: return {QStringLiteral("240x64"), QStringLiteral("240x128"), QStringLiteral("128x128")};
    case 3: return {QStringLiteral("320x240"), QStringLiteral("640x240")};
    default: return {};
    }
}

namespace {

QStringList BuiltInDeviceList(int architecture)
{
    switch (architecture) {
    case _arPIC:
        return {QStringLiteral("P18F4520"), QStringLiteral("P18F8520"), QStringLiteral("P18F8527"),
                QStringLiteral("P18F87J50"), QStringLiteral("P18F87J60")};
    case _arDsPIC:
        return {QStringLiteral("P24FJ96GA010"), QStringLiteral("P24FJ256GB110"), QStringLiteral("P30F4013"),
                QStringLiteral("P30F6014A"), QStringLiteral("P33FJ128GP710")};
    case _arAVR: return {QStringLiteral("ATMEGA16"), QStringLiteral("ATMEGA128"), QStringLiteral("ATxmega128A1")};
    case _ar8051: return {QStringLiteral("AT89S8253"), QStringLiteral("C8051F120")};
    case _arPIC32: return {QStringLiteral("P32MX460F512L"), QStringLiteral("P32MX795F512L")};
    case _arARM:
    case _arARM_ST: return {QStringLiteral("LM3S9B95"), QStringLiteral("LM3S9B96")};
    default: return {};
    }
}

} // namespace

QStringList FixedDeviceList(int architecture)
{
    // Anything outside _arPIC.._arARM_ST gives an empty list without touching the data file.
    if (architecture < _arPIC || architecture > _arARM_ST)
        return {};
    // The shipped list may be updated without a new program; the built-in one stands in when
    // the file is missing or has no list for the architecture.
    const QString file = FindDataFile(QStringLiteral("DefaultDevices.ini"));
    if (!file.isEmpty()) {
        try {
            const IniFile ini(file);
            // ARM_ST reads the ARM section, just as both share one built-in list below.
            const QString section = ArchitectureWord(architecture == _arARM_ST ? _arARM : TArchitecture(architecture));
            QStringList devices;
            for (const QString& key : ini.Keys(section))
                devices.append(ini.ReadString(section, key).trimmed());
            // Blank values are dropped. If nothing remains, the section counts as absent and the
            // built-in list is used.
            devices.removeAll(QString());
            if (!devices.isEmpty())
                return devices;
        } catch (const FileError&) {
        }
    }
    // Reached when there is no data file, when it cannot be read (FileError is swallowed), or when
    // it has no usable list.
    return BuiltInDeviceList(architecture);
}

TArchitecture ArchitectureOfWord(const QString& word)
{
    static const struct {
        const char* word;
        TArchitecture architecture;
    } table[] = {
        {"PIC", _arPIC},     {"DSPIC", _arDsPIC}, {"AVR", _arAVR},       {"8051", _ar8051},
        {"PIC32", _arPIC32}, {"ARM", _arARM},     {"ARM_ST", _arARM_ST},
    };
    // Whole-word, case-insensitive match: "dspic" finds _arDsPIC, but "PIC24" matches nothing and
    // gives _arUnknown.
    for (const auto& entry : table)
        if (word.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0)
            return entry.architecture;
    return _arUnknown;
}

TArchitecture ArchitectureOfCompilerName(const QString& compilerName, bool armWithStm)
{
    // Takes the text after the last space. With no space, lastIndexOf gives -1, so the whole name
    // is taken. For example, "quillC PRO for DSPIC" gives "DSPIC", which gives _arDsPIC.
    const QString word = compilerName.mid(compilerName.lastIndexOf(u' ') + 1);
    const TArchitecture architecture = ArchitectureOfWord(word);
    if (architecture == _arARM_ST) // no compiler is named for ARM_ST
        return _arUnknown;
    // The only way this function yields _arARM_ST: an ARM compiler name with armWithStm set.
    if (architecture == _arARM && armWithStm)
        return _arARM_ST;
    return architecture;
}

int CompilerKindOfName(const QString& compilerName)
{
    // Case-sensitive substring test in table order. The first family found wins, and a name
    // containing none gives 0.
    for (int kind = 1; kind <= 3; ++kind)
        if (compilerName.contains(QLatin1String(kFamilies[kind - 1])))
            return kind;
    return 0;
}

QString ArchitectureWord(TArchitecture architecture)
{
    // ArchitectureOfWord has no entry for "FT90X", so that word maps back to _arUnknown rather
    // than _arFT90x.
    switch (architecture) {
    case _arPIC: return QStringLiteral("PIC");
    case _arDsPIC: return QStringLiteral("DSPIC");
    case _arAVR: return QStringLiteral("AVR");
    case _ar8051: return QStringLiteral("8051");
    case _arPIC32: return QStringLiteral("PIC32");
    case _arARM: return QStringLiteral("ARM");
    case _arARM_ST: return QStringLiteral("ARM_ST");
    case _arFT90x: return QStringLiteral("FT90X");
    default: return QStringLiteral("UNKNOWN");
    }
}

bool IsBlackOnWhiteController(const QString& controllerText)
{
    // Exact, case-sensitive comparison against the three controller names.
    return controllerText == QLatin1String("T6963C") || controllerText == QLatin1String("RA6963") ||
           controllerText == QLatin1String("S1D13700");
}

} // namespace pw
