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

constexpr double SceneState::*vertexXs[] = {&SceneState::X1, &SceneState::X2, &SceneState::X3};
constexpr double SceneState::*vertexYs[] = {&SceneState::Y1, &SceneState::Y2, &SceneState::Y3};

double distanceToVertex(const SceneState &scene, std::int16_t k, float x, float y)
{
    const double dx = double(x) - scene.*vertexXs[vertexIndex(k)];
    const double dy = double(y) - scene.*vertexYs[vertexIndex(k)];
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

    geometry::Triangle triangle = geometry::triangleOf(scene);
    const std::size_t moving = vertexIndex(k);
    triangle[moving] = {sx, sy};
    // The two sides meeting at the moving vertex.
    for (const geometry::Side &side : geometry::triangleSides)
        if (side.from == moving || side.to == moving)
            geometry::drawSide(surface, triangle, side);
    geometry::DrawSquares(surface, scene, triangle[0].x, triangle[0].y, triangle[1].x, triangle[1].y,
                          triangle[2].x, triangle[2].y);

    scene.*vertexXs[moving] = sx;
    scene.*vertexYs[moving] = sy;
}

}

double Snap(float v)
{
    // The sum is formed in double, so 0.49999997f stays 0 rather than rounding up to 1.
    return std::floor(double(v) + 0.5);
}

std::optional<std::int16_t> pickedVertex(const SceneState &scene, float x, float y)
{
    for (std::int16_t k = 1; k <= 3; ++k)
        if (distanceToVertex(scene, k, x, y) < pickRadius)
            return k;
    return std::nullopt;
}

void MouseDown(SceneState &scene, DrawingSurface &surface, float x, float y)
{
    if (scene.DragMode == DragModes::Dragging) {
        scene.DragMode = DragModes::Idle;
        return;
    }
    if (const std::optional<std::int16_t> k = pickedVertex(scene, x, y)) {
        dragStep(scene, surface, *k, x, y);
        scene.DragVertex = *k;
        scene.DragMode = DragModes::Dragging;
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
