#pragma once

#include "surface/drawingsurface.h"
#include "surface/strokerects.h"

#include <cstdint>

/// What the page's thin JavaScript layer does on its two stacked canvases: the persistent
/// layer below, opaque, and the transient layer above it, transparent where nothing is drawn.
/// Coordinates and sizes are in device pixels.
extern "C" {
enum CanvasLayer : std::int32_t { PersistentCanvas = 0, TransientCanvas = 1 };

/// Both canvases at this many CSS pixels, with that many device pixels to one; both are cleared.
void canvasResize(std::int32_t width, std::int32_t height, double devicePixelRatio);
/// The drawing operations return 1 when done and 0 when the browser refused them (a canvas
/// too large for it, or a context it lost): its exception must not cross into the program.
/// The persistent canvas filled with the colour, or the transient one made transparent.
std::int32_t canvasClear(CanvasLayer layer, Colour background);
std::int32_t canvasFillRects(CanvasLayer layer, Colour colour, const surface::PixelRect *rects, std::int32_t count);
/// A run of dots along an axis, as surface::DottedRun describes it.
std::int32_t canvasFillDotted(CanvasLayer layer, Colour colour, std::int32_t x, std::int32_t y, std::int32_t length,
                              std::int32_t dotSize, bool horizontal);
/// A UTF-8 text with its top-left corner at (x, y), in the page's face at that pixel size.
std::int32_t canvasPrint(CanvasLayer layer, const char *text, std::int32_t x, std::int32_t y, double pixelSize,
                         Colour colour);
/// A check box's state, 0 clear, 1 checked, 2 greyed; -1 when the page has no such box.
std::int32_t canvasCheckBoxValue(std::int32_t box);
}
