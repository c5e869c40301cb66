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

/// Throws the floating-point RuntimeError if an invalid operation, a division by zero
/// or an overflow happened since the status was last cleared, and clears it; and, on a
/// platform without exception flags as on any other, if one of the results it guards is not
/// a finite number.
void testFloatingPointStatus(std::initializer_list<double> guardedResults);
