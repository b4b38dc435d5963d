#pragma once
// The stretches of lines in which two texts differ: what a view that shows the one needs to
// replace to show the other. A regenerated file differs from the one shown in a few places, and
// replacing only those keeps the rest of the view laid out and coloured.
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

// The stretches, in order, that turn the old lines into the new ones: none when they are equal.
// Lines before the first difference and after the last are matched at once; between them the
// shortest script of insertions and removals is looked for, up to maxEdits lines inserted or
// removed (a cost of about the lines' count times that bound at worst). Past the bound the whole
// stretch between the common head and tail is one.
std::vector<LineStretch> ChangedStretches(const std::vector<QStringView>& oldLines,
                                          const std::vector<QStringView>& newLines, int maxEdits = 400);

} // namespace pw
