#include "geometry/triangle.h"

#include "scene/scenestate.h"

namespace geometry {

Triangle triangleOf(const SceneState &scene)
{
    return {{{scene.X1, scene.Y1}, {scene.X2, scene.Y2}, {scene.X3, scene.Y3}}};
}

double twiceSignedArea(const Triangle &triangle)
{
    const auto [x1, y1] = triangle[0];
    const auto [x2, y2] = triangle[1];
    const auto [x3, y3] = triangle[2];
    return (x1 * y2 + x2 * y3 + x3 * y1) - (x1 * y3 + x2 * y1 + x3 * y2);
}

const Side &sideOfBox(CheckBox box)
{
    for (const Side &side : triangleSides)
        if (side.box == box)
            return side;
    // Every box has its side in the table; the last stands for any other value.
    return triangleSides.back();
}

}
