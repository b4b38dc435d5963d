#include "editor/LineDiff.h"

#include <algorithm>

namespace pw {

std::vector<QStringView> SplitLines(QStringView text, QChar lineBreak)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(lineBreak); at >= 0; at = text.indexOf(lineBreak, start)) {
        lines.push_back(text.sliced(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.sliced(start));
    return lines;
}

namespace {

// The middle of the two texts, between their common head and tail. Lines are compared as they
// stand: two lines that differ mostly differ in length or early on, and a hash of every line
// would cost as much as reading each once more.
class Middle {
public:
    Middle(const std::vector<QStringView>& oldLines, const std::vector<QStringView>& newLines, qsizetype head,
           qsizetype oldEnd, qsizetype newEnd)
        : m_old(oldLines.data() + head), m_new(newLines.data() + head), m_oldCount(int(oldEnd - head)),
          m_newCount(int(newEnd - head))
    {
    }
    int OldCount() const { return m_oldCount; }
    int NewCount() const { return m_newCount; }
    bool Same(int x, int y) const { return m_old[x] == m_new[y]; }

private:
    const QStringView* m_old;
    const QStringView* m_new;
    int m_oldCount;
    int m_newCount;
};

// The shortest edit script of the middle by the greedy algorithm of furthest reaching paths on
// each diagonal, its steps kept for the way back. Returns false past maxEdits.
bool ShortestScript(const Middle& m, int maxEdits, std::vector<LineStretch>& stretches, qsizetype head)
{
    const int n = m.OldCount();
    const int mm = m.NewCount();
    const int bound = std::min(maxEdits, n + mm);
    const int offset = bound + 1;
    std::vector<int> v(size_t(2 * bound + 3), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= bound && found < 0; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                        ? v[size_t(offset + k + 1)]
                        : v[size_t(offset + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < mm && m.Same(x, y)) {
                ++x;
                ++y;
            }
            v[size_t(offset + k)] = x;
            if (x >= n && y >= mm) {
                found = d;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    // Back from the end: each step is a removal or an insertion after a run of equal lines;
    // neighbouring steps make one stretch.
    std::vector<LineStretch> backwards;
    int x = n;
    int y = mm;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& before = trace[size_t(d)];
        const int k = x - y;
        const bool down = k == -d || (k != d && before[size_t(offset + k - 1)] < before[size_t(offset + k + 1)]);
        const int previousK = down ? k + 1 : k - 1;
        const int previousX = before[size_t(offset + previousK)];
        const int previousY = previousX - previousK;
        // The equal run from the step's end to (x, y).
        const int stepX = down ? previousX : previousX + 1;
        const int stepY = down ? previousY + 1 : previousY;
        const bool joins = !backwards.empty() && backwards.back().oldFirst == stepX &&
                           backwards.back().newFirst == stepY && x == stepX && y == stepY;
        if (!joins)
            backwards.push_back({stepX, 0, stepY, 0});
        LineStretch& s = backwards.back();
        s.oldFirst = previousX;
        s.newFirst = previousY;
        s.oldCount += down ? 0 : 1;
        s.newCount += down ? 1 : 0;
        x = previousX;
        y = previousY;
    }
    for (auto s = backwards.rbegin(); s != backwards.rend(); ++s)
        stretches.push_back({s->oldFirst + head, s->oldCount, s->newFirst + head, s->newCount});
    return true;
}

} // namespace

std::vector<LineStretch> ChangedStretches(const std::vector<QStringView>& oldLines,
                                          const std::vector<QStringView>& newLines, int maxEdits)
{
    const qsizetype oldSize = qsizetype(oldLines.size());
    const qsizetype newSize = qsizetype(newLines.size());
    qsizetype head = 0;
    while (head < oldSize && head < newSize && oldLines[size_t(head)] == newLines[size_t(head)])
        ++head;
    qsizetype oldEnd = oldSize;
    qsizetype newEnd = newSize;
    while (oldEnd > head && newEnd > head && oldLines[size_t(oldEnd - 1)] == newLines[size_t(newEnd - 1)]) {
        --oldEnd;
        --newEnd;
    }
    std::vector<LineStretch> stretches;
    if (oldEnd == head && newEnd == head)
        return stretches;
    if (oldEnd > head && newEnd > head) {
        const Middle middle(oldLines, newLines, head, oldEnd, newEnd);
        if (ShortestScript(middle, maxEdits, stretches, head))
            return stretches;
        stretches.clear();
    }
    stretches.push_back({head, oldEnd - head, head, newEnd - head});
    return stretches;
}

} // namespace pw
