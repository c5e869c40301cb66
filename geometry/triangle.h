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
    bool operator==(const Point &other) const { return x == other.x && y == other.y; }
    bool operator!=(const Point &other) const { return !(*this == other); }
};

/// Vertices 1, 2 and 3 at the indices 0, 1 and 2.
using Triangle = std::array<Point, 3>;

/// The triangle as the scene holds it.
Triangle triangleOf(const SceneState &scene);

/// Twice the signed area: positive when 1 -> 2 -> 3 runs counterclockwise (y up), zero when
/// the three lie on one line; exact for grid points, which are whole numbers.
double twiceSignedArea(const Triangle &triangle);

/// A side of the triangle from one vertex to the next in the cyclic order 1 -> 2 -> 3 -> 1,
/// and the square on it: its palette colour, the box that shows its area, and the colour's
/// word in the window's texts.
struct Side
{
    std::size_t from, to;
    std::int16_t colour;
    CheckBox box;
    const char *colourWord;
};

/// The figure's one table of its sides and squares: 1-2 green, 2-3 blue, 3-1 red, in the
/// order in which the triangle's lines are drawn.
inline constexpr std::array<Side, 3> triangleSides = {{
    {0, 1, PaletteIndex::Green, CheckBox::Check2, "緑"},
    {1, 2, PaletteIndex::Blue, CheckBox::Check3, "青"},
    {2, 0, PaletteIndex::Red, CheckBox::Check1, "赤"},
}};

/// The order in which the squares are drawn, as indices into triangleSides: blue on 2-3,
/// green on 1-2, red on 3-1; later colours cover earlier ones where squares meet. The words
/// for screen readers list the squares in the same order.
inline constexpr std::array<std::size_t, 3> squareDrawingOrder = {1, 0, 2};

/// The side whose square a check box shows the area of.
const Side &sideOfBox(CheckBox box);

}
