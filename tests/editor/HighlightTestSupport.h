#pragma once
// Renders what a highlighter makes of lines as compact text: "key[int] id[x] sym[=] num[1]".
// Tokens are named by the attribute that shows them, blanks are left out, and comment tokens that
// touch are joined (a comment may come as several tokens). A line of a multi-line case ends with
// "@" and the range at its end.
#include "editor/Highlighter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace pw::test {

inline std::string ShortName(const HighlighterAttribute* attribute)
{
    static const std::map<QString, std::string> names = {
        {"Assembler", "asm"},    {"Comment", "com"},       {"Preprocessor", "dir"},  {"Identifier", "id"},
        {"Illegal Char", "ill"}, {"Reserved Word", "key"}, {"Number", "num"},        {"Float", "float"},
        {"Hexadecimal", "hex"},  {"Octal", "oct"},         {"Binary", "bin"},        {"Space", "sp"},
        {"String", "str"},       {"Character", "chr"},     {"Symbol", "sym"},        {"Label", "label"},
        {"Web link", "web"},     {"Image link", "img"},    {"Active comment", "ac"},
    };
    if (!attribute)
        return "none";
    const auto it = names.find(attribute->Name());
    return it == names.end() ? attribute->Name().toStdString() : it->second;
}

inline std::string Render(const QString& line, const std::vector<HighlightToken>& tokens)
{
    struct Piece {
        std::string name;
        int start;
        int end;
    };
    std::vector<Piece> pieces;
    for (const HighlightToken& token : tokens) {
        const std::string name = ShortName(token.attribute);
        if (name == "sp")
            continue;
        if (name == "com" && !pieces.empty() && pieces.back().name == "com" && pieces.back().end == token.start) {
            pieces.back().end = token.start + token.length;
            continue;
        }
        pieces.push_back({name, token.start, token.start + token.length});
    }
    std::string out;
    for (const Piece& piece : pieces) {
        if (!out.empty())
            out += ' ';
        out += piece.name + "[" + line.mid(piece.start, piece.end - piece.start).toStdString() + "]";
    }
    return out;
}

// One line scanned from the language's normal range.
inline std::string ScanOne(Highlighter& highlighter, const QString& line)
{
    highlighter.ResetRange();
    std::vector<HighlightToken> tokens;
    highlighter.ScanLine(line, highlighter.Range(), tokens);
    return Render(line, tokens);
}

// Lines scanned in a chain, each starting in the range the previous one ended in.
inline std::vector<std::string> ScanChain(Highlighter& highlighter, const QStringList& lines)
{
    highlighter.ResetRange();
    int range = highlighter.Range();
    std::vector<std::string> out;
    std::vector<HighlightToken> tokens;
    for (int i = 0; i < lines.size(); ++i) {
        range = highlighter.ScanLine(lines[i], range, tokens, i);
        std::string text = Render(lines[i], tokens);
        out.push_back((text.empty() ? text : text + " ") + "@" + std::to_string(range));
    }
    return out;
}

struct LineCase {
    const char* line;
    const char* expected;
};

struct ChainCase {
    const char* name;
    QStringList lines;
    std::vector<std::string> expected;
};

template <size_t N>
void ExpectLines(Highlighter& highlighter, const LineCase (&cases)[N])
{
    for (const LineCase& c : cases)
        EXPECT_EQ(ScanOne(highlighter, QString::fromUtf8(c.line)), c.expected) << c.line;
}

template <size_t N>
void ExpectChains(Highlighter& highlighter, const ChainCase (&cases)[N])
{
    for (const ChainCase& c : cases)
        EXPECT_EQ(ScanChain(highlighter, c.lines), c.expected) << c.name;
}

// Every word of a keyword table, with the bucket it sits in.
template <class Check>
void ForEachKeyword(const KeywordBuckets& buckets, Check check)
{
    for (int hash = 0; hash < buckets.BucketCount(); ++hash)
        for (const auto& keyword : buckets.Bucket(hash))
            check(QString::fromLatin1(keyword.word), hash);
}

} // namespace pw::test
