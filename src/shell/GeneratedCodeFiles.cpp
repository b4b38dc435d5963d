/*
 * Decides which generated sources of a code folder get a view, reads the caret position stored in
 * an ini file beside the events-code file, and turns a compiler box text into an executable name,
 * a project extension and a command that can be started. FindCompilerCommand falls back on
 * CompilerOf's table when Settings.ini names no program. The other functions stand alone and keep
 * no state between calls.
 */
#include "shell/GeneratedCodeFiles.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pw {

namespace {

QStringList NamesMatching(const QString& folder, const QString& pattern)
{
    // Lists plain files only, sorted by name, so every list built from it comes in name order.
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// One compiler: the exact text of the compiler box, the executable name without ".exe", and the
// extension of its project file.
struct CompilerRow {
    const char* box;
    const char* exe;
    const char* ext;
};

// CompilerOf searches this table from the top, and the first box text equal to the given text,
// ignoring case, wins.
constexpr CompilerRow kCompilers[] = {
    {"quillC PRO for PIC", "quillC PRO PIC", ".qcppi"},
    {"quillC PRO for dsPIC", "quillC PRO dsPIC", ".qcpds"},
    {"quillC PRO for AVR", "quillC PRO AVR", ".qcpav"},
    {"quillC PRO for 8051", "quillC PRO 8051", ".qcp51"},
    {"quillC PRO for ARM", "quillC PRO ARM", ".qcpar"},
    {"quillC PRO for PIC32", "quillC PRO PIC32", ".qcp32"},
    {"quillPascal PRO for PIC", "quillPascal PRO PIC", ".qpppi"},
    {"quillPascal PRO for dsPIC", "quillPascal PRO dsPIC", ".qppds"},
    {"quillPascal PRO for AVR", "quillPascal PRO AVR", ".qppav"},
    {"quillPascal PRO for 8051", "quillPascal PRO 8051", ".qpp51"},
    {"quillPascal PRO for PIC32", "quillPascal PRO PIC32", ".qpp32"},
    {"quillPascal PRO for ARM", "quillPascal PRO ARM", ".qppar"},
    {"quillBasic PRO for PIC", "quillBasic PRO PIC", ".qbppi"},
    {"quillBasic PRO for dsPIC", "quillBasic PRO dsPIC", ".qbpds"},
    {"quillBasic PRO for AVR", "quillBasic PRO AVR", ".qbpav"},
    {"quillBasic PRO for 8051", "quillBasic PRO 8051", ".qbp51"},
    {"quillBasic PRO for PIC32", "quillBasic PRO PIC32", ".qbp32"},
    {"quillBasic PRO for ARM", "quillBasic PRO ARM", ".qbpar"},
};

} // namespace

QStringList GeneratedCodeFiles(const QString& codeFolder, const QString& projectName, int language)
{
    QStringList names;
    QString ext;
    switch (language) {
    case 1:
        ext = QStringLiteral(".c");
        names = NamesMatching(codeFolder, QStringLiteral("*.c"));
        // Headers are appended after all ".c" names, so C lists its sources before its headers.
        // One header is left out by its exact, case-sensitive name.
        for (const QString& name : NamesMatching(codeFolder, QStringLiteral("*.h")))
            if (name != QLatin1String("__T6963C.h"))
                names << name;
        break;
    case 2:
        ext = QStringLiteral(".qpas");
        names = NamesMatching(codeFolder, QStringLiteral("*.qpas"));
        break;
    case 3:
        ext = QStringLiteral(".qbas");
        names = NamesMatching(codeFolder, QStringLiteral("*.qbas"));
        break;
    // Any other language code gives an empty list without reading the folder.
    default: return {};
    }
    QStringList kept;
    // For project "Demo" in C the allowed names are "Demo_main.c", "Demo_driver.c",
    // "Demo_objects.c", "Demo_resources.c", "Demo_objects.h" and "Demo_resources.h". For Pascal
    // and Basic the two ".h" entries never match, because only ".qpas" or ".qbas" names were
    // listed.
    const QStringList shown = {
        projectName + QStringLiteral("_main") + ext,    projectName + QStringLiteral("_driver") + ext,
        projectName + QStringLiteral("_objects") + ext, projectName + QStringLiteral("_resources") + ext,
        projectName + QStringLiteral("_objects.h"),     projectName + QStringLiteral("_resources.h")};
    // Keeps the names as spelled on disk, in the folder listing's order. The match against the
    // allowed names ignores case.
    for (const QString& name : names)
        if (!name.isEmpty() && !name.contains(QStringLiteral("_events_code")) &&
            shown.contains(name, Qt::CaseInsensitive) && !kept.contains(name))
            kept << name;
    return kept;
}

CaretPosition ReadCaretFile(const QString& eventsFile)
{
    const QFileInfo info(eventsFile);
    // "/p/Demo_events_code.c" reads "/p/Demo_events_code.ini", because completeBaseName drops only
    // the last suffix.
    const IniFile ini(info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".ini"));
    return {ini.ReadInteger(QStringLiteral("POSITION"), QStringLiteral("Line"), 0),
            ini.ReadInteger(QStringLiteral("POSITION"), QStringLiteral("Column"), 1)};
}

CompilerInfo CompilerOf(const QString& compilerBoxText)
{
    for (const CompilerRow& row : kCompilers)
        if (compilerBoxText.compare(QLatin1String(row.box), Qt::CaseInsensitive) == 0)
            return {QLatin1String(row.exe), QLatin1String(row.ext)};
    // Text outside the table gives empty fields, which FindCompilerCommand treats as no known
    // executable.
    return {};
}

CompilerCommand FindCompilerCommand(const QString& compilerBoxText, const QString& compilerProjectFile,
                                    const QString& settingsIniPath)
{
    CompilerCommand command;
    const IniFile settings(settingsIniPath);
    // An entry in Settings.ini takes precedence; the registry is read only when that entry is
    // missing or empty.
    QString program = settings.ReadString(QStringLiteral("Compilers"), compilerBoxText);
    if (program.isEmpty()) {
        const CompilerInfo info = CompilerOf(compilerBoxText);
        // Reads a key named after the box text under both registry roots and takes the value as
        // the compiler's install folder.
        const auto folder = RegReadValue({RegRoot::LocalMachine, RegRoot::CurrentUser},
                                         QStringLiteral("Software\\Tessellon\\") + compilerBoxText + u'\\');
        // Needs both a known executable name and a non-empty folder; otherwise program stays empty
        // and an empty command comes back.
        if (!info.ExecutableName.isEmpty() && folder && !folder->isEmpty())
            program = QDir(NormalizeStoredPath(*folder)).filePath(info.ExecutableName + QStringLiteral(".exe"));
    }
    // A bare program name is looked up on the search path.
    if (!program.isEmpty() && !program.contains(u'/'))
        program = QStandardPaths::findExecutable(program);
    // A name that findExecutable could not resolve arrives here empty. An empty Program is the
    // caller's sign that the compiler is not installed.
    if (program.isEmpty() || !QFileInfo(program).isFile())
        return command;
    command.Program = program;
    // The project file is an argument of its own, so a path with blanks needs no quoting.
    command.Arguments = {compilerProjectFile};
    return command;
}

} // namespace pw
