/*
 * Stores the cells as one flat byte vector, column after column. Every read and write is checked
 * against the current size.
 */
#include "model/objects/PixelMatrix.h"
#include <algorithm>
#include <cstddef>

namespace pw {

void TPixelMatrix::Resize(int columns, int rows)
{
    m_columns = std::clamp(columns, 0, kMaxSide);
    m_rows = std::clamp(rows, 0, kMaxSide);
    // A zero side empties both sides, so Resize(5, 0) gives 0 by 0 and Columns, Rows and IsEmpty
    // agree.
    if (m_columns == 0 || m_rows == 0)
        m_columns = m_rows = 0;
    m_cells.assign(size_t(m_columns) * size_t(m_rows), _clClear);
}

TGLCDColor TPixelMatrix::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return _clClear;
    // Column-major: with 3 rows, cell (2, 1) sits at 2 * 3 + 1 = 7.
    return TGLCDColor(m_cells[size_t(x) * size_t(m_rows) + size_t(y)]);
}

void TPixelMatrix::Set(int x, int y, TGLCDColor value)
{
    if (x < 0 || y < 0 || x >= m_columns || y >= m_rows)
        return;
    m_cells[size_t(x) * size_t(m_rows) + size_t(y)] = value;
}

void TPixelMatrix::ClearArea(int columns, int rows)
{
    const int cx = std::clamp(columns, 0, m_columns);
    const int cy = std::clamp(rows, 0, m_rows);
    for (int x = 0; x < cx; ++x)
        std::fill_n(m_cells.begin() + std::ptrdiff_t(size_t(x) * size_t(m_rows)), cy, uint8_t(_clClear));
}

} // namespace pw
