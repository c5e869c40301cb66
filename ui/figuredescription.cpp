#include "ui/figuredescription.h"

#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "geometry/generalnumberformat.h"
#include "geometry/triangle.h"

namespace ui {

namespace {

// Inclusive bounds: a vertex on an edge is drawn, half of it, and a sighted pupil sees it.
bool outsideWorldWindow(const SceneState &scene, geometry::Point vertex)
{
    return vertex.x < scene.WorldLeft || vertex.x > scene.WorldRight || vertex.y < scene.WorldBottom
           || vertex.y > scene.WorldTop;
}

std::string vertexText(const SceneState &scene, std::size_t index, geometry::Point vertex)
{
    std::string text = "頂点" + std::to_string(index + 1) + " (" + geometry::formatGeneral(vertex.x) + ", "
                       + geometry::formatGeneral(vertex.y) + ")";
    if (outsideWorldWindow(scene, vertex))
        text += "、表示範囲の外";
    return text;
}

// The colour and the side, as a check box and a square's text both begin.
std::string squareName(const geometry::Side &side)
{
    return std::string(side.colourWord) + "の正方形、辺" + std::to_string(side.from + 1) + "-"
           + std::to_string(side.to + 1);
}

std::int16_t checkState(const CheckStates &checks, CheckBox box)
{
    switch (box) {
    case CheckBox::Check1:
        return checks.Check1;
    case CheckBox::Check2:
        return checks.Check2;
    case CheckBox::Check3:
        return checks.Check3;
    }
    return 0;
}

std::size_t boxIndex(CheckBox box)
{
    return box == CheckBox::Check1 ? 0 : box == CheckBox::Check2 ? 1 : 2;
}

}

bool CheckStates::operator==(const CheckStates &other) const
{
    return Check1 == other.Check1 && Check2 == other.Check2 && Check3 == other.Check3;
}

FigureDescription describeFigure(const SceneState &scene, const CheckStates &checks)
{
    const geometry::Triangle triangle = geometry::triangleOf(scene);

    FigureDescription figure;
    figure.name = "三角形と辺の上の正方形の図";
    for (std::size_t i = 0; i < triangle.size(); ++i)
        figure.vertices[i] = vertexText(scene, i, triangle[i]);

    const double t = geometry::orientationFactor(scene.Pi, scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3);
    for (std::size_t i = 0; i < geometry::squareDrawingOrder.size(); ++i) {
        const geometry::Side &side = geometry::triangleSides[geometry::squareDrawingOrder[i]];
        // Any nonzero state prints the area, greyed included.
        const bool shown = checkState(checks, side.box) != 0;
        std::string &boxWords = figure.checkBoxes[boxIndex(side.box)];
        boxWords = squareName(side);
        if (!shown) {
            figure.squares[i] = boxWords + "、面積は非表示";
            continue;
        }
        // The same call with the same arguments as the drawing makes: the words and the printed
        // text are one number, to the last bit, before both are formatted alike.
        const geometry::Point a = triangle[side.from];
        const geometry::Point b = triangle[side.to];
        const double area = geometry::sideSquare(a.x, a.y, b.x, b.y, t).area;
        const std::string areaText = geometry::formatGeneral(area);
        figure.shownAreas[i] = area;
        figure.squares[i] = boxWords + "、面積" + areaText + " (表示中)";
        boxWords += "、面積" + areaText;
    }

    for (const std::string &vertex : figure.vertices)
        figure.description += vertex + "。";
    // Grid points are whole numbers, so this is exact: a sighted pupil sees a single line.
    if (geometry::twiceSignedArea(triangle) == 0)
        figure.description += "3つの頂点は一直線上にあり、三角形になっていません。";
    for (const std::string &square : figure.squares)
        figure.description += square + "。";
    return figure;
}

DescriptionInputs descriptionInputs(const SceneState &scene, DrawingSurface &surface)
{
    return {scene, {surface.Value(CheckBox::Check1), surface.Value(CheckBox::Check2), surface.Value(CheckBox::Check3)}};
}

FigureChanges changesBetween(const FigureDescription &before, const FigureDescription &after)
{
    FigureChanges changes;
    for (std::size_t i = 0; i < 3; ++i) {
        changes.vertexNames[i] = before.vertices[i] != after.vertices[i];
        changes.squareNames[i] = before.squares[i] != after.squares[i];
        changes.squareValues[i] = before.shownAreas[i] != after.shownAreas[i];
        changes.checkBoxDescriptions[i] = before.checkBoxes[i] != after.checkBoxes[i];
    }
    changes.description = before.description != after.description;
    return changes;
}

}
