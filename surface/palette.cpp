/*
 * Looks a colour up in a constant table once the index has passed a range check.
 */
#include "surface/palette.h"

#include "surface/runtimeerror.h"

#include <array>

namespace surface {

Colour paletteColour(std::int16_t index)
{
    // 0x00BBGGRR: the eight dark colours, then their bright counterparts.
    static constexpr std::array<Colour, 16> colours = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    // Tested while still signed, since -1 cast to size_t would index far past the table.
    if (index < 0 || index >= std::int16_t(colours.size()))
        throw RuntimeError("QBColor", "palette index " + std::to_string(index) + " is not 0 to 15");
    return colours[std::size_t(index)];
}

}
