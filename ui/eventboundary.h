#pragma once

#include "surface/runtimeerror.h"

#include <exception>

/// Reports an error that abandoned a handler, naming the event. Each front end defines it
/// for its own place of reports: standard error on the desktop, the console in a browser.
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
