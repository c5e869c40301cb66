#include "corecheck.h"

#include <cstdio>
#include <cstdlib>

// Any byte string is a stream of events for the program's handlers on a recording surface;
// a broken invariant, a wrong error or a drawing unlike a full redraw is a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<coreevents::Event> events = coreevents::decode(data, size);
    if (const std::optional<coreevents::Failure> failure = coreevents::play(events)) {
        std::fprintf(stderr, "after event %zu of %zu: %s\nstream:\n%s", failure->delivered, events.size(),
                     failure->message.c_str(), coreevents::describe(events, failure->delivered).c_str());
        std::abort();
    }
    return 0;
}
