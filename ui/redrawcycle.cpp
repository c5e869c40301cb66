#include "ui/redrawcycle.h"

#include "geometry/drawsquares.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/drawingsurface.h"
#include "surface/palette.h"

#include <cmath>

namespace ui {

void Activate(SceneState &scene, DrawingSurface &surface)
{
    surface.AutoRedraw(true);
    surface.Cls();
    surface.BackColor(surface::White);
    surface.DrawWidth(1);
    surface.DrawStyle(DrawStyleDotted);

    // Both bounds are taken once, before the first line. The vertical lines end exactly on
    // the edges; the lowest horizontal line falls below the edge unless it is whole.
    const double firstColumn = std::floor(scene.WorldLeft);
    const double lastColumn = std::floor(scene.WorldRight);
    for (double x = firstColumn; x <= lastColumn; ++x)
        surface.Line(float(x), float(scene.WorldBottom), float(x), float(scene.WorldTop), std::nullopt);
    const double firstRow = std::floor(scene.WorldBottom);
    const double lastRow = std::floor(scene.WorldTop);
    for (double y = firstRow; y <= lastRow; ++y)
        surface.Line(float(scene.WorldLeft), float(y), float(scene.WorldRight), float(y), std::nullopt);

    surface.AutoRedraw(false);
    surface.FontSize(40);
    surface.DrawWidth(FigurePenWidth);
    const geometry::Triangle triangle = geometry::triangleOf(scene);
    for (const geometry::Side &side : geometry::triangleSides)
        geometry::drawSide(surface, triangle, side);
    geometry::DrawSquares(surface, scene, scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3);
}

void Resize(SceneState &scene, DrawingSurface &surface)
{
    surface.Refresh();
    const SceneState saved = scene;
    // The initialiser resets the triangle; when it fails, it fails before that, and the
    // error leaves this handler with the triangle untouched.
    scene::Load(scene, surface);
    scene.X1 = saved.X1;
    scene.Y1 = saved.Y1;
    scene.X2 = saved.X2;
    scene.Y2 = saved.Y2;
    scene.X3 = saved.X3;
    scene.Y3 = saved.Y3;
    Activate(scene, surface);
}

void Click(SceneState &scene, DrawingSurface &surface)
{
    surface.Cls();
    geometry::DrawSquares(surface, scene, scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3);
}

}
