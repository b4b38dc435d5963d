/*
 * Creates or updates the compiler's project file, a text file of bracketed section headers each
 * followed by Key=Value lines, mostly a Count line and numbered File entries.
 * GenerateCompilerProject drives the run. It first patches the project files of an imported
 * project with their resources entries, then stores the library bit set in the shared
 * GeneratorState. It then either writes a fresh file from NewCompilerProjectLines, or reads the
 * existing file and lets UpdateCompilerProjectLines adjust the device, clock, resources file and
 * [Useses] library list. WantedLibraries turns the bit set into library names for both paths, and
 * an existing file is written back, with a notice, only when a step reports a change.
 */
#include "codegen/CompilerProjectFile.h"

#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/ResourceConditions.h"
#include "codegen/RunMessages.h"
#include "codegen/StagedOutput.h"
#include "model/settings/Boards.h"
#include "model/settings/TargetConfig.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace pw {

// Added to the run's notices only when an existing compiler project was rewritten; a newly created
// project gets no notice.
const QString kLibrarySelectionChangedNotice =
    QStringLiteral("Project and code generated successfully. Library selection in compilers project have been changed. "
                   "\r\nIf you have already opened project in compiler, close it and reopen again to properly load "
                   "library selection.");

namespace {

// Header of the library list section; FindWholeLine matches it ignoring case and surrounding
// spaces.
const QString kUseses = QStringLiteral("[Useses]");

bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A header with extra spaces around it still matches, but a line carrying any other text besides
// the header does not.
int FindWholeLine(const QStringList& lines, const QString& text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (SameText(lines[i].trimmed(), text))
            return i;
    return -1;
}

bool AnyOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (SameText(name, QLatin1String(n)))
            return true;
    return false;
}

// WantedLibraries can ask for this library from bits 2, 3 and 11, and its duplicate check keeps a
// single entry.
QString StringLibrary(int language)
{
    return language == LanguageC ? QStringLiteral("C_String") : QStringLiteral("String");
}

// The value of a "Key=Value" line, trimmed; the whole line trimmed when it has no "=".
QString EntryValue(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.mid(eq + 1)).trimmed();
}

// The line, when it reads "Count=<integer>", gives the integer.
bool ReadCount(const QString& line, int& count)
{
    // "Count=" must start the line in exactly this case; the text after its six characters must
    // parse as a non-negative integer, so "Count=-1" and "Count=x" are rejected.
    if (!line.startsWith(QLatin1String("Count=")))
        return false;
    bool ok = false;
    count = line.mid(6).trimmed().toInt(&ok);
    return ok && count >= 0;
}

// Writes the Count and FileN form the project file uses for lists, numbered from zero: {"a.c",
// "b.c"} gives Count=2, File0=a.c, File1=b.c.
void AppendFileList(QStringList& lines, const QStringList& names)
{
    lines << QStringLiteral("Count=%1").arg(names.size());
    for (int k = 0; k < names.size(); ++k)
        lines << QStringLiteral("File%1=%2").arg(k).arg(names[k]);
}

// Replaces the line at index when its text is not exactly the wanted one; a missing line is
// appended first. True when the lines changed.
bool SetLine(QStringList& lines, int index, const QString& wanted)
{
    bool changed = false;
    // Only one blank line is appended, which covers an index just past the end.
    if (index >= lines.size()) {
        lines.append(QString());
        changed = true;
    }
    // The current line is compared trimmed, so stray spaces around an otherwise equal line do not
    // count as a change.
    if (lines[index].trimmed() != wanted) {
        lines[index] = wanted;
        changed = true;
    }
    return changed;
}

} // namespace

// Builds ".q", a language letter, "p" and an architecture tail: C on AVR gives ".qcpav", Pascal on
// ARM_ST ".qppar", and an unlisted architecture falls back to "51", e.g. ".qbp51" for Basic.
QString CompilerProjectExtension(int language, TArchitecture architecture)
{
    const char* letter = language == LanguagePascal ? "p" : language == LanguageBasic ? "b" : "c";
    const char* tail = "51";
    switch (architecture) {
    case _arPIC: tail = "pi"; break;
    case _arDsPIC: tail = "ds"; break;
    case _arAVR: tail = "av"; break;
    case _arPIC32: tail = "32"; break;
    case _arARM:
    case _arARM_ST: tail = "ar"; break;
    default: break;
    }
    return QStringLiteral(".q%1p%2").arg(QLatin1String(letter), QLatin1String(tail));
}

QString SourceExtensionOfProjectFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.size() != 5 || !suffix.startsWith(QLatin1Char('q')) || suffix[2] != QLatin1Char('p'))
        return {};
    switch (suffix[1].unicode()) {
    case 'c': return SourceExtensionC;
    case 'p': return SourceExtensionPascal;
    case 'b': return SourceExtensionBasic;
    default: return {};
    }
}

// The controller tests for bits 6 to 8 ignore case, while the "SPI_", "P24" and "ARM" substring
// tests are case-sensitive.
quint16 ComputeLibrarySet(const GeneratorState& g)
{
    const TargetConfig& s = g.target();
    const QString& controller = s.ShownController;
    quint16 set = 0;
    const auto bit = [&set](int n, bool on) {
        if (on)
            set |= quint16(1u << n);
    };
    bit(0, s.TouchPanel.Enabled);
    // Marks any SPI-attached controller; WantedLibraries then lists the SPI variants of the
    // display libraries.
    bit(1, controller.contains(QLatin1String("SPI_")));
    bit(2, g.HasStaticScreens);
    bit(3, s.Resources.External);
    bit(6,
        AnyOf(controller, {"KS0108", "S6B0108", "NT7108C", "SPI_Glcd_KS0108", "SPI_Glcd_S6B0108", "SPI_Glcd_NT7108C"}));
    bit(7, AnyOf(controller, {"T6963C", "RA6963", "SPI_T6963C_T6963C", "SPI_T6963C_RA6963"}));
    bit(8, AnyOf(controller, {"S1D13700"}));
    bit(9, s.Device.contains(QLatin1String("P24")));
    bit(10, s.Compiler.contains(QLatin1String("ARM")));
    bit(11, HasKind(g.UsedObjectsTypes, kcProgressBar));
    bit(12, HasKind(g.UsedObjectsTypes, kcProgressBar));
    return set;
}

// Libraries are added in a fixed order and each name once, ignoring case. Example: touch panel and
// external resources in C give ADC, TouchPanel, Mmc, Mmc_FAT16, Mmc_FAT16_Config, Mmc_FAT16_Defs,
// Spi, C_Type, C_String.
QStringList WantedLibraries(quint16 librarySet, int language, TArchitecture architecture)
{
    const auto has = [librarySet](int n) { return (librarySet >> n) & 1u; };
    QStringList list;
    const auto add = [&list](const QString& name) {
        for (const QString& known : list)
            if (SameText(known, name))
                return;
        list << name;
    };
    const auto addAll = [&add](std::initializer_list<const char*> names) {
        for (const char* n : names)
            add(QLatin1String(n));
    };
    // GPIO needs both an ARM compiler and the plain ARM architecture; ARM_ST targets do not get
    // it.
    if (has(10) && architecture == _arARM)
        add(QStringLiteral("GPIO"));
    if (has(12))
        add(QStringLiteral("Conversions"));
    if (has(11))
        add(StringLibrary(language));
    if (has(0))
        addAll({"ADC", "TouchPanel"});
    if (has(3)) {
        addAll({"Mmc", "Mmc_FAT16", "Mmc_FAT16_Config", "Mmc_FAT16_Defs", "Spi", "C_Type"});
        add(StringLibrary(language));
    }
    if (has(3) && has(9))
        add(QStringLiteral("Peripheral_Pin_Select"));
    if (has(2))
        add(StringLibrary(language));
    // With an SPI controller the S1D13700 bit adds nothing, since only the parallel branch lists
    // its library.
    if (has(1)) {
        addAll({"SPI", "Port_Expander"});
        if (has(6))
            addAll({"SPI_Glcd", "Glcd_Fonts"});
        if (has(7))
            addAll({"SPI_T6963C", "Trigonometry"});
    } else {
        if (has(6))
            addAll({"Glcd", "Glcd_Fonts"});
        if (has(7))
            addAll({"T6963C", "Trigonometry"});
        if (has(8))
            addAll({"EPSON_S1D13700", "Trigonometry"});
    }
    return list;
}

// C always lists four source files including its resources file, while Pascal and Basic add theirs
// only when DriverUsesResources holds; C headers go under [HEADERS], other languages get Count=0
// there.
QStringList NewCompilerProjectLines(const GeneratorState& g)
{
    const TargetConfig& s = g.target();
    const int language = g.Language();
    const QString ext = SourceExtensionOf(language);
    const QString& p = g.ProjectName;
    QStringList files;
    if (language == LanguageC) {
        files = {p + "_main.c", p + "_events_code.c", p + "_driver.c", p + "_resources.c"};
    } else {
        files = {p + "_main" + ext, p + "_objects" + ext, p + "_driver" + ext, p + "_events_code" + ext};
        if (DriverUsesResources(g))
            files << p + "_resources" + ext;
    }

    QStringList lines{QStringLiteral("[DEVICE]"),   "Name=" + s.Device,
                      "Clock=" + s.Clock,           QStringLiteral("[MEMORY_MODEL]"),
                      QStringLiteral("Value=0"),    QStringLiteral("[BUILD_TYPE]"),
                      QStringLiteral("Value=0"),    QStringLiteral("[ACTIVE_TAB]"),
                      "Value=" + p + "_main" + ext, QStringLiteral("[USE_EEPROM]"),
                      QStringLiteral("Value=0"),    QStringLiteral("[EEPROM_DEFINITION]"),
                      QStringLiteral("Value="),     QStringLiteral("[FILES]")};
    AppendFileList(lines, files);
    for (const char* section : {"[BINARIES]", "[IMAGES]"})
        lines << QLatin1String(section) << QStringLiteral("Count=0");
    lines << QStringLiteral("[OPENED_FILES]");
    AppendFileList(lines, {p + "_main" + ext, p + "_events_code" + ext});
    for (const char* section :
         {"[EEPROM]", "[ACTIVE_COMMENTS_FILES]", "[OTHER_FILES]", "[SEARCH_PATH]", "[HEADER_PATH]"})
        lines << QLatin1String(section) << QStringLiteral("Count=0");
    lines << QStringLiteral("[HEADERS]");
    AppendFileList(lines, language == LanguageC ? QStringList{p + "_objects.h", p + "_resources.h"} : QStringList{});
    lines << QStringLiteral("[PLDS]") << QStringLiteral("Count=0") << kUseses;
    // Reads g.LibrarySet, so ComputeLibrarySet must have run before this.
    AppendFileList(lines, WantedLibraries(g.LibrarySet, language, g.Architecture()));
    lines << QStringLiteral("[EXPANDED NODES]") << QStringLiteral("Node1=Sources")
          << QStringLiteral("Node2=Header Files") << QStringLiteral("Node3=Output Files") << QStringLiteral("Count=3");
    if (g.Architecture() == _arARM_ST)
        lines << QStringLiteral("[PROGRAMMER_OPTIONS]") << QStringLiteral("Value=SWD");
    return lines;
}

// Merges the wanted libraries into the [Useses] list without removing any already listed, and
// rewrites the section when a library was added or changedBefore is set; with neither it returns
// false and leaves lines untouched.
bool UpdateLibraryList(QStringList& lines, const QStringList& wanted, bool changedBefore)
{
    int u = FindWholeLine(lines, kUseses);
    int e = FindWholeLine(lines, QStringLiteral("[EXPANDED NODES]"));
    if (e < 0)
        e = FindWholeLine(lines, QStringLiteral("[EXPANDED_NODES]"));

    QStringList names;
    if (u >= 0) {
        // When the tree-state header follows the library header, reading stops there or at an
        // [INTERRUPT_DEFS] or [USE_HEAP] header; otherwise at the first line holding a bracket.
        const bool bounded = e > u;
        const int end = bounded ? e : int(lines.size());
        // Starts two lines below the header to skip its Count line.
        for (int i = u + 2; i < end; ++i) {
            const QString& line = lines[i];
            if (bounded ? (SameText(line.trimmed(), QStringLiteral("[INTERRUPT_DEFS]")) ||
                           SameText(line.trimmed(), QStringLiteral("[USE_HEAP]")))
                        : (line.contains(QLatin1Char('[')) || line.contains(QLatin1Char(']'))))
                break;
            const QString name = EntryValue(line);
            if (!name.isEmpty())
                names << name;
        }
    }

    bool changed = changedBefore;
    for (const QString& library : wanted) {
        bool known = false;
        for (const QString& name : names)
            known = known || SameText(name, library);
        if (!known) {
            names << library;
            changed = true;
        }
    }
    if (!changed)
        return false;

    if (u < 0) {
        // A file without a library section gets one, before the tree state when it has one.
        u = e >= 0 ? e : int(lines.size());
        lines.insert(u, kUseses);
    }
    // Everything between the header and the next line holding '[' is dropped, so the old Count and
    // File lines are replaced whole.
    int next = u + 1;
    while (next < lines.size() && !lines[next].contains(QLatin1Char('[')))
        ++next;
    lines.erase(lines.begin() + u + 1, lines.begin() + next);
    QStringList section{QStringLiteral("Count=%1").arg(names.size())};
    for (int k = 0; k < names.size(); ++k)
        section << QStringLiteral("File%1=%2").arg(k).arg(names[names.size() - 1 - k]);
    for (int k = 0; k < section.size(); ++k)
        lines.insert(u + 1 + k, section[k]);
    return true;
}

bool AddFileToSection(QStringList& lines, const QString& section, const QString& name)
{
    // The first line containing section, case-sensitively, that is followed by a valid Count line
    // is used; a match without one is passed over. Example: Count=4 with File0 to File3 becomes
    // Count=5 with File4=name after File3.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        int count = 0;
        if (!lines[i].contains(section) || !ReadCount(lines[i + 1], count))
            continue;
        const int first = i + 2;
        // Clamped so a Count larger than the lines that follow cannot read past the end.
        const int last = std::min<int>(first + count, lines.size());
        for (int k = first; k < last; ++k)
            if (SameText(EntryValue(lines[k]), name))
                return false;
        lines[i + 1] = QStringLiteral("Count=%1").arg(count + 1);
        lines.insert(last, QStringLiteral("File%1=%2").arg(count).arg(name));
        return true;
    }
    return false;
}

// Each call stands before "|| changed" so it still runs after an earlier change has been found.
bool UpdateCompilerProjectLines(QStringList& lines, const GeneratorState& g)
{
    const TargetConfig& s = g.target();
    bool changed = false;
    // Name and Clock are expected on the two lines right after [DEVICE].
    const int device = FindWholeLine(lines, QStringLiteral("[DEVICE]"));
    if (device >= 0) {
        // Compared whole: a clock of 800000 is no longer taken for the 8000000 already there.
        changed = SetLine(lines, device + 1, "Name=" + s.Device) || changed;
        changed = SetLine(lines, device + 2, "Clock=" + s.Clock) || changed;
    }
    const int language = g.Language();
    // C projects are not patched here; a new C project already lists its resources file.
    if (language != LanguageC && DriverUsesResources(g))
        changed = AddFileToSection(lines, QStringLiteral("[FILES]"),
                                   g.ProjectName + "_resources" + SourceExtensionOf(language)) ||
                  changed;
    return UpdateLibraryList(lines, WantedLibraries(g.LibrarySet, language, g.Architecture()), changed);
}

// Runs once per import, since ProjectWasImported is cleared at the end. It searches <project
// folder>/<ProjectName>_Code and its subfolders for project files of all three languages with the
// pi, ds, av, 32 and 51 tails.
void AddResourcesToCompilerProjects(GeneratorState& g)
{
    if (!g.ProjectWasImported)
        return;
    const QString folder =
        QFileInfo(g.ProjectFileName).absolutePath() + QLatin1Char('/') + g.ProjectName + QStringLiteral("_Code");
    QStringList found;
    for (const char* mask : {"*.qcppi", "*.qpppi", "*.qbppi", "*.qcpds", "*.qppds", "*.qbpds", "*.qcpav", "*.qppav",
                             "*.qbpav", "*.qcp32", "*.qpp32", "*.qbp32", "*.qcp51", "*.qpp51", "*.qbp51"})
        FindFilesRecursive(found, folder, QLatin1String(mask));
    for (const QString& path : found) {
        const QString ext = SourceExtensionOfProjectFile(path);
        QStringList lines = ReadTextLines(OutputReadPath(g, path));
        // The resources file takes the source extension named by the project file's own suffix, so
        // a Pascal project gets the Pascal source.
        bool changed = AddFileToSection(lines, QStringLiteral("[FILES]"), g.ProjectName + "_resources" + ext);
        if (ext == SourceExtensionC) {
            changed = AddFileToSection(lines, QStringLiteral("[HEADERS]"), g.ProjectName + "_objects.h") || changed;
            changed = AddFileToSection(lines, QStringLiteral("[HEADERS]"), g.ProjectName + "_resources.h") || changed;
        }
        // Files that already listed every entry are left unwritten.
        if (changed)
            WriteOutputLines(g, path, lines);
    }
    g.ProjectWasImported = false;
}

void GenerateCompilerProject(GeneratorState& g, RunMessages& messages)
{
    // Cleared first so that a newly created or unchanged project leaves it false.
    g.CompilerProjectChanged = false;
    AddResourcesToCompilerProjects(g);
    // Must precede both NewCompilerProjectLines and UpdateCompilerProjectLines, which read
    // LibrarySet.
    g.LibrarySet = ComputeLibrarySet(g);
    const QString path = CreateOutputFile(g, CompilerProjectExtension(g.Language(), g.Architecture()));
    if (!OutputExists(g, path)) {
        WriteOutputLines(g, path, NewCompilerProjectLines(g));
        return;
    }
    QStringList lines = ReadTextLines(OutputReadPath(g, path));
    g.CompilerProjectChanged = UpdateCompilerProjectLines(lines, g);
    if (!g.CompilerProjectChanged)
        return;
    WriteOutputLines(g, path, lines);
    // Reached only after a rewrite, so unchanged runs add no notice.
    messages.Notices << kLibrarySelectionChangedNotice;
}

} // namespace pw
