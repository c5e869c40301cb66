/*
 * Turns the operations a fake surface reports into lines of text on standard output. record()
 * picks a layout by operation, and writeLine() prints and counts the result. Coordinates and sizes
 * pass through single(), which spells them from their float bits, while counts and flags are
 * written as plain integers or words. The two setters change the base class's state first and then
 * write a line of their own.
 */
#include "tracingsurface.h"

#include "trace.h"
#include "ui/formdesign.h"

#include <string>

namespace {

// The surface took these as floats; the call holds them exactly as doubles.
std::string single(double number)
{
    // The cast also selects the float overload of exact(), which adds the f: 0.1 becomes
    // 0x1.99999ap-4f.
    return exact(float(number));
}

std::string whole(double number)
{
    // Without the cast, std::to_string would print six decimals, 2.000000 instead of 2; a fraction
    // is cut off, not rounded.
    return std::to_string(int(number));
}

}

TracingSurface::TracingSurface(int clientWidth, int clientHeight) : FakeSurface(clientWidth, clientHeight) {}

void TracingSurface::setClientSize(int width, int height)
{
    // The qualifier is needed: an unqualified call would recurse into this method.
    FakeSurface::setClientSize(width, height);
    writeLine("client " + std::to_string(width) + " x " + std::to_string(height));
}

void TracingSurface::setValue(CheckBox box, std::int16_t value)
{
    FakeSurface::setValue(box, value);
    writeLine(std::string("set ") + ui::checkBoxName(box) + " " + std::to_string(value));
}

TracingSurface::WorldPoint TracingSurface::logicalToWorld(double x, double y) const
{
    // Narrowed in a statement of its own, as the surfaces do: a float() inside a double
    // expression may be folded away.
    const float worldX = float(scale().toUserX(x));
    const float worldY = float(scale().toUserY(y));
    return {worldX, worldY};
}

void TracingSurface::record(const SurfaceCall &call)
{
    const std::string name = operationName(call.operation);
    const CallNumbers &numbers = call.numbers;
    // There is no default, so an operation without a case here would write nothing.
    switch (call.operation) {
    case Operation::Scale:
        writeLine(name + " " + single(numbers[0]) + " " + single(numbers[1]) + " " + single(numbers[2]) + " "
                  + single(numbers[3]));
        return;
    case Operation::ScaleWidth:
    case Operation::ScaleHeight:
        // The answer is dereferenced unchecked, so it must be set before the call is recorded.
        writeLine(name + " -> " + single(*call.answer));
        return;
    case Operation::AutoRedraw:
        writeLine(name + (numbers[0] != 0 ? " on" : " off"));
        return;
    case Operation::Cls:
    case Operation::Refresh:
        writeLine(name);
        return;
    case Operation::BackColor:
        writeLine(name + " " + colourText(*call.colour));
        return;
    case Operation::DrawWidth:
    case Operation::DrawStyle:
        writeLine(name + " " + whole(numbers[0]));
        return;
    case Operation::Line:
        // An empty colour is a valid state here and is written as the word foreground.
        writeLine(name + " " + single(numbers[0]) + " " + single(numbers[1]) + " " + single(numbers[2]) + " "
                  + single(numbers[3]) + " " + (call.colour ? colourText(*call.colour) : "foreground"));
        return;
    case Operation::FontSize:
    case Operation::CurrentX:
    case Operation::CurrentY:
        writeLine(name + " " + single(numbers[0]));
        return;
    case Operation::Print:
        writeLine(name + " \"" + std::string(call.text) + "\"");
        return;
    case Operation::PaletteColour:
        writeLine(name + " " + whole(numbers[0]) + " -> " + colourText(*call.colour));
        return;
    case Operation::Value:
        writeLine(name + " " + std::string(call.text) + " -> " + whole(*call.answer));
        return;
    }
}
