#pragma once

#include "surface/drawingsurface.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

/// The operations of a DrawingSurface.
enum class Operation : std::uint8_t {
    Scale,
    ScaleWidth,
    ScaleHeight,
    AutoRedraw,
    Cls,
    BackColor,
    DrawWidth,
    DrawStyle,
    Line,
    FontSize,
    CurrentX,
    CurrentY,
    Print,
    Refresh,
    PaletteColour,
    Value,
};

/// The name that DrawingSurface gives the operation.
const char *operationName(Operation operation);

/// The numbers of a call, four at the most, kept in place: the fuzzer makes a call of every
/// operation, and with a list on the heap for each its core target took three and a half
/// times as long over the same inputs (tests/fuzz/run.sh shows the executions per second).
class CallNumbers
{
public:
    CallNumbers() = default;
    /// Throws std::length_error for more than four.
    CallNumbers(std::initializer_list<double> numbers) : m_size(numbers.size())
    {
        if (numbers.size() > m_numbers.size())
            throw std::length_error("a surface call has at most four numbers");
        std::copy(numbers.begin(), numbers.end(), m_numbers.begin());
    }

    std::size_t size() const { return m_size; }
    double operator[](std::size_t i) const { return m_numbers[i]; }
    const double *begin() const { return m_numbers.data(); }
    const double *end() const { return m_numbers.data() + m_size; }

private:
    std::array<double, 4> m_numbers{};
    std::size_t m_size = 0;
};

/// One operation on a surface as the program called it, with what a query answered; it holds
/// the text it was given only while the call is recorded.
struct SurfaceCall
{
    Operation operation;
    /// The arguments that are numbers, in order, as the surface took them: Scale's corners,
    /// Line's ends, a setting's value (AutoRedraw 1 for on), PaletteColour's index.
    CallNumbers numbers;
    /// The colour of a BackColor or a Line (none: the foreground colour), or the one that
    /// PaletteColour answered.
    std::optional<Colour> colour;
    /// The text of a Print, or the name of the check box whose Value was read.
    std::string_view text;
    /// What ScaleWidth, ScaleHeight or Value answered.
    std::optional<double> answer;
};

/// A colour as six hexadecimal digits, 0xBBGGRR.
std::string colourText(Colour colour);
