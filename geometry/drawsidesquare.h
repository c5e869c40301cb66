#pragma once

#include <cstdint>

class DrawingSurface;

namespace geometry {

/// Draws the square on the directed side from A to B in a palette colour: the side
/// itself first, then the other three edges. The square stands to the left of the
/// direction from A to B when t is positive, to the right when it is negative.
/// A nonzero check state also prints the square's area near its centre.
void DrawSideSquare(DrawingSurface &surface, double xa, double ya, double xb, double yb, double t,
                    std::int16_t colourIndex, double checkState);

}
