#include "model/files/UserCodeRoutines.h"

#include "model/Constants.h"
#include "platform/LanguageKeywords.h"

namespace pw {

namespace {

// The line the search for a header stops at (see FindEventsRoutine).
int SearchStartLine(const QStringList& lines, int language)
{
    const QString boundary = language == LanguagePascal  ? QStringLiteral("implementation")
                             : language == LanguageBasic ? QStringLiteral("implements")
                                                         : QString();
    if (boundary.isEmpty())
        return 0;
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(boundary))
            return int(i);
    return 0;
}

} // namespace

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
    const QString header = RoutineHeader(language, name);
    if (header.isEmpty())
        return -1;
    int found = -1;
    for (int i = int(lines.size()) - 1; i >= SearchStartLine(lines, language) && i >= 0; --i)
        if (lines[i].contains(header))
            found = i;
    return found;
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
    const int end = GetLineNo(lines, QStringLiteral("end."));
    if (end < 0) {
        const int at = int(lines.size());
        lines << skeleton;
        return at;
    }
    skeleton << QString();
    for (qsizetype i = 0; i < skeleton.size(); ++i)
        lines.insert(end + i, skeleton[i]);
    return end;
}

int RenameEventsRoutine(QStringList& lines, int language, const QString& oldName, const QString& newName)
{
    const QString oldHeader = RoutineHeader(language, oldName);
    const QString newHeader = RoutineHeader(language, newName);
    if (oldHeader.isEmpty())
        return 0;
    int renamed = 0;
    // Only the header is replaced: what follows it on the line (a one-line routine's body) stays.
    for (QString& line : lines) {
        if (line.startsWith(oldHeader)) {
            line.replace(0, oldHeader.size(), newHeader);
            ++renamed;
        }
    }
    return renamed;
}

bool IsReservedWord(int language, const QString& name)
{
    // Without a language no routine is written, so no name is kept from it.
    const bool chosen = language == LanguageC || language == LanguagePascal || language == LanguageBasic;
    return chosen && IsKeywordOf(language, name);
}

} // namespace pw
