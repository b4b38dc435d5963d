/*
 * Splits each line of C or C++ into coloured tokens, one token per call of ScanToken, which either
 * resumes a construct left open by the line before or, in the normal case, hands the character at
 * m_run to a proc through Dispatched, with OtherCharProc mapping punctuation to its proc. m_range
 * is the state carried from line to line: block comments, strings, directives and line comments
 * continued by a final backslash, a link inside a comment, and assembler code after an asm keyword
 * or inside its braces. BeforeFirstToken drops the ranges that cannot outlive a line break before
 * a line's first token. Every proc sets m_tokenKind and moves m_run past its token; keywords come
 * from CKeywords, bucketed by CharHash.
 */
#include "editor/CppHighlighter.h"

#include "platform/LanguageKeywords.h"

namespace pw {

namespace {

// The tag kept with each keyword: AsmKeyword makes IdentProc switch to the assembler range.
enum KeywordTag { PlainKeyword, AsmKeyword };

} // namespace

// Example: 'A' gives 1 and 'a' (97) gives 97 - 95 = 2, so 'B' and 'a' share a value; anything but
// an ASCII letter counts 0.
int TSynCppSyn::CharHash(char16_t c)
{
    // A to Z count 1 to 26, a to z 2 to 27.
    return c >= 'A' && c <= 'Z' ? c - 'A' + 1 : c >= 'a' && c <= 'z' ? c - 95 : 0;
}

void TSynCppSyn::AddKeywords(KeywordBuckets& buckets)
{
    for (const char* word : CKeywords()) {
        const QByteArray w(word);
        // The three spellings of the assembler keyword are tagged so that scanning them starts an
        // assembler range.
        buckets.Add(word, w == "asm" || w == "_asm" || w == "__asm" ? AsmKeyword : PlainKeyword);
    }
}

TSynCppSyn::TSynCppSyn(QObject* owner) : LanguageHighlighter(owner)
{
    // The underlined italic style shared by the three link attributes below.
    const int link = StyleItalic | StyleUnderline;
    m_asm = AddAttribute(QStringLiteral("Assembler"), 0, {Assembler});
    m_comment = AddAttribute(QStringLiteral("Comment"), StyleItalic, {Comment}, 0);
    m_directive = AddAttribute(QStringLiteral("Preprocessor"), 0, {Directive});
    m_identifier = AddAttribute(QStringLiteral("Identifier"), 0, {Identifier}, 1);
    m_invalid = AddAttribute(QStringLiteral("Illegal Char"), 0, {Illegal});
    m_key = AddAttribute(QStringLiteral("Reserved Word"), StyleBold, {Keyword}, 2);
    m_number = AddAttribute(QStringLiteral("Number"), 0, {Number});
    m_float = AddAttribute(QStringLiteral("Float"), 0, {Float});
    m_hex = AddAttribute(QStringLiteral("Hexadecimal"), 0, {Hexadecimal});
    m_octal = AddAttribute(QStringLiteral("Octal"), 0, {Octal});
    m_binary = AddAttribute(QStringLiteral("Binary"), 0, {Binary});
    m_space = AddAttribute(QStringLiteral("Space"), 0, {Space}, 4);
    m_space->SetForeground(TColor(0xFF000005)); // the system window colour
    m_string = AddAttribute(QStringLiteral("String"), 0, {String}, 3);
    m_char = AddAttribute(QStringLiteral("Character"), 0, {Character});
    m_symbol = AddAttribute(QStringLiteral("Symbol"), 0, {Symbol}, 5);
    m_http = AddAttribute(QStringLiteral("Web link"), link, {WebLink}, 9);
    m_img = AddAttribute(QStringLiteral("Image link"), link, {ImageLink}, 11);
    m_ac = AddAttribute(QStringLiteral("Active comment"), link, {ActiveComment}, 12);
}

bool TSynCppSyn::ShownAsAssembler() const
{
    return InAssemblerCode({RangeAsm, RangeAsmBlock}, {Comment, EndOfLine, Space, WebLink, ImageLink, ActiveComment});
}

TSynCppSyn::Proc TSynCppSyn::OtherCharProc(int c)
{
    switch (c) {
    case '"': return &TSynCppSyn::StringProc;
    case '\'': return &TSynCppSyn::CharProc;
    case '#': return &TSynCppSyn::DirectiveProc;
    case '/': return &TSynCppSyn::SlashProc;
    case '.': return &TSynCppSyn::PeriodProc;
    case '{': return &TSynCppSyn::BraceOpenProc;
    case '}': return &TSynCppSyn::BraceCloseProc;
    case ';': return &TSynCppSyn::SemicolonProc;
    case '!':
    case '%':
    case '&':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case ':':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case ']':
    case '^':
    case '|':
    case '~': return &TSynCppSyn::SymbolProc;
    default: return &TSynCppSyn::IllegalProc; // at sign, dollar, backslash, backquote, 127 and up
    }
}

void TSynCppSyn::BeforeFirstToken()
{
    // An asm statement without braces ends with its line; an empty line (m_length 0) has no final
    // backslash, so a continued string, directive or line comment stops there.
    if (m_range == RangeAsm)
        m_range = RangeNormal;
    else if (m_length == 0 && (m_range == RangeString || m_range == RangeDirective || m_range == RangeLineComment))
        m_range = RangeNormal;
}

void TSynCppSyn::ScanToken()
{
    switch (m_range) {
    case RangeComment:
    case RangeAsmComment:
    case RangeAsmBlockComment:
    case RangeDirectiveComment:
        // Inside a block comment a link is scanned as its own WebLink token; otherwise the comment
        // runs on to its end or to the next link.
        if (const LinkType link = LinkAt(m_run); link != LinkType::None)
            LinkToken(link, WebLink);
        else
            BlockCommentContinue();
        return;
    case RangeAsm:
    case RangeAsmBlock: Dispatched(); return;
    case RangeString: ContinueLine(String, &TSynCppSyn::StringBody); return;
    case RangeDirective: ContinueLine(Directive, &TSynCppSyn::DirectiveBody); return;
    case RangeCommentLink: LinkedLineComment(Comment, WebLink, RangeNormal); return;
    case RangeLineComment: ContinueLine(Comment, &TSynCppSyn::LineCommentWithLinks); return;
    default:
        // Any other range resumes as normal code.
        m_range = RangeNormal;
        Dispatched();
        return;
    }
}

// A string, directive or line comment continued from the line before: the construct goes on from
// the line start and ends on this line unless it ends in a backslash again.
void TSynCppSyn::ContinueLine(int kind, void (TSynCppSyn::*body)())
{
    // A zero character marks the end of the line throughout this scanner.
    if (At(m_run) == 0)
        return NullProc();
    m_tokenKind = kind;
    // The range goes back to normal first; the body sets a continuation range again only if this
    // line also ends in a backslash.
    m_range = RangeNormal;
    (this->*body)();
}

void TSynCppSyn::LineBreakProc()
{
    m_tokenKind = Space;
    ++m_run;
    // A line break ends a one-statement asm range, not an asm brace block.
    if (m_range == RangeAsm)
        m_range = RangeNormal;
}

void TSynCppSyn::IdentProc()
{
    const int start = m_run;
    int length = 0;
    const int hash = WordHashAt(start, &length);
    m_tokenKind = Identifier;
    // A hash at or past BucketCount can match no keyword, so the word stays an identifier.
    if (hash < BucketCount) {
        for (const auto& keyword : KeywordBucket(hash)) {
            if (!KeywordMatches(keyword.word, start, length, false))
                continue;
            m_tokenKind = Keyword;
            if (keyword.tag == AsmKeyword) {
                m_range = RangeAsm;
                m_asmStart = true;
            }
            break;
        }
    }
    // The token always covers the whole word measured by WordHashAt, keyword or not.
    m_run = start + length;
}

void TSynCppSyn::NumberProc()
{
    ScanNumber(m_run);
}

void TSynCppSyn::PeriodProc()
{
    // "..." is one three-character symbol; a period with a digit after it starts a number such as
    // ".5".
    if (At(m_run + 1) == '.' && At(m_run + 2) == '.') {
        m_tokenKind = Symbol;
        m_run += 3;
    } else if (IsDigit(At(m_run + 1))) {
        // ".5": the number starts at the period. (Taking the character before the period as the
        // number's first one read before the start of a line at column 0.)
        ScanNumber(m_run);
    } else {
        m_tokenKind = Symbol;
        ++m_run;
    }
}

// Walks the number character by character, refining its kind: a leading 0 then 0-7 makes Octal,
// "0b" Binary, "0x" Hexadecimal, and a period, exponent or f suffix Float. Example "1.5f": '.'
// sets Float, '5' passes, 'f' (no f before, prev not L) keeps Float. A letter found twice where
// occursBefore checks, or one that does not fit the kind, gives Illegal.
void TSynCppSyn::ScanNumber(int first)
{
    m_tokenKind = Number;
    // Whether either character already appears in the number from first up to the current
    // position.
    const auto occursBefore = [this, first](char16_t a, char16_t b) {
        for (int i = first; i < m_run; ++i)
            if (At(i) == a || At(i) == b)
                return true;
        return false;
    };
    for (;;) {
        const char16_t c = At(m_run);
        const char16_t prev = m_run > first ? At(m_run - 1) : char16_t(0);
        const char16_t next = At(m_run + 1);
        // The position right after a leading zero, where x, b or a digit decides the base.
        const bool second = m_run == first + 1 && At(first) == '0';
        switch (c) {
        case '.':
            // A second period leaves both periods to PeriodProc.
            if (next == '.')
                goto stop;
            // "0x1." is Illegal, and the token ends before the period.
            if (m_tokenKind == Hexadecimal) {
                m_tokenKind = Illegal;
                return;
            }
            m_tokenKind = Float;
            break;
        case '+':
        case '-':
            // A sign belongs to the number only as a float exponent's sign, as in "1e-3"; in "1+2"
            // it ends the number.
            if (m_tokenKind != Float || (prev != 'E' && prev != 'e'))
                goto stop;
            ++m_run;
            // The sign is taken in; with neither digit nor sign after it ("1e+") the token is
            // Illegal.
            if (next == '+' || next == '-' || IsDigit(next))
                continue;
            m_tokenKind = Illegal;
            return;
        case '0':
        case '1':
            if (second)
                m_tokenKind = Octal;
            break;
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
            if (second)
                m_tokenKind = Octal;
            else if (m_tokenKind == Binary)
                m_tokenKind = Illegal;
            break;
        case '8':
        case '9':
            // "09" is Illegal; "0.9" is not, as the period made it Float first.
            if (At(first) == '0' && m_tokenKind != Hexadecimal && m_tokenKind != Float)
                m_tokenKind = Illegal;
            break;
        case 'A':
        case 'C':
        case 'D':
        case 'a':
        case 'c':
        case 'd':
            // These letters are digits only in a hex number; elsewhere they end it, and the
            // glued-letter check below then marks it.
            if (m_tokenKind != Hexadecimal)
                goto stop;
            break;
        case 'B':
        case 'b':
            if (m_tokenKind == Hexadecimal)
                break;
            // "0b1": b right after a leading zero and before a binary digit makes Binary.
            if (second && (next == '0' || next == '1')) {
                m_tokenKind = Binary;
                break;
            }
            goto stop;
        case 'E':
        case 'e':
            if (m_tokenKind == Hexadecimal)
                break;
            // An exponent needs a digit before it, comes once, and a sign or digit must follow:
            // "1e5" is Float, "1e" stops at the e.
            if (!IsDigit(prev))
                goto stop;
            if (occursBefore('E', 'e')) {
                m_tokenKind = Illegal;
                return;
            }
            if (next == '+' || next == '-' || IsDigit(next)) {
                m_tokenKind = Float;
                break;
            }
            goto stop;
        case 'F':
        case 'f':
            if (m_tokenKind == Hexadecimal)
                break;
            if (occursBefore('F', 'f')) {
                m_tokenKind = Illegal;
                return;
            }
            // "1.0lf": the f after l ends the number, and the glued f then makes it Illegal.
            if (m_tokenKind == Float && (prev == 'L' || prev == 'l'))
                goto stop;
            m_tokenKind = Float;
            break;
        case 'L':
        case 'l':
            if (occursBefore('L', 'l')) {
                m_tokenKind = Illegal;
                return;
            }
            if (m_tokenKind == Float && (prev == 'F' || prev == 'f'))
                goto stop;
            break;
        case 'U':
        case 'u':
            // A u after a float ends it ("1.5u" then turns Illegal as a glued letter).
            if (m_tokenKind == Float)
                goto stop;
            if (occursBefore('U', 'u')) {
                m_tokenKind = Illegal;
                return;
            }
            break;
        case 'X':
        case 'x':
            // "0x1F" starts a hex number; any other x ends as Illegal, either here ("0x;" takes in
            // the x) or through the glued-letter check ("12x").
            if (second && IsHexDigit(next)) {
                m_tokenKind = Hexadecimal;
                break;
            }
            if (IsIdentChar(next))
                goto stop;
            if (At(first + 1) == 'X' || At(first + 1) == 'x') {
                ++m_run;
                m_tokenKind = Illegal;
                return;
            }
            goto stop;
        // A j is taken in as part of the number wherever it comes.
        case 'j': break;
        default: goto stop;
        }
        ++m_run;
    }
stop:
    // "12abc": a number glued to a word is no number.
    if (IsLetter(At(m_run)) || At(m_run) == '_')
        m_tokenKind = Illegal;
}

void TSynCppSyn::StringProc()
{
    m_tokenKind = String;
    ++m_run;
    StringBody();
}

void TSynCppSyn::StringBody()
{
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        // FinalBackslash is asked before the escape check, so a backslash ending the line carries
        // the string on instead of being skipped as an escape.
        if (FinalBackslash(RangeString))
            return;
        if (c == '\\') {
            const char16_t next = At(m_run + 1);
            // An escaped quote or backslash is stepped over whole, so "\"" does not end the
            // string.
            m_run += next == '"' || next == '\\' ? 2 : 1;
            continue;
        }
        ++m_run;
        if (c == '"')
            return;
    }
}

// Like a string, but a character literal does not continue onto the next line: an open one ends
// with its line.
void TSynCppSyn::CharProc()
{
    m_tokenKind = Character;
    ++m_run;
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (c == '\\' && (At(m_run + 1) == '\'' || At(m_run + 1) == '\\')) {
            m_run += 2;
            continue;
        }
        ++m_run;
        if (c == '\'')
            return;
    }
}

void TSynCppSyn::DirectiveProc()
{
    bool firstNonBlank = true;
    // A directive's '#' must have only blanks (codes up to 32) before it on the line.
    for (int i = 0; i < m_run && firstNonBlank; ++i)
        firstNonBlank = At(i) <= 32;
    // A '#' after other text or inside assembler is a one-character Illegal token.
    if (!firstNonBlank || m_range == RangeAsm || m_range == RangeAsmBlock) {
        m_tokenKind = Illegal;
        ++m_run;
        return;
    }
    m_tokenKind = Directive;
    ++m_run;
    DirectiveBody();
}

void TSynCppSyn::DirectiveBody()
{
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (c == '/' && At(m_run + 1) == '/') {
            m_range = RangeNormal;
            return;
        }
        if (c == '/' && At(m_run + 1) == '*') {
            m_range = RangeDirectiveComment;
            return;
        }
        if (FinalBackslash(RangeDirective))
            return;
        ++m_run;
    }
}

void TSynCppSyn::SlashProc()
{
    const char16_t next = At(m_run + 1);
    if (next == '*') {
        m_tokenKind = Comment;
        // The comment's range remembers what it interrupted (asm, asm block or code); if it closes
        // on this line the old range comes straight back, otherwise BlockCommentContinue restores
        // it on the line where it closes.
        const int back = m_range;
        m_range = back == RangeAsm ? RangeAsmComment : back == RangeAsmBlock ? RangeAsmBlockComment : RangeComment;
        m_run += 2;
        if (BlockCommentToEnd(false))
            m_range = back;
        return;
    }
    if (next == '/') {
        m_tokenKind = Comment;
        // Only a line comment in normal code is split at links and continued by a final backslash;
        // in other ranges it just runs to the line's end.
        const bool normal = m_range == RangeNormal;
        m_run += 2;
        LineCommentBody(normal);
        return;
    }
    m_tokenKind = Symbol;
    // "/=" is one two-character symbol.
    m_run += next == '=' ? 2 : 1;
}

void TSynCppSyn::LineCommentWithLinks()
{
    LineCommentBody(true);
}

void TSynCppSyn::LineCommentBody(bool linksAndContinuation)
{
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (linksAndContinuation) {
            if (LinkAt(m_run) != LinkType::None) {
                // The comment token stops before the link; RangeCommentLink makes ScanToken take
                // the link up next.
                m_range = RangeCommentLink;
                return;
            }
            if (FinalBackslash(RangeLineComment))
                return;
        }
        ++m_run;
    }
}

void TSynCppSyn::BlockCommentContinue()
{
    if (At(m_run) == 0)
        return NullProc();
    m_tokenKind = Comment;
    if (!BlockCommentToEnd(true))
        return;
    switch (m_range) {
    case RangeAsmComment: m_range = RangeAsm; break;
    case RangeAsmBlockComment: m_range = RangeAsmBlock; break;
    // A comment inside a directive gives the rest of the line back to the directive; at the line's
    // end the directive is over.
    case RangeDirectiveComment: m_range = At(m_run) != 0 ? RangeDirective : RangeNormal; break;
    default: m_range = RangeNormal; break;
    }
}

// Scans a block comment up to and past its "*/"; false when the line or, with `stopAtLinks`, a
// link comes first. A link may start at any character after the first, except right after an
// asterisk.
bool TSynCppSyn::BlockCommentToEnd(bool stopAtLinks)
{
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return false;
        if (c == '*' && At(m_run + 1) == '/') {
            m_run += 2;
            return true;
        }
        ++m_run;
        if (stopAtLinks && c != '*' && LinkAt(m_run) != LinkType::None)
            return false;
    }
}

void TSynCppSyn::IllegalProc()
{
    OneCharToken(Illegal);
}

void TSynCppSyn::BraceOpenProc()
{
    OneCharToken(Symbol);
    // A brace right after asm turns the one-statement range into an asm block that lasts to the
    // closing brace, over any number of lines.
    if (m_range == RangeAsm) {
        m_range = RangeAsmBlock;
        m_asmStart = true;
    }
}

void TSynCppSyn::BraceCloseProc()
{
    OneCharToken(Symbol);
    if (m_range == RangeAsmBlock)
        m_range = RangeNormal;
}

void TSynCppSyn::SemicolonProc()
{
    OneCharToken(Symbol);
    // A semicolon ends a one-statement asm range.
    if (m_range == RangeAsm)
        m_range = RangeNormal;
}

// Takes the longest operator it knows: for "<<=", c and next are both '<' and the third character
// is '=', so length 3; "->" gives 2.
void TSynCppSyn::SymbolProc()
{
    m_tokenKind = Symbol;
    const char16_t c = At(m_run);
    const char16_t next = At(m_run + 1);
    int length = 1;
    switch (c) {
    case '&': length = next == '&' || next == '=' ? 2 : 1; break;
    case ':': length = next == ':' ? 2 : 1; break;
    case '=': length = next == '=' ? 2 : 1; break;
    case '!':
    case '%':
    case '*':
    case '^': length = next == '=' ? 2 : 1; break;
    case '|': length = next == '|' || next == '=' ? 2 : 1; break;
    case '+': length = next == '+' || next == '=' ? 2 : 1; break;
    case '-': length = next == '-' || next == '=' || next == '>' ? 2 : 1; break;
    case '>':
    case '<':
        if (next == '=')
            length = 2;
        else if (next == c)
            length = At(m_run + 2) == '=' ? 3 : 2;
        break;
    default: break;
    }
    m_run += length;
}

} // namespace pw
