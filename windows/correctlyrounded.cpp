// The tangent and the arctangent that the program computes with on Windows, in place of the
// C runtime's, whose last bit differs between its versions while the printed areas depend on
// it. Defined here with C linkage, they are what every call of tan and atan in the program
// links to: the linker takes a definition of the program's own before any library's.
//
// Both are evaluated in double-double arithmetic, about 100 bits, and rounded once to double,
// which gives the correctly rounded result, as glibc gives it, unless the exact value lies
// within 2^-100 of a point halfway between two doubles. The tangent's argument reduction
// keeps that accuracy for |x| below 2^26; the program's arguments are within ±1.

#include <cmath>
#include <limits>

namespace {

/// An unevaluated sum hi + lo with |lo| at most half an ulp of hi.
struct DoubleDouble
{
    double hi;
    double lo;
};

DoubleDouble quickTwoSum(double a, double b)
{
    const double s = a + b;
    return {s, b - (s - a)};
}

DoubleDouble twoSum(double a, double b)
{
    const double s = a + b;
    const double v = s - a;
    return {s, (a - (s - v)) + (b - v)};
}

// Dekker's exact product without a fused multiply-add: the build never contracts one.
DoubleDouble twoProduct(double a, double b)
{
    constexpr double splitter = 134217729.0; // 2^27 + 1
    const double p = a * b;
    const double ta = splitter * a;
    const double ah = ta - (ta - a);
    const double al = a - ah;
    const double tb = splitter * b;
    const double bh = tb - (tb - b);
    const double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DoubleDouble operator+(DoubleDouble a, DoubleDouble b)
{
    DoubleDouble s = twoSum(a.hi, b.hi);
    const DoubleDouble t = twoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum(s.hi, s.lo);
}

DoubleDouble operator-(DoubleDouble a)
{
    return {-a.hi, -a.lo};
}

DoubleDouble operator-(DoubleDouble a, DoubleDouble b)
{
    return a + -b;
}

DoubleDouble operator*(DoubleDouble a, DoubleDouble b)
{
    DoubleDouble p = twoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum(p.hi, p.lo);
}

DoubleDouble operator/(DoubleDouble a, DoubleDouble b)
{
    // Two corrections of the quotient of the leading parts.
    const double q1 = a.hi / b.hi;
    DoubleDouble r = a - b * DoubleDouble{q1, 0};
    const double q2 = r.hi / b.hi;
    r = r - b * DoubleDouble{q2, 0};
    const double q3 = r.hi / b.hi;
    return DoubleDouble{q1, 0} + DoubleDouble{q2, 0} + DoubleDouble{q3, 0};
}

DoubleDouble squareRoot(DoubleDouble a)
{
    // One Newton step from the double root doubles its precision.
    const double s = std::sqrt(a.hi);
    const DoubleDouble residual = a - twoProduct(s, s);
    return quickTwoSum(s, residual.hi / (2 * s));
}

// Pi / 2 in three parts, for the tangent's argument reduction, and Pi / 2 as double-double.
constexpr double halfPi1 = 1.5707963267948966;
constexpr double halfPi2 = 6.123233995736766e-17;
constexpr double halfPi3 = -1.4973849048591698e-33;
constexpr DoubleDouble halfPi{halfPi1, halfPi2};

// The sine and cosine series for |r| up to Pi / 4: the terms left out are below 2^-110 of the sum.
void sineCosine(DoubleDouble r, DoubleDouble &sine, DoubleDouble &cosine)
{
    const DoubleDouble r2 = r * r;
    DoubleDouble sineTerm = r;
    DoubleDouble cosineTerm{1, 0};
    sine = sineTerm;
    cosine = cosineTerm;
    for (int n = 1; n <= 16; ++n) {
        sineTerm = -(sineTerm * r2) / DoubleDouble{double((2 * n) * (2 * n + 1)), 0};
        cosineTerm = -(cosineTerm * r2) / DoubleDouble{double((2 * n - 1) * (2 * n)), 0};
        sine = sine + sineTerm;
        cosine = cosine + cosineTerm;
    }
}

// The arctangent series for |t| up to 1/8: the terms left out are below 2^-110 of the sum.
DoubleDouble smallArctangent(DoubleDouble t)
{
    const DoubleDouble t2 = t * t;
    DoubleDouble power = t;
    DoubleDouble sum = t;
    for (int n = 1; n <= 18; ++n) {
        power = -(power * t2);
        sum = sum + power / DoubleDouble{double(2 * n + 1), 0};
    }
    return sum;
}

}

extern "C" double tan(double x)
{
    if (!std::isfinite(x))
        return x - x; // NaN, and the invalid-operation flag for an infinity, as any C runtime
    if (x == 0)
        return x; // keeps the sign of zero
    // Every drag step asks for the same tangent, the squares' orientation factor, and the
    // series below takes microseconds: the last one is kept. A finite, non-zero argument
    // equals another only bit for bit.
    thread_local double lastArgument = 0;
    thread_local double lastTangent = 0;
    if (x == lastArgument)
        return lastTangent;
    const double k = std::nearbyint(x / halfPi1);
    // x - k Pi/2 exactly to about 150 bits: each product is exact, and k has at most 26 bits.
    const DoubleDouble kHalfPi1 = twoProduct(k, halfPi1);
    DoubleDouble r = twoSum(x, -kHalfPi1.hi) - DoubleDouble{kHalfPi1.lo, 0};
    r = r - twoProduct(k, halfPi2) - DoubleDouble{k * halfPi3, 0};
    DoubleDouble sine, cosine;
    sineCosine(r, sine, cosine);
    const bool odd = std::fmod(k, 2) != 0;
    const DoubleDouble result = odd ? -(cosine / sine) : sine / cosine;
    lastArgument = x;
    lastTangent = result.hi + result.lo;
    return lastTangent;
}

extern "C" double atan(double x)
{
    if (std::isnan(x))
        return x;
    if (std::isinf(x))
        return std::copysign(halfPi1, x);
    if (x == 0)
        return x;
    const bool negative = x < 0;
    const double magnitude = std::fabs(x);
    // Above 1, atan x = Pi/2 - atan(1/x).
    const bool reciprocal = magnitude > 1;
    DoubleDouble t = reciprocal ? DoubleDouble{1, 0} / DoubleDouble{magnitude, 0} : DoubleDouble{magnitude, 0};
    // Three halvings, atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring t below 1/8.
    for (int halving = 0; halving < 3; ++halving)
        t = t / (DoubleDouble{1, 0} + squareRoot(DoubleDouble{1, 0} + t * t));
    DoubleDouble result = smallArctangent(t) * DoubleDouble{8, 0};
    if (reciprocal)
        result = halfPi - result;
    const double rounded = result.hi + result.lo;
    return negative ? -rounded : rounded;
}
