#include "codegen/EventsCodeFile.h"

#include "codegen/Declarations.h"
#include "codegen/DriverFile.h"
#include "codegen/EventRoutineIndex.h"
#include "codegen/EventRoutines.h"
#include "codegen/GeneratedFile.h"
#include "codegen/StagedOutput.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/GeneratorState.h"
#include "codegen/ResourceConditions.h"
#include "codegen/RunMessages.h"
#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "model/settings/TargetConfig.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>
#include <utility>

namespace pw {

namespace {

struct UserBlocks {
    QStringList Code;
    QStringList Declarations;
};

UserBlocks UserBlocksOf(int language, const QStringList& editor)
{
    UserBlocks blocks;
    CopyLinesBetween(editor, UserCodeStartMarker(language), UserCodeEndMarker(language), blocks.Code);
    if (language != LanguageC)
        CopyLinesBetween(editor, UserDeclarationsStartMarker(language), UserDeclarationsEndMarker(language),
                         blocks.Declarations);
    return blocks;
}

// The user's blocks of the editor. When the editor holds another language's file (the first run
// after a change of language), its blocks come over as comments of the new language: nothing the
// user wrote is lost, and nothing of the other language stands outside a comment. C has no
// declarations block: there the old declarations go before the old code.
UserBlocks TakeUserBlocks(const GeneratorState& g, const QStringList& editor)
{
    const int language = g.Language();
    const int from = CarriedLanguage(g);
    if (!from)
        return UserBlocksOf(language, editor);
    const UserBlocks old = UserBlocksOf(from, editor);
    UserBlocks blocks;
    blocks.Code = CommentedOut(language, language == LanguageC ? old.Declarations + old.Code : old.Code);
    if (language != LanguageC)
        blocks.Declarations = CommentedOut(language, old.Declarations);
    return blocks;
}

QStringList EditorLines(const GeneratorState& g)
{
    return g.Project ? g.Project->UserCodeLines() : QStringList();
}

void WriteBlock(GeneratedFile& file, const QString& start, const QStringList& lines, const QString& end,
                bool emptyLineWhenNone)
{
    file << start;
    for (const QString& line : lines)
        file << line;
    if (lines.isEmpty() && emptyLineWhenNone)
        file << QString();
    file << end << QString();
}

void WriteUserCode(GeneratedFile& file, int language, const UserBlocks& blocks)
{
    WriteBlock(file, UserCodeStartMarker(language), blocks.Code, UserCodeEndMarker(language), true);
}

// Pascal and Basic: the externals of the driver's objects, screens and routines.
void WriteExternalsBlock(GeneratedFile& file, GeneratorState& g, const QString& screenSuffix, const QString& end)
{
    file << QString();
    WriteEventProcDeclarations(file, g, false);
    WriteExternals(file, g);
    WriteScreenDeclarations(file, g, screenSuffix);
    for (const QString& line : DrawRoutineDeclarations(g, true))
        file << line;
    file << end << QString();
}

// Writes the file through a working copy beside it (the run's staged copy during a run), so the
// user's file is replaced only by a complete one: the events-code file holds code that exists
// nowhere else once the editor closes.
template <typename Body>
void WriteEventsFile(GeneratorState& g, const QString& extension, Body body)
{
    const QString path = CreateOutputFile(g, "_events_code" + extension);
    const QString working = g.Staging ? OutputWritePath(g, path) : path + QStringLiteral(".part");
    auto cleanup = qScopeGuard([&] {
        if (!g.Staging)
            QFile::remove(working);
    });
    {
        GeneratedFile file(working, path);
        body(file);
        file.Close();
    }
    if (g.Language() == LanguageC && g.Staging)
        return;
    QStringList lines = ReadTextLines(working);
    // A unit closed only inside a comment is not closed.
    auto routines = std::make_shared<const EventRoutineIndex>(lines, g.Language());
    const bool ended = g.Language() == LanguageC || routines->UnitEnd() >= 0;
    if (!ended)
        lines << QStringLiteral("end.");
    if (!ended || !g.Staging)
        WriteOutputLines(g, path, lines);
    // The closing line added last changes none of the routines the index found before it.
    g.EventsCodeWritten = std::make_shared<GeneratorState::EventsCodeRead>(
        GeneratorState::EventsCodeRead{path, std::move(lines), std::move(routines)});
}

} // namespace

QString UserCodeStartMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("'--------------------- User code ---------------------'")
                                     : QStringLiteral("//--------------------- User code ---------------------//");
}

QString UserDeclarationsStartMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("'-------------- User code declarations ---------------'")
                                     : QStringLiteral("//-------------- User code declarations ---------------//");
}

QString UserDeclarationsEndMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("'----------- End of User code declarations -----------'")
                                     : QStringLiteral("//-------------- End of User code declarations --------//");
}

void GenerateEventsCodeC(GeneratorState& g)
{
    const QStringList editor = EditorLines(g);
    const UserBlocks blocks = TakeUserBlocks(g, editor);
    WriteEventsFile(g, SourceExtensionC, [&](GeneratedFile& file) {
        file << "#include \"" + g.ProjectName + "_objects.h\"";
        if (EventsUseResources(g))
            file << "#include \"" + g.ProjectName + "_resources.h\"";
        file << QString();
        WriteUserCode(file, LanguageC, blocks);
        WriteEventHandlers(file, g, editor);
    });
}

void GenerateEventsCodePascal(GeneratorState& g)
{
    const QStringList editor = EditorLines(g);
    const UserBlocks blocks = TakeUserBlocks(g, editor);
    const QString& p = g.ProjectName;
    WriteEventsFile(g, SourceExtensionPascal, [&](GeneratedFile& file) {
        file << "unit " + p + "_events_code;" << QString();
        if (EventsUseResources(g)) {
            const int family = g.target().ControllerFamily();
            const QString lib = family == 2 ? "__Lib_T6963C_Consts, " : family == 5 ? "__Lib_SPIT6963C_Const, " : "";
            file << "uses " + lib + p + "_objects" + ", " + p + "_resources;";
        } else {
            file << "uses " + p + "_objects;";
        }
        WriteExternalsBlock(file, g, QStringLiteral(" external;"),
                            QStringLiteral("//----------------- End of Externals ------------------//"));
        WriteBlock(file, UserDeclarationsStartMarker(LanguagePascal), blocks.Declarations,
                   UserDeclarationsEndMarker(LanguagePascal), false);
        file << "implementation" << QString();
        WriteUserCode(file, LanguagePascal, blocks);
        WriteEventHandlers(file, g, editor);
    });
}

void GenerateEventsCodeBasic(GeneratorState& g)
{
    const QStringList editor = EditorLines(g);
    const UserBlocks blocks = TakeUserBlocks(g, editor);
    const QString& p = g.ProjectName;
    WriteEventsFile(g, SourceExtensionBasic, [&](GeneratedFile& file) {
        file << "module " + p + "_events_code" << QString() << "include " + p + "_objects";
        if (EventsUseResources(g))
            file << "include " + p + "_resources";
        const int family = g.target().ControllerFamily();
        if (family == 2)
            file << "include __Lib_T6963C_Consts";
        else if (family == 5)
            file << "include __Lib_SPIT6963C_Const";
        WriteExternalsBlock(file, g, QStringLiteral(" external"),
                            QStringLiteral("'----------------- End of Externals ------------------'"));
        WriteBlock(file, UserDeclarationsStartMarker(LanguageBasic), blocks.Declarations,
                   UserDeclarationsEndMarker(LanguageBasic), true);
        file << "implements" << QString();
        WriteUserCode(file, LanguageBasic, blocks);
        WriteEventHandlers(file, g, editor);
    });
}

void GenerateEventsCode(GeneratorState& g)
{
    switch (g.Language()) {
    case LanguageC: GenerateEventsCodeC(g); break;
    case LanguagePascal: GenerateEventsCodePascal(g); break;
    case LanguageBasic: GenerateEventsCodeBasic(g); break;
    default: break;
    }
}

QStringList CarriedUserParts(const GeneratorState& g)
{
    const int language = g.Language();
    const QStringList editor = EditorLines(g);
    const UserBlocks blocks = TakeUserBlocks(g, editor);
    QStringList lines;
    const auto block = [&lines](const QString& start, const QStringList& body, const QString& end,
                                bool emptyLineWhenNone) {
        lines << start << body;
        if (body.isEmpty() && emptyLineWhenNone)
            lines << QString();
        lines << end << QString();
    };
    if (language != LanguageC) {
        block(UserDeclarationsStartMarker(language), blocks.Declarations, UserDeclarationsEndMarker(language),
              language == LanguageBasic);
        lines << (language == LanguagePascal ? QStringLiteral("implementation") : QStringLiteral("implements"))
              << QString();
    }
    block(UserCodeStartMarker(language), blocks.Code, UserCodeEndMarker(language), true);
    lines += EventHandlerSection(g, editor);
    // The unit's closing line, which the run adds (WriteEventsFile) when the carried section lacks it.
    if (language != LanguageC && EventRoutineIndex(lines, language).UnitEnd() < 0)
        lines << QStringLiteral("end.");
    return lines;
}

QStringList MissingEventRoutines(const QStringList& lines, int language, const QStringList& names)
{
    return EventRoutineIndex(lines, language).Missing(names);
}

QString EmptyRoutinesNotice(const QString& eventsFileName, const QStringList& names)
{
    constexpr qsizetype kListed = 10;
    const qsizetype listed = names.size() <= kListed + 1 ? names.size() : kListed;
    QString list = names.mid(0, listed).join(QStringLiteral(", "));
    if (listed < names.size())
        list += QStringLiteral(" and %1 more").arg(names.size() - listed);
    return QStringLiteral("The events code held no routine for %1, which the generated program calls. An empty "
                          "routine was written for %2 at the end of %3, so that the program builds: write %4 code "
                          "there.")
        .arg(list, names.size() == 1 ? QStringLiteral("it") : QStringLiteral("each"), eventsFileName,
             names.size() == 1 ? QStringLiteral("its") : QStringLiteral("their"));
}

QStringList CompleteEventRoutines(GeneratorState& g, RunMessages& messages)
{
    const int language = g.Language();
    if (language != LanguageC && language != LanguagePascal && language != LanguageBasic)
        return {};
    const QString path = CreateOutputFile(g, QStringLiteral("_events_code") + SourceExtensionOf(language));
    // The file as the run's writer read it back, else as it stands.
    const std::shared_ptr<GeneratorState::EventsCodeRead> written = std::exchange(g.EventsCodeWritten, nullptr);
    QStringList lines;
    QStringList missing;
    if (written && written->Path == path) {
        lines = std::move(written->Lines);
        missing = written->Routines->Missing(ProjectRoutineNames(g));
    } else {
        lines = ReadTextLines(OutputReadPath(g, path));
        missing = MissingEventRoutines(lines, language, ProjectRoutineNames(g));
    }
    if (missing.isEmpty())
        return {};
    // All of them go in at once: one pass over the file, however many they are.
    QList<QStringList> routines;
    routines.reserve(missing.size());
    for (const QString& name : missing)
        routines << EventRoutineLines(language, name, {QString()});
    AppendEventRoutines(lines, language, routines);
    WriteOutputLines(g, path, lines);
    messages.Notices << EmptyRoutinesNotice(QFileInfo(path).fileName(), missing);
    return missing;
}

} // namespace pw
