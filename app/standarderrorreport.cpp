#include "ui/eventboundary.h"

#include <cstdio>

void reportAbandonedHandler(const char *event, const std::exception *error) noexcept
{
    // Through the C library, which cannot throw: the boundary is the last place that could
    // catch an error, and iostream's start-up would cost the program memory for this one line.
    std::fprintf(stderr, "pythagoras: %s: %s\n", event, error ? error->what() : "unknown error");
}
