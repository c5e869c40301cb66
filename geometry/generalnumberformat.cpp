#include "geometry/generalnumberformat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

std::string formatGeneral(double value)
{
    constexpr int significantDigits = 15;
    // d.dddddddddddddde+XXX: the longest scientific text to_chars can write for that precision.
    char buffer[32];
    const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value,
                                            std::chars_format::scientific, significantDigits - 1);
    if (error != std::errc())
        return std::make_error_code(error).message();
    const std::string scientific(buffer, end);
    if (!std::isfinite(value))
        return scientific;

    // Locale-free on purpose: the figure shows the same text whatever the user's locale.
    const bool negative = scientific.front() == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t exponentMark = scientific.find('e');
    std::string digits = scientific.substr(mantissaStart, 1)
                         + scientific.substr(mantissaStart + 2, exponentMark - mantissaStart - 2);
    const int exponent = std::atoi(scientific.c_str() + exponentMark + 1);

    const std::size_t lastNonZero = digits.find_last_not_of('0');
    if (lastNonZero == std::string::npos)
        return "0";
    digits.erase(lastNonZero + 1);

    // The position of the decimal point counted from the first digit.
    const int pointPosition = exponent + 1;
    std::string text = negative ? "-" : "";
    if (pointPosition <= 0) {
        text += "0." + std::string(std::size_t(-pointPosition), '0') + digits;
    } else if (std::size_t(pointPosition) >= digits.size()) {
        text += digits + std::string(std::size_t(pointPosition) - digits.size(), '0');
    } else {
        text += digits.substr(0, std::size_t(pointPosition)) + "." + digits.substr(std::size_t(pointPosition));
    }
    return text;
}
