#pragma once
// The Pascal highlighter: the target compilers' Pascal dialect, binary numbers, labels, the words
// that are keywords only inside property and exports clauses, and links inside brace comments,
// directives and "//" comments.
#include "editor/Highlighter.h"

namespace pw {

class TSynPasSyn : public LanguageHighlighter<TSynPasSyn> {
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
        RangeParenComment = 1,    // "(*" ... "*)"
        RangeAsmParenComment = 2, // the same inside an asm block
        RangeAsm = 3,             // Asm ... End
        RangeBraceComment = 4,    // "{" ... "}"
        RangeAsmBraceComment = 5,
        RangeProperty = 6,  // Property ... ";" or End
        RangeExports = 7,   // Exports ... ";" or End
        RangeDirective = 8, // "{$" ... "}"
        RangeAsmDirective = 9,
        RangeNormal = 10,
        RangeLineComment = 12, // "//" to the end of its line
    };
    static constexpr int BucketCount = 192;

    explicit TSynPasSyn(QObject* owner = nullptr);

    HighlighterAttribute* DirectiveAttri() const { return m_directive; }
    HighlighterAttribute* CharAttri() const { return m_char; }
    HighlighterAttribute* LabelAttri() const { return m_label; }
    HighlighterAttribute* ImgAttri() const { return m_img; }
    HighlighterAttribute* ACAttri() const { return m_ac; }

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_pascal.col"); }
    int TokenKind() const override { return ShownAsAssembler() ? Assembler : m_tokenKind; }

protected:
    void ScanToken() override;
    bool ShownAsAssembler() const override;

private:
    friend class LanguageHighlighter<TSynPasSyn>;
    // Keyword hashes: a word's leading letters summed, case ignored.
    static constexpr bool HashLettersOnly = true;
    static int CharHash(char16_t c);
    static void AddKeywords(KeywordBuckets& buckets);
    static Proc OtherCharProc(int c);

    void IdentProc();
    void NumberProc();
    void HexProc();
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

    void ParenCommentBody();
    void BraceBody();

    int m_savedRange = RangeNormal; // the range a "//" comment returns to at the end of its line

    HighlighterAttribute* m_char;
    HighlighterAttribute* m_label;
    HighlighterAttribute* m_img;
    HighlighterAttribute* m_ac;
};

// The generated-code view starts its Pascal highlighter with these colours; the scheme file is
// applied on top of them.
void ApplyGeneratedCodeFormColors(TSynPasSyn& highlighter);

} // namespace pw
