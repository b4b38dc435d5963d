/*
 * Produces the event-related parts of generated code. The first part is the four event routine
 * pointer rows or assignments of each display object. The second is the Pascal and Basic external
 * declarations of every screen object. The third is the event handler section of the events-code
 * file. EventHandlerSection picks among three outputs: generated stubs after a language change
 * with no existing events file, the user's section taken from a known start, or the handler lines
 * taken in the current language. Stubs carry the old code of each project routine, and any
 * leftover user text, as comments in the new language.
 */
#include "codegen/EventRoutines.h"

#include "codegen/Declarations.h"
#include "codegen/EventsCodeParts.h"
#include "model/files/EventRoutineIndex.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/ObjectValues.h"
#include "model/objects/DisplayObjects.h"
#include "model/Project.h"
#include "model/settings/TargetConfig.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

// ----- constant initialisers and InitializeObjects -------------------------------------------------

QStringList EventPtrRows(const GeneratorState& g, const DisplayObject& object, bool round)
{
    // The four rows follow EventRoutinesOf and EventPtrFieldNames index for index.
    const int language = g.Language();
    const QString name = object.control().Name;
    const std::array<QString, 4> routines = EventRoutinesOf(object);
    // C and Pascal use ", //"; only Basic tells round objects apart, with ",'" against ", '".
    QString separator =
        language == LanguageBasic ? (round ? QStringLiteral(",'") : QStringLiteral(", '")) : QStringLiteral(", //");
    const QString gap = QString(language == LanguageC ? 3 : language == LanguagePascal ? 4 : 2, u' ');
    QStringList rows;
    for (int i = 0; i < 4; ++i) {
        const QString& routine = routines[size_t(i)];
        // C takes EventValue of the name. Pascal and Basic take "0" for an empty routine and "@"
        // plus the name otherwise, e.g. "@Button1Click".
        const QString value = language == LanguageC ? EventValue(routine)
                              : routine.isEmpty()   ? QStringLiteral("0")
                                                    : u'@' + routine;
        // The last row ends the initialiser: its comma becomes a blank, keeping the column.
        if (i == 3)
            separator.replace(u',', u' ');
        // For example, the last Pascal row ends "  //" followed by four spaces and "Button1." plus
        // the fourth field name.
        rows.append(kRowIndent + PadName22(value) + separator + gap + name + u'.' + EventPtrFieldNames()[size_t(i)]);
    }
    return rows;
}

void WriteEventPtrRow(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrRows(g, object, false));
}

void WriteEventPtrRowRound(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrRows(g, object, true));
}

QStringList EventPtrAssignments(const GeneratorState& g, const DisplayObject& object)
{
    const int language = g.Language();
    const QString name = object.control().Name;
    QStringList lines;
    // One assignment line for each field and value pair that ForEachEventPtr yields for the
    // object.
    ForEachEventPtr(language, object, [&](const QString& field, const QString& value) {
        lines.append(AssignmentLine(language, name, field, value));
    });
    return lines;
}

void WriteEventPtrInit(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrAssignments(g, object));
}

// This produces exactly the same lines as WriteEventPtrInit.
void WriteEventPtrInitRound(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrAssignments(g, object));
}

// ----- externals --------------------------------------------------------------------------------------

int ExternalCaptionLength(const DisplayObject& object)
{
    // A progress bar always gets a caption of length 5. Any other object gets at least 1, even
    // when its buffer length is 0.
    if (object.Kind() == ObjectKind::ProgressBar)
        return 5;
    return std::max(1, CaptionBufferLength(object));
}

// C gets nothing. Constant kinds get a single const line with the code qualifier, plus far where
// asked. Other kinds get a var or dim line, and a _Caption string line when captionLength is above
// 0. For example, in Basic, "Label1" with length 12 gives "dim Label1 as <type> external" and "dim
// Label1_Caption as string[12] external".
QStringList ObjectExternalLines(int language, bool far, const QString& name, int code, int captionLength)
{
    const bool pascal = language == LanguagePascal;
    if (!pascal && language != LanguageBasic)
        return {};
    const QString type = QString::fromLatin1(KindNamesOf(code).TypeName);
    if (IsConstantKindCode(code)) {
        const QString qualified = type + (pascal ? (far ? QStringLiteral("; code; far;") : QStringLiteral("; code;"))
                                                 : (far ? QStringLiteral(" code far") : QStringLiteral(" code")));
        return {pascal
                    ? QStringLiteral("const ") + name + QStringLiteral(" : ") + qualified + QStringLiteral(" external;")
                    : QStringLiteral("const ") + name + QStringLiteral(" as ") + qualified +
                          QStringLiteral(" external")};
    }
    QStringList lines{
        pascal ? QStringLiteral("var ") + name + QStringLiteral(" : ") + type + QStringLiteral("; external;")
               : QStringLiteral("dim ") + name + QStringLiteral(" as ") + type + QStringLiteral(" external")};
    if (captionLength > 0) {
        const QString length = QString::number(captionLength);
        lines << (pascal ? QStringLiteral("var ") + name + QStringLiteral("_Caption : string[") + length +
                               QStringLiteral("]; external;")
                         : QStringLiteral("dim ") + name + QStringLiteral("_Caption as string[") + length +
                               QStringLiteral("] external"));
    }
    return lines;
}

QStringList ExternalLines(const GeneratorState& g)
{
    const int language = g.Language();
    if (language != LanguagePascal && language != LanguageBasic)
        return {};
    QStringList lines;
    lines.append(language == LanguagePascal
                     ? QStringLiteral("//--------------------- Externals ---------------------//")
                     : QStringLiteral("'--------------------- Externals ---------------------'"));
    for (const TMyScreen* screen : g.Screens) {
        for (const ScreenObject& item : ScreenObjects(screen)) {
            const DisplayObject& object = *item.Object;
            // Only non-static objects that have a caption array get the caption line; the others
            // are passed 0.
            const bool caption = !IsObjectStatic(&object) && HasCaptionArray(object);
            lines += ObjectExternalLines(language, g.FarArchitecture(), object.control().Name, item.Code,
                                         caption ? ExternalCaptionLength(object) : 0);
        }
    }
    return lines;
}

void WriteExternals(GeneratedFile& file, const GeneratorState& g)
{
    WriteLines(file, ExternalLines(g));
}

// ----- event handler section -------------------------------------------------------------------------

QString EventHandlersMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("' Event Handlers") : QStringLiteral("// Event Handlers");
}

QString UserCodeEndMarker(int language)
{
    return language == LanguageBasic ? QStringLiteral("'----------------- End of User code ------------------'")
                                     : QStringLiteral("//----------------- End of User code ------------------//");
}

bool HandlerSectionTakesStubs(const GeneratorState& g)
{
    return CarriedLanguage(g) != 0;
}

// Returns 0 when an events file existed before the run. It also returns 0 when the previous
// language is outside the C to Basic range or is the current one. For example, a project switched
// from Pascal to C with no events file gets LanguagePascal, and the old section is read as Pascal.
int CarriedLanguage(const GeneratorState& g)
{
    if (g.EventsFileExisted)
        return 0;
    const int previous = g.LanguageBeforeChange;
    return previous >= LanguageC && previous <= LanguageBasic && previous != g.Language() ? previous : 0;
}

int HandlerSectionStart(int language, const QStringList& editorLines)
{
    return EventHandlerSectionStart(language, editorLines);
}

QStringList CarriedHandlerLines(int language, const QStringList& editorLines)
{
    // Everything from the section start in that language to the end of the editor text.
    return editorLines.mid(HandlerSectionStart(language, editorLines));
}

QStringList ProjectRoutineNames(const GeneratorState& g)
{
    return ProjectRoutineNames(g.HandlerNames, g.Screens);
}

QStringList ProjectRoutineNames(const QStringList& handlerNames, const std::vector<const TMyScreen*>& screens)
{
    // The handler names plus every non-empty routine of each screen object. The combined list goes
    // through Project::SortUniqueHandlerNames, and the stubs follow its order.
    QStringList names = handlerNames;
    for (const TMyScreen* screen : screens) {
        for (const ScreenObject& item : ScreenObjects(screen)) {
            for (const QString& routine : EventRoutinesOf(*item.Object)) {
                if (!routine.isEmpty())
                    names.append(routine);
            }
        }
    }
    Project::SortUniqueHandlerNames(names);
    return names;
}

QStringList EventHandlerStubLines(const GeneratorState& g)
{
    return EventHandlerStubLines(g, {});
}

QStringList EventHandlerStubLines(const GeneratorState& g, const QStringList& editorLines, int sectionStart)
{
    const int language = g.Language();
    const int from = CarriedLanguage(g);
    // Without a carried language, start is past the last line, so no old line is taken or kept. A
    // given sectionStart overrides the search in the old language.
    const int start = !from               ? int(editorLines.size())
                      : sectionStart >= 0 ? sectionStart
                                          : HandlerSectionStart(from, editorLines);
    // Lines of the old section that belong to a routine of the project (its frame included).
    std::vector<bool> taken(size_t(editorLines.size()), false);
    // The old text is indexed in the old language, so its headers and block ends are read with
    // that language's rules.
    const EventRoutineIndex oldRoutines(from ? editorLines : QStringList(), from);
    QStringList lines;
    for (const QString& name : ProjectRoutineNames(g)) {
        EventRoutineRange r = from ? oldRoutines.Find(name) : EventRoutineRange{};
        // A header before the section start does not count: the range is cleared and the stub
        // carries no old body.
        if (r.found && r.header >= start) {
            // An unfinished routine takes every line to the end of the text.
            const int end = r.complete ? r.end : int(editorLines.size()) - 1;
            std::fill(taken.begin() + r.header, taken.begin() + end + 1, true);
        } else {
            r = {};
        }
        lines += CommentedEventRoutine(language, name, from, editorLines, r);
    }
    // Whatever else the user wrote after the old marker follows, as comments too; the closing
    // "end." of a Pascal or Basic file is the generator's own.
    QStringList rest;
    for (int i = start; i < editorLines.size(); ++i) {
        const QString text = editorLines[i].trimmed();
        // A lone "end." is dropped only when the old language was Pascal or Basic.
        if (!taken[size_t(i)] && !(from != LanguageC && text.compare(QLatin1String("end."), Qt::CaseInsensitive) == 0))
            rest << editorLines[i];
    }
    // The blank-trimming loops can't run off the list, because at least one non-blank line exists.
    if (std::any_of(rest.begin(), rest.end(), [](const QString& line) { return !line.trimmed().isEmpty(); })) {
        while (rest.first().trimmed().isEmpty())
            rest.removeFirst();
        while (rest.last().trimmed().isEmpty())
            rest.removeLast();
        lines += CommentedOut(language, rest);
    }
    return lines;
}

QStringList EventHandlerSection(const GeneratorState& g, const QStringList& editorLines, int sectionStart)
{
    const int language = g.Language();
    QStringList section{EventHandlersMarker(language)};
    // Stubs are used exactly when a carried language exists, so the second branch runs only with a
    // given start and no carried language. Each case starts with the marker of the current
    // language.
    if (HandlerSectionTakesStubs(g))
        section += EventHandlerStubLines(g, editorLines, sectionStart);
    else if (sectionStart >= 0 && !CarriedLanguage(g))
        section += editorLines.mid(sectionStart);
    else
        section += CarriedHandlerLines(language, editorLines);
    return section;
}

void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g, const QStringList& editorLines)
{
    WriteLines(file, EventHandlerSection(g, editorLines));
}

void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g)
{
    // Without a project the editor text is empty.
    WriteEventHandlers(file, g, g.Project ? g.Project->UserCodeLines() : QStringList());
}

void WriteEventHandlerStubs(GeneratedFile& file, const GeneratorState& g)
{
    WriteLines(file, EventHandlerStubLines(g));
}

} // namespace pw
