#pragma once

#include <QPointF>
#include <QRectF>

class QImage;
class QPainter;

/// Draws the source part of an image (in its own pixels) with its top-left corner at a point,
/// as QPainter::drawImage does, in strips of a few dozen rows. Qt 6.4's raster engine hands
/// the blend of 96 rows or more under a clip region, which every repaint has, to worker
/// threads, and waking them and waiting for them costs several times the copy of a strip.
void drawImageInStrips(QPainter &painter, const QPointF &topLeft, const QImage &image, const QRectF &source);
