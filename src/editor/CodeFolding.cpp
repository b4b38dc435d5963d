/*
 * Finds the fold regions of a text by scanning its lines once with a scanner for the language.
 * Each scanner steps past comments and literals and reports openers and closers to a
 * RegionCollector, which pairs them on a stack. C and Pascal carry an unclosed block comment from
 * one line into the next, while Basic reads each line on its own, by its words. FindFoldRegions
 * picks the scanner, and FoldLanguageOf maps a highlighter's concrete type to a language.
 */
#include "editor/CodeFolding.h"

#include "editor/CppHighlighter.h"
#include "editor/PasHighlighter.h"
#include "editor/VbHighlighter.h"

#include <algorithm>

namespace pw {

namespace {

bool IsIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Skips a string literal opened at text[i] by its quote; returns the index after the closing
// quote (or the line's end: literals do not run over lines). A doubled quote, as Pascal and
// Basic write one inside a literal, reads as the end of one literal and the start of the next.
int SkipLiteral(QStringView text, int i, bool backslashEscapes)
{
    // The opening quote is read and stepped over; the same character is the one that ends the
    // literal.
    const QChar quote = text[i++];
    while (i < text.size()) {
        // A backslash skips itself and the character after it, which can step past the line's end;
        // the min at the return brings i back to text.size().
        if (backslashEscapes && text[i] == u'\\') {
            i += 2;
            continue;
        }
        if (text[i++] == quote)
            break;
    }
    return std::min<int>(i, text.size());
}

// Whether the word is the keyword (given in lower case), in any case. The keywords are ASCII, and
// no other letter lowers to one of theirs.
bool IsKeyword(QStringView word, QLatin1StringView keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Only A to Z are lowered, so "BEGIN" and "Begin" both match "begin".
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        if (lower != char16_t(keyword[i].unicode()))
            return false;
    }
    return true;
}

// Holds the lines of openers not yet closed as a stack; each closer pairs with the innermost one,
// and openers still on the stack when Take runs give no region.
class RegionCollector {
public:
    void Open(int line) { m_open.push_back(line); }
    void Close(int line)
    {
        if (m_open.empty())
            return; // a closer without its opener folds nothing
        const int first = m_open.back();
        m_open.pop_back();
        // A block closed on the line it opened, such as "{ x; }", gives no region.
        if (line > first)
            m_regions.push_back({first, line});
    }
    std::vector<FoldRegion> Take()
    {
        // Regions are pushed as they close, so inner ones come before outer ones; this puts them
        // in order by first line, and by last line descending on ties. For example, {2,5} and
        // {2,9} become {2,9}, {2,5}.
        std::sort(m_regions.begin(), m_regions.end(), [](const FoldRegion& a, const FoldRegion& b) {
            return a.first != b.first ? a.first < b.first : a.last > b.last;
        });
        return std::move(m_regions);
    }

private:
    std::vector<int> m_open;
    std::vector<FoldRegion> m_regions;
};

using Lines = std::vector<QStringView>;

std::vector<FoldRegion> CRegions(const Lines& lines)
{
    RegionCollector regions;
    bool inComment = false;
    for (int line = 0; line < int(lines.size()); ++line) {
        const QStringView text = lines[size_t(line)];
        int i = 0;
        while (i < text.size()) {
            if (inComment) {
                const int end = text.indexOf(QLatin1String("*/"), i);
                if (end < 0)
                    break;
                inComment = false;
                i = end + 2;
                continue;
            }
            const QChar c = text[i];
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            // The rest of the line is a comment and holds no braces.
            if (c == u'/' && next == u'/')
                break;
            if (c == u'/' && next == u'*') {
                inComment = true;
                i += 2;
            } else if (c == u'"' || c == u'\'') {
                // Character literals are skipped like strings, so a quoted brace neither opens nor
                // closes a region.
                i = SkipLiteral(text, i, true);
            } else {
                if (c == u'{')
                    regions.Open(line);
                else if (c == u'}')
                    regions.Close(line);
                ++i;
            }
        }
    }
    return regions.Take();
}

std::vector<FoldRegion> PascalRegions(const Lines& lines)
{
    RegionCollector regions;
    // Remembers which kind of comment is open, because each has its own closer and either can run
    // over several lines.
    enum { Code, Brace, Paren } comment = Code;
    for (int line = 0; line < int(lines.size()); ++line) {
        const QStringView text = lines[size_t(line)];
        int i = 0;
        while (i < text.size()) {
            if (comment != Code) {
                const int end = comment == Brace ? text.indexOf(u'}', i) : text.indexOf(QLatin1String("*)"), i);
                if (end < 0)
                    break;
                i = end + (comment == Brace ? 1 : 2);
                comment = Code;
                continue;
            }
            const QChar c = text[i];
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            if (c == u'/' && next == u'/')
                break;
            // In Pascal a brace opens a comment, not a block.
            if (c == u'{') {
                comment = Brace;
                ++i;
            } else if (c == u'(' && next == u'*') {
                comment = Paren;
                i += 2;
            } else if (c == u'\'') {
                i = SkipLiteral(text, i, false);
            } else if (IsIdentStart(c)) {
                const int start = i;
                while (i < text.size() && IsIdentChar(text[i]))
                    ++i;
                // The whole word is read before it is compared, so "beginning" does not count as
                // "begin".
                const QStringView word = text.sliced(start, i - start);
                // Every word that "end" closes opens a region, so that the ends pair up.
                if (IsKeyword(word, QLatin1StringView("begin")) || IsKeyword(word, QLatin1StringView("case")) ||
                    IsKeyword(word, QLatin1StringView("record")) || IsKeyword(word, QLatin1StringView("try")) ||
                    IsKeyword(word, QLatin1StringView("asm")))
                    regions.Open(line);
                else if (IsKeyword(word, QLatin1StringView("end")))
                    regions.Close(line);
            } else {
                ++i;
            }
        }
    }
    return regions.Take();
}

// The words of a Basic line outside its literals and its comment.
void BasicWords(QStringView text, std::vector<QStringView>& words)
{
    // The vector is reused from line to line and holds only the current line's words.
    words.clear();
    int i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // An apostrophe outside a literal starts a comment that runs to the end of the line.
        if (c == u'\'')
            break;
        if (c == u'"') {
            i = SkipLiteral(text, i, false);
        } else if (IsIdentStart(c)) {
            const int start = i;
            while (i < text.size() && IsIdentChar(text[i]))
                ++i;
            words.push_back(text.sliced(start, i - start));
        } else {
            ++i;
        }
    }
}

std::vector<FoldRegion> BasicRegions(const Lines& lines)
{
    RegionCollector regions;
    std::vector<QStringView> words;
    const auto is = [&words](size_t i, const char* keyword) { return IsKeyword(words[i], QLatin1StringView(keyword)); };
    for (int line = 0; line < int(lines.size()); ++line) {
        BasicWords(lines[size_t(line)], words);
        // Empty lines, comment-only lines and "rem" lines neither open nor close a region.
        if (words.empty() || is(0, "rem"))
            continue;
        // Only "end sub" and "end function" close a region; a line starting with "end", such as
        // "end if", opens nothing either.
        if (is(0, "end")) {
            if (words.size() > 1 && (is(1, "sub") || is(1, "function")))
                regions.Close(line);
            continue;
        }
        // "sub procedure Name", "sub function Name", "function Name", after any modifiers.
        size_t first = 0;
        // Modifiers are skipped first: in "public static function F", first becomes 2 and the line
        // opens a region.
        while (first < words.size() && (is(first, "public") || is(first, "private") || is(first, "static")))
            ++first;
        if (first < words.size() && (is(first, "sub") || is(first, "function")))
            regions.Open(line);
    }
    return regions.Take();
}

} // namespace

std::vector<FoldRegion> FindFoldRegions(const QStringList& lines, FoldLanguage language)
{
    // The views point into the caller's strings and are used only during this call.
    return FindFoldRegions(std::vector<QStringView>(lines.begin(), lines.end()), language);
}

std::vector<FoldRegion> FindFoldRegions(const std::vector<QStringView>& lines, FoldLanguage language)
{
    switch (language) {
    case FoldLanguage::C: return CRegions(lines);
    case FoldLanguage::Pascal: return PascalRegions(lines);
    case FoldLanguage::Basic: return BasicRegions(lines);
    // A language with no rules, or any value not listed here, gives no regions.
    case FoldLanguage::None: break;
    }
    return {};
}

FoldLanguage FoldLanguageOf(const Highlighter* highlighter)
{
    // The casts are tried in turn; a null highlighter fails each of them and gives None.
    if (dynamic_cast<const TSynCppSyn*>(highlighter))
        return FoldLanguage::C;
    if (dynamic_cast<const TSynPasSyn*>(highlighter))
        return FoldLanguage::Pascal;
    if (dynamic_cast<const TSynVBSyn*>(highlighter))
        return FoldLanguage::Basic;
    return FoldLanguage::None;
}

} // namespace pw
