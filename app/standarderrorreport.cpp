#include "ui/eventboundary.h"

#include <iostream>

void reportAbandonedHandler(const char *event, const std::exception *error) noexcept
{
    // Reporting must not throw in turn: the boundary is the last place that could catch it.
    try {
        std::cerr << "pythagoras: " << event << ": " << (error ? error->what() : "unknown error")
                  << std::endl;
    } catch (...) {
    }
}
