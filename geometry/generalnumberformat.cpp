#include "geometry/generalnumberformat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace geometry {

std::string formatGeneral(double value)
{
    constexpr int significantDigits = 15;
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";

    // printf's %e rounds exactly, as the C library's conversions must, and is there on every
    // platform; to_chars for double is not (libc++ before 14 has none). The scientific text
    // has the form d.dddddddddddddde+XXX with the locale's decimal separator after the first
    // digit, and only its digits and exponent are read, so the locale never shows in the result.
    char scientific[48];
    std::snprintf(scientific, sizeof scientific, "%.*e", significantDigits - 1, value);

    std::string digits;
    const char *position = scientific;
    for (; *position != 'e'; ++position) {
        if (*position >= '0' && *position <= '9')
            digits += *position;
    }
    const int exponent = std::atoi(position + 1);

    const std::size_t lastNonZero = digits.find_last_not_of('0');
    if (lastNonZero == std::string::npos)
        return "0";
    digits.erase(lastNonZero + 1);

    // The position of the decimal point counted from the first digit.
    const int pointPosition = exponent + 1;
    std::string text = value < 0 ? "-" : "";
    if (pointPosition <= 0) {
        text += "0." + std::string(std::size_t(-pointPosition), '0') + digits;
    } else if (std::size_t(pointPosition) >= digits.size()) {
        text += digits + std::string(std::size_t(pointPosition) - digits.size(), '0');
    } else {
        text += digits.substr(0, std::size_t(pointPosition)) + "." + digits.substr(std::size_t(pointPosition));
    }
    return text;
}

}
