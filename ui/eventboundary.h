#pragma once

#include "surface/runtimeerror.h"

#include <exception>

/// Reports an error that abandoned a handler, naming the event. The core declares it and never
/// defines it: each front end defines it once for its own place of reports (standard error on
/// the desktop, the console in a browser, the debugger's output on Windows),
/// and so does every test program and harness that links the core's handlers. A program that
/// forgets it does not link: the linker names reportAbandonedHandler as an undefined reference.
void reportAbandonedHandler(const char *event, const std::exception *error) noexcept;

/// Runs one of the program's handlers for an event. An error raised in it is reported and
/// abandons the handler; it never reaches the toolkit's event loop and never ends the program.
template <typename Handler>
void dispatch(const char *event, Handler &&handler) noexcept
{
    // Flags that the toolkit left behind must not trip the handler's own status tests.
    clearFloatingPointStatus();
    try {
        handler();
    } catch (const std::exception &error) {
        reportAbandonedHandler(event, &error);
    } catch (...) {
        reportAbandonedHandler(event, nullptr);
    }
}
