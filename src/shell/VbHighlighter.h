#pragma once
// The Basic highlighter: the target compilers' Basic dialect with its asm ... end blocks (where
// ";" starts a comment and "#12" is a number), "#" directives, labels, "$", "0x", "0b" and "%"
// numbers, and links inside comments.
#include "shell/Highlighter.h"

namespace pw {

class TSynVBSyn : public Highlighter {
    Q_OBJECT
public:
    enum Kind {
        Comment = 0,
        Identifier = 1,
        Keyword = 2,
        EndOfLine = 3,
        Number = 4,
        Hexadecimal = 5,
        Space = 6,
        String = 7,
        Symbol = 8,
        Label = 9,
        Assembler = 10,
        Float = 11,
        Binary = 12,
        Directive = 13,
        Unrecognised = 14,
        WebLink = 15,
        ImageLink = 16,
        ActiveComment = 17,
    };
    enum RangeState {
        RangeAsm = 3,     // asm ... end
        RangeNormal = 10, // any value other than 3 behaves like this one
    };
    static constexpr int BucketCount = 146;

    explicit TSynVBSyn(QObject* owner = nullptr);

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
    HighlighterAttribute* SymbolAttri() const { return m_symbol; }
    HighlighterAttribute* LabelAttri() const { return m_label; }
    HighlighterAttribute* HttpAttri() const { return m_http; }
    // The image link and active comment attributes exist (and take scheme colours) but are
    // reached only by name or through DefaultAttribute(11) and (12).

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_basic.col"); }
    void ResetRange() override { m_range = RangeNormal; }

    // The hash of a word: all word characters summed, case ignored.
    static int HashOf(QStringView word);
    static const KeywordBuckets& Keywords();
    static int KeywordCount(); // the words that are keywords ("rem" starts a comment instead)

protected:
    void ScanToken() override;
    void BeforeFirstToken() override;
    bool ShownAsAssembler() const override;

private:
    using Proc = void (TSynVBSyn::*)();
    static const std::array<int, 256>& Hashes();
    static const std::array<Proc, 256>& Dispatch();
    void Dispatched();

    void NullProc();
    void LineBreakProc();
    void SpaceProc();
    void IdentProc();
    void NumberProc();
    void BinaryProc();
    void NumberSignProc();
    void StringProc();
    void ApostropheProc();
    void SemicolonProc();
    void LowerProc();
    void GreaterProc();
    void SymbolProc();
    void UnknownProc();

    void CommentFrom(int linksFrom);
    bool EndBefore(int wordStart) const;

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
    HighlighterAttribute* m_symbol;
    HighlighterAttribute* m_label;
    HighlighterAttribute* m_http;
};

} // namespace pw
