#pragma once

#include "streamevent.h"

#include <cstddef>
#include <cstdint>

namespace stream {

/// Bytes as a stream of events, eight to an event:
/// kind, target, vertex, button (bit 7: through the window), modifiers, check box, x, y.
/// A resize takes a listed size when the target byte is odd, else x and y as fractions of
/// the largest client area, 320 x 240; the listed sizes are capped to it too.
/// Every byte string decodes; a short tail reads as zeros.
QList<Event> decode(const std::uint8_t *data, std::size_t size);

}
