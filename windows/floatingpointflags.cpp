// The floating-point exception flags that the program clears before every handler and tests
// within it, in place of mingw-w64's runtime's. That one asks the processor on every call,
// with CPUID, whether it has SSE, which every x86-64 processor has; in a virtual machine each
// CPUID traps to the hypervisor, 4.3 us a call under Wine here, and a drag step makes four
// calls. Defined here with C linkage, they are what the program's calls link to, as its
// tangent and arctangent are.
//
// The flags are those of the SSE unit, where the program's arithmetic raises them, and of the
// x87 unit, where long double arithmetic does; both hold them at the same bits.

#include <cfenv>
#include <cstdint>

namespace {

std::uint32_t sseStatus()
{
    std::uint32_t status;
    asm volatile("stmxcsr %0" : "=m"(status));
    return status;
}

std::uint16_t x87Status()
{
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status));
    return status;
}

/// The x87 unit's environment as fnstenv stores it in 64-bit mode: 28 bytes.
struct X87Environment
{
    std::uint16_t control, unused1;
    std::uint16_t status, unused2;
    std::uint32_t rest[5];
};

}

extern "C" int fetestexcept(int exceptions)
{
    return int(sseStatus() | x87Status()) & exceptions & FE_ALL_EXCEPT;
}

extern "C" int feclearexcept(int exceptions)
{
    exceptions &= FE_ALL_EXCEPT;
    const std::uint32_t sse = sseStatus() & ~std::uint32_t(exceptions);
    asm volatile("ldmxcsr %0" : : "m"(sse));
    if (exceptions == FE_ALL_EXCEPT) {
        asm volatile("fnclex");
        return 0;
    }
    // Some flags only: the x87 status word is written only with the whole environment.
    X87Environment environment;
    asm volatile("fnstenv %0" : "=m"(environment));
    environment.status = std::uint16_t(environment.status & ~exceptions);
    asm volatile("fldenv %0" : : "m"(environment));
    return 0;
}
