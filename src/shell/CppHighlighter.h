#pragma once
// The C highlighter: the target compilers' C dialect (asm statements and blocks, sfr, sbit, code,
// ...), binary numbers, and links inside comments.
#include "shell/Highlighter.h"

namespace pw {

class TSynCppSyn : public Highlighter {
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
        RangeComment = 1,              // "/*" ... "*/"
        RangeAsmComment = 2,           // a block comment inside an asm statement
        RangeAsmBlockComment = 3,      // a block comment inside an asm block
        RangeAsm = 4,                  // asm statement, up to ";", "{" or the end of the line
        RangeAsmBlock = 5,             // asm { ... }
        RangeDirectiveComment = 7,     // a block comment that started inside a directive
        RangeString = 10,              // a string continued by a final backslash
        RangeDirective = 11,           // a directive continued by a final backslash
        RangeCommentLink = 12,         // a "//" comment interrupted by a link
        RangeLineComment = 13,         // a "//" comment continued by a final backslash
    };
    static constexpr int BucketCount = 207;

    explicit TSynCppSyn(QObject* owner = nullptr);

    HighlighterAttribute* AsmAttri() const { return m_asm; }
    HighlighterAttribute* CommentAttri() const { return m_comment; }
    HighlighterAttribute* DirecAttri() const { return m_directive; }
    HighlighterAttribute* IdentifierAttri() const { return m_identifier; }
    HighlighterAttribute* InvalidAttri() const { return m_invalid; }
    HighlighterAttribute* KeyAttri() const { return m_key; }
    HighlighterAttribute* NumberAttri() const { return m_number; }
    HighlighterAttribute* FloatAttri() const { return m_float; }
    HighlighterAttribute* HexAttri() const { return m_hex; }
    HighlighterAttribute* OctalAttri() const { return m_octal; }
    HighlighterAttribute* BinaryAttri() const { return m_binary; }
    HighlighterAttribute* SpaceAttri() const { return m_space; }
    HighlighterAttribute* StringAttri() const { return m_string; }
    HighlighterAttribute* CharAttri() const { return m_char; }
    HighlighterAttribute* SymbolAttri() const { return m_symbol; }
    HighlighterAttribute* HttpAttri() const { return m_http; }
    HighlighterAttribute* ImgAttri() const { return m_img; }
    HighlighterAttribute* ACAttri() const { return m_ac; }

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_c.col"); }
    int TokenKind() const override { return ShownAsAssembler() ? Assembler : m_tokenKind; }
    void ResetRange() override { m_range = RangeNormal; }

    // The keyword hash of a word (all word characters summed); exposed for the keyword table.
    static int HashOf(QStringView word);
    static const KeywordBuckets& Keywords();

protected:
    void ScanToken() override;
    void BeforeFirstToken() override;
    bool ShownAsAssembler() const override;

private:
    using Proc = void (TSynCppSyn::*)();
    static const std::array<int, 256>& Hashes();
    static const std::array<Proc, 256>& Dispatch();
    void Dispatched();

    void NullProc();
    void LineBreakProc();
    void SpaceProc();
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
    void BlockCommentContinue();
    void LineCommentBody(bool linksAndContinuation);
    void LineCommentWithLinks();
    void StringBody();
    void DirectiveBody();
    void ScanNumber(int first);

    HighlighterAttribute* m_asm;
    HighlighterAttribute* m_comment;
    HighlighterAttribute* m_directive;
    HighlighterAttribute* m_identifier;
    HighlighterAttribute* m_invalid;
    HighlighterAttribute* m_key;
    HighlighterAttribute* m_number;
    HighlighterAttribute* m_float;
    HighlighterAttribute* m_hex;
    HighlighterAttribute* m_octal;
    HighlighterAttribute* m_binary;
    HighlighterAttribute* m_space;
    HighlighterAttribute* m_string;
    HighlighterAttribute* m_char;
    HighlighterAttribute* m_symbol;
    HighlighterAttribute* m_http;
    HighlighterAttribute* m_img;
    HighlighterAttribute* m_ac;
};

} // namespace pw
