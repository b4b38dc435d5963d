#pragma once
// The pixel matrix of an image object: one cell per display pixel of its picture, indexed [x][y],
// each _clClear (unlit) or _clDraw (lit). Reads outside the matrix give _clClear and writes there
// are ignored, so no picture, however large its header says it is, reaches beyond the matrix.
#include <cstdint>
#include <vector>

namespace pw {

enum TGLCDColor : uint8_t { _clClear = 0, _clDraw = 1, _clInvert = 2 };

class TPixelMatrix {
public:
    // Larger sides are cut to this, whatever the caller asks.
    static constexpr int kMaxSide = 8192;

    // New size; every cell cleared. Negative sizes give an empty matrix.
    void Resize(int columns, int rows);
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    bool IsEmpty() const { return m_columns == 0 || m_rows == 0; }

    TGLCDColor At(int x, int y) const;
    void Set(int x, int y, TGLCDColor value);
    // Clears the cells [x][y] for x below columns and y below rows, within the matrix.
    void ClearArea(int columns, int rows);

    bool operator==(const TPixelMatrix&) const = default;

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<uint8_t> m_cells; // column-major: x * rows + y
};

} // namespace pw
