#include "geometry/drawsquares.h"

#include "geometry/drawsidesquare.h"
#include "geometry/numberfromtext.h"
#include "scene/scenestate.h"
#include "surface/runtimeerror.h"

#include <cmath>
#include <string>

namespace geometry {

namespace {

// The check state reaches the geometry as a number converted from the box's decimal
// text, so any value the box may report, greyed included, asks for the area alike.
double checkState(DrawingSurface &surface, CheckBox box)
{
    return numberFromText(std::to_string(surface.Value(box)));
}

}

void drawSide(DrawingSurface &surface, const Triangle &triangle, const Side &side)
{
    const Point a = triangle[side.from];
    const Point b = triangle[side.to];
    surface.Line(float(a.x), float(a.y), float(b.x), float(b.y), surface.PaletteColour(side.colour));
}

double orientationFactor(double Pi, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const volatile double constructionAngle = Pi * 45 / 180;
    testFloatingPointStatus({constructionAngle});

    const double orientation = twiceSignedArea({{{x1, y1}, {x2, y2}, {x3, y3}}});
    // The outside lies right of every directed side of a counterclockwise triangle, so
    // its squares need the negative factor; a degenerate triangle is taken as clockwise.
    const double angle = orientation > 0 ? -constructionAngle : constructionAngle;
    return std::tan(angle);
}

void DrawSquares(DrawingSurface &surface, const SceneState &scene, double x1, double y1, double x2,
                 double y2, double x3, double y3)
{
    const double t = orientationFactor(scene.Pi, x1, y1, x2, y2, x3, y3);
    const Triangle triangle = {{{x1, y1}, {x2, y2}, {x3, y3}}};

    for (const std::size_t index : squareDrawingOrder) {
        const Side &side = triangleSides[index];
        const Point a = triangle[side.from];
        const Point b = triangle[side.to];
        DrawSideSquare(surface, a.x, a.y, b.x, b.y, t, side.colour, checkState(surface, side.box));
    }
}

}
