#pragma once

#include "geometry/triangle.h"

class DrawingSurface;
struct SceneState;

namespace geometry {

/// The line of a side in its colour, from its first vertex to its second, in the current pen.
void drawSide(DrawingSurface &surface, const Triangle &triangle, const Side &side);

/// The orientation factor that puts every square outside the triangle: tan(-45 degrees)
/// for a counterclockwise triangle, tan(45 degrees) otherwise, with the angle taken from
/// Pi; neither is exactly -1 or 1. Throws the floating-point RuntimeError on a fault.
double orientationFactor(double Pi, double x1, double y1, double x2, double y2, double x3, double y3);

/// Draws the triangle's three outward squares, each with its side, and the area of every
/// square whose check box is set, in the squares' drawing order.
void DrawSquares(DrawingSurface &surface, const SceneState &scene, double x1, double y1, double x2,
                 double y2, double x3, double y3);

}
