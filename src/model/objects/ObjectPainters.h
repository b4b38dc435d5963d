#pragma once
// The looks of the twelve object kinds on the design surface, registered with the diagram's
// painter registry, and the paint options and one-bit snapshot of a screen.
//
// Painting only reads an object: the progress bar's caption, the caption alignment and the
// caption colours are the model's values (set when the properties they come from change), and no
// size changes while painting. Every kind draws the shapes of ObjectGeometry in the display's draw
// colour D and clear colour C, which come from the display's rule (DrawColors) through the paint
// options.
#include "diagram/DiagramPainter.h"
#include <QImage>

namespace pw {

class TMyScreen;
struct DisplayContext;

// Registers the painters of the twelve kinds. Runs once; later calls do nothing.
void RegisterObjectPainters();

// The screen's zoom and grid, its selection handles when asked, and the colours of the display
// that the context names.
PaintOptions ScreenPaintOptions(const TMyScreen& screen, const DisplayContext& context, bool showSelection = false);

// Paints the screen's diagram (the painters registered first).
void PaintScreen(const TMyScreen& screen, QPainter& painter, const PaintOptions& options);

// The screen snapshot: the screen's diagram at scale 1 on a one-bit image of the context's display
// size, visible layers only, no grid or handles, a pixel set where its colour is not black.
QImage RenderScreenOneBit(const TMyScreen& screen, const DisplayContext& context);

} // namespace pw
