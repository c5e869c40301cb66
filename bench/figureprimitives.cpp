/*
 * Stores drawing calls as lines and texts instead of painting them, mapping world points to
 * logical pixels at the moment of each call.
 */
#include "figureprimitives.h"

#include "surface/palette.h"
#include "app/raster/qtcolour.h"

#include <utility>

PrimitiveRecorder::PrimitiveRecorder(std::function<QPointF(double, double)> worldToLogical)
    : m_worldToLogical(std::move(worldToLogical))
{
}

void PrimitiveRecorder::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    m_primitives.lines.push_back({QLineF(m_worldToLogical(x1, y1), m_worldToLogical(x2, y2)),
                                  toQColor(colour.value_or(0))});
}

void PrimitiveRecorder::Print(const std::string &text)
{
    // Printing leaves the position alone: two texts without a CurrentX or CurrentY between them
    // share a corner.
    m_primitives.texts.push_back({m_worldToLogical(m_currentX, m_currentY), QString::fromStdString(text)});
}

Colour PrimitiveRecorder::PaletteColour(std::int16_t index)
{
    return surface::paletteColour(index);
}
