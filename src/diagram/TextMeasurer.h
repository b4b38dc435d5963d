#pragma once
// Measurement of caption text for minimum sizes. Injected wherever sizes depend on text, so that
// tests can measure with fixed numbers; the default measures with Qt's font metrics.
#include "diagram/DiagramTypes.h"
#include <QString>

namespace pw {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of the text in the font, less the side bearing 2 x width("M") - width("MM").
    virtual double TightTextWidth(const QString& text, const DiagramFont& font) const = 0;
    // Height of the rectangle the text needs in the font.
    virtual double TextHeight(const QString& text, const DiagramFont& font) const = 0;
};

class FontMetricsMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override;
    double TextHeight(const QString& text, const DiagramFont& font) const override;
};

// Measures without fonts (no GUI application needed): every character half the font size wide,
// a line the font size plus 2 high. For headless runs and tests.
class FixedTextMeasurer : public TextMeasurer {
public:
    double TightTextWidth(const QString& text, const DiagramFont& font) const override;
    double TextHeight(const QString& text, const DiagramFont& font) const override;
};

// The measurer used when none is given.
const TextMeasurer& DefaultTextMeasurer();

} // namespace pw
