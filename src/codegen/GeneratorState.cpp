/*
 * Sets up the shared state of a generation run: it resets the per-run fields, works out which
 * object kinds the screens use, picks the graphics-library names for a controller family, and
 * checks whether a compiler version meets an architecture's threshold. A run calls ResetRunState
 * first. It then fills the used-kind sets and controller names from Screens, Target and SpiPrefix,
 * and every writer later reads them from the same GeneratorState.
 */
#include "codegen/GeneratorState.h"

#include "codegen/StagedOutput.h"

#include "model/objects/DisplayObjects.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/LanguageKeywords.h"

namespace pw {

// Starts Runtime as the base routines, which write nothing, so runtime() can dereference it before
// any writer plugs in.
GeneratorState::GeneratorState() : Runtime(std::make_shared<RuntimeRoutines>()) {}

GeneratorState::~GeneratorState() = default;

bool GeneratorState::FarArchitecture() const
{
    return WritesFarForms(Architecture());
}

void GeneratorState::ResetRunState()
{
    // Writers, Runtime, the program-wide and per-save values and StagedWriteHook are left
    // untouched here.
    UsedObjectsTypes = UsedObjectsTypesRam = UsedObjectsTypesStatic = 0;
    HasStaticObjects = HasRamObjects = false;
    SpiPrefix.clear();
    Names = ControllerNames();
    GenerationDate.clear();
    GenerationTime.clear();
    ProjectImages.reset();
    ScreenAccessPrefix.clear();
    FontUsageList.clear();
    FontRanges.clear();
    ResourceFileName.clear();
    HasRamScreens = HasStaticScreens = false;
    RamScreenCount = StaticScreenCount = 0;
    HasMissingFields = false;
    MissingBoardFields.clear();
    MissingFieldNames.clear();
    MissingFieldCount = 0;
    LibrarySet = 0;
    CompilerProjectChanged = false;
    Staging.reset();
    EventsCodeWritten.reset();
}

void FillUsedObjectsTypes(const std::vector<const TMyScreen*>& screens, KindSet& all, KindSet& ram, KindSet& statics,
                          bool& hasStaticObjects, bool& hasRamObjects)
{
    // Clears the outputs first, so each call recomputes from the screens instead of adding to an
    // earlier result.
    all = ram = statics = 0;
    hasStaticObjects = hasRamObjects = false;
    for (const TMyScreen* screen : screens) {
        if (!screen || !screen->Diagram)
            continue;
        for (int i = 0, n = screen->Diagram->ControlCount(); i < n; ++i) {
            const int code = ObjectKindCodeOf(screen->Diagram->Control(i));
            // Codes from kcCheckBox upward count as RAM objects even when constant; below that,
            // constant kinds mark static objects and any other code but kcNone marks RAM.
            if (code >= kcCheckBox)
                hasRamObjects = true;
            else if (IsConstantKindCode(code))
                hasStaticObjects = true;
            else if (code != kcNone)
                hasRamObjects = true;
            // The kind's bit also goes into the static or RAM set chosen by the owning screen,
            // independently of the object flags above.
            all |= KindBit(code);
            (screen->StaticScreen ? statics : ram) |= KindBit(code);
        }
    }
}

void FillUsedObjectsTypes(GeneratorState& g)
{
    FillUsedObjectsTypes(g.Screens, g.UsedObjectsTypes, g.UsedObjectsTypesRam, g.UsedObjectsTypesStatic,
                         g.HasStaticObjects, g.HasRamObjects);
}

ControllerNames ControllerNamesFor(int family, const QString& spiPrefix, bool resourcesInCode)
{
    ControllerNames n;
    const auto capitalSuffixes = [&n] {
        n.DotSuffix = QStringLiteral("_Dot");
        n.RectangleSuffix = QStringLiteral("_Rectangle");
        n.BoxSuffix = QStringLiteral("_Box");
        n.CircleSuffix = QStringLiteral("_Circle");
        n.LineSuffix = QStringLiteral("_Line");
    };
    switch (family) {
    case 1:
    case 4:
        n.LibName = QStringLiteral("Glcd");
        // LibName stays unprefixed while LibPrefix carries the SPI prefix; this family leaves
        // XorModeName empty.
        n.LibPrefix = spiPrefix + QStringLiteral("Glcd");
        n.DrawColorName = QStringLiteral("_clDraw");
        n.ClearColorName = QStringLiteral("_clClear");
        n.InvertColorName = QStringLiteral("_clInvert");
        capitalSuffixes();
        break;
    case 2:
    case 5:
        n.LibName = spiPrefix + QStringLiteral("T6963C");
        n.LibPrefix = spiPrefix + QStringLiteral("T6963C");
        n.DrawColorName = spiPrefix + QStringLiteral("T6963C_WHITE");
        n.ClearColorName = spiPrefix + QStringLiteral("T6963C_BLACK");
        n.InvertColorName = spiPrefix + QStringLiteral("T6963C_INVERT");
        n.XorModeName = spiPrefix + QStringLiteral("T6963C_ROM_MODE_XOR");
        n.DotSuffix = QStringLiteral("_dot");
        n.RectangleSuffix = QStringLiteral("_rectangle");
        n.BoxSuffix = QStringLiteral("_box");
        n.CircleSuffix = QStringLiteral("_circle");
        n.LineSuffix = QStringLiteral("_line");
        break;
    case 3:
        // This family ignores the SPI prefix.
        n.LibName = QStringLiteral("S1D13700");
        n.LibPrefix = QStringLiteral("S1D13700");
        n.DrawColorName = QStringLiteral("S1D13700_WHITE");
        n.ClearColorName = QStringLiteral("S1D13700_BLACK");
        n.InvertColorName = QStringLiteral("S1D13700_INVERT");
        n.XorModeName = QStringLiteral("S1D13700_OVERLAY_XOR");
        capitalSuffixes();
        break;
    default:
        // A controller of no family has no library names; the run starts from empty names, so
        // nothing of an earlier run's controller leaks into this one.
        break;
    }
    // Resources kept outside the code select the Ext_ routine names, so resourcesInCode false
    // gives Set_Ext_Font_Adv and Ext_PartialImage.
    n.FontRoutineName = resourcesInCode ? QStringLiteral("Set_Font_Adv") : QStringLiteral("Set_Ext_Font_Adv");
    n.ImageRoutineName = resourcesInCode ? QStringLiteral("PartialImage") : QStringLiteral("Ext_PartialImage");
    return n;
}

void SetControllerNames(GeneratorState& g)
{
    const TargetConfig& s = g.target();
    // Reads g.SpiPrefix, so that must be set before this call; resources count as in code when
    // they are not external.
    g.Names = ControllerNamesFor(s.ControllerFamily(), g.SpiPrefix, !s.Resources.External);
}

namespace {

bool IsDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Compares two digit strings read as decimal fractions ("3" is 0.3, "60" is 0.60).
int CompareFractions(QString a, QString b)
{
    // Right-padding with zeros aligns the digits: "3" against "60" becomes "30" against "60", so
    // 5.3 is below 5.60.
    const qsizetype width = std::max(a.size(), b.size());
    a = a.leftJustified(width, u'0');
    b = b.leftJustified(width, u'0');
    return QString::compare(a, b);
}

// Compares two digit strings as whole numbers.
int CompareWhole(QString a, QString b)
{
    // Leading zeros are dropped but one digit remains, so "007" becomes "7" and "0" stays; a
    // longer number is then larger, "10" above "5".
    while (a.size() > 1 && a.startsWith(u'0'))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(u'0'))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return QString::compare(a, b);
}

} // namespace

bool IsCompilerVersionRecent(const QString& version, TArchitecture architecture)
{
    const QStringList parts = version.trimmed().split(u'.');
    // One-part text such as "5" fails here, and the empty part of "5." or "5..1" fails IsDigits
    // below.
    if (parts.size() < 2)
        return false;
    for (const QString& part : parts) {
        if (!IsDigits(part))
            return false;
    }
    QString major, minor;
    switch (architecture) {
    // Reached only after the format checks, so ARM still needs a well-formed version.
    case _arARM: return true;
    case _arPIC:
        major = QStringLiteral("5");
        minor = QStringLiteral("3");
        break;
    case _arDsPIC:
    case _arAVR:
        major = QStringLiteral("5");
        minor = QStringLiteral("2");
        break;
    case _arPIC32:
        major = QStringLiteral("2");
        minor = QStringLiteral("0");
        break;
    default: return false;
    }
    const int byMajor = CompareWhole(parts[0], major);
    if (byMajor != 0)
        return byMajor > 0;
    return CompareFractions(parts[1], minor) >= 0;
}

} // namespace pw
