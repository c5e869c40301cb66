#pragma once

#include "surface/drawingsurface.h"
#include "surface/palette.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct SceneState;

namespace geometry {

struct Point
{
    double x, y;
};

/// Vertices 1, 2 and 3 at the indices 0, 1 and 2.
using Triangle = std::array<Point, 3>;

/// A side of the triangle from one vertex to the next in the cyclic order 1 -> 2 -> 3 -> 1,
/// with its palette colour and the box that shows the area of its square.
struct Side
{
    std::size_t from, to;
    std::int16_t colour;
    CheckBox box;
};

/// 1-2 green, 2-3 blue, 3-1 red: the order in which the triangle's lines are drawn.
inline constexpr std::array<Side, 3> triangleSides = {{
    {0, 1, PaletteIndex::Green, CheckBox::Check2},
    {1, 2, PaletteIndex::Blue, CheckBox::Check3},
    {2, 0, PaletteIndex::Red, CheckBox::Check1},
}};

/// The line of a side in its colour, from its first vertex to its second, in the current pen.
void drawSide(DrawingSurface &surface, const Triangle &triangle, const Side &side);

/// The orientation factor that puts every square outside the triangle: tan(-45 degrees)
/// for a counterclockwise triangle, tan(45 degrees) otherwise, with the angle taken from
/// Pi; neither is exactly -1 or 1. Throws the floating-point RuntimeError on a fault.
double orientationFactor(double Pi, double x1, double y1, double x2, double y2, double x3, double y3);

/// Draws the triangle's three outward squares, each with its side, and the area of every
/// square whose check box is set: blue on side 2-3, then green on 1-2, then red on 3-1.
void DrawSquares(DrawingSurface &surface, const SceneState &scene, double x1, double y1, double x2,
                 double y2, double x3, double y3);

}
