#include "tracingsurface.h"

#include "surface/palette.h"
#include "trace.h"

#include <cstdio>

const char *checkBoxName(CheckBox box)
{
    switch (box) {
    case CheckBox::Check1:
        return "Check1";
    case CheckBox::Check2:
        return "Check2";
    case CheckBox::Check3:
        return "Check3";
    }
    return "?";
}

std::string colourText(Colour colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06x", unsigned(colour));
    return text;
}

TracingSurface::TracingSurface(int clientWidth, int clientHeight)
    : m_clientWidth(clientWidth), m_clientHeight(clientHeight)
{
}

void TracingSurface::setClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    writeLine("client " + std::to_string(width) + " x " + std::to_string(height));
}

void TracingSurface::setValue(CheckBox box, std::int16_t value)
{
    m_values[std::size_t(box)] = value;
    writeLine(std::string("set ") + checkBoxName(box) + " " + std::to_string(value));
}

TracingSurface::WorldPoint TracingSurface::logicalToWorld(double x, double y) const
{
    // Narrowed in a statement of its own, as the surfaces do: a float() inside a double
    // expression may be folded away.
    const float worldX = float(m_scale.toUserX(x));
    const float worldY = float(m_scale.toUserY(y));
    return {worldX, worldY};
}

void TracingSurface::Scale(float left, float top, float right, float bottom)
{
    writeLine("Scale " + exact(left) + " " + exact(top) + " " + exact(right) + " " + exact(bottom));
    m_scale.set(left, top, right, bottom, m_clientWidth, m_clientHeight);
}

float TracingSurface::ScaleWidth()
{
    const float width = float(m_scale.width(m_clientWidth));
    writeLine("ScaleWidth -> " + exact(width));
    return width;
}

float TracingSurface::ScaleHeight()
{
    const float height = float(m_scale.height(m_clientHeight));
    writeLine("ScaleHeight -> " + exact(height));
    return height;
}

void TracingSurface::AutoRedraw(bool on)
{
    writeLine(on ? "AutoRedraw on" : "AutoRedraw off");
}

void TracingSurface::Cls()
{
    writeLine("Cls");
}

void TracingSurface::BackColor(Colour colour)
{
    writeLine("BackColor " + colourText(colour));
}

void TracingSurface::DrawWidth(std::int16_t pixels)
{
    writeLine("DrawWidth " + std::to_string(pixels));
}

void TracingSurface::DrawStyle(std::int16_t style)
{
    writeLine("DrawStyle " + std::to_string(style));
}

void TracingSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    writeLine("Line " + exact(x1) + " " + exact(y1) + " " + exact(x2) + " " + exact(y2) + " "
              + (colour ? colourText(*colour) : "foreground"));
}

void TracingSurface::FontSize(float points)
{
    writeLine("FontSize " + exact(points));
}

void TracingSurface::CurrentX(float x)
{
    writeLine("CurrentX " + exact(x));
}

void TracingSurface::CurrentY(float y)
{
    writeLine("CurrentY " + exact(y));
}

void TracingSurface::Print(const std::string &text)
{
    writeLine("Print \"" + text + "\"");
}

void TracingSurface::Refresh()
{
    writeLine("Refresh");
}

Colour TracingSurface::PaletteColour(std::int16_t index)
{
    const Colour colour = surface::paletteColour(index);
    writeLine("PaletteColour " + std::to_string(index) + " -> " + colourText(colour));
    return colour;
}

std::int16_t TracingSurface::Value(CheckBox box)
{
    const std::int16_t value = m_values[std::size_t(box)];
    writeLine(std::string("Value ") + checkBoxName(box) + " -> " + std::to_string(value));
    return value;
}
