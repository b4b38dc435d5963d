#include "codegen/EventsCodeFile.h"

#include "codegen/Declarations.h"
#include "codegen/DriverFile.h"
#include "model/files/EventRoutineIndex.h"
#include "codegen/EventRoutines.h"
#include "codegen/EventsCodeParts.h"
#include "codegen/GeneratedFile.h"
#include "codegen/StagedOutput.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/ObjectsFile.h"
#include "codegen/ProgramReader.h"
#include "codegen/GeneratorState.h"
#include "codegen/KindCodes.h"
#include "codegen/ResourceConditions.h"
#include "codegen/RunMessages.h"
#include "model/Constants.h"
#include "model/NameHelpers.h"
#include "model/objects/DisplayObjects.h"
#include "model/Screen.h"
#include "model/settings/TargetConfig.h"
#include "platform/FileError.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringView>

#include <memory>
#include <optional>
#include <utility>

namespace pw {

namespace {

// What the writer writes itself around the user's parts, place by place:
//   Head, the user's head lines (Pascal, Basic), Interface, the declarations block (Pascal,
//   Basic), BeforeCode, the user-code block, AfterCode, the event handler section.
struct EventsCodeFrame {
    QStringList Head;       // C: the includes; Pascal, Basic: the unit line to the uses/include lines
    QStringList Interface;  // Pascal, Basic: routine declarations and externals, with an empty line around
    QStringList Externals;  // those of Interface that name the project's objects and screens
    QStringList BeforeCode; // from the declarations block (C: the head) to the user-code block
    QStringList AfterCode;  // from the user-code block to the event handler section
};

QString ExternalsEndMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("'----------------- End of Externals ------------------'")
                                     : QStringLiteral("//----------------- End of Externals ------------------//");
}

// The head of the file for a project name, the events condition (EventsUseResources) and a
// controller family.
QStringList HeadLines(int language, const QString& p, bool resources, int family)
{
    switch (language) {
    case LanguageC: {
        QStringList lines{"#include \"" + p + "_objects.h\""};
        if (resources)
            lines << "#include \"" + p + "_resources.h\"";
        return lines;
    }
    case LanguagePascal: {
        if (!resources)
            return {"unit " + p + "_events_code;", QString(), "uses " + p + "_objects;"};
        const QString lib = family == 2 ? "__Lib_T6963C_Consts, " : family == 5 ? "__Lib_SPIT6963C_Const, " : "";
        return {"unit " + p + "_events_code;", QString(), "uses " + lib + p + "_objects" + ", " + p + "_resources;"};
    }
    case LanguageBasic: {
        QStringList lines{"module " + p + "_events_code", QString(), "include " + p + "_objects"};
        if (resources)
            lines << "include " + p + "_resources";
        if (family == 2)
            lines << "include __Lib_T6963C_Consts";
        else if (family == 5)
            lines << "include __Lib_SPIT6963C_Const";
        return lines;
    }
    default: return {};
    }
}

EventsCodeFrame FrameOf(const GeneratorState& g)
{
    const int language = g.Language();
    EventsCodeFrame frame;
    frame.Head = HeadLines(language, g.ProjectName, EventsUseResources(g), g.target().ControllerFamily());
    frame.AfterCode = {QString()};
    if (language == LanguageC) {
        frame.BeforeCode = {QString()};
        return frame;
    }
    frame.Externals = ExternalLines(g) +
                      ScreenDeclarationLines(g, language == LanguagePascal ? QStringLiteral(" external;")
                                                                           : QStringLiteral(" external")) +
                      DrawRoutineDeclarations(g, true);
    frame.Interface = QStringList{QString()} + EventProcDeclarationLines(g, false) + frame.Externals;
    frame.Interface << ExternalsEndMarker(language) << QString();
    frame.BeforeCode = {QString(), ImplementationLine(language), QString()};
    return frame;
}

// The objects and screens the last run declared that the project no longer has: renamed or
// deleted since. The last run's driver file (Pascal, Basic), which declares them and which only
// the generator writes and this run puts in place only when all its files are written, tells them
// for certain, so that the externals the writer made for them are known as its own (and not taken
// for lines the user typed, nor a line the user typed taken for them by its look alone).
QStringList FormerNames(const GeneratorState& g)
{
    const int language = g.Language();
    QFile file(g.OutputFolder + g.ProjectName + QStringLiteral("_driver") + SourceExtensionOf(language));
    if (g.OutputFolder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QSet<QByteArray> present;
    for (const TMyScreen* screen : g.Screens) {
        present.insert(NameKey(screen->Name.toLatin1(), language));
        for (const ScreenObject& item : ScreenObjects(screen))
            present.insert(NameKey(item.Object->control().Name.toLatin1(), language));
    }
    const SourceFacts facts = ReadSourceFacts(file.fileName(), file.readAll(), language);
    QSet<QByteArray> declared;
    for (const SourceDeclaration& d : facts.Declarations)
        declared.insert(NameKey(d.Name, language));
    // A name made of another one and "_" (a caption array, a screen's table) is derived from it.
    const auto derived = [&declared](const QByteArray& key) {
        for (qsizetype at = key.indexOf('_', 1); at > 0; at = key.indexOf('_', at + 1))
            if (declared.contains(key.left(at)))
                return true;
        return false;
    };
    QStringList names;
    for (const SourceDeclaration& d : facts.Declarations) {
        const QByteArray key = NameKey(d.Name, language);
        if (d.Kind == DeclarationKind::Object && !present.contains(key) && !derived(key))
            names << QString::fromLatin1(d.Name);
    }
    return names;
}

// What the writer of g's language writes itself, for ReadUserParts: this run's lines; the heads of
// the other settings (Pascal, Basic: a second uses clause builds nowhere, while a kept C include
// does), for the project's name and for the one the file was written under; and, whatever their
// numbers, the externals and screen records of the present objects and screens, and of those the
// last run declared (FormerNames), in every kind and form, and the drawing routines of every
// kind. g and frame must outlive the lines.
WrittenLines WrittenLinesOf(const GeneratorState& g, const EventsCodeFrame& frame)
{
    const int language = g.Language();
    WrittenLines written;
    written.Head = frame.Head;
    written.Top = frame.Interface;
    written.Other = frame.BeforeCode + frame.AfterCode;
    written.Split = ImplementationLine(language);
    written.Name = g.ProjectName;
    written.HeadFor = [language](const QString& name) {
        QStringList lines;
        for (const int family : {0, 2, 5})
            for (const bool resources : {false, true})
                lines += HeadLines(language, name, resources, family);
        return lines;
    };
    if (language == LanguageC)
        return written;
    written.Head += written.HeadFor(g.ProjectName);
    written.Shapes = [&g](QStringList& shaped) {
        GeneratorState everyKind = g;
        everyKind.UsedObjectsTypes = ~KindSet(0);
        for (const bool identifiers : {false, true}) {
            everyKind.HasStaticScreens = identifiers;
            shaped += DrawRoutineDeclarations(everyKind, true);
        }
    };
    // Which names are a screen's and which an object's: the project's, and the last run's (either),
    // read from the last run's driver only when a line is none of the project's.
    struct Named {
        bool Screen = false;
        bool Object = false;
    };
    struct Known {
        std::optional<QHash<QString, Named>> Present;
        std::optional<QSet<QString>> Former;
    };
    auto known = std::make_shared<Known>();
    written.NamedShapes = [&g, language, known](const QString& name, bool former, QStringList& shaped) {
        Named named;
        if (former) {
            if (!known->Former) {
                const QStringList names = FormerNames(g);
                known->Former = QSet<QString>(names.begin(), names.end());
            }
            if (known->Former->contains(name))
                named = Named{true, true};
        } else {
            if (!known->Present) {
                QHash<QString, Named> present;
                for (const TMyScreen* screen : g.Screens) {
                    present[screen->Name].Screen = true;
                    for (const ScreenObject& item : ScreenObjects(screen))
                        present[item.Object->control().Name].Object = true;
                }
                known->Present = std::move(present);
            }
            named = known->Present->value(name);
        }
        const QString suffix = language == LanguagePascal ? QStringLiteral(" external;") : QStringLiteral(" external");
        for (const bool far : {false, true}) {
            for (const bool staticScreen : {false, true})
                if (named.Screen)
                    shaped << ScreenDeclarationLine(language, far, name, staticScreen, suffix);
            for (int code = 1; code <= kMaxKindCode; ++code)
                if (named.Object && IsKnownKindCode(code))
                    shaped += ObjectExternalLines(language, far, name, code, 1);
        }
    };
    return written;
}

// The user's parts of the editor. When the editor holds another language's file (the first run
// after a change of language), its parts come over as comments of the new language: nothing the
// user wrote is lost, and nothing of the other language stands outside a comment. C has no
// declarations block: there the old head and declarations go before the old code; Pascal and
// Basic take the old head into the declarations block.
UserParts TakeUserParts(const GeneratorState& g, const EventsCodeFrame& frame, const QStringList& editor, bool& carried)
{
    const int language = g.Language();
    const int from = CarriedLanguage(g);
    carried = from != 0;
    if (!from)
        return ReadUserParts(language, editor, WrittenLinesOf(g, frame));
    GeneratorState old = g;
    old.Target.Language = from;
    const EventsCodeFrame oldFrame = FrameOf(old);
    const UserParts o = ReadUserParts(from, editor, WrittenLinesOf(old, oldFrame));
    UserParts parts;
    if (language == LanguageC) {
        parts.Code = CommentedOut(language, o.Head + o.Declarations + o.Code);
        parts.MovedToCode = TextLineCount(o.Head) + o.Moved();
    } else {
        parts.Declarations = CommentedOut(language, o.Head + o.Declarations);
        parts.Code = CommentedOut(language, o.Code);
        parts.MovedToDeclarations = TextLineCount(o.Head) + o.MovedToDeclarations;
        parts.MovedToCode = o.MovedToCode;
    }
    parts.SectionStart = o.SectionStart;
    return parts;
}

QStringList EditorLines(const GeneratorState& g)
{
    return g.Project ? g.Project->UserCodeLines() : QStringList();
}

// Whether C joins the next line to the line: it ends in a backslash (a carriage return aside).
bool Spliced(const QString& line)
{
    const QStringView text = line.endsWith(u'\r') ? QStringView(line).chopped(1) : QStringView(line);
    return text.endsWith(u'\\');
}

void AppendBlock(QStringList& lines, int language, const QString& start, const QStringList& body, const QString& end,
                 bool emptyLineWhenNone)
{
    lines << start << body;
    // A C block whose last line ends in a backslash would join the end marker to it, where the
    // next run could not find it: an empty line takes the join (and stays in the block).
    if ((body.isEmpty() && emptyLineWhenNone) || (language == LanguageC && !body.isEmpty() && Spliced(body.last())))
        lines << QString();
    lines << end;
}

// The whole file: the frame around the user's parts and the event handler section.
QStringList EventsCodeLines(int language, const EventsCodeFrame& frame, const UserParts& parts,
                            const QStringList& handlerSection)
{
    QStringList lines = frame.Head + parts.Head + frame.Interface;
    if (language != LanguageC)
        AppendBlock(lines, language, UserDeclarationsStartMarker(language), parts.Declarations,
                    UserDeclarationsEndMarker(language), language == LanguageBasic);
    lines += frame.BeforeCode;
    AppendBlock(lines, language, UserCodeStartMarker(language), parts.Code, UserCodeEndMarker(language), true);
    return lines + frame.AfterCode + handlerSection;
}

// Writes the file through a working copy beside it (the run's staged copy during a run), so the
// user's file is replaced only by a complete one: the events-code file holds code that exists
// nowhere else once the editor closes.
void WriteEventsFile(GeneratorState& g, const QString& extension, const QStringList& text)
{
    const QString path = CreateOutputFile(g, "_events_code" + extension);
    const QString working = g.Staging ? OutputWritePath(g, path) : path + QStringLiteral(".part");
    auto cleanup = qScopeGuard([&] {
        if (!g.Staging)
            QFile::remove(working);
    });
    {
        GeneratedFile file(working, path);
        WriteLines(file, text);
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

QStringList EventsCodeText(const GeneratorState& g, const QStringList& editor, RunMessages& messages)
{
    const int language = g.Language();
    const EventsCodeFrame frame = FrameOf(g);
    bool carried = false;
    const UserParts parts = TakeUserParts(g, frame, editor, carried);
    QStringList text = EventsCodeLines(language, frame, parts, EventHandlerSection(g, editor, parts.SectionStart));
    const QString name = g.ProjectName + QStringLiteral("_events_code") + SourceExtensionOf(language);
    if (parts.Mended())
        messages.Notices << MendedMarkersNotice(name, language, parts, text);
    if (parts.Moved() > 0)
        messages.Notices << MovedLinesNotice(name, parts, carried);
    return text;
}

void GenerateEventsCode(GeneratorState& g, RunMessages& messages)
{
    const int language = g.Language();
    if (language != LanguageC && language != LanguagePascal && language != LanguageBasic)
        return;
    WriteEventsFile(g, SourceExtensionOf(language), EventsCodeText(g, EditorLines(g), messages));
}

void GenerateEventsCode(GeneratorState& g)
{
    RunMessages messages;
    GenerateEventsCode(g, messages);
}

QStringList CarriedUserParts(const GeneratorState& g)
{
    const int language = g.Language();
    // A save reads the project as the run would find it: its name and the census the run takes.
    GeneratorState prepared = g;
    if (prepared.ProjectName.isEmpty() && g.Project)
        prepared.ProjectName = ProjectNameOf(g.Project->ProjectFileName());
    FillUsedObjectsTypes(prepared);
    TakeScreenCensus(prepared);
    const QStringList editor = EditorLines(prepared);
    bool carried = false;
    EventsCodeFrame frame = FrameOf(prepared);
    const UserParts parts = TakeUserParts(prepared, frame, editor, carried);
    frame.Head.clear();
    frame.Interface.clear();
    if (language == LanguageC)
        frame.BeforeCode.clear();
    QStringList lines = EventsCodeLines(language, frame, parts, EventHandlerSection(prepared, editor));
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
