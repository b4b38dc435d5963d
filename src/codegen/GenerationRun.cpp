#include "codegen/GenerationRun.h"

#include "codegen/GenerationHelpers.h"
#include "codegen/ObjectsFile.h"
#include "codegen/StagedOutput.h"
#include "model/objects/DisplayObjects.h"
#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"
#include "platform/FileError.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/LanguageKeywords.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>
#include <cmath>

namespace pw {

QString ProjectNameOf(const QString& projectFileName)
{
    return QFileInfo(projectFileName).completeBaseName();
}

QString CodeFolderOf(const QString& projectFileName, const QString& compilerName)
{
    const QFileInfo info(projectFileName);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral("_Code/") + compilerName + u'/';
}

namespace {

void TakeProjectNames(GeneratorState& g, const GenerationProject& project)
{
    g.ProjectFileName = project.ProjectFileName();
    g.ProjectName = ProjectNameOf(g.ProjectFileName);
    g.OutputFolder = CodeFolderOf(g.ProjectFileName, project.Target().Compiler);
}

void TakeInputs(GeneratorState& g, const GenerationProject& project)
{
    g.Project = &project;
    g.Target = project.Target();
    g.LanguageBeforeChange = project.LanguageBeforeChange();
    g.WriteDeviceConfigFile = project.WritesDeviceConfigFile();
    g.Screens = project.Screens();
    g.HandlerNames = project.HandlerNames();
    TakeProjectNames(g, project);
}

[[noreturn]] void Refuse(const QString& message)
{
    throw FileError(message);
}

void CheckLanguage(const GeneratorState& g)
{
    const int language = g.Language();
    if (language < LanguageC || language > LanguageBasic)
        Refuse(QStringLiteral("No code was generated: the project settings name no compiler of the C, "
                              "Pascal or Basic family."));
}

// The drawing routines, colours and fonts of the generated program all come from the controller's
// library: for a controller of no known family (a hand-edited project) there is nothing to call.
void CheckController(const GeneratorState& g)
{
    if (g.target().ControllerFamily() == 0)
        Refuse(QStringLiteral("No code was generated: the display controller \"%1\" is not one the code generator "
                              "knows. Choose a display controller in the project settings.")
                   .arg(g.target().Controller));
}

// The order number of an object is a byte on the target and the screen drawing walks the numbers
// 0..n-1, so a screen may not hold more objects than one byte can number.
void CheckObjectCounts(const GeneratorState& g)
{
    const int limit = MaxObjectsPerScreen(g.Language());
    for (const TMyScreen* screen : g.Screens) {
        const int count = CountScreenObjects(screen);
        if (count > limit)
            Refuse(QStringLiteral("No code was generated: the screen \"%1\" holds %2 objects, but the "
                                  "generated program can number at most %3 objects on one screen.")
                       .arg(screen->Name)
                       .arg(count)
                       .arg(limit));
    }
}

// The generated files, units and modules are named after the project file: a name that is not
// an identifier (a file renamed by hand) would be written into the code in another encoding than
// the one it has on disk, or not be a name at all.
void CheckProjectName(const GeneratorState& g)
{
    if (!IsIdentifier(g.ProjectName))
        Refuse(QStringLiteral("No code was generated: the generated files and units are named after the project, and "
                              "the project name \"%1\" is not an identifier. Save the project under a name of "
                              "letters, digits and \"_\" (Project > Save Project As).")
                   .arg(g.ProjectName));
}

QString LanguageTitle(int language)
{
    switch (language) {
    case LanguageC: return QStringLiteral("C");
    case LanguagePascal: return QStringLiteral("Pascal");
    case LanguageBasic: return QStringLiteral("Basic");
    default: return QStringLiteral("C, Pascal or Basic");
    }
}

// What keeps a screen or object from being declared under its name in the program of the
// language for the architecture, or nothing; a name that can be declared is added to declared
// (lower-cased).
QString DeclarationFault(const QString& name, int maxLength, int language, TArchitecture architecture,
                         QSet<QString>& declared)
{
    if (!IsIdentifier(name))
        return QStringLiteral("has a name that is not an identifier. Rename it to letters, digits and \"_\".");
    if (IsKeywordOf(language, architecture, name))
        return QStringLiteral("is named after a reserved word of %1. Rename it.").arg(LanguageTitle(language));
    if (name.size() > maxLength)
        return QStringLiteral("has a name of more than %1 characters. Rename it.").arg(maxLength);
    const QString lower = FoldedName(name);
    if (declared.contains(lower))
        return QStringLiteral("has the name of another screen or object (letter case ignored). Rename one of them.");
    declared.insert(lower);
    return {};
}

// Screens and objects are declared under their own names, each once: a name that cannot be
// declared, or one borne twice, would give a program that does not compile. The designer keeps
// names so on every way in; this stops whatever came past it.
void CheckDeclaredNames(const GeneratorState& g)
{
    QSet<QString> declared;
    for (const TMyScreen* screen : g.Screens) {
        if (const QString fault =
                DeclarationFault(screen->Name, kMaxScreenNameLength, g.Language(), g.Architecture(), declared);
            !fault.isEmpty())
            Refuse(QStringLiteral("No code was generated: the screen \"%1\" %2").arg(screen->Name, fault));
        for (const ScreenObject& o : ScreenObjects(screen)) {
            const QString& name = o.Object->control().Name;
            if (const QString fault =
                    DeclarationFault(name, kMaxObjectNameLength, g.Language(), g.Architecture(), declared);
                !fault.isEmpty())
                Refuse(QStringLiteral("No code was generated: the object \"%1\" on the screen \"%2\" %3")
                           .arg(name, screen->Name, fault));
        }
    }
}

void Call(const GeneratorWriters::Step& step, GeneratorState& g)
{
    if (step)
        step(g);
}

} // namespace

void BeginSave(GeneratorState& g, const GenerationProject& project)
{
    TakeProjectNames(g, project);
    if (const TMyScreen* current = project.CurrentScreen(); current && current->Diagram) {
        g.GridSizeX = int(std::lround(current->Diagram->Grid.SizeX));
        g.GridSizeY = int(std::lround(current->Diagram->Grid.SizeY));
    }
    const TargetConfig target = project.Target();
    g.CompilerIsRecent = IsCompilerRecent(target);
    const int language = target.Language;
    g.EventsFileExisted = QFileInfo::exists(g.OutputFolder + g.ProjectName + QStringLiteral("_events_code") +
                                            SourceExtensionOf(language));
    for (QString& name : g.HitLoopNames)
        name.clear();
}

QStringList LongestOutputPaths(const QString& projectFileName, const TargetConfig& target)
{
    const QString stem = CodeFolderOf(projectFileName, target.Compiler) + ProjectNameOf(projectFileName);
    return {stem + QStringLiteral("_events_code") + SourceExtensionOf(target.Language),
            stem + QStringLiteral("_events_code.ini")};
}

bool GenerateCode(GeneratorState& g, const GenerationProject& project)
{
    TakeInputs(g, project);
    g.ResetRunState();
    CheckLanguage(g);
    CheckController(g);
    CheckObjectCounts(g);
    CheckProjectName(g);
    CheckDeclaredNames(g);
    for (const QString& path : LongestOutputPaths(g.ProjectFileName, g.target()))
        CheckFileNameFits(path);

    // Every file of the run is staged beside its final name and put in place only when all were
    // written: a run that fails leaves the previous run's files as they were.
    g.Staging = std::make_shared<StagedOutput>();
    g.Staging->SetWriteHook(g.StagedWriteHook);
    const auto unstage = qScopeGuard([&g] { g.Staging.reset(); });

    PrepareCodeFolder(g);                                                            // 1
    FillUsedObjectsTypes(g);                                                         // 2
    g.SpiPrefix = g.target().IsSpiController() ? QStringLiteral("SPI_") : QString(); // 3
    MakeGenerationTimestamp(g);                                                      // 4
    Call(g.Writers.CollectProjectImages, g);                                         // 5
    SetControllerNames(g);                                                           // 6

    const int family = g.target().ControllerFamily(); // 7
    if (g.Language() == LanguageC && (family == 2 || family == 5))
        CopyControllerHeader(g);
    Call(g.Writers.GenerateResources, g);
    GenerateObjectsFile(g);
    Call(g.Writers.GenerateDriver, g);
    Call(g.Writers.GenerateEventsCode, g);
    Call(g.Writers.GenerateMain, g);
    Call(g.Writers.GenerateCompilerProject, g);

    WriteCaretFile(g, project.CaretLine(), project.CaretColumn()); // 8
    g.ProjectImages.reset();                                       // 9
    if (g.WriteDeviceConfigFile)                                   // 10
        Call(g.Writers.GenerateMcuConfigFile, g);
    Call(g.Writers.CheckProgram, g);
    // The events code holds what the user wrote, and another program may change it while the run
    // writes: the project judges right before it is written over.
    const QString events = CreateOutputFile(g, QStringLiteral("_events_code") + SourceExtensionOf(g.Language()));
    g.Staging->Guard(events, [&project, &events] { return project.BeforeEventsCodeWrite(events); });
    if (!g.Staging->CommitAll())
        return false;
    g.Staging.reset();
    project.ShowGeneratedFiles();                                                     // 11
    ++g.GenerationCount;                                                              // 12
    project.UpdateLocateResourceButton(QFileInfo::exists(BinaryResourceFilePath(g))); // 13
    return true;
}

QString CreateOutputFile(const GeneratorState& g, const QString& suffix)
{
    return g.OutputFolder + g.ProjectName + suffix;
}

void PrepareCodeFolder(const GeneratorState& g)
{
    QDir().mkpath(g.OutputFolder);
}

QString ControllerHeaderName(bool spiController)
{
    return spiController ? QStringLiteral("__SPIT6963C.h") : QStringLiteral("__T6963C.h");
}

void CopyControllerHeader(const GeneratorState& g)
{
    const QString name = ControllerHeaderName(g.target().IsSpiController());
    const QString source = FindDataFile(QStringLiteral("Resources/") + name);
    const QString target = g.OutputFolder + name;
    const auto fail = [&](const QString& reason) {
        throw FileError(
            QStringLiteral("Cannot copy the controller header \"%1\" into the code folder: %2").arg(name, reason));
    };
    if (source.isEmpty())
        fail(QStringLiteral("the program's Resources folder has no such file."));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(in.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        fail(in.errorString());
    WriteOutputBytes(g, target, bytes);
}

void MakeGenerationTimestamp(GeneratorState& g, const QDateTime& now)
{
    const QLocale locale = QLocale::system();
    g.GenerationDate = locale.toString(now.date(), QLocale::ShortFormat);
    g.GenerationTime = locale.toString(now.time(), QLocale::LongFormat);
}

QString CaretFilePath(const GeneratorState& g)
{
    return g.OutputFolder + g.ProjectName + QStringLiteral("_events_code.ini");
}

void WriteCaretFile(const GeneratorState& g, int line, int column)
{
    const QString path = CaretFilePath(g);
    IniFile ini(OutputReadPath(g, path));
    ini.EraseSection(QStringLiteral("POSITION"));
    ini.WriteInteger(QStringLiteral("POSITION"), QStringLiteral("Line"), line);
    ini.WriteInteger(QStringLiteral("POSITION"), QStringLiteral("Column"), column);
    WriteOutputLines(g, path, ini.ToLines());
}

QString BinaryResourceFilePath(const GeneratorState& g)
{
    return BinaryResourceFilePath(g.OutputFolder, g.ProjectName);
}

QString BinaryResourceFilePath(const QString& outputFolder, const QString& projectName)
{
    return outputFolder + (projectName + QStringLiteral("_resources")).left(8) + QStringLiteral(".RES");
}

// ----- compiler version ---------------------------------------------------------------------------

QString CompilerExecutableName(const QString& compilerName)
{
    static const char* const families[] = {"quillC", "quillPascal", "quillBasic"};
    static const char* const architectures[] = {"PIC", "dsPIC", "AVR", "8051", "PIC32", "ARM"};
    for (const char* family : families) {
        for (const char* arch : architectures) {
            const QString name = QStringLiteral("%1 PRO for %2").arg(QLatin1String(family), QLatin1String(arch));
            if (name.compare(compilerName, Qt::CaseInsensitive) == 0)
                return QString(compilerName)
                    .remove(compilerName.indexOf(QLatin1String("for "), 0, Qt::CaseInsensitive), 4);
        }
    }
    return {};
}

QString ReadExecutableVersion(const QString& path)
{
    // The fixed file information of a version resource starts with the signature 0xFEEF04BD,
    // followed by the structure version and the two words of the file version.
    constexpr qint64 kMaxExecutableSize = 256ll * 1024 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxExecutableSize)
        return {};
    const QByteArray bytes = file.readAll();
    static const QByteArray signature("\xBD\x04\xEF\xFE", 4);
    const qsizetype at = bytes.indexOf(signature);
    if (at < 0 || at + 16 > bytes.size())
        return {};
    const auto word32 = [&bytes](qsizetype i) {
        return quint32(quint8(bytes[i])) | quint32(quint8(bytes[i + 1])) << 8 | quint32(quint8(bytes[i + 2])) << 16 |
               quint32(quint8(bytes[i + 3])) << 24;
    };
    const quint32 ms = word32(at + 8);
    const quint32 ls = word32(at + 12);
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

QString GetCompilerVersion(const QString& compilerName)
{
    const QString exeName = CompilerExecutableName(compilerName);
    if (exeName.isEmpty())
        return {};
    const std::optional<QString> folder = RegReadValue({RegRoot::LocalMachine, RegRoot::CurrentUser},
                                                       QStringLiteral("Software\\Tessellon\\") + compilerName);
    if (!folder || folder->isEmpty())
        return {};
    const QString exe = FindCaseInsensitive(NormalizeStoredPath(*folder), exeName + QStringLiteral(".exe"));
    return exe.isEmpty() ? QString() : ReadExecutableVersion(exe);
}

bool IsCompilerRecent(const TargetConfig& target)
{
    return IsCompilerVersionRecent(GetCompilerVersion(target.Compiler), target.Architecture);
}

} // namespace pw
