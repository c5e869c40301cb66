#pragma once

#include "surface/tilemask.h"

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRegion>

#include <variant>
#include <vector>

class QPainter;

/// The transient layer: the strokes and texts drawn on it since it was last cleared, kept
/// as drawing and replayed onto the screen at its own resolution. A figure of a dozen lines
/// costs nothing to keep; an image under it would cost a clearing and a blend of every pixel
/// it touched, each time the figure changes.
class TransientLayer
{
public:
    /// Follows the client area to a new size; what the layer holds stays.
    void resize(const QSize &logicalSize);
    void clear();
    bool isEmpty() const { return m_items.empty(); }

    void addLine(const QLineF &logical, const QPen &pen);
    /// A text already rendered at the screen's resolution, with its top-left corner there.
    void addText(const QPointF &topLeft, const QImage &picture);

    /// The tiles that the layer's drawing covers.
    const TileMask &drawn() const { return m_drawn; }
    /// Draws the layer's content within a region, in the order it was drawn.
    void draw(QPainter &painter, const QRegion &region) const;
    /// Changes whenever the layer does.
    unsigned revision() const { return m_revision; }

private:
    struct Stroke
    {
        QLineF line;
        QPen pen;
    };
    struct Text
    {
        QPointF topLeft;
        QImage picture;
    };

    void mark(const Stroke &stroke);
    void mark(const Text &text);

    std::vector<std::variant<Stroke, Text>> m_items;
    TileMask m_drawn;
    unsigned m_revision = 0;
};

/// Draws a stroke as the surface's pen asks; a one-pixel dotted line along x or y (a grid
/// line) is copied from a picture of its dots, which costs a small part of dashing it.
void drawStroke(QPainter &painter, const QLineF &logical, const QPen &pen);

/// How far beyond a stroke's line its pixels may reach.
double strokeReach(const QPen &pen);
