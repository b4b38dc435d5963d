#pragma once
// The C highlighter: the target compilers' C dialect (asm statements and blocks, sfr, sbit, code,
// ...), binary numbers, and links inside comments.
#include "editor/Highlighter.h"

namespace pw {

class TSynCppSyn : public LanguageHighlighter<TSynCppSyn> {
    Q_OBJECT
public:
    enum Kind {
        Assembler = 0,
        Comment = 1,
        Directive = 2,
        Identifier = 3,
        Keyword = 4,
        EndOfLine = 5,
        Number = 6,
        Space = 7,
        String = 8,
        Symbol = 9,
        Illegal = 10,
        Character = 11,
        Float = 12,
        Hexadecimal = 13,
        Octal = 14,
        Binary = 15,
        WebLink = 16,
        ImageLink = 17,
        ActiveComment = 18,
    };
    // The range the view keeps per line.
    enum RangeState {
        RangeNormal = 0,
        RangeComment = 1,          // "/*" ... "*/"
        RangeAsmComment = 2,       // a block comment inside an asm statement
        RangeAsmBlockComment = 3,  // a block comment inside an asm block
        RangeAsm = 4,              // asm statement, up to ";", "{" or the end of the line
        RangeAsmBlock = 5,         // asm { ... }
        RangeDirectiveComment = 7, // a block comment that started inside a directive
        RangeString = 10,          // a string continued by a final backslash
        RangeDirective = 11,       // a directive continued by a final backslash
        RangeCommentLink = 12,     // a "//" comment interrupted by a link
        RangeLineComment = 13,     // a "//" comment continued by a final backslash
    };
    static constexpr int BucketCount = 207;

    explicit TSynCppSyn(QObject* owner = nullptr);

    HighlighterAttribute* DirecAttri() const { return m_directive; }
    HighlighterAttribute* InvalidAttri() const { return m_invalid; }
    HighlighterAttribute* OctalAttri() const { return m_octal; }
    HighlighterAttribute* CharAttri() const { return m_char; }
    HighlighterAttribute* ImgAttri() const { return m_img; }
    HighlighterAttribute* ACAttri() const { return m_ac; }

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_c.col"); }
    int TokenKind() const override { return ShownAsAssembler() ? Assembler : m_tokenKind; }

protected:
    void ScanToken() override;
    void BeforeFirstToken() override;
    bool ShownAsAssembler() const override;

private:
    friend class LanguageHighlighter<TSynCppSyn>;
    // Keyword hashes: all word characters summed, upper and lower case apart.
    static constexpr bool HashLettersOnly = false;
    static int CharHash(char16_t c);
    static void AddKeywords(KeywordBuckets& buckets);
    static Proc OtherCharProc(int c);

    void LineBreakProc();
    void IdentProc();
    void NumberProc();
    void StringProc();
    void CharProc();
    void DirectiveProc();
    void SlashProc();
    void PeriodProc();
    void IllegalProc();
    void BraceOpenProc();
    void BraceCloseProc();
    void SemicolonProc();
    void SymbolProc();

    void ContinueLine(int kind, void (TSynCppSyn::*body)());
    // A backslash that ends the line carries the string, directive or comment on to the next
    // line, in `range`. (Inline: it is tested at every character of those constructs.)
    bool FinalBackslash(int range)
    {
        if (At(m_run) != '\\' || At(m_run + 1) != 0)
            return false;
        ++m_run;
        m_range = range;
        return true;
    }
    bool BlockCommentToEnd(bool stopAtLinks);
    void BlockCommentContinue();
    void LineCommentBody(bool linksAndContinuation);
    void LineCommentWithLinks();
    void StringBody();
    void DirectiveBody();
    void ScanNumber(int first);

    HighlighterAttribute* m_invalid;
    HighlighterAttribute* m_octal;
    HighlighterAttribute* m_char;
    HighlighterAttribute* m_img;
    HighlighterAttribute* m_ac;
};

} // namespace pw
