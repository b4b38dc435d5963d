#pragma once
// The Pascal highlighter: the target compilers' Pascal dialect, binary numbers, labels, the words
// that are keywords only inside property and exports clauses, and links inside brace comments,
// directives and "//" comments.
#include "shell/Highlighter.h"

namespace pw {

class TSynPasSyn : public Highlighter {
    Q_OBJECT
public:
    enum Kind {
        Assembler = 0,
        Comment = 1,
        Identifier = 2,
        Keyword = 3,
        EndOfLine = 4,
        Number = 5,
        Space = 6,
        String = 7,
        Symbol = 8,
        Unrecognised = 9,
        Float = 10,
        Hexadecimal = 11,
        Binary = 12,
        Directive = 13,
        CharacterCode = 14,
        Label = 15,
        WebLink = 16,
        ImageLink = 17,
        ActiveComment = 18,
    };
    enum RangeState {
        RangeParenComment = 1,       // "(*" ... "*)"
        RangeAsmParenComment = 2,    // the same inside an asm block
        RangeAsm = 3,                // Asm ... End
        RangeBraceComment = 4,       // "{" ... "}"
        RangeAsmBraceComment = 5,
        RangeProperty = 6,           // Property ... ";" or End
        RangeExports = 7,            // Exports ... ";" or End
        RangeDirective = 8,          // "{$" ... "}"
        RangeAsmDirective = 9,
        RangeNormal = 10,
        RangeLineComment = 12,       // "//" to the end of its line
    };
    static constexpr int BucketCount = 192;

    explicit TSynPasSyn(QObject* owner = nullptr);

    HighlighterAttribute* AsmAttri() const { return m_asm; }
    HighlighterAttribute* CommentAttri() const { return m_comment; }
    HighlighterAttribute* DirectiveAttri() const { return m_directive; }
    HighlighterAttribute* IdentifierAttri() const { return m_identifier; }
    HighlighterAttribute* KeyAttri() const { return m_key; }
    HighlighterAttribute* NumberAttri() const { return m_number; }
    HighlighterAttribute* FloatAttri() const { return m_float; }
    HighlighterAttribute* HexAttri() const { return m_hex; }
    HighlighterAttribute* BinaryAttri() const { return m_binary; }
    HighlighterAttribute* SpaceAttri() const { return m_space; }
    HighlighterAttribute* StringAttri() const { return m_string; }
    HighlighterAttribute* CharAttri() const { return m_char; }
    HighlighterAttribute* SymbolAttri() const { return m_symbol; }
    HighlighterAttribute* LabelAttri() const { return m_label; }
    HighlighterAttribute* HttpAttri() const { return m_http; }
    HighlighterAttribute* ImgAttri() const { return m_img; }
    HighlighterAttribute* ACAttri() const { return m_ac; }

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_pascal.col"); }
    int TokenKind() const override { return ShownAsAssembler() ? Assembler : m_tokenKind; }
    void ResetRange() override { m_range = RangeNormal; }

    // The hash of a word: its leading letters summed, case ignored.
    static int HashOf(QStringView word);
    static const KeywordBuckets& Keywords();

protected:
    void ScanToken() override;
    bool ShownAsAssembler() const override;

private:
    using Proc = void (TSynPasSyn::*)();
    static const std::array<int, 256>& Hashes();
    static const std::array<Proc, 256>& Dispatch();
    void Dispatched();

    void NullProc();
    void LineBreakProc();
    void SpaceProc();
    void IdentProc();
    void NumberProc();
    void HexProc();
    void BinaryProc();
    void CharCodeProc();
    void StringProc();
    void RoundOpenProc();
    void BraceOpenProc();
    void SlashProc();
    void SemicolonProc();
    void ColonOrGreaterProc();
    void LowerProc();
    void AtSignProc();
    void PointProc();
    void UnknownProc();
    void SymbolProc();

    void ParenCommentBody();
    void BraceBody();

    int m_savedRange = RangeNormal; // the range a "//" comment returns to at the end of its line

    HighlighterAttribute* m_asm;
    HighlighterAttribute* m_comment;
    HighlighterAttribute* m_directive;
    HighlighterAttribute* m_identifier;
    HighlighterAttribute* m_key;
    HighlighterAttribute* m_number;
    HighlighterAttribute* m_float;
    HighlighterAttribute* m_hex;
    HighlighterAttribute* m_binary;
    HighlighterAttribute* m_space;
    HighlighterAttribute* m_string;
    HighlighterAttribute* m_char;
    HighlighterAttribute* m_symbol;
    HighlighterAttribute* m_label;
    HighlighterAttribute* m_http;
    HighlighterAttribute* m_img;
    HighlighterAttribute* m_ac;
};

// The generated-code view starts its Pascal highlighter with these colours; the scheme file is
// applied on top of them.
void ApplyGeneratedCodeFormColors(TSynPasSyn& highlighter);

} // namespace pw
