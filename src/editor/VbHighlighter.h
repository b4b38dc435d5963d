#pragma once
// The Basic highlighter: the target compilers' Basic dialect with its asm ... end blocks (where
// ";" starts a comment and "#12" is a number), "#" directives, labels, "$", "0x", "0b" and "%"
// numbers, and links inside comments.
#include "editor/Highlighter.h"

namespace pw {

class TSynVBSyn : public LanguageHighlighter<TSynVBSyn> {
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

    HighlighterAttribute* DirectiveAttri() const { return m_directive; }
    HighlighterAttribute* LabelAttri() const { return m_label; }
    // The image link and active comment attributes exist (and take scheme colours) but are
    // reached only by name or through DefaultAttribute(11) and (12).

    QString SchemeFileName() const override { return QStringLiteral("Whidbey_basic.col"); }

    static int KeywordCount(); // the words that are keywords ("rem" starts a comment instead)

protected:
    void ScanToken() override;
    void BeforeFirstToken() override;
    bool ShownAsAssembler() const override;

private:
    friend class LanguageHighlighter<TSynVBSyn>;
    // Keyword hashes: all word characters summed, case ignored.
    static constexpr bool HashLettersOnly = false;
    static int CharHash(char16_t c);
    static void AddKeywords(KeywordBuckets& buckets);
    static Proc OtherCharProc(int c);

    void IdentProc();
    void NumberProc();
    void NumberSignProc();
    void StringProc();
    void ApostropheProc();
    void SemicolonProc();
    void LowerProc();
    void GreaterProc();

    void CommentFrom(int linksFrom);
    bool EndBefore(int wordStart) const;

    HighlighterAttribute* m_label;
};

} // namespace pw
