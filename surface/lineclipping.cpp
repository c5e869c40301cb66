/*
 * Cuts a line to a rectangle by narrowing one parameter interval against the four edges, stopping
 * once it is empty.
 */
#include "surface/lineclipping.h"

#include <algorithm>
#include <cmath>

namespace surface {

std::optional<Segment> clipLine(const Segment &line, const Bounds &bounds)
{
    // Liang-Barsky: the line as p1 + s * (p2 - p1) for s in [0, 1], narrowed edge by edge.
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    double enter = 0;
    double leave = 1;
    const auto narrow = [&](double towardsEdge, double distanceInside) {
        // Parallel to this edge: there is no crossing to divide for, so the starting point alone
        // decides.
        if (towardsEdge == 0)
            return distanceInside >= 0;
        const double s = distanceInside / towardsEdge;
        // Heading inwards raises enter, heading outwards lowers leave: x from -5 to 15 within 0 to
        // 10 gives -5 / -20 = 0.25 and 15 / 20 = 0.75.
        if (towardsEdge < 0)
            enter = std::max(enter, s);
        else
            leave = std::min(leave, s);
        return enter <= leave;
    };
    if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) || !std::isfinite(line.y2))
        return std::nullopt;
    if (!narrow(-dx, line.x1 - bounds.left) || !narrow(dx, bounds.right - line.x1)
        || !narrow(-dy, line.y1 - bounds.top) || !narrow(dy, bounds.bottom - line.y1))
        return std::nullopt;
    return Segment{line.x1 + enter * dx, line.y1 + enter * dy, line.x1 + leave * dx, line.y1 + leave * dy};
}

}
