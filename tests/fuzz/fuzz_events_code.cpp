// links: pw_codegen
// Hostile events code in each language through the one reader of events code and the check of the
// generated program: the routine index, the designer's lookups and its new routine, and the facts
// of the text read as a program file with the check over them. None of them may crash, hang or
// give a line outside the text; the time each takes grows with the text alone (see
// tests/codegen/EventsCodeGrowthTest.cpp).
//
// The text also goes through a run of the events-code writer as the user-code editor's text: where
// the frame the run wrote reads as written (a comment the user left open can take it in, as the
// compiler would) and the text ends in code, the routine the run adds for the project is then
// found, and a second run over what the first wrote changes nothing.
//
// The first byte chooses the language ("c", "p" or "b", either case; any other byte by its value),
// the rest is the file's text. A text that holds the byte 0x1E (which no source holds) is a
// pattern that reaches depth: the pieces it divides are taken in turn as they stand and repeated a
// million times, so that "#if \x1E(\x1E1\x1E)\x1E" is an "#if" of a million nested parentheses.
#include "EventsCodeReading.h"
#include "SanitizerDefaults.h"

#include "codegen/EventsCodeFile.h"
#include "codegen/EventsCodeParts.h"
#include "codegen/GeneratorState.h"
#include "codegen/GenerationHelpers.h"
#include "codegen/RunMessages.h"
#include "model/files/SourceScanner.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

PW_FUZZ_SANITIZER_DEFAULTS

namespace {

int LanguageOf(std::uint8_t first)
{
    switch (first | 0x20) {
    case 'c': return pw::LanguageC;
    case 'p': return pw::LanguagePascal;
    case 'b': return pw::LanguageBasic;
    default: return 1 + first % 3;
    }
}

// The text a pattern stands for: its odd pieces repeated a million times, at most 32 MB in all.
QByteArray Expanded(const QByteArray& pattern)
{
    const QList<QByteArray> pieces = pattern.split('\x1e');
    qsizetype repeated = 0;
    for (qsizetype i = 1; i < pieces.size(); i += 2)
        repeated += pieces[i].size();
    const qsizetype times = std::min<qsizetype>(1000000, (qsizetype(32) << 20) / std::max<qsizetype>(1, repeated));
    QByteArray text;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        text += i % 2 ? pieces[i].repeated(times) : pieces[i];
    return text;
}

// What a run does to the events code of the editor's lines: the writer, the closing "end." of a
// unit it lacks, and an empty routine for each routine of the project the file lacks.
QStringList Run(const pw::GeneratorState& g, const QStringList& editor)
{
    const int language = g.Language();
    pw::RunMessages messages;
    QStringList lines = pw::EventsCodeText(g, editor, messages);
    if (language != pw::LanguageC && pw::EventRoutineIndex(lines, language).UnitEnd() < 0)
        lines << QStringLiteral("end.");
    QList<QStringList> routines;
    for (const QString& name : pw::MissingEventRoutines(lines, language, g.HandlerNames))
        routines << pw::EventRoutineLines(language, name, {QString()});
    pw::AppendEventRoutines(lines, language, routines);
    return lines;
}

[[noreturn]] void Fail(const char* what, const QStringList& lines, const QStringList& again = {})
{
    std::fprintf(stderr, "events code: %s\n%s\n", what, qPrintable(lines.join(u'\n')));
    if (!again.isEmpty())
        std::fprintf(stderr, "----- then -----\n%s\n", qPrintable(again.join(u'\n')));
    std::abort();
}

// Whether the frame of a text the writer wrote reads as it was written: its markers each where it
// stands, and "implementation"/"implements" as code. A comment the user left open can take them
// in, and the routines after them with them.
bool FrameHolds(const QStringList& lines, int language)
{
    const std::vector<pw::MarkerLine> markers = pw::EventsCodeMarkerLines(lines, language);
    if (markers.size() < (language == pw::LanguageC ? 3u : 5u) ||
        markers.back().Marker != pw::EventsCodeMarker::Handlers)
        return false;
    const QString split = pw::ImplementationLine(language);
    const qsizetype at = lines.indexOf(split);
    return split.isEmpty() || (at >= 0 && pw::CodeLines(lines.mid(0, at + 1), language).last().trimmed() == split);
}

// Whether every line the user typed is in what the run wrote, as often as it was typed. Not
// judged: the lines the writer writes itself (those of a run over an empty editor, the head of a
// unit), a line holding a marker's text, which the writer parts, and one holding the unit's end,
// before which a routine the run adds goes.
void CheckNothingLost(const pw::GeneratorState& g, const QStringList& editor, const QStringList& once)
{
    const int language = g.Language();
    QSet<QString> writers;
    for (const QString& line : Run(g, {}))
        writers.insert(line.simplified());
    QStringList markers;
    for (const auto marker :
         {pw::EventsCodeMarker::DeclarationsStart, pw::EventsCodeMarker::DeclarationsEnd,
          pw::EventsCodeMarker::CodeStart, pw::EventsCodeMarker::CodeEnd, pw::EventsCodeMarker::Handlers})
        markers << pw::EventsCodeMarkerText(language, marker);
    QHash<QString, int> written;
    for (const QString& line : once)
        ++written[line];
    QHash<QString, int> typed;
    for (const QString& line : editor) {
        const QString simple = line.simplified();
        if (simple.isEmpty() || writers.contains(simple) ||
            std::any_of(markers.begin(), markers.end(), [&](const QString& m) { return line.contains(m); }))
            continue;
        const QString word = simple.section(u' ', 0, 0).toLower();
        if (language != pw::LanguageC &&
            (word == QLatin1String("unit") || word == QLatin1String("module") || word == QLatin1String("uses") ||
             word == QLatin1String("include") || simple.contains(QLatin1String("end."), Qt::CaseInsensitive)))
            continue;
        if (language == pw::LanguageC && simple.startsWith(QLatin1String("#include")))
            continue;
        if (++typed[line] > written.value(line))
            Fail(qPrintable(QStringLiteral("a typed line is lost: \"%1\"").arg(line)), once);
    }
}

void RunTwice(const QByteArray& bytes, int language)
{
    pw::GeneratorState g;
    g.Target.Language = language;
    g.ProjectName = QStringLiteral("Demo");
    g.EventsFileExisted = true;
    g.HandlerNames = {QStringLiteral("Button1Click")};
    const QStringList editor = pw::DecodeTextLines(bytes);
    const QStringList once = Run(g, editor);
    // Nothing can be found inside a comment that never closes.
    if (!FrameHolds(once, language) ||
        !pw::CodeLines(once + QStringList{QStringLiteral(";")}, language).last().contains(u';'))
        return;
    CheckNothingLost(g, editor, once);
    if (!pw::MissingEventRoutines(once, language, g.HandlerNames).isEmpty())
        Fail("the routine the run added is not found", once);
    if (const QStringList twice = Run(g, once); twice != once)
        Fail("a second run changes the file", once, twice);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray text(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    if (text.contains('\x1e'))
        text = Expanded(text);
    pw::fuzz::ReadEventsCodeEveryWay(text, LanguageOf(data[0]));
    RunTwice(text.left(1 << 16), LanguageOf(data[0]));
    return 0;
}
