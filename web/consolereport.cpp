#include "ui/eventboundary.h"

#include <emscripten/console.h>

#include <string>

void reportAbandonedHandler(const char *event, const std::exception *error) noexcept
{
    // Reporting must not throw in turn: the boundary is the last place that could catch it.
    try {
        const std::string report = std::string("pythagoras: ") + event + ": " + (error ? error->what() : "unknown error");
        emscripten_console_error(report.c_str());
    } catch (...) {
        emscripten_console_error("pythagoras: an error could not be reported");
    }
}
