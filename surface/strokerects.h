#pragma once

#include "surface/lineclipping.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace surface {

/// A rectangle of whole device pixels.
struct PixelRect
{
    std::int32_t x, y, width, height;
    bool operator==(const PixelRect &other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

/// solidStroke and dottedStroke take a line already clipped to the canvas and its pen's reach
/// around it; penStroke and dottedRun clip it themselves.

/// A line as device pixels, in device coordinates (x right, y down), unsmoothed as the
/// desktop draws it: every pixel whose centre lies within half the pen of the segment, which
/// gives round caps. The rectangles are rows of pixels, those alike one under another joined,
/// cut to a canvas of that many pixels.
void solidStroke(double x1, double y1, double x2, double y2, double penWidth, int canvasWidth,
                 int canvasHeight, std::vector<PixelRect> &rects);

/// A one-pixel dotted line as device pixels: one dot, two gaps, each of the pen's size, from
/// the end nearer the canvas's top left, along the axis the line runs most along.
void dottedStroke(double x1, double y1, double x2, double y2, int dotSize, int canvasWidth,
                  int canvasHeight, std::vector<PixelRect> &rects);

/// A line of a surface's pen as device pixels, given in device coordinates: clipped to the
/// canvas and the pen's reach around it, a one-pixel dotted pen as its dots (one dot of the
/// device pixel ratio's size, rounded, then two gaps), any other pen solid.
void penStroke(const Segment &line, std::int16_t drawWidth, std::int16_t drawStyle, double devicePixelRatio,
               int canvasWidth, int canvasHeight, std::vector<PixelRect> &rects);

/// A one-pixel dotted line along an axis of the canvas as one run: from (x, y), `length`
/// pixels along the axis, `dotSize` across; along it a dot of `dotSize` pixels, then two gaps
/// as long, from its start. Exactly the pixels that penStroke gives for the line, in one
/// operation where penStroke gives a rectangle for each dot.
struct DottedRun
{
    std::int32_t x, y, length, dotSize;
    bool horizontal;
    bool operator==(const DottedRun &other) const
    {
        return x == other.x && y == other.y && length == other.length && dotSize == other.dotSize
               && horizontal == other.horizontal;
    }
};

/// The run of a line that penStroke would draw as dots along an axis, with the same
/// arguments; nothing for a line of any other pen or slant, or one that misses the canvas.
std::optional<DottedRun> dottedRun(const Segment &line, std::int16_t drawWidth, std::int16_t drawStyle,
                                   double devicePixelRatio, int canvasWidth, int canvasHeight);

}
