#pragma once

#include <string>

namespace geometry {

/// A number as the figure shows it: rounded to 15 significant digits, in plain decimal
/// notation (never an exponent), without trailing zeros, without a decimal point when no
/// digit follows it, and without a leading space or plus sign. 74.00000000000001 gives "74".
std::string formatGeneral(double value);

}
