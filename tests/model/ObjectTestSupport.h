#pragma once
// Shared helpers of the object-kind and screen tests: a text measurer with fixed numbers and
// display contexts at a given grid.
#include "model/DisplayContext.h"
#include "model/DisplayObjects.h"
#include <memory>

namespace pw::test {

// Half the font size per character; font size + 2 high. Enough to see measurements reach the
// minimum sizes without depending on installed fonts.
class FixedMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override
    {
        return text.size() * font.Size * 0.5;
    }
    double TextHeight(const QString&, const DiagramFont& font) const override { return font.Size + 2; }
};

inline std::shared_ptr<DisplayContext> MakeContext(double grid = 1, const QString& controller = QStringLiteral("KS0108"))
{
    auto c = std::make_shared<DisplayContext>();
    c->GridSizeX = grid;
    c->GridSizeY = grid;
    c->ControllerName = controller;
    c->Measurer = std::make_shared<FixedMeasurer>();
    return c;
}

template <typename T>
T* As(const std::unique_ptr<DiagramControl>& c)
{
    return dynamic_cast<T*>(c.get());
}

} // namespace pw::test
