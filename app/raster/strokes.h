#pragma once

#include <QImage>
#include <QLineF>
#include <QPen>
#include <QPointF>

#include <optional>

class QPainter;

/// A one-pixel dotted line along x or y (a grid line) as a picture of its dots at a device
/// pixel ratio, and the logical point where the picture's top-left corner goes.
struct DottedLine
{
    QPointF topLeft;
    QImage picture;

    // Exactly: QPointF's own comparison is fuzzy.
    bool operator==(const DottedLine &other) const
    {
        return topLeft.x() == other.topLeft.x() && topLeft.y() == other.topLeft.y() && picture == other.picture;
    }
};

/// The stroke as the picture of its dots, if the pen draws it as one.
std::optional<DottedLine> dottedLine(const QLineF &logical, const QPen &pen, qreal devicePixelRatio);

/// Draws a stroke as the surface's pen asks; a one-pixel dotted line along x or y (a grid
/// line) is copied from a picture of its dots, which costs a small part of dashing it.
void drawStroke(QPainter &painter, const QLineF &logical, const QPen &pen);

/// How far beyond a stroke's line its pixels may reach.
double strokeReach(const QPen &pen);
