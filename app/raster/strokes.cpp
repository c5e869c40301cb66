#include "app/raster/strokes.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A one-pixel dotted line along x or y as a picture at the device pixel ratio: one dot, two
// gaps, from its start, as the dotted pen draws them.
QImage makeDottedLinePicture(bool horizontal, int along, QRgb ink, qreal devicePixelRatio)
{
    const int across = std::max(1, qRound(devicePixelRatio));
    QImage picture(horizontal ? QSize(along, across) : QSize(across, along), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int step = 0; step < along; ++step) {
        if (step % (3 * across) >= across)
            continue;
        for (int side = 0; side < across; ++side) {
            const QPoint pixel = horizontal ? QPoint(step, side) : QPoint(side, step);
            reinterpret_cast<QRgb *>(picture.scanLine(pixel.y()))[pixel.x()] = ink;
        }
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

// The grid's lines across are all of one length, and so are its lines down: each direction
// keeps the last picture it made, for the next line of the same length, colour and ratio.
const QImage &dottedLinePicture(bool horizontal, double length, const QColor &colour, qreal devicePixelRatio)
{
    struct Picture
    {
        int along = 0;
        QRgb ink = 0;
        qreal devicePixelRatio = 0;
        QImage image;
    };
    static std::array<Picture, 2> last;
    const int along = std::max(1, qRound(length * devicePixelRatio));
    const QRgb ink = qPremultiply(colour.rgba());
    Picture &kept = last[horizontal ? 1 : 0];
    if (kept.image.isNull() || kept.along != along || kept.ink != ink || kept.devicePixelRatio != devicePixelRatio)
        kept = {along, ink, devicePixelRatio, makeDottedLinePicture(horizontal, along, ink, devicePixelRatio)};
    return kept.image;
}

}

double strokeReach(const QPen &pen)
{
    // A pixel more than half the pen: the rasteriser may round a stroke's edge outwards.
    return pen.widthF() / 2 + 1;
}

std::optional<DottedLine> dottedLine(const QLineF &logical, const QPen &pen, qreal devicePixelRatio)
{
    const bool horizontal = logical.dy() == 0;
    const bool vertical = logical.dx() == 0;
    if (pen.style() != Qt::DotLine || pen.widthF() != 1 || !(horizontal || vertical))
        return std::nullopt;
    const QPointF start(std::min(logical.x1(), logical.x2()), std::min(logical.y1(), logical.y2()));
    const double length = horizontal ? std::abs(logical.dx()) : std::abs(logical.dy());
    // On the device pixel grid, where Qt copies it whichever way it is clipped: under a clip
    // of many rectangles it rounds a position between pixels otherwise than under one.
    const QPointF topLeft = QPointF((start * devicePixelRatio).toPoint()) / devicePixelRatio;
    return DottedLine{topLeft, dottedLinePicture(horizontal, length, pen.color(), devicePixelRatio)};
}

void drawStroke(QPainter &painter, const QLineF &logical, const QPen &pen)
{
    // Dashing a pen is slow, and many times slower once it is scaled for a dense screen;
    // a grid line is a picture copied in one go.
    if (const std::optional<DottedLine> dotted = dottedLine(logical, pen, painter.device()->devicePixelRatio())) {
        painter.drawImage(dotted->topLeft, dotted->picture);
        return;
    }
    painter.setPen(pen);
    painter.drawLine(logical);
}
