#pragma once

#include <cstdint>

namespace surface {

/// The values that every surface accepts for its pen and font settings; each check throws the
/// runtime's RuntimeError for that setting when the value is out of range.
void checkDrawWidth(std::int16_t pixels);
void checkDrawStyle(std::int16_t style);
void checkFontSize(float points);

}
