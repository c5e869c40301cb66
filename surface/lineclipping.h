#pragma once

#include <optional>

namespace surface {

/// A straight line from (x1, y1) to (x2, y2).
struct Segment
{
    double x1, y1, x2, y2;
};

/// An upright rectangle.
struct Bounds
{
    double left, top, right, bottom;
};

/// The part of a line inside a rectangle, or nothing when it misses it (or is not finite).
/// Keeps the rasteriser away from coordinates far beyond the window, where a vertex
/// dragged outside it may lie.
std::optional<Segment> clipLine(const Segment &line, const Bounds &bounds);

}
