/*
 * Splits a line of Pascal into highlighted tokens: each call reads from m_run, advances it past
 * one token and sets m_tokenKind. m_range carries state from token to token and from line to line:
 * an unclosed comment or directive, an asm block, or a property or exports clause. Identifiers are
 * looked up in keyword buckets whose tags tell IdentProc which ranges a keyword opens or closes
 * and in which ranges a word counts as a keyword at all. ScanToken first resumes any open comment
 * or directive; OtherCharProc picks the method for a punctuation character.
 */
#include "editor/PasHighlighter.h"

#include "platform/LanguageKeywords.h"

namespace pw {

namespace {

// Stored with each keyword in the buckets: IdentProc switches m_range on the opener tags and skips
// the word tags outside the clause they belong to.
enum KeywordTag {
    PlainKeyword,
    AsmKeyword,      // opens an asm block
    EndKeyword,      // ends asm blocks and clauses
    ExportsKeyword,  // opens an exports clause
    PropertyKeyword, // opens a property clause
    PropertyWord,    // a keyword only inside a property clause
    ExportsWord,     // a keyword only inside an exports clause
    ClauseWord,      // a keyword inside either clause
};

// Added with the PropertyWord tag, so they are keywords only while m_range is RangeProperty.
const char* const kPropertyWords[] = {
    "Implements", "Nodefault", "Read", "Readonly", "Stored", "Write", "Writeonly",
};

} // namespace

// Letters count the same in either case: 'b' and 'B' both give 2; any other character gives 0.
int TSynPasSyn::CharHash(char16_t c)
{
    // A to Z and a to z alike count 1 to 26.
    return IsLetter(c) ? Upper(c) - 'A' + 1 : 0;
}

// Every Pascal keyword is plain except the four that change the range; "Index" then counts in
// either clause and "name" only in an exports clause.
void TSynPasSyn::AddKeywords(KeywordBuckets& buckets)
{
    for (const char* word : PascalKeywords()) {
        const QByteArray w(word);
        int tag = PlainKeyword;
        if (w == "Asm")
            tag = AsmKeyword;
        else if (w == "End")
            tag = EndKeyword;
        else if (w == "Exports")
            tag = ExportsKeyword;
        else if (w == "Property")
            tag = PropertyKeyword;
        buckets.Add(word, tag);
    }
    for (const char* word : kPropertyWords)
        buckets.Add(word, PropertyWord);
    buckets.Add("Index", ClauseWord);
    buckets.Add("name", ExportsWord);
}

TSynPasSyn::TSynPasSyn(QObject* owner) : LanguageHighlighter(owner)
{
    // Both link kinds and active comments are drawn italic and underlined.
    const int link = StyleItalic | StyleUnderline;
    m_asm = AddAttribute(QStringLiteral("Assembler"), 0, {Assembler});
    m_comment = AddAttribute(QStringLiteral("Comment"), StyleItalic, {Comment}, 0);
    m_directive = AddAttribute(QStringLiteral("Preprocessor"), StyleItalic, {Directive});
    m_identifier = AddAttribute(QStringLiteral("Identifier"), 0, {Identifier}, 1);
    m_key = AddAttribute(QStringLiteral("Reserved Word"), StyleBold, {Keyword}, 2);
    m_number = AddAttribute(QStringLiteral("Number"), 0, {Number});
    m_float = AddAttribute(QStringLiteral("Float"), 0, {Float});
    m_hex = AddAttribute(QStringLiteral("Hexadecimal"), 0, {Hexadecimal});
    m_binary = AddAttribute(QStringLiteral("Binary"), 0, {Binary});
    m_space = AddAttribute(QStringLiteral("Space"), 0, {Space}, 4);
    m_string = AddAttribute(QStringLiteral("String"), 0, {String}, 3);
    m_char = AddAttribute(QStringLiteral("Character"), 0, {CharacterCode});
    m_symbol = AddAttribute(QStringLiteral("Symbol"), 0, {Symbol, Unrecognised}, 5);
    m_label = AddAttribute(QStringLiteral("Label"), 0, {Label}, 7);
    m_http = AddAttribute(QStringLiteral("Web link"), link, {WebLink}, 9);
    m_img = AddAttribute(QStringLiteral("Image link"), link, {ImageLink}, 11);
    m_ac = AddAttribute(QStringLiteral("Active comment"), link, {ActiveComment}, 12);
}

void ApplyGeneratedCodeFormColors(TSynPasSyn& highlighter)
{
    // Packs red into the low byte, green into the next and blue into the third: rgb(0, 128, 0)
    // gives 0x008000.
    const auto rgb = [](int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); };
    highlighter.AsmAttri()->SetForeground(rgb(255, 0, 0));
    highlighter.CommentAttri()->SetForeground(rgb(0, 128, 0));
    highlighter.DirectiveAttri()->SetForeground(rgb(128, 0, 255));
    highlighter.NumberAttri()->SetForeground(rgb(0, 128, 0));
    highlighter.FloatAttri()->SetForeground(rgb(128, 0, 0));
    highlighter.HexAttri()->SetForeground(rgb(0, 128, 0));
    highlighter.StringAttri()->SetForeground(rgb(254, 166, 1));
}

bool TSynPasSyn::ShownAsAssembler() const
{
    return InAssemblerCode({RangeAsm}, {Comment, EndOfLine, Space, Directive});
}

// Characters below 127 without a method of their own are symbols; '|' and 127 up are unknown. ':'
// and '>' share one method because each may be followed by '='.
TSynPasSyn::Proc TSynPasSyn::OtherCharProc(int c)
{
    switch (c) {
    case '$': return &TSynPasSyn::HexProc;
    case '%': return &TSynPasSyn::BinaryProc;
    case '#': return &TSynPasSyn::CharCodeProc;
    case '\'': return &TSynPasSyn::StringProc;
    case '(': return &TSynPasSyn::RoundOpenProc;
    case '{': return &TSynPasSyn::BraceOpenProc;
    case '/': return &TSynPasSyn::SlashProc;
    case ';': return &TSynPasSyn::SemicolonProc;
    case ':':
    case '>': return &TSynPasSyn::ColonOrGreaterProc;
    case '<': return &TSynPasSyn::LowerProc;
    case '@': return &TSynPasSyn::AtSignProc;
    case '.': return &TSynPasSyn::PointProc;
    case '|': return &TSynPasSyn::UnknownProc;
    default: return c < 127 ? &TSynPasSyn::SymbolProc : &TSynPasSyn::UnknownProc; // 127 to 255 unknown
    }
}

void TSynPasSyn::ScanToken()
{
    // An open comment or directive continues before any other scanning; at the line's end
    // (character 0) NullProc runs instead. In brace comments and directives a link at the run
    // position becomes its own WebLink token, which is why BraceBody stops before a link.
    switch (m_range) {
    case RangeParenComment:
    case RangeAsmParenComment:
        if (At(m_run) == 0)
            return NullProc();
        m_tokenKind = Comment;
        ParenCommentBody();
        return;
    case RangeBraceComment:
    case RangeAsmBraceComment:
    case RangeDirective:
    case RangeAsmDirective:
        if (const LinkType link = LinkAt(m_run); link != LinkType::None)
            LinkToken(link, WebLink);
        else if (At(m_run) == 0)
            NullProc();
        else
            BraceBody();
        return;
    // A line comment cut by a link resumes here, with the range it interrupted.
    case RangeLineComment: LinkedLineComment(Comment, WebLink, m_savedRange); return;
    default: Dispatched(); return;
    }
}

void TSynPasSyn::IdentProc()
{
    const int start = m_run;
    int length = 0;
    const int hash = WordHashAt(start, &length);
    // A letter run followed by a digit or an underscore is compared one character longer, so
    // "Begin1" never equals "Begin".
    const char16_t stop = At(start + length);
    if (IsDigit(stop) || stop == '_')
        ++length;

    // Example "Begin1": the letters give length 5, the digit makes it 6, so KeywordMatches fails
    // against "Begin" and the token stays an identifier.
    m_tokenKind = Identifier;
    if (hash < BucketCount) {
        for (const auto& keyword : KeywordBucket(hash)) {
            const int tag = keyword.tag;
            if ((tag == PropertyWord && m_range != RangeProperty) || (tag == ExportsWord && m_range != RangeExports) ||
                (tag == ClauseWord && m_range != RangeProperty && m_range != RangeExports))
                continue;
            if (!KeywordMatches(keyword.word, start, length, true))
                continue;
            m_tokenKind = Keyword;
            // "Asm" opens an asm block and flags its start; "End" closes asm blocks and clauses
            // alike.
            switch (tag) {
            case AsmKeyword:
                m_range = RangeAsm;
                m_asmStart = true;
                break;
            case EndKeyword: m_range = RangeNormal; break;
            case ExportsKeyword: m_range = RangeExports; break;
            case PropertyKeyword: m_range = RangeProperty; break;
            default: break;
            }
            break;
        }
    }
    m_run = start + length;
    while (IsIdentChar(At(m_run)))
        ++m_run;
    // An identifier followed by ':' as the line's last character is taken as a label, the colon
    // included.
    if (At(m_run) == ':' && At(m_run + 1) == 0) {
        ++m_run;
        m_tokenKind = Label;
    }
}

void TSynPasSyn::NumberProc()
{
    m_tokenKind = Number;
    ++m_run;
    // Example "1.5e-3": '.' (not followed by '.') and 'e' make a Float, and '-' is accepted only
    // right after that 'e'. "1..5" stops at the first '.', leaving the range operator. "0x1F"
    // becomes Hexadecimal after the '0' and ends after the hex digits.
    for (;;) {
        const char16_t c = At(m_run);
        const char16_t prev = At(m_run - 1);
        switch (c) {
        case 'E':
        case 'e': m_tokenKind = Float; break;
        case '+':
        case '-':
            if (m_tokenKind != Float || (prev != 'E' && prev != 'e'))
                return;
            break;
        case '.':
            if (At(m_run + 1) == '.')
                return;
            m_tokenKind = Float;
            break;
        case 'X':
        case 'x':
            if (prev != '0')
                return;
            m_tokenKind = Hexadecimal;
            ++m_run;
            while (IsHexDigit(At(m_run)))
                ++m_run;
            return;
        default:
            if (!IsDigit(c))
                return;
            break;
        }
        ++m_run;
    }
}

void TSynPasSyn::HexProc()
{
    m_tokenKind = Hexadecimal;
    ++m_run;
    while (IsHexDigit(At(m_run)))
        ++m_run;
}

void TSynPasSyn::CharCodeProc()
{
    m_tokenKind = CharacterCode;
    ++m_run;
    // '$' is accepted anywhere in the run, as in "#$0D".
    while (At(m_run) == '$' || IsHexDigit(At(m_run)))
        ++m_run;
}

void TSynPasSyn::StringProc()
{
    m_tokenKind = String;
    ++m_run;
    // An unclosed string ends with its line; no range is carried over.
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (c == '\'') {
            if (At(m_run + 1) != '\'') {
                ++m_run;
                return;
            }
            ++m_run; // a doubled quote stays inside the string
        }
        ++m_run;
    }
}

void TSynPasSyn::RoundOpenProc()
{
    const char16_t next = At(m_run + 1);
    // "(*" opens a comment that remembers whether it sits in asm code; "(." is a two-character
    // symbol.
    if (next == '*') {
        m_range = m_range == RangeAsm ? RangeAsmParenComment : RangeParenComment;
        m_tokenKind = Comment;
        m_run += 2;
        ParenCommentBody();
        return;
    }
    m_tokenKind = Symbol;
    m_run += next == '.' ? 2 : 1;
}

void TSynPasSyn::ParenCommentBody()
{
    // Without "*)" the range stays open, so ScanToken resumes the comment on the next line.
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (c == '*' && At(m_run + 1) == ')') {
            m_run += 2;
            m_range = m_range == RangeAsmParenComment ? RangeAsm : RangeNormal;
            return;
        }
        ++m_run;
    }
}

void TSynPasSyn::BraceOpenProc()
{
    // "{$" opens a directive; either kind keeps whether it began in asm code, so the closing brace
    // can return there.
    const bool inAsm = m_range == RangeAsm;
    if (At(m_run + 1) == '$')
        m_range = inAsm ? RangeAsmDirective : RangeDirective;
    else
        m_range = inAsm ? RangeAsmBraceComment : RangeBraceComment;
    BraceBody();
}

void TSynPasSyn::BraceBody()
{
    m_tokenKind = m_range == RangeDirective || m_range == RangeAsmDirective ? Directive : Comment;
    // A link at the first position was already taken by LinkToken, so only later links end this
    // token and are left for the next ScanToken call.
    const int first = m_run; // already tested for a link, or the opening brace
    for (;;) {
        const char16_t c = At(m_run);
        if (c == 0)
            return;
        if (c == '}') {
            ++m_run;
            m_range = m_range == RangeAsmBraceComment || m_range == RangeAsmDirective ? RangeAsm : RangeNormal;
            return;
        }
        if (m_run > first && LinkAt(m_run) != LinkType::None)
            return;
        ++m_run;
    }
}

void TSynPasSyn::SlashProc()
{
    if (At(m_run + 1) != '/') {
        m_tokenKind = Symbol;
        ++m_run;
        return;
    }
    // The range before the comment is saved so LinkedLineComment can return to it. When the run
    // stops before the line's end, the range stays RangeLineComment and ScanToken carries the
    // comment on.
    m_savedRange = m_range;
    m_range = RangeLineComment;
    m_tokenKind = Comment;
    m_run += 2;
    SkipToLink();
    // The comment ends with its line: an asm block or a clause it sits in goes on.
    if (At(m_run) == 0)
        m_range = m_savedRange;
}

void TSynPasSyn::SemicolonProc()
{
    OneCharToken(Symbol);
    // A semicolon ends a property or exports clause, so its words stop counting as keywords.
    if (m_range == RangeProperty || m_range == RangeExports)
        m_range = RangeNormal;
}

void TSynPasSyn::ColonOrGreaterProc()
{
    m_tokenKind = Symbol;
    m_run += At(m_run + 1) == '=' ? 2 : 1;
}

void TSynPasSyn::LowerProc()
{
    m_tokenKind = Symbol;
    // "<=" and "<>" are two-character symbols.
    m_run += At(m_run + 1) == '=' || At(m_run + 1) == '>' ? 2 : 1;
}

void TSynPasSyn::AtSignProc()
{
    m_tokenKind = Symbol;
    // "@@" is one symbol.
    m_run += At(m_run + 1) == '@' ? 2 : 1;
}

void TSynPasSyn::PointProc()
{
    m_tokenKind = Symbol;
    // ".)" and ".." are two-character symbols.
    m_run += At(m_run + 1) == ')' || At(m_run + 1) == '.' ? 2 : 1;
}

} // namespace pw
