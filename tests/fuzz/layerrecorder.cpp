#include "layerrecorder.h"

#include "surface/palette.h"

#include <cstdio>
#include <utility>

bool Mark::operator==(const Mark &other) const
{
    return kind == other.kind && x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2
           && colour == other.colour && width == other.width && style == other.style && fontSize == other.fontSize
           && text == other.text;
}

std::string describe(const Mark &mark)
{
    char described[160];
    if (mark.kind == Mark::Kind::Text) {
        std::snprintf(described, sizeof described, "Print(%.9g, %.9g, \"%s\", %g pt)", double(mark.x1),
                      double(mark.y1), mark.text.c_str(), double(mark.fontSize));
        return described;
    }
    char colour[16] = "foreground";
    if (mark.colour)
        std::snprintf(colour, sizeof colour, "0x%06x", unsigned(*mark.colour));
    std::snprintf(described, sizeof described, "Line(%.9g, %.9g, %.9g, %.9g, %s, width %d, style %d)",
                  double(mark.x1), double(mark.y1), double(mark.x2), double(mark.y2), colour, mark.width,
                  mark.style);
    return described;
}

LayerRecorder::LayerRecorder(int clientWidth, int clientHeight)
    : m_clientWidth(clientWidth), m_clientHeight(clientHeight)
{
}

void LayerRecorder::reset(int clientWidth, int clientHeight)
{
    // The fuzzer redraws for reference after almost every event; the layers' memory is reused.
    std::vector<Mark> persistent = std::move(m_persistent);
    std::vector<Mark> transient = std::move(m_transient);
    *this = LayerRecorder(clientWidth, clientHeight);
    persistent.clear();
    transient.clear();
    m_persistent = std::move(persistent);
    m_transient = std::move(transient);
}

void LayerRecorder::setClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

void LayerRecorder::Scale(float left, float top, float right, float bottom)
{
    ++m_operations;
    m_scale.set(left, top, right, bottom, m_clientWidth, m_clientHeight);
}

float LayerRecorder::ScaleWidth()
{
    ++m_operations;
    return float(m_scale.width(m_clientWidth));
}

float LayerRecorder::ScaleHeight()
{
    ++m_operations;
    return float(m_scale.height(m_clientHeight));
}

void LayerRecorder::AutoRedraw(bool on)
{
    ++m_operations;
    m_autoRedraw = on;
}

void LayerRecorder::Cls()
{
    ++m_operations;
    ++m_clsCount;
    m_transient.clear();
    if (m_autoRedraw)
        m_persistent.clear();
}

void LayerRecorder::BackColor(Colour colour)
{
    ++m_operations;
    m_backColour = colour;
    m_transient.clear();
    m_persistent.clear();
}

void LayerRecorder::DrawWidth(std::int16_t pixels)
{
    ++m_operations;
    m_drawWidth = pixels;
}

void LayerRecorder::DrawStyle(std::int16_t style)
{
    ++m_operations;
    m_drawStyle = style;
}

void LayerRecorder::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    ++m_operations;
    Mark &mark = layer().emplace_back();
    mark.x1 = x1;
    mark.y1 = y1;
    mark.x2 = x2;
    mark.y2 = y2;
    mark.colour = colour;
    mark.width = m_drawWidth;
    mark.style = m_drawStyle;
}

void LayerRecorder::FontSize(float points)
{
    ++m_operations;
    m_fontSize = points;
}

void LayerRecorder::CurrentX(float x)
{
    ++m_operations;
    m_currentX = x;
}

void LayerRecorder::CurrentY(float y)
{
    ++m_operations;
    m_currentY = y;
}

void LayerRecorder::Print(const std::string &text)
{
    ++m_operations;
    Mark &mark = layer().emplace_back();
    mark.kind = Mark::Kind::Text;
    mark.x1 = m_currentX;
    mark.y1 = m_currentY;
    mark.fontSize = m_fontSize;
    mark.text = text;
}

void LayerRecorder::Refresh()
{
    ++m_operations;
}

Colour LayerRecorder::PaletteColour(std::int16_t index)
{
    ++m_operations;
    return surface::paletteColour(index);
}

std::int16_t LayerRecorder::Value(CheckBox box)
{
    ++m_operations;
    return m_values[std::size_t(box)];
}
