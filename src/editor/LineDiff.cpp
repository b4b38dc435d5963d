#include "editor/LineDiff.h"

#include <algorithm>
#include <cstring>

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

std::vector<QByteArrayView> SplitFileLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // The next carriage return and the next line feed, each looked for by memchr only once it is
    // passed: a generated driver runs to megabytes.
    const auto next = [end](const char* from, char c) {
        const void* found = from == end ? nullptr : std::memchr(from, c, size_t(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    const char* start = begin;
    const char* cr = next(begin, '\r');
    const char* lf = next(begin, '\n');
    while (true) {
        const char* at = std::min(cr, lf);
        if (at == end)
            break;
        lines.emplace_back(start, at - start);
        if (at == cr && at + 1 != end && at[1] == '\n')
            ++at;
        start = at + 1;
        if (cr < start)
            cr = next(start, '\r');
        if (lf < start)
            lf = next(start, '\n');
    }
    if (start != end || lines.empty())
        lines.emplace_back(start, end - start);
    return lines;
}

QString JoinedLines(const std::vector<QStringView>& lines, qsizetype first, qsizetype count)
{
    qsizetype size = count > 0 ? count - 1 : 0;
    for (qsizetype i = first; i < first + count; ++i)
        size += lines[size_t(i)].size();
    QString text;
    text.reserve(size);
    for (qsizetype i = first; i < first + count; ++i) {
        if (i > first)
            text += u'\n';
        text += lines[size_t(i)];
    }
    return text;
}

namespace {

// The middle of the two texts, between their common head and tail. Lines are compared as they
// stand: two lines that differ mostly differ in length or early on, and a hash of every line
// would cost as much as reading each once more.
template <typename Line>
class Middle {
public:
    Middle(const std::vector<Line>& oldLines, const std::vector<Line>& newLines, qsizetype head, qsizetype oldEnd,
           qsizetype newEnd)
        : m_old(oldLines.data() + head), m_new(newLines.data() + head), m_oldCount(int(oldEnd - head)),
          m_newCount(int(newEnd - head))
    {
    }
    int OldCount() const { return m_oldCount; }
    int NewCount() const { return m_newCount; }
    bool Same(int x, int y) const { return m_old[x] == m_new[y]; }

private:
    const Line* m_old;
    const Line* m_new;
    int m_oldCount;
    int m_newCount;
};

// The shortest edit script of the middle by the greedy algorithm of furthest reaching paths on
// each diagonal, its steps kept for the way back. Returns false past maxEdits.
template <typename Line>
bool ShortestScript(const Middle<Line>& m, int maxEdits, std::vector<LineStretch>& stretches, qsizetype head)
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

template <typename Line>
std::vector<LineStretch> Stretches(const std::vector<Line>& oldLines, const std::vector<Line>& newLines, int maxEdits)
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
        const Middle<Line> middle(oldLines, newLines, head, oldEnd, newEnd);
        if (ShortestScript(middle, maxEdits, stretches, head))
            return stretches;
        stretches.clear();
    }
    stretches.push_back({head, oldEnd - head, head, newEnd - head});
    return stretches;
}

} // namespace

std::vector<LineStretch> ChangedStretches(const std::vector<QStringView>& oldLines,
                                          const std::vector<QStringView>& newLines, int maxEdits)
{
    return Stretches(oldLines, newLines, maxEdits);
}

std::vector<LineStretch> ChangedStretches(const std::vector<QByteArrayView>& oldLines,
                                          const std::vector<QByteArrayView>& newLines, int maxEdits)
{
    return Stretches(oldLines, newLines, maxEdits);
}

namespace {

constexpr qsizetype kCompareRun = 4096;

// The length of the bytes that a and b begin with alike, compared a run at a time.
qsizetype CommonHead(const char* a, const char* b, qsizetype size)
{
    qsizetype at = 0;
    while (at + kCompareRun <= size && std::memcmp(a + at, b + at, size_t(kCompareRun)) == 0)
        at += kCompareRun;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}

// The length of the bytes, at most limit, that the texts ending at aEnd and bEnd end with alike.
qsizetype CommonTail(const char* aEnd, const char* bEnd, qsizetype limit)
{
    qsizetype length = 0;
    while (length + kCompareRun <= limit &&
           std::memcmp(aEnd - length - kCompareRun, bEnd - length - kCompareRun, size_t(kCompareRun)) == 0)
        length += kCompareRun;
    while (length < limit && aEnd[-length - 1] == bEnd[-length - 1])
        ++length;
    return length;
}

// Whether a line starts at the position of the bytes: one follows a line end there. A final line
// end starts none; the empty text is one empty line.
bool LineStartsAt(QByteArrayView bytes, qsizetype at)
{
    if (at <= 0 || at >= bytes.size())
        return at == 0;
    const char before = bytes[at - 1];
    return before == '\n' || (before == '\r' && bytes[at] != '\n');
}

} // namespace

FileLines::FileLines(QByteArray bytes) : m_bytes(std::move(bytes)), m_lines(SplitFileLines(m_bytes)) {}

std::vector<LineStretch> FileLines::Change(QByteArray bytes, int maxEdits)
{
    const QByteArrayView before(m_bytes);
    const QByteArrayView after(bytes);
    const qsizetype oldCount = qsizetype(m_lines.size());
    std::vector<QByteArrayView> lines;
    qsizetype head = 0; // lines alike at the start
    qsizetype tail = 0; // lines alike at the end
    const qsizetype common = std::min(before.size(), after.size());
    const qsizetype headBytes = CommonHead(before.data(), after.data(), common);
    // A line belongs to the common head when the bytes alike reach past its line end, so that the
    // new bytes end it there too; a line feed ends a line whatever follows.
    const auto startOf = [&](qsizetype line) { return m_lines[size_t(line)].data() - before.data(); };
    while (head + 1 < oldCount &&
           (startOf(head + 1) < headBytes || (startOf(head + 1) == headBytes && before[headBytes - 1] == '\n')))
        ++head;
    const qsizetype middleStart = head < oldCount ? startOf(head) : before.size();
    const qsizetype tailBytes =
        CommonTail(before.data() + before.size(), after.data() + after.size(), common - middleStart);
    const qsizetype shift = after.size() - before.size();
    // The same lines at the end: each starts in the common tail, where the new bytes start a line too.
    const qsizetype tailFrom = before.size() - tailBytes;
    while (oldCount - tail - 1 >= head) {
        const qsizetype start = startOf(oldCount - tail - 1);
        if (start < tailFrom || !LineStartsAt(after, start + shift))
            break;
        ++tail;
    }
    const qsizetype newMiddleEnd = tail > 0 ? startOf(oldCount - tail) + shift : after.size();
    std::vector<QByteArrayView> middle;
    if (newMiddleEnd > middleStart)
        middle = SplitFileLines(after.sliced(middleStart, newMiddleEnd - middleStart));
    else if (head == 0 && tail == 0)
        middle.emplace_back(after.data(), 0); // a text has one line at least
    const std::vector<QByteArrayView> oldMiddle(m_lines.begin() + head, m_lines.end() - tail);
    std::vector<LineStretch> stretches = ChangedStretches(oldMiddle, middle, maxEdits);
    for (LineStretch& s : stretches) {
        s.oldFirst += head;
        s.newFirst += head;
    }

    // The new lines: the head's and the tail's at their places in the new bytes.
    lines.reserve(size_t(head) + middle.size() + size_t(tail));
    const char* const newBase = after.data();
    for (qsizetype i = 0; i < head; ++i)
        lines.emplace_back(newBase + startOf(i), m_lines[size_t(i)].size());
    lines.insert(lines.end(), middle.begin(), middle.end());
    for (qsizetype i = oldCount - tail; i < oldCount; ++i)
        lines.emplace_back(newBase + startOf(i) + shift, m_lines[size_t(i)].size());
    m_bytes = std::move(bytes);
    m_lines = std::move(lines);
    return stretches;
}

} // namespace pw
