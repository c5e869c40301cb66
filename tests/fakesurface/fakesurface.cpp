/*
 * Each operation goes through begin(), which counts it and may throw, then changes the scale or a
 * setting or works out an answer, and last hands the finished call to record(), which a derived
 * class supplies. Nothing is drawn here. The order matters: an injected failure leaves the scale
 * and settings as they were, and a derived class that reads them inside record() finds them
 * already changed.
 */
#include "fakesurface.h"

#include "surface/palette.h"
#include "surface/runtimeerror.h"
#include "ui/formdesign.h"

FakeSurface::FakeSurface(int clientWidth, int clientHeight)
    : m_clientWidth(clientWidth), m_clientHeight(clientHeight)
{
}

// Not an operation itself: it is neither counted nor recorded, and failAt() cannot make it fail.
void FakeSurface::setClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void FakeSurface::begin(Operation operation)
{
    // Counted before the throw below, so that a failed operation shows in the count too.
    ++m_operationCount;
    // The countdown stops at 0, so one failAt() fails one operation. After failAt(2) the next call
    // lowers m_failIn to 1 and goes through, the one after it lowers it to 0 and throws, and later
    // calls pass again.
    if (m_failIn > 0 && --m_failIn == 0)
        throw RuntimeError(operationName(operation), "injected failure");
}

void FakeSurface::Scale(float left, float top, float right, float bottom)
{
    begin(Operation::Scale);
    m_scale.set(left, top, right, bottom, m_clientWidth, m_clientHeight);
    record({Operation::Scale, {left, top, right, bottom}, std::nullopt, {}, std::nullopt});
}

float FakeSurface::ScaleWidth()
{
    begin(Operation::ScaleWidth);
    // Worked out from the client width of this moment, not that of the last Scale. It is narrowed
    // to float before it is recorded, so the record holds the very value that the caller gets.
    const float width = float(m_scale.width(m_clientWidth));
    record({Operation::ScaleWidth, {}, std::nullopt, {}, width});
    return width;
}

float FakeSurface::ScaleHeight()
{
    begin(Operation::ScaleHeight);
    const float height = float(m_scale.height(m_clientHeight));
    record({Operation::ScaleHeight, {}, std::nullopt, {}, height});
    return height;
}

void FakeSurface::AutoRedraw(bool on)
{
    begin(Operation::AutoRedraw);
    m_settings.setAutoRedraw(on);
    record({Operation::AutoRedraw, {on ? 1.0 : 0.0}, std::nullopt, {}, std::nullopt});
}

void FakeSurface::Cls()
{
    begin(Operation::Cls);
    record({Operation::Cls, {}, std::nullopt, {}, std::nullopt});
}

void FakeSurface::BackColor(Colour colour)
{
    begin(Operation::BackColor);
    m_settings.setBackColour(colour);
    record({Operation::BackColor, {}, colour, {}, std::nullopt});
}

void FakeSurface::DrawWidth(std::int16_t pixels)
{
    begin(Operation::DrawWidth);
    m_settings.setDrawWidth(pixels);
    record({Operation::DrawWidth, {double(pixels)}, std::nullopt, {}, std::nullopt});
}

void FakeSurface::DrawStyle(std::int16_t style)
{
    begin(Operation::DrawStyle);
    m_settings.setDrawStyle(style);
    record({Operation::DrawStyle, {double(style)}, std::nullopt, {}, std::nullopt});
}

// A missing colour is passed on as missing, so a recorder can tell it from a colour named in the
// call.
void FakeSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    begin(Operation::Line);
    record({Operation::Line, {x1, y1, x2, y2}, colour, {}, std::nullopt});
}

void FakeSurface::FontSize(float points)
{
    begin(Operation::FontSize);
    m_settings.setFontSize(points);
    record({Operation::FontSize, {points}, std::nullopt, {}, std::nullopt});
}

void FakeSurface::CurrentX(float x)
{
    begin(Operation::CurrentX);
    m_settings.setCurrentX(x);
    record({Operation::CurrentX, {x}, std::nullopt, {}, std::nullopt});
}

void FakeSurface::CurrentY(float y)
{
    begin(Operation::CurrentY);
    m_settings.setCurrentY(y);
    record({Operation::CurrentY, {y}, std::nullopt, {}, std::nullopt});
}

// The call only views the caller's string: a recorder that keeps the text must copy it before
// record() returns.
void FakeSurface::Print(const std::string &text)
{
    begin(Operation::Print);
    record({Operation::Print, {}, std::nullopt, text, std::nullopt});
}

void FakeSurface::Refresh()
{
    begin(Operation::Refresh);
    record({Operation::Refresh, {}, std::nullopt, {}, std::nullopt});
}

Colour FakeSurface::PaletteColour(std::int16_t index)
{
    begin(Operation::PaletteColour);
    const Colour colour = surface::paletteColour(index);
    record({Operation::PaletteColour, {double(index)}, colour, {}, std::nullopt});
    return colour;
}

std::int16_t FakeSurface::Value(CheckBox box)
{
    begin(Operation::Value);
    // The index is not checked, so box must be one of the three; a box that was never set reads 0.
    const std::int16_t value = m_values[std::size_t(box)];
    record({Operation::Value, {}, std::nullopt, ui::checkBoxName(box), double(value)});
    return value;
}
