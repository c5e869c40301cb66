// The Windows program's floating-point exception flags: each fault raised in double
// arithmetic, on the SSE unit, and in long double arithmetic, on the x87 unit, is seen, is seen
// alone, and goes when it is cleared, alone or with the others. Built for Windows and run under
// Wine, so that it is the program's functions, not a C runtime's, that answer.

#include <cfenv>
#include <cstdio>
#include <limits>

namespace {

// Through volatile: the compiler must not work the values out itself, raising nothing.
volatile double zero = 0;
volatile double one = 1;
volatile double three = 3;
volatile double largest = std::numeric_limits<double>::max();
volatile double smallest = std::numeric_limits<double>::min();
volatile long double longZero = 0;
volatile long double longOne = 1;
volatile long double longThree = 3;
volatile long double longLargest = std::numeric_limits<long double>::max();
volatile long double longSmallest = std::numeric_limits<long double>::min();

struct Row
{
    const char *name;
    int flag;
    void (*raise)();
};

const Row rows[] = {
    {"invalid, SSE", FE_INVALID, [] { zero = zero / zero; }},
    {"division by zero, SSE", FE_DIVBYZERO, [] { zero = one / zero; }},
    {"overflow, SSE", FE_OVERFLOW | FE_INEXACT, [] { zero = largest * largest; }},
    {"underflow, SSE", FE_UNDERFLOW | FE_INEXACT, [] { zero = smallest * smallest; }},
    {"inexact, SSE", FE_INEXACT, [] { zero = one / three; }},
    {"invalid, x87", FE_INVALID, [] { longZero = longZero / longZero; }},
    {"division by zero, x87", FE_DIVBYZERO, [] { longZero = longOne / longZero; }},
    {"overflow, x87", FE_OVERFLOW | FE_INEXACT, [] { longZero = longLargest * longLargest; }},
    {"underflow, x87", FE_UNDERFLOW | FE_INEXACT, [] { longZero = longSmallest * longSmallest; }},
    {"inexact, x87", FE_INEXACT, [] { longZero = longOne / longThree; }},
};

void reset()
{
    zero = 0;
    longZero = 0;
}

}

int main()
{
    int failures = 0;
    const auto expect = [&](const Row &row, const char *when, int raised, int expected) {
        if (raised != expected) {
            std::printf("FAIL %s, %s: flags %#x, not %#x\n", row.name, when, unsigned(raised), unsigned(expected));
            ++failures;
        }
    };
    for (const Row &row : rows) {
        reset();
        std::feclearexcept(FE_ALL_EXCEPT);
        expect(row, "after clearing", std::fetestexcept(FE_ALL_EXCEPT), 0);
        row.raise();
        expect(row, "raised", std::fetestexcept(FE_ALL_EXCEPT), row.flag);
        // Clearing another flag leaves this one.
        std::feclearexcept(FE_ALL_EXCEPT & ~row.flag);
        expect(row, "another cleared", std::fetestexcept(FE_ALL_EXCEPT), row.flag);
        std::feclearexcept(row.flag);
        expect(row, "itself cleared", std::fetestexcept(FE_ALL_EXCEPT), 0);
        row.raise();
        std::feclearexcept(FE_ALL_EXCEPT);
        expect(row, "all cleared", std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
    std::printf("%d rows, %d failures\n", int(sizeof rows / sizeof rows[0]), failures);
    return failures == 0 ? 0 : 1;
}
