#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

/// The runtime's error: a failed surface operation or a floating-point fault,
/// carrying the name of the operation that raised it.
class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(std::string operation, const std::string &reason);

    const std::string &operation() const noexcept { return m_operation; }

private:
    std::string m_operation;
};

/// Forgets any floating-point exception flags raised so far.
void clearFloatingPointStatus();

/// A result that a status test guards, for a platform without exception flags: there a NaN
/// tells of an invalid operation, and an infinity of the fault that the operation making it
/// would have flagged, which only the caller knows.
struct GuardedResult
{
    GuardedResult(double value, const char *infinityMeans = "overflow") : value(value), infinityMeans(infinityMeans) {}

    double value;
    const char *infinityMeans;
};

/// Throws the floating-point RuntimeError if an invalid operation, a division by zero
/// or an overflow happened since the status was last cleared, and clears it; and, on a
/// platform without exception flags as on any other, if one of the results it guards is not
/// a finite number, naming the same fault as the flags would.
void testFloatingPointStatus(std::initializer_list<GuardedResult> guardedResults);
