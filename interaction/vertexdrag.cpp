#include "interaction/vertexdrag.h"

#include "geometry/drawsquares.h"
#include "scene/scenestate.h"
#include "surface/runtimeerror.h"

#include <cmath>
#include <cstddef>

namespace interaction {

namespace {

constexpr double pickRadius = 1;
constexpr double moveThreshold = 1;

// Vertex k's place in a triangle; whatever is not vertex 1 or 2 is taken as vertex 3.
std::size_t vertexIndex(std::int16_t k)
{
    return k == 1 ? 0 : k == 2 ? 1 : 2;
}

double &vertexX(SceneState &scene, std::int16_t k)
{
    static constexpr double SceneState::*x[] = {&SceneState::X1, &SceneState::X2, &SceneState::X3};
    return scene.*x[vertexIndex(k)];
}

double &vertexY(SceneState &scene, std::int16_t k)
{
    static constexpr double SceneState::*y[] = {&SceneState::Y1, &SceneState::Y2, &SceneState::Y3};
    return scene.*y[vertexIndex(k)];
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

    geometry::Triangle triangle = {{{scene.X1, scene.Y1}, {scene.X2, scene.Y2}, {scene.X3, scene.Y3}}};
    const std::size_t moving = vertexIndex(k);
    triangle[moving] = {sx, sy};
    // The two sides meeting at the moving vertex.
    for (const geometry::Side &side : geometry::triangleSides)
        if (side.from == moving || side.to == moving)
            geometry::drawSide(surface, triangle, side);
    geometry::DrawSquares(surface, scene, triangle[0].x, triangle[0].y, triangle[1].x, triangle[1].y,
                          triangle[2].x, triangle[2].y);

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
