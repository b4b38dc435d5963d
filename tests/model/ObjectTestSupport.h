#pragma once
// Shared helpers of the object-kind and screen tests: display contexts at a given grid, measuring
// text with fixed numbers (half the font size per character, font size + 2 high) so that minimum
// sizes do not depend on installed fonts.
#include "model/objects/DisplayContext.h"
#include "model/objects/DisplayObjects.h"
#include <memory>

namespace pw::test {

inline std::shared_ptr<DisplayContext> MakeContext(double grid = 1,
                                                   const QString& controller = QStringLiteral("KS0108"))
{
    auto c = std::make_shared<DisplayContext>();
    c->GridSizeX = grid;
    c->GridSizeY = grid;
    c->ControllerName = controller;
    c->Measurer = std::make_shared<FixedTextMeasurer>();
    return c;
}

template <typename T>
T* As(const std::unique_ptr<DiagramControl>& c)
{
    return dynamic_cast<T*>(c.get());
}

} // namespace pw::test
