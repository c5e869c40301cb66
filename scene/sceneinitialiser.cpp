#include "scene/sceneinitialiser.h"

#include "scene/scenestate.h"
#include "surface/drawingsurface.h"
#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <cmath>

namespace scene {

void Load(SceneState &scene, DrawingSurface &surface)
{
    scene.WorldLeft = -15;
    scene.WorldRight = 15;
    const double worldWidth = scene.WorldRight - scene.WorldLeft;

    // The values feeding a status test are volatile so that the compiler cannot move
    // the arithmetic that might raise a flag past the test that looks for it.
    const volatile float clientHeight = std::fabs(surface.ScaleHeight());
    testFloatingPointStatus({clientHeight});
    const volatile float clientWidth = std::fabs(surface.ScaleWidth());
    testFloatingPointStatus({clientWidth});
    // Single precision throughout: a zero width divides by zero here, and the test
    // below stops the initialiser before the world window or the vertices change.
    const volatile float scaledHeight = float(worldWidth) * clientHeight;
    const volatile float worldHeight = scaledHeight / clientWidth;
    // Only a finite height over a zero width is a division by zero; an infinite height overflowed.
    testFloatingPointStatus(
        {{worldHeight, clientWidth == 0 && std::isfinite(scaledHeight) ? "division by zero" : "overflow"}});
    scene.WorldBottom = -0.5 * double(worldHeight);
    scene.WorldTop = 0.5 * double(worldHeight);

    // Top-left corner, then bottom-right: a top above the bottom makes y grow upwards.
    surface.Scale(float(scene.WorldLeft), float(scene.WorldTop), float(scene.WorldRight),
                  float(scene.WorldBottom));
    surface.BackColor(surface::White);
    scene.DragMode = DragModes::Idle;
    scene.Pi = 4 * std::atan(1.0);
    testFloatingPointStatus({scene.Pi});

    scene.X1 = -4;
    scene.Y1 = 3;
    scene.X2 = -4;
    scene.Y2 = -2;
    scene.X3 = 3;
    scene.Y3 = -2;
}

}
