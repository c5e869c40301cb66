#include "trace.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

long lineCount = 0;

// Both formats alike: a sign bit, a biased exponent, a fraction; the fraction's bits are
// padded on the right to whole hexadecimal digits and trailing zero digits are dropped.
std::string spell(std::uint64_t bits, int fractionBits, int exponentBits, const char *suffix)
{
    const int maxExponent = (1 << exponentBits) - 1;
    const int bias = maxExponent >> 1;
    const bool negative = ((bits >> (fractionBits + exponentBits)) & 1) != 0;
    const int biased = int((bits >> fractionBits) & std::uint64_t(maxExponent));
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << fractionBits) - 1);

    if (biased == maxExponent) {
        // The program only ever asks whether a value is a NaN, and WebAssembly leaves the
        // sign and payload of a NaN result open: they are not part of what must agree.
        if (fraction != 0)
            return std::string("nan") + suffix;
        return std::string(negative ? "-inf" : "inf") + suffix;
    }

    static const char hexDigits[] = "0123456789abcdef";
    const int digits = (fractionBits + 3) / 4;
    const std::uint64_t aligned = fraction << (4 * digits - fractionBits);
    std::string fractionText;
    for (int digit = digits - 1; digit >= 0; --digit)
        fractionText += hexDigits[(aligned >> (4 * digit)) & 0xF];
    fractionText.erase(fractionText.find_last_not_of('0') + 1);

    // Subnormals keep the smallest normal exponent with a leading 0; zero is 0x0p+0.
    const int exponent = biased != 0 ? biased - bias : fraction != 0 ? 1 - bias : 0;
    std::string text = negative ? "-0x" : "0x";
    text += biased != 0 ? '1' : '0';
    if (!fractionText.empty())
        text += '.' + fractionText;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text + suffix;
}

}

std::string exact(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return spell(bits, 23, 8, "f");
}

std::string exact(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return spell(bits, 52, 11, "");
}

void writeLine(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    ++lineCount;
}

long linesWritten()
{
    return lineCount;
}
