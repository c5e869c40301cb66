/*
 * Turns the surface calls handed to it into two lists of marks, one per layer, which can be
 * compared or printed mark by mark. Drawing calls append to the layer that AutoRedraw selects at
 * that moment, and clearing calls empty one layer or both. Each mark copies the pen or font in
 * force, so later setting changes leave it alone.
 */
#include "layerrecorder.h"

#include <cstdio>
#include <utility>

bool Mark::operator==(const Mark &other) const
{
    // A NaN coordinate makes a mark unequal even to itself, while 0 and -0 compare equal.
    return kind == other.kind && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2
           && colour == other.colour && width == other.width && style == other.style && fontSize == other.fontSize
           && text == other.text;
}

std::string describe(const Mark &mark)
{
    char described[160];
    if (mark.kind == Mark::Kind::Text) {
        // Nine significant digits tell any two different floats apart; a text too long for the
        // buffer is cut off.
        std::snprintf(described, sizeof described, "Print(%.9g, %.9g, \"%s\", %g pt)", double(mark.x1),
                      double(mark.y1), mark.text.c_str(), double(mark.fontSize));
        return described;
    }
    const std::string colour = mark.colour ? colourText(*mark.colour) : "foreground";
    std::snprintf(described, sizeof described, "Line(%.9g, %.9g, %.9g, %.9g, %s, width %d, style %d)",
                  double(mark.x1), double(mark.y1), double(mark.x2), double(mark.y2), colour.c_str(), mark.width,
                  mark.style);
    return described;
}

LayerRecorder::LayerRecorder(int clientWidth, int clientHeight) : FakeSurface(clientWidth, clientHeight) {}

void LayerRecorder::reset(int clientWidth, int clientHeight)
{
    // The fuzzer redraws for reference after almost every event; the layers' memory is reused.
    std::vector<Mark> persistent = std::move(m_persistent);
    std::vector<Mark> transient = std::move(m_transient);
    *this = LayerRecorder(clientWidth, clientHeight);
    // clear() drops the old marks but keeps the capacity, which the assignment would have lost had
    // the vectors not been moved out first.
    persistent.clear();
    transient.clear();
    m_persistent = std::move(persistent);
    m_transient = std::move(transient);
}

void LayerRecorder::record(const SurfaceCall &call)
{
    switch (call.operation) {
    case Operation::Cls:
        ++m_clsCount;
        m_transient.clear();
        // With AutoRedraw off the persistent marks survive a Cls; BackColor empties both layers
        // either way.
        if (settings().autoRedraw())
            m_persistent.clear();
        return;
    case Operation::BackColor:
        m_transient.clear();
        m_persistent.clear();
        return;
    case Operation::Line: {
        Mark &mark = layer().emplace_back();
        mark.x1 = float(call.numbers[0]);
        mark.y1 = float(call.numbers[1]);
        mark.x2 = float(call.numbers[2]);
        mark.y2 = float(call.numbers[3]);
        mark.colour = call.colour;
        mark.width = settings().drawWidth();
        mark.style = settings().drawStyle();
        return;
    }
    case Operation::Print: {
        Mark &mark = layer().emplace_back();
        mark.kind = Mark::Kind::Text;
        // The corner comes from the current position, not from the call; x2 and y2 stay 0.
        mark.x1 = settings().currentX();
        mark.y1 = settings().currentY();
        mark.fontSize = settings().fontSize();
        mark.text = call.text;
        return;
    }
    default:
        return;
    }
}
