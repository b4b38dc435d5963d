#pragma once
// The stretches of lines in which two texts differ: what a view that shows the one needs to
// replace to show the other. A regenerated file differs from the one shown in a few places, and
// replacing only those keeps the rest of the view laid out and coloured.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace pw {

// The old lines [oldFirst, oldFirst + oldCount) are replaced by the new ones
// [newFirst, newFirst + newCount); one of the counts may be 0 (lines inserted or removed).
struct LineStretch {
    qsizetype oldFirst = 0;
    qsizetype oldCount = 0;
    qsizetype newFirst = 0;
    qsizetype newCount = 0;
};

// The text's lines, split at the line breaks given; a text without any is one line.
std::vector<QStringView> SplitLines(QStringView text, QChar lineBreak = u'\n');

// The lines [first, first + count) joined by line breaks.
QString JoinedLines(const std::vector<QStringView>& lines, qsizetype first, qsizetype count);

// The lines of a file's bytes as a code page shows them: a line ends at CR LF, CR or LF, and a
// final line end ends the last line rather than starting another (DecodeTextJoined's lines). A
// regenerated file is compared by its bytes: equal bytes decode to equal lines, and only the
// lines of the stretches that differ need decoding.
std::vector<QByteArrayView> SplitFileLines(QByteArrayView bytes);

// The stretches, in order, that turn the old lines into the new ones: none when they are equal.
// Lines before the first difference and after the last are matched at once; between them the
// shortest script of insertions and removals is looked for, up to maxEdits lines inserted or
// removed (a cost of about the lines' count times that bound at worst). Past the bound the whole
// stretch between the common head and tail is one.
std::vector<LineStretch> ChangedStretches(const std::vector<QStringView>& oldLines,
                                          const std::vector<QStringView>& newLines, int maxEdits = 400);
std::vector<LineStretch> ChangedStretches(const std::vector<QByteArrayView>& oldLines,
                                          const std::vector<QByteArrayView>& newLines, int maxEdits = 400);

// A file's bytes with their lines (SplitFileLines), kept from one reading of the file to the next:
// a regenerated file of a hundred thousand lines differs from the one before in a few places, and
// only the bytes between its common head and tail are split into lines and compared again.
class FileLines {
public:
    FileLines() = default;
    explicit FileLines(QByteArray bytes);

    const QByteArray& Bytes() const { return m_bytes; }
    const std::vector<QByteArrayView>& Lines() const { return m_lines; }

    // Takes the new bytes in place of the old; returns the stretches that turn the old lines into
    // the new ones (ChangedStretches of the two).
    std::vector<LineStretch> Change(QByteArray bytes, int maxEdits = 400);

private:
    QByteArray m_bytes;
    std::vector<QByteArrayView> m_lines;
};

} // namespace pw
