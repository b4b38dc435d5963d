#include "model/files/UserCodeRoutines.h"

#include "model/Constants.h"
#include "model/files/EventRoutineIndex.h"
#include "platform/LanguageKeywords.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace pw {

QString RoutineHeader(int language, const QString& name)
{
    switch (language) {
    case LanguageC: return QStringLiteral("void ") + name + QStringLiteral("() {");
    case LanguagePascal: return QStringLiteral("procedure ") + name + QStringLiteral("();");
    case LanguageBasic: return QStringLiteral("sub procedure ") + name + QStringLiteral("()");
    default: return {};
    }
}

int GetLineNo(const QStringList& lines, const QString& text)
{
    return int(lines.indexOf(text));
}

int FindEventsRoutine(const QStringList& lines, int language, const QString& name)
{
    if (RoutineHeader(language, name).isEmpty())
        return -1;
    const EventRoutineRange r = EventRoutineIndex(lines, language).Find(name);
    return r.found ? r.header : -1;
}

int AddEventsRoutine(QStringList& lines, int language, const QString& name)
{
    lines.append(QString());
    const QString header = RoutineHeader(language, name);
    if (header.isEmpty())
        return -1;
    if (language == LanguageC) {
        lines << header << QString() << QStringLiteral("}");
        return int(lines.size()) - 3;
    }
    QStringList skeleton{header};
    if (language == LanguagePascal)
        skeleton << QStringLiteral("begin") << QString() << QStringLiteral("end;");
    else
        skeleton << QString() << QStringLiteral("end sub");
    // Inside the unit, before the "end." that closes it as the compiler reads it ("End.", an
    // "end." followed by a comment); after the last line when the unit is not closed.
    const EventRoutineIndex index(lines, language);
    if (index.UnitEnd() >= 0)
        skeleton << QString();
    return InsertBeforeUnitEnd(lines, index, skeleton);
}

int RenameEventsRoutine(QStringList& lines, int language, const QString& oldName, const QString& newName)
{
    if (RoutineHeader(language, oldName).isEmpty())
        return 0;
    // Only the name in each header changes: what surrounds it on the line (a one-line routine's
    // body, a comment, another routine) stays. A name that line splices part goes whole where its
    // first piece stood, the splices staying (they join nothing then). From the last piece up, so
    // that a change leaves the columns of those before it as they were.
    const std::vector<EventRoutineIndex::Mention> mentions = EventRoutineIndex(lines, language).Mentions(oldName);
    std::vector<std::pair<EventRoutineIndex::Mention::Piece, bool>> pieces; // a piece; whether it is the first
    for (const EventRoutineIndex::Mention& m : mentions)
        for (size_t i = 0; i < m.Pieces.size(); ++i)
            pieces.emplace_back(m.Pieces[i], i == 0);
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.Line, a.first.Column) > std::tie(b.first.Line, b.first.Column);
    });
    for (const auto& [piece, first] : pieces)
        lines[piece.Line].replace(piece.Column, piece.Length, first ? newName : QString());
    return int(mentions.size());
}

bool IsReservedWord(int language, TArchitecture architecture, const QString& name)
{
    // Without a language no routine is written, so no name is kept from it.
    const bool chosen = language == LanguageC || language == LanguagePascal || language == LanguageBasic;
    return chosen && IsKeywordOf(language, architecture, name);
}

} // namespace pw
