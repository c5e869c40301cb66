#pragma once

#include <string_view>

namespace geometry {

/// The number that a check box's decimal text stands for, as the runtime reads it back:
/// an optional minus sign and digits, in any locale. The whole number is rounded to the
/// nearest double once, as a correctly rounded text conversion would; any other text throws
/// the runtime's RuntimeError for the conversion.
double numberFromText(std::string_view text);

}
