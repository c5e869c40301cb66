// The Windows program's tangent and arctangent against correctly rounded values, worked out
// with 300-bit arithmetic (mpmath): the program's own arguments, arguments where glibc 2.36 is
// one unit in the last place off, and the ends of the range. Built for Windows and run under
// Wine, so that it is the program's functions, not a C runtime's, that answer.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

struct Row
{
    const char *name;
    bool tangent;
    double argument;
    double expected;
};

const Row rows[] = {
    {"tan the orientation factor, counterclockwise", true, -0x1.921fb54442d18p-1, -0x1.fffffffffffffp-1},
    {"tan the orientation factor, clockwise", true, 0x1.921fb54442d18p-1, 0x1.fffffffffffffp-1},
    {"tan from a single-precision pi", true, 0x1.921fb60000000p-1, 0x1.000000bbbd2ecp+0},
    {"atan one, for pi", false, 0x1.0000000000000p+0, 0x1.921fb54442d18p-1},
    {"atan where glibc is one unit off, negative", false, -0x1.95d62e2a03de0p-4, -0x1.94843087e1192p-4},
    {"atan where glibc is one unit off, positive", false, 0x1.8f0e3a49d71c0p-2, 0x1.7c8430282b1cdp-2},
    {"tan where glibc is one unit off, small", true, -0x1.6cd62852a0c40p-2, -0x1.7d19a9be99163p-2},
    {"tan where glibc is one unit off, large", true, 0x1.bc1f18682c740p+10, 0x1.7889e3d198ba1p+3},
    {"tan where glibc is one unit off, large negative", true, -0x1.01432d591a100p+10, 0x1.63a548af1f01bp+2},
    {"tan of 100000", true, 0x1.86a0000000000p+16, -0x1.250a9d503313dp-5},
    {"atan of 1e300", false, 0x1.7e43c8800759cp+996, 0x1.921fb54442d18p+0},
    {"atan of 1e-300", false, 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997},
    {"tan of 1e-300", true, 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997},
    {"tan of zero", true, 0.0, 0.0},
    {"tan of negative zero", true, -0.0, -0.0},
    {"atan of negative zero", false, -0.0, -0.0},
    {"atan of infinity", false, std::numeric_limits<double>::infinity(), 0x1.921fb54442d18p+0},
    {"atan of negative infinity", false, -std::numeric_limits<double>::infinity(), -0x1.921fb54442d18p+0},
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}

int main()
{
    int failures = 0;
    for (const Row &row : rows) {
        // Through volatile: the compiler must not work the value out itself, correctly rounded.
        const volatile double argument = row.argument;
        const double result = row.tangent ? std::tan(argument) : std::atan(argument);
        if (!sameBits(result, row.expected)) {
            std::printf("FAIL %s: %a gives %a, not %a\n", row.name, row.argument, result, row.expected);
            ++failures;
        }
    }
    // Not a number in, or an infinity into the tangent: not a number out.
    const volatile double infinity = std::numeric_limits<double>::infinity();
    const volatile double notANumber = std::numeric_limits<double>::quiet_NaN();
    for (const double result : {std::tan(infinity), std::tan(notANumber), std::atan(notANumber)}) {
        if (!std::isnan(result)) {
            std::printf("FAIL not a number expected, got %a\n", result);
            ++failures;
        }
    }
    std::printf("%d rows, %d failures\n", int(sizeof rows / sizeof rows[0]) + 3, failures);
    return failures == 0 ? 0 : 1;
}
