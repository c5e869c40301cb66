#include "geometry/drawsidesquare.h"

#include "geometry/generalnumberformat.h"
#include "surface/drawingsurface.h"

namespace geometry {

void DrawSideSquare(DrawingSurface &surface, double xa, double ya, double xb, double yb, double t,
                    std::int16_t colourIndex, double checkState)
{
    // Each term evaluated as written: with t one unit in the last place below 1, the
    // rounding of this exact sequence is what makes the printed areas whole numbers.
    const double cx = (xa + xb) / 2 + (t * (ya - yb)) / 2;
    const double cy = (ya + yb) / 2 + (t * (xb - xa)) / 2;

    // The far corners are A and B reflected through the centre.
    const double Dx = 2 * cx - xa;
    const double Dy = 2 * cy - ya;
    const double Ex = 2 * cx - xb;
    const double Ey = 2 * cy - yb;

    const Colour colour = surface.PaletteColour(colourIndex);
    surface.Line(float(xa), float(ya), float(xb), float(yb), colour);
    surface.Line(float(Dx), float(Dy), float(xb), float(yb), colour);
    surface.Line(float(Dx), float(Dy), float(Ex), float(Ey), colour);
    surface.Line(float(Ex), float(Ey), float(xa), float(ya), colour);

    if (checkState == 0)
        return;

    const double area = (Dx - Ex) * (Dx - Ex) + (Dy - Ey) * (Dy - Ey);
    // One-digit areas stand half a unit left of the centre, longer ones a whole unit.
    surface.CurrentX(float(area < 10 ? cx - 0.5 : cx - 1));
    surface.CurrentY(float(cy + 1.1));
    surface.Print(formatGeneral(area));
}

}
