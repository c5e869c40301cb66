#pragma once

#include <QLineF>
#include <QRectF>

#include <optional>

/// The part of a line inside a rectangle, or nothing when it misses it (or is not finite).
/// Keeps the rasteriser away from coordinates far beyond the window, where a vertex
/// dragged outside it may lie.
std::optional<QLineF> clipLine(const QLineF &line, const QRectF &bounds);
