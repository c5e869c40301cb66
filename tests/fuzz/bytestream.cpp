#include "bytestream.h"

#include <array>

namespace stream {

namespace {

constexpr std::size_t recordSize = 8;
constexpr QSize largestClientArea(320, 240);

// Kinds weighted as a user's hand would make them: mostly moves and presses.
constexpr std::array<Kind, 16> kinds = {
    Kind::Press,    Kind::Press,      Kind::Press,         Kind::Press,      Kind::Move,   Kind::Move,
    Kind::Move,     Kind::Move,       Kind::Move,          Kind::Release,    Kind::Release, Kind::ClickBox,
    Kind::SpaceOnBox, Kind::ActivateEvent, Kind::Reactivate, Kind::Resize,
};

double signedByte(std::uint8_t byte)
{
    return double(std::int8_t(byte));
}

Event decodeRecord(const std::array<std::uint8_t, recordSize> &record)
{
    Event event;
    event.kind = kinds[record[0] % kinds.size()];
    event.vertex = 1 + record[2] % 3;
    event.button = (record[3] & 0x7F) % buttonCount;
    event.viaWindow = (record[3] & 0x80) != 0;
    event.modifiers = record[4] % (1 << modifierBits);
    event.box = record[5] % 3;
    if (event.kind == Kind::Resize) {
        // Every input builds a window, and every drawing event is compared with a full redraw
        // layer by layer: a large client area costs the kernel's zeroing of pages for each new
        // image. Capped, the listed sizes keep their degenerate widths and heights and an input
        // costs milliseconds; the core fuzzer takes the large ones.
        const QList<QSize> listed = listedSizes();
        event.size = (record[1] & 1) ? listed[record[2] % listed.size()].boundedTo(largestClientArea)
                                     : QSize(record[6] * largestClientArea.width() / 255,
                                             record[7] * largestClientArea.height() / 255);
        return event;
    }
    event.target = Target(record[1] % 5);
    switch (event.target) {
    case Target::NearVertex:
        // Steps of 1/32 reach the critical offsets 0, 0.5 and 1 exactly.
        event.x = signedByte(record[6]) / 32;
        event.y = signedByte(record[7]) / 32;
        break;
    case Target::GridPoint:
        event.x = std::int8_t(record[6]) % 20;
        event.y = std::int8_t(record[7]) % 20;
        break;
    case Target::HalfUnit:
        event.x = std::int8_t(record[6]) % 20 + 0.5;
        event.y = std::int8_t(record[7]) % 20 + ((record[7] & 1) ? 0.5 : 0);
        break;
    case Target::Anywhere:
        event.x = record[6] / 255.0;
        event.y = record[7] / 255.0;
        break;
    case Target::Outside:
        event.x = signedByte(record[6]) * 1000;
        event.y = signedByte(record[7]) * 1000;
        break;
    }
    return event;
}

}

QList<Event> decode(const std::uint8_t *data, std::size_t size)
{
    QList<Event> events;
    for (std::size_t start = 0; start < size; start += recordSize) {
        std::array<std::uint8_t, recordSize> record{};
        for (std::size_t i = 0; i < recordSize && start + i < size; ++i)
            record[i] = data[start + i];
        events << decodeRecord(record);
    }
    return events;
}

}
