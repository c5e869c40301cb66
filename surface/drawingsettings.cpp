#include "surface/drawingsettings.h"

#include "surface/runtimeerror.h"

#include <cmath>
#include <string>

namespace surface {

void checkDrawWidth(std::int16_t pixels)
{
    if (pixels < 1)
        throw RuntimeError("DrawWidth", "a pen must be at least 1 pixel wide");
}

void checkDrawStyle(std::int16_t style)
{
    if (style < 0 || style > 6)
        throw RuntimeError("DrawStyle", "style " + std::to_string(style) + " is not 0 to 6");
}

void checkFontSize(float points)
{
    if (!(points > 0) || !std::isfinite(points))
        throw RuntimeError("FontSize", "a font size must be positive");
}

}
