#include "codegen/EventRoutines.h"

#include "codegen/Declarations.h"
#include "codegen/GeneratedFile.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/GenerationRun.h"
#include "codegen/ObjectValues.h"
#include "model/DisplayObjects.h"
#include "model/Project.h"
#include "model/ProjectSettings.h"
#include "model/Screen.h"

#include <algorithm>

namespace pw {

// ----- constant initialisers and InitializeObjects -------------------------------------------------

QStringList EventPtrRows(const GeneratorState& g, const DisplayObject& object, bool round)
{
    const int language = g.Language();
    const QString name = object.control().Name;
    const std::array<QString, 4> routines = EventRoutinesOf(object);
    QString separator = language == LanguageBasic ? (round ? QStringLiteral(",'") : QStringLiteral(", '"))
                                                  : QStringLiteral(", //");
    const QString gap = QString(language == LanguageC ? 3 : language == LanguagePascal ? 4 : 2, u' ');
    QStringList rows;
    for (int i = 0; i < 4; ++i) {
        const QString& routine = routines[size_t(i)];
        const QString value = language == LanguageC ? EventValue(routine)
                              : routine.isEmpty()   ? QStringLiteral("0")
                                                    : u'@' + routine;
        // The last row ends the initialiser: its comma becomes a blank, keeping the column.
        if (i == 3)
            separator.replace(u',', u' ');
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
    if (!HasEventFields(object))
        return {};
    const int language = g.Language();
    const QString name = object.control().Name;
    const std::array<QString, 4> routines = EventRoutinesOf(object);
    QStringList lines;
    for (int i = 0; i < 4; ++i) {
        const QString& routine = routines[size_t(i)];
        const QString value = language != LanguageC && !routine.isEmpty() ? u'@' + routine : EventValue(routine);
        lines.append(AssignmentLine(language, name, EventPtrFieldNames()[size_t(i)], value));
    }
    return lines;
}

void WriteEventPtrInit(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrAssignments(g, object));
}

void WriteEventPtrInitRound(GeneratedFile& file, const GeneratorState& g, const DisplayObject& object)
{
    WriteLines(file, EventPtrAssignments(g, object));
}

// ----- externals --------------------------------------------------------------------------------------

int ExternalCaptionLength(const DisplayObject& object)
{
    if (object.Kind() == ObjectKind::ProgressBar)
        return 5;
    return std::max(1, CaptionBufferLength(object));
}

QStringList ExternalLines(const GeneratorState& g)
{
    const int language = g.Language();
    if (language != LanguagePascal && language != LanguageBasic)
        return {};
    const bool pascal = language == LanguagePascal;
    const bool far = g.FarArchitecture();
    QStringList lines;
    lines.append(pascal ? QStringLiteral("//--------------------- Externals ---------------------//")
                        : QStringLiteral("'--------------------- Externals ---------------------'"));
    for (const TMyScreen* screen : g.Screens) {
        for (const ScreenObject& item : ScreenObjects(screen)) {
            const DisplayObject& object = *item.Object;
            const QString name = object.control().Name;
            const QString type = QString::fromLatin1(KindNamesOf(item.Code).TypeName);
            if (IsObjectStatic(&object)) {
                const QString qualified = type + (pascal ? (far ? QStringLiteral("; code; far;") : QStringLiteral("; code;"))
                                                         : (far ? QStringLiteral(" code far") : QStringLiteral(" code")));
                lines.append(pascal ? QStringLiteral("const ") + name + QStringLiteral(" : ") + qualified + QStringLiteral(" external;")
                                    : QStringLiteral("const ") + name + QStringLiteral(" as ") + qualified + QStringLiteral(" external"));
                continue;
            }
            lines.append(pascal ? QStringLiteral("var ") + name + QStringLiteral(" : ") + type + QStringLiteral("; external;")
                                : QStringLiteral("dim ") + name + QStringLiteral(" as ") + type + QStringLiteral(" external"));
            if (!HasCaptionArray(object))
                continue;
            const QString length = QString::number(ExternalCaptionLength(object));
            lines.append(pascal ? QStringLiteral("var ") + name + QStringLiteral("_Caption : string[") + length + QStringLiteral("]; external;")
                                : QStringLiteral("dim ") + name + QStringLiteral("_Caption as string[") + length + QStringLiteral("] external"));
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
    if (g.EventsFileExisted || !g.SettingsStore)
        return false;
    const int previous = g.settings().PreviousLanguage;
    return previous >= LanguageC && previous <= LanguageBasic && previous != g.Language();
}

QStringList CarriedHandlerLines(int language, const QStringList& editorLines)
{
    for (const QString& marker : {EventHandlersMarker(language), UserCodeEndMarker(language)}) {
        const auto at = std::find_if(editorLines.begin(), editorLines.end(),
                                     [&marker](const QString& line) { return line.contains(marker); });
        if (at != editorLines.end())
            return QStringList(at + 1, editorLines.end());
    }
    return editorLines;
}

QStringList ProjectRoutineNames(const GeneratorState& g)
{
    QStringList names = g.HandlerNames;
    for (const TMyScreen* screen : g.Screens) {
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
    const int language = g.Language();
    QStringList lines;
    for (const QString& name : ProjectRoutineNames(g))
        lines += EventRoutineLines(language, name, {QString()});
    return lines;
}

QStringList EventHandlerSection(const GeneratorState& g, const QStringList& editorLines)
{
    const int language = g.Language();
    QStringList section{EventHandlersMarker(language)};
    section += HandlerSectionTakesStubs(g) ? EventHandlerStubLines(g) : CarriedHandlerLines(language, editorLines);
    return section;
}

void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g, const QStringList& editorLines)
{
    WriteLines(file, EventHandlerSection(g, editorLines));
}

void WriteEventHandlers(GeneratedFile& file, const GeneratorState& g)
{
    WriteEventHandlers(file, g, g.Project ? g.Project->UserCodeLines() : QStringList());
}

void WriteEventHandlerStubs(GeneratedFile& file, const GeneratorState& g)
{
    WriteLines(file, EventHandlerStubLines(g));
}

} // namespace pw
