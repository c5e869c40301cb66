#include "surface/userscale.h"

#include <cmath>
#include <optional>

namespace surface {

namespace {

// Units that agree to within a few units in the last place of a float are meant to be one.
constexpr double singlePrecisionAgreement = 0x1p-21;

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
    std::optional<double> unitHeight = unitFor(bottom - top, clientHeight);
    if (!unitWidth || !unitHeight)
        return;
    // A rectangle of the client area's shape, given in single precision, asks for square units
    // but gives two that differ in the last place of a float. Kept as they come, the next
    // resize would read the client area's shape off by that much, and the error would grow
    // with every resize; one unit for both axes reads a square client area as square.
    if (std::fabs(std::fabs(*unitHeight) - std::fabs(*unitWidth)) <= std::fabs(*unitWidth) * singlePrecisionAgreement)
        unitHeight = std::copysign(*unitWidth, *unitHeight);
    m_unitWidth = *unitWidth;
    m_unitHeight = *unitHeight;
}

}
