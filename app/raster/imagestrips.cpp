/*
 * Walks the source rectangle from top to bottom, drawing one strip per step, the last cut to the
 * rows left.
 */
#include "app/raster/imagestrips.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double StripRows = 64;

}

void drawImageInStrips(QPainter &painter, const QPointF &topLeft, const QImage &image, const QRectF &source)
{
    const double ratio = image.devicePixelRatio();
    for (double done = 0; done < source.height(); done += StripRows) {
        const QRectF strip(source.left(), source.top() + done, source.width(), std::min(StripRows, source.height() - done));
        // Strips count image pixels, the painter logical ones: at ratio 2, the strip at row 64
        // lands 32 lower.
        painter.drawImage(topLeft + QPointF(0, done / ratio), image, strip);
    }
}
