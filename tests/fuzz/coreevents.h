#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The handlers' events as the core fuzzer delivers them, without a window: pointer
/// positions in world units, check-box values, client sizes in pixels.
namespace coreevents {

enum class Kind : std::uint8_t {
    Press,
    Move,
    Release,
    Box,      ///< a check box takes `value`, and the Click handler runs
    Activate, ///< the full redraw
    Resize,   ///< the client area becomes `width` x `height`, and the Resize handler runs
};

/// Where a pointer event aims. Positions relative to the figure or the world window are
/// resolved when the event is delivered, so that they aim there whatever the stream did before.
enum class Target : std::uint8_t {
    NearVertex,  ///< vertex `vertex` plus (x, y)
    NearDragged, ///< the vertex being dragged (vertex 1 when none was picked) plus (x, y)
    World,       ///< the world point (x, y)
    InWindow,    ///< (x, y) as fractions of the world window's width and height from its bottom-left corner
};

struct Event
{
    Kind kind = Kind::Release;
    Target target = Target::World;
    int vertex = 1;
    double x = 0;
    double y = 0;
    int box = 0; ///< 0, 1, 2: Check1, Check2, Check3
    std::int16_t value = 0;
    int width = 0;
    int height = 0;
};

/// Bytes as events, one header byte each: its low four bits choose the kind (pointer moves
/// most often), its high four bits the target, the box and value, or the client size. Pointer
/// events take two more bytes for x and y, and so do resizes to a size made from the bytes.
/// Every byte string decodes; a missing byte reads as zero.
std::vector<Event> decode(const std::uint8_t *data, std::size_t size);

std::string describe(const Event &event);
/// The first `count` events, one numbered line each.
std::string describe(const std::vector<Event> &events, std::size_t count);

}
