#pragma once

class DrawingSurface;
struct SceneState;

namespace geometry {

/// The orientation factor that puts every square outside the triangle: tan(-45 degrees)
/// for a counterclockwise triangle, tan(45 degrees) otherwise, with the angle taken from
/// Pi; neither is exactly -1 or 1. Throws the floating-point RuntimeError on a fault.
double orientationFactor(double Pi, double x1, double y1, double x2, double y2, double x3, double y3);

/// Draws the triangle's three outward squares, each with its side, and the area of every
/// square whose check box is set: blue on side 2-3, then green on 1-2, then red on 3-1.
void DrawSquares(DrawingSurface &surface, const SceneState &scene, double x1, double y1, double x2,
                 double y2, double x3, double y3);

}
