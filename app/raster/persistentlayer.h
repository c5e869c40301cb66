#pragma once

#include "app/raster/strokes.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <vector>

class QFont;
class QRegion;

/// The persistent drawing at the device pixel ratio, kept in one of two forms. While it
/// holds only its background and dotted grid lines, it keeps those lines' pictures and copies
/// them again wherever it is shown, since the figure's grid is all that a window ever draws
/// there and an image of it would hold megabytes of white. The first drawing of any other
/// kind makes it an image with what it held drawn on it, pixel for pixel as a repaint showed
/// it; it stays an image until it is next cleared.
class PersistentLayer
{
public:
    /// Follows the client area to a new size, blank in a colour; empty when the size is.
    void resize(const QSize &deviceSize, qreal devicePixelRatio, int dotsPerMeterX, int dotsPerMeterY,
                const QColor &background);
    bool isNull() const { return m_deviceSize.isEmpty(); }
    /// Clears all drawing to a colour.
    void fill(const QColor &colour);
    void addDottedLine(const DottedLine &line);
    /// The painter on the layer as an image, begun on first use and kept open until the layer
    /// is next shown or cleared; null while the layer is empty.
    QPainter *painter(const char *operation);
    void endPainting();
    /// Paints the layer onto a painter for a region of logical pixels.
    void paint(QPainter &painter, const QRegion &region) const;
    /// The whole layer as an image, all drawing so far applied.
    QImage image();
    int dotsPerMeterX() const { return m_dotsPerMeterX; }
    int dotsPerMeterY() const { return m_dotsPerMeterY; }
    /// Metrics of a font in the layer's resolution, which fixes its point sizes in pixels.
    QFontMetricsF fontMetrics(const QFont &font) const;
    /// Changes whenever the layer's drawing does.
    unsigned revision() const { return m_revision; }
    /// Records the drawing as the one that the window was last asked to show.
    void markShown();
    /// Whether the layer holds the grid lines that the window was last asked to show, on the
    /// same background: cleared and drawn again alike, it needs no repaint.
    bool isAsShown() const;

private:
    QImage blankImage() const;
    void drawLines(QPainter &painter) const;

    QSize m_deviceSize;
    qreal m_devicePixelRatio = 1;
    int m_dotsPerMeterX = 0;
    int m_dotsPerMeterY = 0;
    QColor m_background;
    /// The grid lines drawn since the layer was last cleared, while it is not an image.
    std::vector<DottedLine> m_lines;
    /// Null until a drawing other than a grid line, or more lines than a grid has.
    QImage m_image;
    QPainter m_painter;
    /// The drawing that the window was last asked to show, while it was grid lines.
    std::vector<DottedLine> m_shownLines;
    QColor m_shownBackground;
    QSize m_shownDeviceSize;
    qreal m_shownDevicePixelRatio = 0;
    bool m_shownAsLines = false;
    unsigned m_shownRevision = 0;
    /// A pixel of the layer's resolution, to measure texts against, image or not.
    QImage m_resolution;
    unsigned m_revision = 0;
};
