#pragma once

#include "surface/drawingsurface.h"
#include "surface/settingssurface.h"
#include "surface/strokerects.h"
#include "web/canvaslayers.h"

#include <optional>
#include <vector>

/// The drawing surface over the page's client area: a persistent and a transient canvas at
/// the device pixel ratio, lines drawn as whole device pixels so that they look as on the
/// desktop, and a world-to-device mapping set by Scale. A browser keeps a canvas's pixels
/// while the page is covered, so nothing is kept here to be replayed.
class CanvasSurface final : public surface::SettingsSurface
{
public:
    struct WorldPoint
    {
        float x, y;
    };

    /// The largest client area a window system makes, in CSS pixels: past it a Resize would
    /// draw grid lines by the million.
    static constexpr int LargestClientSide = 32767;
    /// What a canvas may hold in every engine the page runs in (Safari's limit; Chromium refuses
    /// a side over 65,535 pixels or an area over 268 million, and loses the context).
    static constexpr double LongestCanvasSide = 16384;
    static constexpr double MostCanvasPixels = 4096.0 * 4096.0;

    /// Follows the client area to a new size in CSS pixels, at the device pixel ratio or, where
    /// the canvases would not fit a browser's limits at that, at the largest that fits; the
    /// canvases are cleared. Throws the runtime's error where the browser refuses to clear them.
    void resize(int width, int height, double devicePixelRatio);
    /// The canvas pixels to one CSS pixel since the last resize.
    double devicePixelRatio() const { return m_devicePixelRatio; }
    /// A point of the client area (CSS pixels) in the current units, single precision.
    WorldPoint logicalToWorld(double x, double y) const;

    void Cls() override;
    void BackColor(Colour colour) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Colour> colour) override;
    void Print(const std::string &text) override;
    void Refresh() override;
    std::int16_t Value(CheckBox box) override;

private:
    int clientWidth() const override { return m_width; }
    int clientHeight() const override { return m_height; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    double worldToDeviceX(double x) const { return m_scale.toPixelX(x) * m_devicePixelRatio; }
    double worldToDeviceY(double y) const { return m_scale.toPixelY(y) * m_devicePixelRatio; }
    void clearLayers(const char *operation);

    int m_width = 0;
    int m_height = 0;
    double m_devicePixelRatio = 1;
    int m_deviceWidth = 0;
    int m_deviceHeight = 0;
    /// The pixels of one line, kept between lines to draw without allocating.
    std::vector<surface::PixelRect> m_rects;
    /// The last line's pixels, as rectangles or as a run of dots, on its layer in its colour,
    /// while nothing else was drawn there since: a line that would fill exactly them again
    /// changes no pixel, since they are whole and opaque, and is not drawn twice. A client
    /// area far taller than wide has a great many grid rows on each row of the canvas, which
    /// would each cost a call.
    std::vector<surface::PixelRect> m_lastRects;
    std::optional<surface::DottedRun> m_lastRun;
    std::optional<CanvasLayer> m_lastLayer;
    Colour m_lastColour = 0;
};
