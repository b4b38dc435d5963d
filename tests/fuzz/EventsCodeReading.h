#pragma once
// Events code read every way the program reads it: the generator's routine index, the designer's
// lookup of a routine and its new routine, and the check of the generated program over the text
// as a program file. Shared by the fuzz target of the events-code reader and the test of how the
// reading time grows with the text.
#include "codegen/ProgramCheck.h"
#include "codegen/ProgramReader.h"
#include "model/Constants.h"
#include "model/files/EventRoutineIndex.h"
#include "model/files/UserCodeRoutines.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pw::fuzz {

// The routines looked up in a text: the one a project names, and the first few names that stand
// after a routine's keyword in the text itself (a bounded number, so that each lookup stays one
// pass over the text).
inline QStringList RoutinesToLookUp(const QString& text)
{
    static const QRegularExpression header(QStringLiteral("(?:void|procedure)\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList names{QStringLiteral("Button1Click")};
    for (auto it = header.globalMatch(text); it.hasNext() && names.size() < 4;) {
        const QString name = it.next().captured(1);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

[[noreturn]] inline void OutOfRange(const char* what, int at, qsizetype lines)
{
    std::fprintf(stderr, "events code: %s gives line %d of %lld\n", what, at, static_cast<long long>(lines));
    std::abort();
}

// Reads the bytes as an events-code file of the language (1 C, 2 Pascal, 3 Basic) every way;
// returns something of each result, so that no reading can be left out as unused.
inline qsizetype ReadEventsCodeEveryWay(const QByteArray& bytes, int language)
{
    const QStringList lines = DecodeTextLines(bytes);
    const QStringList names = RoutinesToLookUp(DecodeCp1252(bytes.left(1 << 16)));
    qsizetype seen = 0;

    const EventRoutineIndex index(lines, language);
    for (const QString& name : names) {
        seen += index.Defines(name);
        seen += index.Find(name).found;
        const int at = FindEventsRoutine(lines, language, name);
        if (at < -1 || at >= lines.size())
            OutOfRange("FindEventsRoutine", at, lines.size());
    }
    seen += index.Missing(names).size() + index.UnitEnd();

    QStringList added = lines;
    const int header = AddEventsRoutine(added, language, names.front());
    if (header < 0 || header >= added.size())
        OutOfRange("AddEventsRoutine", header, added.size());
    seen += EventRoutineIndex(added, language).Defines(names.front());

    static const char* const extensions[] = {"", ".c", ".qpas", ".qbas"};
    std::vector<SourceFacts> files;
    files.push_back(
        ReadSourceFacts(QStringLiteral("Demo_events_code") + QLatin1String(extensions[language]), bytes, language));
    seen += files.front().Declarations.size();
    seen += GeneratedProgramFault(files, language, {}, names).size();
    return seen;
}

} // namespace pw::fuzz
