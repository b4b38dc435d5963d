#include "model/files/EventRoutineIndex.h"

#include "model/Constants.h"
#include "model/files/SourceScanner.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace pw {

namespace {

qsizetype SkipSpaces(const QString& text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The position after the word when it stands whole at `at`, else -1.
qsizetype WordAt(const QString& text, qsizetype at, QLatin1String word, Qt::CaseSensitivity cs)
{
    if (QStringView(text).mid(at, word.size()).compare(word, cs) != 0)
        return -1;
    const qsizetype after = at + word.size();
    return after < text.size() && IsIdentifierChar(text[after]) ? -1 : after;
}

bool StartsWithWord(const QString& code, QLatin1String word)
{
    return WordAt(code, SkipSpaces(code, 0), word, Qt::CaseInsensitive) >= 0;
}

// A C line that declares a routine without its body ("void X();"): the routine stands elsewhere.
bool IsPrototype(const QString& code)
{
    const qsizetype semicolon = code.indexOf(u';');
    const qsizetype brace = code.indexOf(u'{');
    return semicolon >= 0 && (brace < 0 || semicolon < brace);
}

bool HasWord(const QString& code, qsizetype from, QLatin1String word)
{
    for (qsizetype at = code.indexOf(word, from, Qt::CaseInsensitive); at >= 0;
         at = code.indexOf(word, at + 1, Qt::CaseInsensitive))
        if ((at == 0 || !IsIdentifierChar(code[at - 1])) && WordAt(code, at, word, Qt::CaseInsensitive) >= 0)
            return true;
    return false;
}

// The routine whose header the code of a line is: the column and the length of its name (length 0
// when the line is no header), and whether the header declares the routine only.
struct HeaderOf {
    qsizetype Column = 0;
    qsizetype Length = 0;
    bool DeclarationOnly = false;
};

HeaderOf HeaderName(const QString& code, int language)
{
    const Qt::CaseSensitivity cs = language == LanguageC ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = SkipSpaces(code, 0);
    // Most lines are no header: their first letter tells.
    const char16_t first = at < code.size() ? code[at].unicode() | 0x20 : 0;
    if (first != (language == LanguageC ? u'v' : language == LanguagePascal ? u'p' : u's'))
        return {};
    // Each keyword is followed by blanks.
    const auto keyword = [&](const char* word) {
        const qsizetype after = WordAt(code, at, QLatin1String(word), cs);
        if (after < 0 || after >= code.size() || !code[after].isSpace())
            return false;
        at = SkipSpaces(code, after);
        return true;
    };
    const bool header = language == LanguageC        ? keyword("void")
                        : language == LanguagePascal ? keyword("procedure")
                                                     : keyword("sub") && keyword("procedure");
    if (!header)
        return {};
    // C compilers' extensions ("__attribute__((...))") before the name name nothing.
    while (language == LanguageC && QStringView(code).mid(at, 2) == u"__") {
        qsizetype after = at;
        while (after < code.size() && IsIdentifierChar(code[after]))
            ++after;
        after = SkipSpaces(code, after);
        if (after >= code.size() || code[after] != u'(')
            break;
        for (int depth = 0; after < code.size(); ++after) {
            depth += code[after] == u'(' ? 1 : code[after] == u')' ? -1 : 0;
            if (depth == 0)
                break;
        }
        at = SkipSpaces(code, std::min(after + 1, code.size()));
    }
    qsizetype end = at;
    while (end < code.size() && IsIdentifierChar(code[end]))
        ++end;
    if (end == at)
        return {};
    const bool declaration = language == LanguageC ? IsPrototype(code)
                                                   : HasWord(code, end, QLatin1String("forward")) ||
                                                         HasWord(code, end, QLatin1String("external"));
    return {at, end - at, declaration};
}

// The change of nesting a Pascal line makes: blocks opened by begin, case, try, asm and record,
// closed by end. opensBody tells whether the first of those words is begin or asm, which open a
// routine's body even when the line closes it again ("begin x := 1; end;").
int PascalNesting(const QString& code, bool* opensBody = nullptr)
{
    int change = 0;
    bool first = true;
    qsizetype i = 0;
    while (i < code.size()) {
        if (!IsIdentifierChar(code[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < code.size() && IsIdentifierChar(code[j]))
            ++j;
        const QStringView word = QStringView(code).mid(i, j - i);
        const auto is = [&word](const char* w) { return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
        const bool body = is("begin") || is("asm");
        const bool opens = body || is("case") || is("try") || is("record");
        if (opens || is("end")) {
            change += opens ? 1 : -1;
            if (first && opensBody)
                *opensBody = body;
            first = false;
        }
        i = j;
    }
    return change;
}

bool EndsBasicRoutine(const QString& code)
{
    return code.contains(QLatin1String("end sub"), Qt::CaseInsensitive);
}

} // namespace

EventRoutineIndex::EventRoutineIndex(const QStringList& lines, int language) : m_language(language)
{
    CodeReading reading = ReadCode(lines, language);
    m_code = std::move(reading.Code);
    const int count = int(m_code.size());
    // Pascal and Basic: routines are defined after the unit's implementation line (a unit without
    // one defines none); what stands before it declares them; nothing after the unit's end counts.
    int implementation = language == LanguageC ? -1 : count;
    if (language != LanguageC) {
        const QLatin1String part(language == LanguagePascal ? "implementation" : "implements");
        for (int i = 0; i < count && implementation == count; ++i)
            if (StartsWithWord(m_code[i], part))
                implementation = i;
        m_unitEnd = UnitEndLine(m_code, implementation < count ? implementation + 1 : 0, &m_unitEndColumn);
    }
    const int last = m_unitEnd >= 0 ? m_unitEnd : count;
    for (int i = 0; i < last; ++i) {
        if (i == implementation)
            continue;
        const HeaderOf header = HeaderName(m_code[i], language);
        if (header.Length == 0)
            continue;
        const bool definition = !header.DeclarationOnly && (language == LanguageC || i > implementation);
        m_headers[Key(m_code[i].mid(header.Column, header.Length))].push_back(
            {i, header.Column, definition, reading.States[size_t(i)] == CodeState::Unsure});
    }
}

QString EventRoutineIndex::Key(const QString& name) const
{
    return m_language == LanguageC ? name : name.toLower();
}

int EventRoutineIndex::HeaderLine(const QString& routineName) const
{
    const auto it = m_headers.constFind(Key(routineName));
    if (it == m_headers.cend())
        return -1;
    // The definition the compiler certainly reads, else one it may read.
    int unsure = -1;
    for (const Header& h : *it) {
        if (!h.Definition)
            continue;
        if (!h.Unsure)
            return h.Line;
        if (unsure < 0)
            unsure = h.Line;
    }
    return unsure;
}

bool EventRoutineIndex::Defines(const QString& routineName) const
{
    return HeaderLine(routineName) >= 0;
}

QStringList EventRoutineIndex::Missing(const QStringList& routineNames) const
{
    QStringList missing;
    for (const QString& name : routineNames)
        if (!Defines(name))
            missing << name;
    return missing;
}

std::vector<EventRoutineIndex::Mention> EventRoutineIndex::Mentions(const QString& routineName) const
{
    std::vector<Mention> mentions;
    const auto it = m_headers.constFind(Key(routineName));
    if (it != m_headers.cend())
        for (const Header& h : *it)
            mentions.push_back({h.Line, h.Column});
    return mentions;
}

EventRoutineRange EventRoutineIndex::Find(const QString& routineName) const
{
    EventRoutineRange r;
    r.header = HeaderLine(routineName);
    if (r.header < 0)
        return r;
    r.found = true;
    const int count = int(m_code.size());
    r.bodyBegin = r.header + 1;
    r.bodyEnd = count;
    if (m_language == LanguageBasic) {
        for (int i = r.bodyBegin; i < count; ++i)
            if (EndsBasicRoutine(m_code[i])) {
                r.bodyEnd = r.end = i;
                r.complete = true;
                break;
            }
        return r;
    }
    // C and Pascal: the body lies between the opening of the first block and its close.
    int depth = 0;
    bool opened = false;
    for (int i = r.header; i < count; ++i) {
        const QString& code = m_code[i];
        if (m_language == LanguageC) {
            for (const QChar c : code) {
                if (c == u'{') {
                    if (!opened) {
                        opened = true;
                        r.bodyBegin = i + 1;
                    }
                    ++depth;
                } else if (c == u'}' && opened) {
                    --depth;
                }
            }
        } else {
            bool opensBody = false;
            const int change = PascalNesting(code, &opensBody);
            if (!opened && (change > 0 || opensBody)) {
                opened = true;
                r.bodyBegin = i + 1;
            }
            depth += change;
        }
        if (opened && depth <= 0) {
            r.bodyEnd = r.end = i;
            if (r.bodyEnd < r.bodyBegin) // a routine on one line has no body lines
                r.bodyBegin = r.bodyEnd;
            r.complete = true;
            return r;
        }
    }
    if (!opened)
        r.bodyBegin = count;
    return r;
}

int InsertBeforeUnitEnd(QStringList& lines, const EventRoutineIndex& index, const QStringList& inserted)
{
    int at = index.UnitEnd();
    if (at < 0) {
        at = int(lines.size());
        lines += inserted;
        return at;
    }
    // Code before the "end." on its line stays before what goes in.
    const qsizetype column = index.UnitEndColumn();
    if (!index.Code()[at].left(column).trimmed().isEmpty()) {
        const QString line = lines[at];
        lines[at] = line.left(column);
        lines.insert(at + 1, line.mid(column));
        ++at;
    }
    lines = lines.mid(0, at) + inserted + lines.mid(at);
    return at;
}

} // namespace pw
