/*
 * Supplies what the object constructors and the design surface read from a display context. It
 * gives a controller's lit and unlit colours, a fallback text measurer, a copy of a context for
 * stored controls, and one shared default context. Caption measurements used for minimum sizes
 * come from here too.
 */
#include "model/objects/DisplayContext.h"
#include "diagram/Control.h"
#include "model/objects/DisplayObjects.h"

namespace pw {

DisplayColors DrawColors(const QString& controllerName)
{
    // Compared exactly: the SPI forms of the T6963C family are lit white on black.
    if (controllerName == QLatin1String("T6963C") || controllerName == QLatin1String("RA6963") ||
        controllerName == QLatin1String("S1D13700"))
        return {clBlack, clWhite};
    return {clWhite, clBlack};
}

const TextMeasurer& DisplayContext::measurer() const
{
    // Without a measurer of its own, the context measures with DefaultTextMeasurer.
    return Measurer ? *Measurer : DefaultTextMeasurer();
}

std::shared_ptr<const CreationContext> DisplayContext::ForStoredControls() const
{
    // With no naming service there is nothing to remove, so no stored-controls copy is made.
    if (!UniqueName)
        return nullptr;
    // The copy keeps display size, controller, grid, measurer and any Reading. Only the naming
    // service goes, so constructors leave names empty and the stored name read afterwards stands.
    auto stored = std::make_shared<DisplayContext>(*this);
    stored->UniqueName = nullptr;
    // The controls of one snapshot (an undo step) share the placeholder picture, looked up once.
    if (!stored->Reading)
        stored->Reading = std::make_shared<ImageReading>(false);
    return stored;
}

const DisplayContext& DisplayContext::Default()
{
    // Built once on first call from the member defaults: a 128 x 64 KS0108 display with grid 1 x
    // 1.
    static const DisplayContext context;
    return context;
}

const DisplayContext& DisplayContext::Of(const CreationContext* context)
{
    // The cast gives null both for a null context and for a context of another kind, so both fall
    // back to Default().
    if (const auto* d = dynamic_cast<const DisplayContext*>(context))
        return *d;
    return Default();
}

double MeasureTightTextWidth(const Block& block, const TextMeasurer& measurer)
{
    if (block.TextCells.empty())
        return 0;
    const TTextCell& cell = block.TextCells[0];
    return measurer.TightTextWidth(cell.Text, cell.Font);
}

double MeasureTextHeight(const Block& block, const TextMeasurer& measurer)
{
    if (block.TextCells.empty())
        return 0;
    const TTextCell& cell = block.TextCells[0];
    return measurer.TextHeight(cell.Text, cell.Font);
}

} // namespace pw
