/*
 * Highlights Basic source one token per ScanToken call: once a comment has begun, each further
 * character becomes a one-character comment token unless a link starts there; otherwise Dispatched
 * picks the routine for the current character, such as one that OtherCharProc returns. Each
 * routine moves m_run past its token and sets m_tokenKind. m_range records an asm block: IdentProc
 * sets RangeAsm on "asm" (not when "end" comes just before it) and RangeNormal on "end". Inside
 * that range ";" opens a comment and "#" reads a number rather than a directive. Keywords sit in
 * hash buckets that AddKeywords fills, each with a tag that tells IdentProc how to treat the word.
 */
#include "editor/VbHighlighter.h"

#include "platform/LanguageKeywords.h"

namespace pw {

namespace {

// Stored with each keyword; IdentProc switches on it, so "rem", "asm" and "end" can act beyond
// being shown as keywords.
enum KeywordTag { PlainKeyword, RemWord, AsmKeyword, EndKeyword };

} // namespace

// Summed as the header says, "rem" gives 18 + 5 + 13 = 36 in any case, and a digit adds nothing,
// so "a1" and "a" get the same sum and only the full comparison in KeywordMatches separates them.
int TSynVBSyn::CharHash(char16_t c)
{
    // Letters alike in either case 1 to 26, the underscore 31, digits nothing.
    return IsLetter(c) ? Upper(c) - 'A' + 1 : c == '_' ? 31 : 0;
}

void TSynVBSyn::AddKeywords(KeywordBuckets& buckets)
{
    for (const char* word : BasicKeywords()) {
        const QByteArray w(word);
        // The comparison is exact, so only a lower-case "asm" or "end" in the list gets its
        // special tag; every other entry is a plain keyword.
        buckets.Add(word, w == "asm" ? AsmKeyword : w == "end" ? EndKeyword : PlainKeyword);
    }
    // "rem" is added outside the list, so KeywordCount leaves it out and IdentProc turns it into
    // the start of a comment.
    buckets.Add("rem", RemWord);
}

int TSynVBSyn::KeywordCount()
{
    return int(BasicKeywords().size());
}

TSynVBSyn::TSynVBSyn(QObject* owner) : LanguageHighlighter(owner)
{
    const int link = StyleItalic | StyleUnderline;
    m_asm = AddAttribute(QStringLiteral("Assembler"), StyleBold, {Assembler}, 10);
    m_comment = AddAttribute(QStringLiteral("Comment"), StyleItalic, {Comment}, 0);
    m_directive = AddAttribute(QStringLiteral("Preprocessor"), StyleItalic, {Directive});
    // Identifier and Unrecognised tokens share one attribute; the last argument is the number
    // through which DefaultAttribute reaches an attribute.
    m_identifier = AddAttribute(QStringLiteral("Identifier"), 0, {Identifier, Unrecognised}, 1);
    m_key = AddAttribute(QStringLiteral("Reserved Word"), StyleBold, {Keyword}, 2);
    m_number = AddAttribute(QStringLiteral("Number"), 0, {Number});
    m_float = AddAttribute(QStringLiteral("Float"), 0, {Float});
    m_hex = AddAttribute(QStringLiteral("Hexadecimal"), 0, {Hexadecimal}, 6);
    m_binary = AddAttribute(QStringLiteral("Binary"), 0, {Binary});
    m_space = AddAttribute(QStringLiteral("Space"), 0, {Space}, 4);
    m_string = AddAttribute(QStringLiteral("String"), 0, {String}, 3);
    m_symbol = AddAttribute(QStringLiteral("Symbol"), 0, {Symbol}, 5);
    m_label = AddAttribute(QStringLiteral("Label"), 0, {Label}, 7);
    m_http = AddAttribute(QStringLiteral("Web link"), link, {WebLink}, 9);
    AddAttribute(QStringLiteral("Image link"), link, {ImageLink}, 11);
    AddAttribute(QStringLiteral("Active comment"), link, {ActiveComment}, 12);
}

bool TSynVBSyn::ShownAsAssembler() const
{
    // Links count as assembler code too; the token kind itself stays as scanned.
    return InAssemblerCode({RangeAsm}, {Comment, EndOfLine, Space, Directive});
}

TSynVBSyn::Proc TSynVBSyn::OtherCharProc(int c)
{
    // '$' opens a hexadecimal number and '#' a directive or, inside asm, a number; the remaining
    // listed signs all go to SymbolProc.
    switch (c) {
    case '$': return &TSynVBSyn::NumberProc;
    case '%': return &TSynVBSyn::BinaryProc;
    case '#': return &TSynVBSyn::NumberSignProc;
    case '"': return &TSynVBSyn::StringProc;
    case '\'': return &TSynVBSyn::ApostropheProc;
    case ';': return &TSynVBSyn::SemicolonProc;
    case '<': return &TSynVBSyn::LowerProc;
    case '>': return &TSynVBSyn::GreaterProc;
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '=':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}': return &TSynVBSyn::SymbolProc;
    default: return &TSynVBSyn::UnknownProc; // ! ? @ \ ` | ~ and 127 to 255
    }
}

// Without this reset, a line following one that ended inside a comment would be read by ScanToken
// as comment from its first character.
void TSynVBSyn::BeforeFirstToken()
{
    // Nothing of the previous line's last token may decide how this line starts.
    m_tokenKind = Unrecognised;
}

void TSynVBSyn::ScanToken()
{
    // m_tokenKind still holds the previous token's kind here. Once a comment has started, the
    // rest of the line is comment, searched for links at every character.
    const int previous = m_tokenKind;
    // After a comment token the current character is checked for a link; the first character after
    // a link is not checked again but is taken as comment, and the one after that is checked once
    // more.
    const bool afterComment = previous == Comment;
    const bool afterLink = previous == WebLink || previous == ImageLink || previous == ActiveComment;
    if (afterComment) {
        if (const LinkType link = LinkAt(m_run); link != LinkType::None)
            return LinkToken(link, WebLink);
    }
    // The line's terminating zero is never taken as comment; it goes to Dispatched like any other
    // character.
    if ((afterComment || afterLink) && At(m_run) != 0) {
        m_tokenKind = Comment;
        ++m_run;
        return;
    }
    Dispatched();
}

// Example: in "end asm" the word starts at 4 and characters 0 to 2 read "end"; the character at 3
// is not checked, so any single separator works.
bool TSynVBSyn::EndBefore(int wordStart) const
{
    // "end asm": the three characters ending one before the word. A word too near the start of
    // the line has none.
    if (wordStart < 4)
        return false;
    return Upper(At(wordStart - 4)) == 'E' && Upper(At(wordStart - 3)) == 'N' && Upper(At(wordStart - 2)) == 'D';
}

void TSynVBSyn::IdentProc()
{
    const int start = m_run;
    int length = 0;
    const int hash = WordHashAt(start, &length);
    m_tokenKind = Identifier;
    // A word whose hash reaches BucketCount has no bucket and stays an identifier.
    if (hash < BucketCount) {
        for (const auto& keyword : KeywordBucket(hash)) {
            // Words of the same hash share a bucket; the first entry that matches the whole word
            // decides its kind.
            if (!KeywordMatches(keyword.word, start, length, true))
                continue;
            switch (keyword.tag) {
            // CommentFrom(start + 1) begins the link search at the word's second character;
            // returning here skips the label check below.
            case RemWord:
                m_tokenKind = Comment;
                CommentFrom(start + 1);
                return;
            case AsmKeyword:
                m_tokenKind = Keyword;
                // "end asm" closes a block and must not open a new one, so only an "asm" without
                // "end" just before it enters RangeAsm and sets m_asmStart.
                if (!EndBefore(start)) {
                    m_range = RangeAsm;
                    m_asmStart = true;
                }
                break;
            case EndKeyword:
                m_tokenKind = Keyword;
                // Any "end" leaves the asm range, whatever word follows it.
                m_range = RangeNormal;
                break;
            default: m_tokenKind = Keyword; break;
            }
            break;
        }
    }
    m_run = start + length;
    // Any word directly followed by ":" is shown as a label, a keyword too; a range change made
    // above still holds.
    if (At(m_run) == ':')
        m_tokenKind = Label; // the colon is the next token
}

void TSynVBSyn::CommentFrom(int linksFrom)
{
    // The comment runs to the end of the line or to a link, searched from `linksFrom` on.
    ++m_run;
    // From ApostropheProc this loop moves nothing past the first step; from SemicolonProc it also
    // passes the character after the ";" before links are searched.
    while (m_run < linksFrom && At(m_run) != 0)
        ++m_run;
    SkipToLink();
}

void TSynVBSyn::NumberProc()
{
    const char16_t first = At(m_run);
    // hexRun also takes "X" and "x", so the "x" of "0x1F" is consumed along with the digits.
    const auto hexRun = [this] {
        while (IsHexDigit(At(m_run)) || At(m_run) == 'X' || At(m_run) == 'x')
            ++m_run;
    };
    ++m_run;
    // "$" marks hexadecimal whatever follows: "$FF" is one token, and a lone "$" is a
    // one-character hexadecimal token.
    if (first == '$') {
        m_tokenKind = Hexadecimal;
        hexRun();
        return;
    }
    const char16_t second = At(m_run);
    const char16_t third = At(m_run + 1);
    // Example: "0x1F" is hexadecimal, while "0x" followed by a non-hex character falls through and
    // reads as the decimal "0", ending before the "x".
    if (first == '0' && (second == 'X' || second == 'x') && IsHexDigit(third)) {
        m_tokenKind = Hexadecimal;
        hexRun();
        return;
    }
    // "0b101" is consumed as b, 1, 0, 1 after the leading 0.
    if (first == '0' && (second == 'B' || second == 'b') && (third == '0' || third == '1')) {
        m_tokenKind = Hexadecimal; // 0b numbers are shown like hexadecimal ones
        for (char16_t c = At(m_run); c == '0' || c == '1' || c == 'B' || c == 'b'; c = At(m_run))
            ++m_run;
        return;
    }
    // Reached from NumberSignProc, first is "#", which matches neither prefix, so "#12" ends up
    // here as a Number.
    m_tokenKind = Number;
    // Example: "2.5e+3" is one Float; in "1..5" the range dots stop the number at "1"; in "1-2"
    // the "-" stops it because no exponent letter comes before it.
    for (;;) {
        const char16_t c = At(m_run);
        if (c == '.') {
            if (At(m_run + 1) == '.')
                return;
            m_tokenKind = Float;
        } else if (c == 'E' || c == 'e') {
            m_tokenKind = Float;
        } else if (c == '+' || c == '-') {
            // A sign belongs to the number only right after the exponent letter of a float.
            const char16_t prev = At(m_run - 1);
            if (m_tokenKind != Float || (prev != 'E' && prev != 'e'))
                return;
        } else if (!IsDigit(c)) {
            return;
        }
        ++m_run;
    }
}

void TSynVBSyn::NumberSignProc()
{
    // In an asm block "#" starts a number instead of a directive.
    if (m_range == RangeAsm)
        return NumberProc();
    m_tokenKind = Directive;
    ++m_run;
    // Example: in "#If X 'note" the directive ends before the apostrophe, so the comment is
    // scanned as a comment; a second "#" is taken into the directive and ends it.
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0 || c == '\'')
            return;
        ++m_run;
        if (c == '#')
            return;
    }
}

void TSynVBSyn::StringProc()
{
    m_tokenKind = String;
    // An opening of three quotes is passed over whole, otherwise just the one quote; the string
    // then runs to the next quote, which it includes, or to the line end, so an empty "" closes at
    // its second quote.
    m_run += At(m_run + 1) == '"' && At(m_run + 2) == '"' ? 3 : 1;
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        ++m_run;
        if (c == '"')
            return;
    }
}

void TSynVBSyn::ApostropheProc()
{
    m_tokenKind = Comment;
    CommentFrom(m_run + 1);
}

void TSynVBSyn::SemicolonProc()
{
    // In asm blocks ";" starts a comment; elsewhere it is an ordinary symbol.
    if (m_range == RangeAsm) {
        m_tokenKind = Comment;
        CommentFrom(m_run + 2);
        return;
    }
    SymbolProc();
}

void TSynVBSyn::LowerProc()
{
    // "<", "<=", "<>" and "<<" are single symbols, and a "<" after "<=" or "<>" joins them too, as
    // in "<><".
    m_tokenKind = Symbol;
    ++m_run;
    if (At(m_run) == '=' || At(m_run) == '>')
        ++m_run;
    if (At(m_run) == '<')
        ++m_run;
}

void TSynVBSyn::GreaterProc()
{
    // ">", ">=", ">>" and ">=>" each make one symbol.
    m_tokenKind = Symbol;
    ++m_run;
    if (At(m_run) == '=')
        ++m_run;
    if (At(m_run) == '>')
        ++m_run;
}

} // namespace pw
