#include "geometry/drawsidesquare.h"

#include "geometry/generalnumberformat.h"
#include "surface/drawingsurface.h"

namespace geometry {

SideSquare sideSquare(double xa, double ya, double xb, double yb, double t)
{
    SideSquare square;
    // Each term evaluated as written: with t one unit in the last place below 1, the
    // rounding of this exact sequence is what makes the printed areas whole numbers.
    square.cx = (xa + xb) / 2 + (t * (ya - yb)) / 2;
    square.cy = (ya + yb) / 2 + (t * (xb - xa)) / 2;
    // The far corners are A and B reflected through the centre.
    square.Dx = 2 * square.cx - xa;
    square.Dy = 2 * square.cy - ya;
    square.Ex = 2 * square.cx - xb;
    square.Ey = 2 * square.cy - yb;
    square.area = (square.Dx - square.Ex) * (square.Dx - square.Ex)
                  + (square.Dy - square.Ey) * (square.Dy - square.Ey);
    return square;
}

void DrawSideSquare(DrawingSurface &surface, double xa, double ya, double xb, double yb, double t,
                    std::int16_t colourIndex, double checkState)
{
    const SideSquare square = sideSquare(xa, ya, xb, yb, t);

    const Colour colour = surface.PaletteColour(colourIndex);
    surface.Line(float(xa), float(ya), float(xb), float(yb), colour);
    surface.Line(float(square.Dx), float(square.Dy), float(xb), float(yb), colour);
    surface.Line(float(square.Dx), float(square.Dy), float(square.Ex), float(square.Ey), colour);
    surface.Line(float(square.Ex), float(square.Ey), float(xa), float(ya), colour);

    if (checkState == 0)
        return;

    // One-digit areas stand half a unit left of the centre, longer ones a whole unit.
    surface.CurrentX(float(square.area < 10 ? square.cx - 0.5 : square.cx - 1));
    surface.CurrentY(float(square.cy + 1.1));
    surface.Print(formatGeneral(square.area));
}

}
