#pragma once
// Fold regions of the user's code: the blocks an editor can collapse, found from the text alone.
// C folds its brace blocks, Pascal its begin/case/record/try/asm ... end blocks, Basic its
// sub and function bodies. Comments and string literals never open or close a region.
#include <QStringList>
#include <QStringView>

#include <vector>

namespace pw {

class Highlighter;

enum class FoldLanguage { None, C, Pascal, Basic };

// One collapsible block: the line that opens it stays visible, the lines after it up to and
// including last are hidden when it is folded. Lines count from 0; first < last.
struct FoldRegion {
    int first = 0;
    int last = 0;
    bool operator==(const FoldRegion&) const = default;
};

// The regions of the text, ordered by their first line (an enclosing region before the ones it
// holds). Blocks that open and close on one line and blocks left unclosed give no region.
std::vector<FoldRegion> FindFoldRegions(const std::vector<QStringView>& lines, FoldLanguage language);
std::vector<FoldRegion> FindFoldRegions(const QStringList& lines, FoldLanguage language);

// The folding rules that go with one of our highlighters (None for none).
FoldLanguage FoldLanguageOf(const Highlighter* highlighter);

} // namespace pw
