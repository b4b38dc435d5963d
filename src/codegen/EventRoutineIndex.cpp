#include "codegen/EventRoutineIndex.h"

#include "codegen/SourceScanner.h"
#include "model/Constants.h"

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

// The name of the routine whose header the code of a line is, or nothing.
QStringView HeaderName(const QString& code, int language)
{
    const Qt::CaseSensitivity cs = language == LanguageC ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = SkipSpaces(code, 0);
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
    qsizetype end = at;
    while (end < code.size() && IsIdentifierChar(code[end]))
        ++end;
    if (end == at || (language == LanguageC && IsPrototype(code)))
        return {};
    return QStringView(code).mid(at, end - at);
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

EventRoutineIndex::EventRoutineIndex(const QStringList& lines, int language)
    : m_language(language), m_code(CodeLines(lines, language))
{
    const int count = int(m_code.size());
    int first = 0;
    if (language != LanguageC) {
        const QLatin1String part(language == LanguagePascal ? "implementation" : "implements");
        while (first < count && !StartsWithWord(m_code[first], part))
            ++first;
        m_unitEnd = UnitEndLine(m_code, first < count ? first + 1 : 0, &m_unitEndColumn);
        ++first;
    }
    const int last = m_unitEnd >= 0 ? m_unitEnd : count;
    m_headers.reserve(last - first);
    for (int i = first; i < last; ++i) {
        const QStringView name = HeaderName(m_code[i], language);
        if (name.isEmpty())
            continue;
        const QString key = Key(name.toString());
        if (!m_headers.contains(key))
            m_headers.insert(key, i);
    }
}

QString EventRoutineIndex::Key(const QString& name) const
{
    return m_language == LanguageC ? name : name.toLower();
}

int EventRoutineIndex::HeaderLine(const QString& routineName) const
{
    return m_headers.value(Key(routineName), -1);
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

} // namespace pw
