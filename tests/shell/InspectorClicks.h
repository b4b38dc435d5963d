#pragma once
// The inspector as the user clicks it in the window tests.
#include "designer/PropertyGrid.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidgetItem>

namespace pw::test {

// Double-clicks the value of the row of that caption, scrolled into sight first; the row, or
// nullptr when the grid has none.
inline QTreeWidgetItem* DoubleClickRow(PropertyGrid& grid, const QString& caption)
{
    QTreeWidgetItem* row = grid.ItemOf(caption);
    if (!row)
        return nullptr;
    grid.scrollToItem(row);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualItemRect(row).center());
    QApplication::processEvents();
    return row;
}

} // namespace pw::test
