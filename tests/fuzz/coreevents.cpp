#include "coreevents.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace coreevents {

namespace {

// Kinds weighted as a user's hand would make them: mostly moves, then presses and releases.
constexpr std::array<Kind, 16> kinds = {
    Kind::Press, Kind::Press, Kind::Press,   Kind::Move,    Kind::Move,     Kind::Move,
    Kind::Move,  Kind::Move,  Kind::Move,    Kind::Release, Kind::Release,  Kind::Release,
    Kind::Box,   Kind::Box,   Kind::Activate, Kind::Resize,
};

// Offsets on, just inside and just outside the pick radius and the move threshold of 1, the
// halfway points of the snap, and the float just below a half.
constexpr std::array<double, 16> criticalOffsets = {
    0, 0.5, -0.5, 0.99, -0.99, 1, -1, 1.01, -1.01, 0.7071, -0.7071, 0.70711, 0.49999997, 1.5, 2.5, -3,
};

struct Size
{
    int width, height;
};

// The designed client area, the degenerate ones (no width fails the initialiser; no height
// gives a world without height), one pixel, and shapes very wide and very tall. A tall shape
// costs a grid line per unit of world height in every full redraw, the fuzzer's after every
// drawing event too, so the tallest stays at a few hundred units. A header past the list takes
// the size from the next two bytes.
constexpr std::array<Size, 13> interestingSizes = {{
    {847, 630}, {0, 0},   {0, 630},       {0, 1},       {847, 0},       {1, 0},       {1, 1},
    {847, 1},   {30, 30}, {1000000, 630}, {1000000, 1}, {847, 10000},   {40, 500},
}};

double signedByte(std::uint8_t byte)
{
    return double(std::int8_t(byte));
}

/// The float a few units in the last place from a halfway point, either side.
double nudgedHalf(std::uint8_t byte)
{
    float value = float(std::int8_t(byte) >> 2) + 0.5f;
    const int steps = (byte & 3) - 1;
    for (int i = 0; i < std::abs(steps); ++i)
        value = std::nextafter(value, steps > 0 ? 1e30f : -1e30f);
    return value;
}

class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_position >= m_size; }
    std::uint8_t next() { return m_position < m_size ? m_data[m_position++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

void aim(Event &event, int target, std::uint8_t bx, std::uint8_t by)
{
    switch (target) {
    case 0:
    case 1:
    case 2:
        // Steps of 1/32 reach the critical offsets 0, 0.5 and 1 exactly.
        event.target = Target::NearVertex;
        event.vertex = 1 + target;
        event.x = signedByte(bx) / 32;
        event.y = signedByte(by) / 32;
        return;
    case 3:
    case 4:
    case 5:
        event.target = Target::NearVertex;
        event.vertex = target - 2;
        event.x = criticalOffsets[bx % criticalOffsets.size()];
        event.y = criticalOffsets[by % criticalOffsets.size()];
        return;
    case 6:
        event.target = Target::World;
        event.x = std::int8_t(bx) % 20;
        event.y = std::int8_t(by) % 20;
        return;
    case 7:
        event.target = Target::World;
        event.x = std::int8_t(bx) % 20 + 0.5;
        event.y = std::int8_t(by) % 20 + ((by & 1) ? 0.5 : 0);
        return;
    case 8:
        event.target = Target::World;
        event.x = nudgedHalf(bx);
        event.y = nudgedHalf(by);
        return;
    case 9:
        event.target = Target::InWindow;
        event.x = bx / 255.0;
        event.y = by / 255.0;
        return;
    case 10:
        event.target = Target::World;
        event.x = signedByte(bx) * 1000;
        event.y = signedByte(by) * 1000;
        return;
    case 11:
        // Far beyond any window, yet finite in single precision, as a pointer always is.
        event.target = Target::World;
        event.x = std::ldexp(signedByte(bx), 100);
        event.y = std::ldexp(signedByte(by), 100);
        return;
    case 12:
        // Where single precision has only halves left.
        event.target = Target::World;
        event.x = 0x1p22 + signedByte(bx) / 2;
        event.y = -0x1p22 + signedByte(by) / 2;
        return;
    default:
        // Moves near the dragged vertex decide whether a drag step happens: the most of them.
        event.target = Target::NearDragged;
        event.x = signedByte(bx) / 32;
        event.y = signedByte(by) / 32;
        return;
    }
}

}

std::vector<Event> decode(const std::uint8_t *data, std::size_t size)
{
    std::vector<Event> events;
    Reader reader(data, size);
    while (!reader.atEnd()) {
        const std::uint8_t header = reader.next();
        const int parameter = header >> 4;
        Event event;
        event.kind = kinds[header & 0x0F];
        switch (event.kind) {
        case Kind::Press:
        case Kind::Move: {
            const std::uint8_t bx = reader.next();
            aim(event, parameter, bx, reader.next());
            break;
        }
        case Kind::Release:
        case Kind::Activate:
            break;
        case Kind::Box:
            // Greyed too: any value a box may report asks for the area alike.
            event.box = parameter % 3;
            event.value = std::int16_t(parameter / 3 % 3);
            break;
        case Kind::Resize:
            if (std::size_t(parameter) < interestingSizes.size()) {
                event.width = interestingSizes[std::size_t(parameter)].width;
                event.height = interestingSizes[std::size_t(parameter)].height;
            } else {
                // Ordinary shapes, but never so narrow that the grid has thousands of lines.
                event.width = 64 + 4 * reader.next();
                event.height = 4 * reader.next();
            }
            break;
        }
        events.push_back(event);
    }
    return events;
}

std::string describe(const Event &event)
{
    char described[160];
    switch (event.kind) {
    case Kind::Press:
    case Kind::Move: {
        const char *action = event.kind == Kind::Press ? "press" : "move";
        switch (event.target) {
        case Target::NearVertex:
            std::snprintf(described, sizeof described, "%s at vertex %d + (%.17g, %.17g)", action, event.vertex,
                          event.x, event.y);
            break;
        case Target::NearDragged:
            std::snprintf(described, sizeof described, "%s at the dragged vertex + (%.17g, %.17g)", action,
                          event.x, event.y);
            break;
        case Target::World:
            std::snprintf(described, sizeof described, "%s at world (%.17g, %.17g)", action, event.x, event.y);
            break;
        case Target::InWindow:
            std::snprintf(described, sizeof described, "%s at world window fraction (%.17g, %.17g)", action,
                          event.x, event.y);
            break;
        }
        return described;
    }
    case Kind::Release:
        return "release";
    case Kind::Box:
        std::snprintf(described, sizeof described, "Check%d takes %d, click", event.box + 1, event.value);
        return described;
    case Kind::Activate:
        return "activate";
    case Kind::Resize:
        std::snprintf(described, sizeof described, "resize to %dx%d", event.width, event.height);
        return described;
    }
    return "?";
}

std::string describe(const std::vector<Event> &events, std::size_t count)
{
    std::string lines;
    for (std::size_t i = 0; i < count && i < events.size(); ++i)
        lines += "  " + std::to_string(i + 1) + ". " + describe(events[i]) + "\n";
    return lines;
}

}
