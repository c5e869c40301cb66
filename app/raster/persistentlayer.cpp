#include "app/raster/persistentlayer.h"

#include "app/raster/imagepages.h"
#include "app/raster/imagestrips.h"
#include "surface/runtimeerror.h"

#include <QRegion>

namespace {

// A grid has a line for each unit across and down, some fifty at any window's shape; lines
// beyond these go onto an image, so that a repaint never copies more than this many.
constexpr std::size_t MostLines = 256;

}

void PersistentLayer::resize(const QSize &deviceSize, qreal devicePixelRatio, int dotsPerMeterX, int dotsPerMeterY,
                             const QColor &background)
{
    endPainting();
    m_deviceSize = deviceSize;
    m_devicePixelRatio = devicePixelRatio;
    m_dotsPerMeterX = dotsPerMeterX;
    m_dotsPerMeterY = dotsPerMeterY;
    m_resolution = QImage(1, 1, QImage::Format_RGB32);
    m_resolution.setDevicePixelRatio(devicePixelRatio);
    m_resolution.setDotsPerMeterX(dotsPerMeterX);
    m_resolution.setDotsPerMeterY(dotsPerMeterY);
    fill(background);
}

void PersistentLayer::fill(const QColor &colour)
{
    endPainting();
    m_background = colour;
    m_lines.clear();
    m_image = QImage();
    ++m_revision;
}

void PersistentLayer::addDottedLine(const DottedLine &line)
{
    if (isNull())
        return;
    if (m_image.isNull() && m_lines.size() < MostLines) {
        m_lines.push_back(line);
        ++m_revision;
        return;
    }
    if (QPainter *onImage = painter("Line"))
        onImage->drawImage(line.topLeft, line.picture);
}

QPainter *PersistentLayer::painter(const char *operation)
{
    if (isNull())
        return nullptr;
    if (m_image.isNull()) {
        m_image = blankImage();
        // Its fill reaches every page: a fault for each costs more than the fill itself.
        provideImagePages(m_image);
        m_image.fill(m_background);
        if (!m_painter.begin(&m_image))
            throw RuntimeError(operation, "cannot paint on the persistent layer");
        drawLines(m_painter);
        m_lines.clear();
    } else if (!m_painter.isActive() && !m_painter.begin(&m_image)) {
        throw RuntimeError(operation, "cannot paint on the persistent layer");
    }
    ++m_revision;
    return &m_painter;
}

void PersistentLayer::endPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PersistentLayer::paint(QPainter &painter, const QRegion &region) const
{
    if (!m_image.isNull()) {
        for (const QRect &rect : region) {
            const QRectF source(QPointF(rect.topLeft()) * m_devicePixelRatio, QSizeF(rect.size()) * m_devicePixelRatio);
            drawImageInStrips(painter, rect.topLeft(), m_image, source);
        }
        return;
    }
    // Each line's part over a rectangle, widened to whole device pixels: the pixels beyond
    // the rectangle are the line's own, and are clipped or drawn again by their rectangle.
    // Clipped to the one rectangle: under the widget's clip of many, Qt 6.4 blends an image
    // a row at a time through its general span path, several times the cost of its direct
    // blend under a clip of one rectangle.
    for (const QRect &rect : region) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.fillRect(rect, m_background);
        const QRect device = QRectF(QPointF(rect.topLeft()) * m_devicePixelRatio, QSizeF(rect.size()) * m_devicePixelRatio)
                                 .toAlignedRect();
        for (const DottedLine &line : m_lines) {
            const QRect at((line.topLeft * m_devicePixelRatio).toPoint(), line.picture.size());
            const QRect part = at & device;
            if (!part.isEmpty())
                painter.drawImage(QPointF(part.topLeft()) / m_devicePixelRatio, line.picture,
                                  QRectF(part.translated(-at.topLeft())));
        }
        painter.restore();
    }
}

void PersistentLayer::markShown()
{
    if (m_shownRevision == m_revision && m_shownAsLines == m_image.isNull())
        return;
    m_shownRevision = m_revision;
    m_shownAsLines = m_image.isNull();
    m_shownLines = m_shownAsLines ? m_lines : std::vector<DottedLine>();
    m_shownBackground = m_background;
    m_shownDeviceSize = m_deviceSize;
    m_shownDevicePixelRatio = m_devicePixelRatio;
}

bool PersistentLayer::isAsShown() const
{
    return m_shownAsLines && m_image.isNull() && m_background == m_shownBackground
           && m_deviceSize == m_shownDeviceSize && m_devicePixelRatio == m_shownDevicePixelRatio
           && m_lines == m_shownLines;
}

QImage PersistentLayer::image()
{
    endPainting();
    if (!m_image.isNull() || isNull())
        return m_image;
    QImage image = blankImage();
    image.fill(m_background);
    QPainter painter(&image);
    drawLines(painter);
    return image;
}

QFontMetricsF PersistentLayer::fontMetrics(const QFont &font) const
{
    return QFontMetricsF(font, &m_resolution);
}

QImage PersistentLayer::blankImage() const
{
    QImage image(m_deviceSize, QImage::Format_RGB32);
    image.setDevicePixelRatio(m_devicePixelRatio);
    image.setDotsPerMeterX(m_dotsPerMeterX);
    image.setDotsPerMeterY(m_dotsPerMeterY);
    return image;
}

void PersistentLayer::drawLines(QPainter &painter) const
{
    for (const DottedLine &line : m_lines)
        painter.drawImage(line.topLeft, line.picture);
}
