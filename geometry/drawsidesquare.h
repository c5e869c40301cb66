#pragma once

#include <cstdint>

class DrawingSurface;

namespace geometry {

/// The square on the directed side from A to B: centre C, far corner D next to B,
/// far corner E next to A, and its area.
struct SideSquare
{
    double cx, cy;
    double Dx, Dy;
    double Ex, Ey;
    double area;
};

/// The square to the left of the direction from A to B for a positive t, to the right for a
/// negative one; for |t| = 1 exactly a square, for any other t a rectangle of height |t| |AB|.
SideSquare sideSquare(double xa, double ya, double xb, double yb, double t);

/// Draws the square on the side from A to B in a palette colour: the side itself first,
/// then the other three edges. A nonzero check state also prints the area near the centre.
void DrawSideSquare(DrawingSurface &surface, double xa, double ya, double xb, double yb, double t,
                    std::int16_t colourIndex, double checkState);

}
