#pragma once
// What screens and object constructors read of the world around them: the display size and the
// controller of the project settings, the snap grid of the current screen, the text measurer, and
// the service that names new objects. The project fills one from its settings and current screen;
// tests use the default (a 128 x 64 KS0108 display, grid 1 x 1).
#include "diagram/Registry.h"
#include "diagram/TextMeasurer.h"
#include "platform/ColorText.h"
#include <QString>
#include <functional>
#include <memory>

namespace pw {

class Block;
class ImageReading;

// The lit and unlit colours of display pixels on the design surface.
struct DisplayColors {
    TColor Draw;
    TColor Clear;
    bool operator==(const DisplayColors&) const = default;
};

// Black on white for the controllers named exactly "T6963C", "RA6963" or "S1D13700"; white on
// black for every other controller (the SPI forms of the T6963C family included). Every place that
// colours the design surface takes its colours from here.
DisplayColors DrawColors(const QString& controllerName);

struct DisplayContext : CreationContext {
    int DisplayWidth = 128; // pixels (already exchanged for a portrait current screen)
    int DisplayHeight = 64;
    QString ControllerName = QStringLiteral("KS0108");
    // The snap grid of the current screen's diagram; without a current screen the object
    // constructors keep the base sizes and font size.
    bool HasCurrentScreen = true;
    double GridSizeX = 1;
    double GridSizeY = 1;
    // Measures captions for minimum sizes; nullptr: Qt's font metrics.
    std::shared_ptr<const TextMeasurer> Measurer;
    // Names a new object from its class name ("TDgrButton" -> "Button1"); empty: the constructor
    // leaves the name empty.
    std::function<QString(const QString& className)> UniqueName;
    // Set by a reader of a whole file that sizes and fills every image's pixel matrix from its
    // stored picture once the image's properties are read (SizeAndLoadImagePixels): the image
    // constructors then take the no-picture image from here, looked up once for the file rather
    // than once for each of its images, and make no display-size matrix only to see it replaced.
    // The controls of a snapshot read back (ForStoredControls) share the no-picture image alone.
    std::shared_ptr<ImageReading> Reading;

    DisplayColors Colors() const { return DrawColors(ControllerName); }
    // Without the naming service: a stored control's name is read after its constructor.
    std::shared_ptr<const CreationContext> ForStoredControls() const override;
    const TextMeasurer& measurer() const;

    // The context used when a creator passes none (or one of another kind).
    static const DisplayContext& Default();
    // The display context inside a creation context, or Default().
    static const DisplayContext& Of(const CreationContext* context);
};

// Measures of a block's caption (text cell 0 in its font); 0 for a block without text cells.
double MeasureTightTextWidth(const Block& block, const TextMeasurer& measurer);
double MeasureTextHeight(const Block& block, const TextMeasurer& measurer);

} // namespace pw
