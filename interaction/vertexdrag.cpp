#include "interaction/vertexdrag.h"

#include "geometry/drawsquares.h"
#include "scene/scenestate.h"
#include "surface/drawingsurface.h"
#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <cmath>

namespace interaction {

namespace {

constexpr double pickRadius = 1;
constexpr double moveThreshold = 1;

double &vertexX(SceneState &scene, std::int16_t k)
{
    return k == 1 ? scene.X1 : k == 2 ? scene.X2 : scene.X3;
}

double &vertexY(SceneState &scene, std::int16_t k)
{
    return k == 1 ? scene.Y1 : k == 2 ? scene.Y2 : scene.Y3;
}

double distanceToVertex(SceneState &scene, std::int16_t k, float x, float y)
{
    const double dx = double(x) - vertexX(scene, k);
    const double dy = double(y) - vertexY(scene, k);
    const volatile double distance = std::sqrt(dx * dx + dy * dy);
    testFloatingPointStatus({distance});
    return distance;
}

// One drag step: the figure with the pointer's grid point in place of vertex k, then the
// store. Whatever fails while drawing leaves the stored vertex as it was.
void dragStep(SceneState &scene, DrawingSurface &surface, std::int16_t k, float x, float y)
{
    surface.Cls();
    const volatile double sx = Snap(x);
    const volatile double sy = Snap(y);
    testFloatingPointStatus({sx, sy});

    double x1 = scene.X1, y1 = scene.Y1, x2 = scene.X2, y2 = scene.Y2, x3 = scene.X3, y3 = scene.Y3;
    // The two sides meeting at the moving vertex, each in the triangle's cyclic direction.
    switch (k) {
    case 1:
        x1 = sx, y1 = sy;
        surface.Line(float(x1), float(y1), float(x2), float(y2), surface.PaletteColour(PaletteIndex::Green));
        surface.Line(float(x3), float(y3), float(x1), float(y1), surface.PaletteColour(PaletteIndex::Red));
        break;
    case 2:
        x2 = sx, y2 = sy;
        surface.Line(float(x1), float(y1), float(x2), float(y2), surface.PaletteColour(PaletteIndex::Green));
        surface.Line(float(x2), float(y2), float(x3), float(y3), surface.PaletteColour(PaletteIndex::Blue));
        break;
    default:
        x3 = sx, y3 = sy;
        surface.Line(float(x2), float(y2), float(x3), float(y3), surface.PaletteColour(PaletteIndex::Blue));
        surface.Line(float(x3), float(y3), float(x1), float(y1), surface.PaletteColour(PaletteIndex::Red));
        break;
    }
    geometry::DrawSquares(surface, scene, x1, y1, x2, y2, x3, y3);

    vertexX(scene, k) = sx;
    vertexY(scene, k) = sy;
}

}

double Snap(float v)
{
    // The sum is formed in double, so 0.49999997f stays 0 rather than rounding up to 1.
    return std::floor(double(v) + 0.5);
}

void MouseDown(SceneState &scene, DrawingSurface &surface, float x, float y)
{
    if (scene.DragMode == DragModes::Dragging) {
        scene.DragMode = DragModes::Idle;
        return;
    }
    for (std::int16_t k = 1; k <= 3; ++k) {
        if (distanceToVertex(scene, k, x, y) < pickRadius) {
            dragStep(scene, surface, k, x, y);
            scene.DragVertex = k;
            scene.DragMode = DragModes::Dragging;
            return;
        }
    }
}

void MouseMove(SceneState &scene, DrawingSurface &surface, float x, float y)
{
    if (scene.DragMode != DragModes::Dragging)
        return;
    if (distanceToVertex(scene, scene.DragVertex, x, y) > moveThreshold)
        dragStep(scene, surface, scene.DragVertex, x, y);
}

void MouseUp(SceneState &scene)
{
    scene.DragMode = DragModes::Idle;
}

}
