#pragma once

#include "surface/drawingsurface.h"

#include <cstdint>

/// The palette indices that the figure draws in.
namespace PaletteIndex {
inline constexpr std::int16_t Blue = 9;
inline constexpr std::int16_t Green = 10;
inline constexpr std::int16_t Red = 12;
}

namespace surface {

inline constexpr Colour Black = 0x00000000;
inline constexpr Colour White = 0x00FFFFFF;

/// The standard 16-colour palette; throws RuntimeError for an index outside 0 to 15.
Colour paletteColour(std::int16_t index);

}
