/*
 * Pen and font setters that test the value before their one assignment, so a throw changes
 * nothing.
 */
#include "surface/drawingsettings.h"

#include "surface/runtimeerror.h"

#include <cmath>
#include <string>

namespace surface {

void DrawingSettings::setDrawWidth(std::int16_t pixels)
{
    if (pixels < 1)
        throw RuntimeError("DrawWidth", "a pen must be at least 1 pixel wide");
    m_drawWidth = pixels;
}

void DrawingSettings::setDrawStyle(std::int16_t style)
{
    if (style < 0 || style > 6)
        throw RuntimeError("DrawStyle", "style " + std::to_string(style) + " is not 0 to 6");
    m_drawStyle = style;
}

void DrawingSettings::setFontSize(float points)
{
    // NaN fails points > 0, so it is refused along with zero and negatives; isfinite stops
    // positive infinity.
    if (!(points > 0) || !std::isfinite(points))
        throw RuntimeError("FontSize", "a font size must be positive");
    m_fontSize = points;
}

}
