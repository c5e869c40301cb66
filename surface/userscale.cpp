#include "surface/userscale.h"

#include <cmath>
#include <optional>

namespace {

std::optional<double> unitFor(double extent, int pixels)
{
    // Never divide by an empty axis: the invalid-operation flag of 0 / 0 would outlive this
    // call and trip the initialiser's next floating-point status test.
    if (pixels <= 0)
        return std::nullopt;
    const double unit = extent / pixels;
    if (std::isfinite(unit) && unit != 0)
        return unit;
    return std::nullopt;
}

}

void UserScale::set(double left, double top, double right, double bottom, int clientWidth, int clientHeight)
{
    m_left = left;
    m_top = top;
    const std::optional<double> unitWidth = unitFor(right - left, clientWidth);
    const std::optional<double> unitHeight = unitFor(bottom - top, clientHeight);
    if (unitWidth && unitHeight) {
        m_unitWidth = *unitWidth;
        m_unitHeight = *unitHeight;
    }
}
