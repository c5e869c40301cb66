#pragma once

#include "coreevents.h"

#include <optional>
#include <string>
#include <vector>

namespace coreevents {

struct Failure
{
    std::size_t delivered; ///< events delivered when a check failed; 0 at start-up
    std::string message;
};

/// Starts the program's core on a recording surface of the designed client size, as the
/// window starts it (Load, Resize, Activate), delivers the events one by one to its handlers,
/// and after each checks the scene's invariants, the errors the event must raise, and the
/// drawing on both layers against a full redraw of the same state.
std::optional<Failure> play(const std::vector<Event> &events);

}
