#include "surface/runtimeerror.h"

#include <cfenv>
#include <cmath>

RuntimeError::RuntimeError(std::string operation, const std::string &reason)
    : std::runtime_error(operation + ": " + reason), m_operation(std::move(operation))
{
}

namespace {

// The fault that the exception flags report, if any. WebAssembly has no flags, and its C
// library names none.
const char *flaggedFault()
{
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised & FE_INVALID)
        return "invalid operation";
    if (raised & FE_DIVBYZERO)
        return "division by zero";
    if (raised & FE_OVERFLOW)
        return "overflow";
#endif
    return nullptr;
}

}

void clearFloatingPointStatus()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

void testFloatingPointStatus(std::initializer_list<GuardedResult> guardedResults)
{
    if (const char *fault = flaggedFault()) {
        clearFloatingPointStatus();
        throw RuntimeError("floating point", fault);
    }
    // Where there are no flags, a fault shows only in what it produced.
    for (const GuardedResult &result : guardedResults) {
        if (std::isnan(result.value))
            throw RuntimeError("floating point", "invalid operation");
        if (std::isinf(result.value))
            throw RuntimeError("floating point", result.infinityMeans);
    }
}
