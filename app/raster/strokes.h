#pragma once

#include <QLineF>
#include <QPen>

class QPainter;

/// Draws a stroke as the surface's pen asks; a one-pixel dotted line along x or y (a grid
/// line) is copied from a picture of its dots, which costs a small part of dashing it.
void drawStroke(QPainter &painter, const QLineF &logical, const QPen &pen);

/// How far beyond a stroke's line its pixels may reach.
double strokeReach(const QPen &pen);
