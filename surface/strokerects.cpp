#include "surface/strokerects.h"

#include "surface/drawingsurface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace surface {

namespace {

// A pixel is sampled a hair above and left of its centre, so that a centre exactly on the
// stroke's edge counts on its bottom and right edges and not on its top and left ones, as with
// the desktop's rasteriser: a pen of n pixels with its edges through pixel centres covers n.
constexpr double tieBreak = -1.0 / 4096;

struct Interval
{
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();

    bool isEmpty() const { return !(low <= high); }
};

Interval intersection(Interval a, Interval b)
{
    return {std::max(a.low, b.low), std::min(a.high, b.high)};
}

Interval hull(Interval a, Interval b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.low, b.low), std::max(a.high, b.high)};
}

constexpr Interval empty{1, 0};

// The x for which slope * (x - origin) + offset lies in [low, high], along one row.
Interval solve(double slope, double origin, double offset, double low, double high)
{
    if (slope == 0)
        return offset >= low && offset <= high ? Interval{} : empty;
    double a = origin + (low - offset) / slope;
    double b = origin + (high - offset) / slope;
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

Interval discChord(double cx, double cy, double radius, double y)
{
    const double h = radius * radius - (y - cy) * (y - cy);
    if (h < 0)
        return empty;
    const double half = std::sqrt(h);
    return {cx - half, cx + half};
}

}

void solidStroke(double x1, double y1, double x2, double y2, double penWidth, int canvasWidth,
                 int canvasHeight, std::vector<PixelRect> &rects)
{
    const double radius = penWidth / 2;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    const double length = std::sqrt(lengthSquared);

    const int firstRow = std::max(0, int(std::floor(std::min(y1, y2) - radius)));
    const int lastRow = std::min(canvasHeight - 1, int(std::ceil(std::max(y1, y2) + radius)));
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = row + 0.5 + tieBreak;
        // The round-capped stroke is the band along the segment and a disc at each end; the
        // row cuts each in one interval, and, the stroke being convex, their hull in one too.
        Interval cut = hull(discChord(x1, y1, radius, y), discChord(x2, y2, radius, y));
        if (lengthSquared > 0) {
            // Between the perpendiculars through the ends: 0 <= (p - p1).d <= |d|^2 ...
            const Interval between = solve(dx, x1, (y - y1) * dy, 0, lengthSquared);
            // ... and within half the pen of the line: |(p - p1) x d| <= radius |d|.
            const Interval near = solve(dy, x1, -(y - y1) * dx, -radius * length, radius * length);
            cut = hull(cut, intersection(between, near));
        }
        if (cut.isEmpty())
            continue;
        // The pixels whose sample points lie in the cut.
        const int first = int(std::max(0.0, std::ceil(cut.low - 0.5 - tieBreak)));
        const int last = int(std::min(canvasWidth - 1.0, std::floor(cut.high - 0.5 - tieBreak)));
        if (first > last)
            continue;
        // Rows alike one under another are one rectangle: an upright stroke is one or a few.
        PixelRect *previous = rects.empty() ? nullptr : &rects.back();
        if (previous && previous->x == first && previous->width == last - first + 1
            && previous->y + previous->height == row)
            ++previous->height;
        else
            rects.push_back({first, row, last - first + 1, 1});
    }
}

namespace {

// A dotted line as dottedStroke walks it: along the axis it runs most along, from the end
// nearer the canvas's top left, a whole number of pixels long.
struct DottedWalk
{
    bool horizontal;
    int first, steps;
    double startAcross, slope;
};

DottedWalk dottedWalk(double x1, double y1, double x2, double y2)
{
    const bool horizontal = std::fabs(x2 - x1) >= std::fabs(y2 - y1);
    if (horizontal ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double startAlong = horizontal ? x1 : y1;
    const double along = horizontal ? x2 - x1 : y2 - y1;
    return {horizontal, int(std::lround(startAlong)), std::max(1, int(std::lround(along))), horizontal ? y1 : x1,
            along == 0 ? 0 : (horizontal ? y2 - y1 : x2 - x1) / along};
}

// The line within the canvas and its pen's reach around it.
std::optional<Segment> withinReach(const Segment &line, std::int16_t drawWidth, double devicePixelRatio,
                                   int canvasWidth, int canvasHeight)
{
    const double penWidth = drawWidth * devicePixelRatio;
    return clipLine(line, {-penWidth, -penWidth, canvasWidth + penWidth, canvasHeight + penWidth});
}

// A one-pixel dotted line stays dotted, its dots of the device pixel ratio's size, rounded;
// a wider pen draws solid.
bool dottedPen(std::int16_t drawWidth, std::int16_t drawStyle)
{
    return drawStyle == DrawStyleDotted && drawWidth == 1;
}

int dotSizeFor(double devicePixelRatio)
{
    return std::max(1, int(std::lround(devicePixelRatio)));
}

}

void dottedStroke(double x1, double y1, double x2, double y2, int dotSize, int canvasWidth,
                  int canvasHeight, std::vector<PixelRect> &rects)
{
    const DottedWalk walk = dottedWalk(x1, y1, x2, y2);
    const int period = 3 * dotSize;
    const int alongLimit = walk.horizontal ? canvasWidth : canvasHeight;
    const int acrossLimit = walk.horizontal ? canvasHeight : canvasWidth;
    // The whole periods before the canvas's edge draw nothing.
    for (int step = walk.first < 0 ? (-walk.first / period) * period : 0;
         step < walk.steps && walk.first + step < alongLimit; step += period) {
        const int across = int(std::lround(walk.startAcross + step * walk.slope));
        const int length = std::min(dotSize, walk.steps - step);
        if (walk.first + step + length <= 0 || across + dotSize <= 0 || across >= acrossLimit)
            continue;
        if (walk.horizontal)
            rects.push_back({walk.first + step, across, length, dotSize});
        else
            rects.push_back({across, walk.first + step, dotSize, length});
    }
}

void penStroke(const Segment &line, std::int16_t drawWidth, std::int16_t drawStyle, double devicePixelRatio,
               int canvasWidth, int canvasHeight, std::vector<PixelRect> &rects)
{
    const std::optional<Segment> inside = withinReach(line, drawWidth, devicePixelRatio, canvasWidth, canvasHeight);
    if (!inside)
        return;
    if (dottedPen(drawWidth, drawStyle))
        dottedStroke(inside->x1, inside->y1, inside->x2, inside->y2, dotSizeFor(devicePixelRatio), canvasWidth,
                     canvasHeight, rects);
    else
        solidStroke(inside->x1, inside->y1, inside->x2, inside->y2, drawWidth * devicePixelRatio, canvasWidth,
                    canvasHeight, rects);
}

std::optional<DottedRun> dottedRun(const Segment &line, std::int16_t drawWidth, std::int16_t drawStyle,
                                   double devicePixelRatio, int canvasWidth, int canvasHeight)
{
    if (!dottedPen(drawWidth, drawStyle))
        return std::nullopt;
    const std::optional<Segment> inside = withinReach(line, drawWidth, devicePixelRatio, canvasWidth, canvasHeight);
    if (!inside)
        return std::nullopt;
    const DottedWalk walk = dottedWalk(inside->x1, inside->y1, inside->x2, inside->y2);
    if (walk.slope != 0)
        return std::nullopt;
    const int dotSize = dotSizeFor(devicePixelRatio);
    const int across = int(std::lround(walk.startAcross));
    const int alongLimit = walk.horizontal ? canvasWidth : canvasHeight;
    const int acrossLimit = walk.horizontal ? canvasHeight : canvasWidth;
    if (walk.first + walk.steps <= 0 || walk.first >= alongLimit || across + dotSize <= 0 || across >= acrossLimit)
        return std::nullopt;
    return walk.horizontal ? DottedRun{walk.first, across, walk.steps, dotSize, true}
                           : DottedRun{across, walk.first, walk.steps, dotSize, false};
}

}
