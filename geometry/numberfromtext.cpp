#include "geometry/numberfromtext.h"

#include "surface/runtimeerror.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace geometry {

double numberFromText(std::string_view text)
{
    // Integer from_chars is on every platform the program builds for and never reads the
    // locale; the one for double is missing from libc++ before 14.
    std::int64_t whole = 0;
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, whole);
    if (error != std::errc() || last != end)
        throw RuntimeError("Val", "'" + std::string(text) + "' is not a number");
    return double(whole);
}

}
