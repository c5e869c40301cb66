#include "web/canvassurface.h"

#include "surface/palette.h"
#include "surface/runtimeerror.h"
#include "web/canvaslayers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Text sizes in points are for a CSS pixel of 1/96 inch: 40 points are 53.3 CSS pixels.
constexpr double cssPixelsPerPoint = 96.0 / 72.0;

void drawnOrRefused(std::int32_t drawn, const char *operation)
{
    if (!drawn)
        throw RuntimeError(operation, "the browser refused to draw on the canvas");
}

}

void CanvasSurface::resize(int width, int height, double devicePixelRatio)
{
    m_width = std::clamp(width, 0, LargestClientSide);
    m_height = std::clamp(height, 0, LargestClientSide);
    const double asked = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
    const double longerSide = std::max({m_width, m_height, 1});
    const double area = std::max(double(m_width) * m_height, 1.0);
    m_devicePixelRatio = std::min({asked, LongestCanvasSide / longerSide, std::sqrt(MostCanvasPixels / area)});
    m_deviceWidth = int(std::lround(m_width * m_devicePixelRatio));
    m_deviceHeight = int(std::lround(m_height * m_devicePixelRatio));
    canvasResize(m_width, m_height, m_devicePixelRatio);
    m_lastLayer.reset();
    drawnOrRefused(canvasClear(PersistentCanvas, m_settings.backColour()), "Resize");
}

CanvasSurface::WorldPoint CanvasSurface::logicalToWorld(double x, double y) const
{
    // Narrowed in a statement of its own: a float() inside a double expression may be folded away.
    const float worldX = float(m_scale.toUserX(x));
    const float worldY = float(m_scale.toUserY(y));
    return {worldX, worldY};
}

void CanvasSurface::Cls()
{
    m_lastLayer.reset();
    if (m_settings.autoRedraw())
        clearLayers("Cls");
    else
        drawnOrRefused(canvasClear(TransientCanvas, m_settings.backColour()), "Cls");
}

void CanvasSurface::BackColor(Colour colour)
{
    m_settings.setBackColour(colour);
    m_lastLayer.reset();
    clearLayers("BackColor");
}

void CanvasSurface::Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour)
{
    if (isEmpty())
        return;
    const surface::Segment line{worldToDeviceX(x1), worldToDeviceY(y1), worldToDeviceX(x2), worldToDeviceY(y2)};
    const CanvasLayer layer = m_settings.autoRedraw() ? PersistentCanvas : TransientCanvas;
    const Colour lineColour = colour.value_or(m_settings.foreColour());
    const bool sameLayer = layer == m_lastLayer && lineColour == m_lastColour;
    // A grid line is one run of dots, which the page fills in one operation.
    if (const std::optional<surface::DottedRun> run =
            surface::dottedRun(line, m_settings.drawWidth(), m_settings.drawStyle(), m_devicePixelRatio,
                               m_deviceWidth, m_deviceHeight)) {
        if (sameLayer && run == m_lastRun)
            return;
        drawnOrRefused(canvasFillDotted(layer, lineColour, run->x, run->y, run->length, run->dotSize, run->horizontal),
                       "Line");
        m_lastRun = run;
        m_lastRects.clear();
    } else {
        m_rects.clear();
        surface::penStroke(line, m_settings.drawWidth(), m_settings.drawStyle(), m_devicePixelRatio, m_deviceWidth,
                           m_deviceHeight, m_rects);
        if (m_rects.empty() || (sameLayer && !m_lastRun && m_rects == m_lastRects))
            return;
        drawnOrRefused(canvasFillRects(layer, lineColour, m_rects.data(), std::int32_t(m_rects.size())), "Line");
        m_rects.swap(m_lastRects);
        m_lastRun.reset();
    }
    m_lastLayer = layer;
    m_lastColour = lineColour;
}

void CanvasSurface::Print(const std::string &text)
{
    m_lastLayer.reset();
    if (isEmpty())
        return;
    const double x = worldToDeviceX(m_settings.currentX());
    const double y = worldToDeviceY(m_settings.currentY());
    // Far outside the canvas a text shows nothing, and its place would not fit an int.
    if (!(std::fabs(x) < 1 << 24 && std::fabs(y) < 1 << 24))
        return;
    // On the device pixel grid, as on the desktop, so that a text looks the same wherever it stands.
    drawnOrRefused(canvasPrint(m_settings.autoRedraw() ? PersistentCanvas : TransientCanvas, text.c_str(),
                               std::int32_t(std::lround(x)), std::int32_t(std::lround(y)),
                               m_settings.fontSize() * cssPixelsPerPoint * m_devicePixelRatio,
                               m_settings.foreColour()),
                   "Print");
}

void CanvasSurface::Refresh()
{
    // A browser shows a canvas's drawing at its next frame, with nothing left to repaint.
}

std::int16_t CanvasSurface::Value(CheckBox box)
{
    const std::int32_t value = canvasCheckBoxValue(std::int32_t(box));
    if (value < 0)
        throw RuntimeError("Value", "the page has no such check box");
    return std::int16_t(value);
}

void CanvasSurface::clearLayers(const char *operation)
{
    drawnOrRefused(canvasClear(PersistentCanvas, m_settings.backColour()), operation);
    drawnOrRefused(canvasClear(TransientCanvas, m_settings.backColour()), operation);
}
