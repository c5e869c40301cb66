#include "surface/runtimeerror.h"

#include <cfenv>

RuntimeError::RuntimeError(std::string operation, const std::string &reason)
    : std::runtime_error(operation + ": " + reason), m_operation(std::move(operation))
{
}

namespace {
constexpr int testedExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

void clearFloatingPointStatus()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

void testFloatingPointStatus()
{
    const int raised = std::fetestexcept(testedExceptions);
    if (raised == 0)
        return;
    clearFloatingPointStatus();
    const char *reason = (raised & FE_INVALID)     ? "invalid operation"
                         : (raised & FE_DIVBYZERO) ? "division by zero"
                                                   : "overflow";
    throw RuntimeError("floating point", reason);
}
