#include "ui/figuredescription.h"

#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "geometry/generalnumberformat.h"
#include "scene/scenestate.h"

namespace ui {

namespace {

struct Point
{
    double x, y;
};

// Inclusive bounds: a vertex on an edge is drawn, half of it, and a sighted pupil sees it.
bool outsideWorldWindow(const SceneState &scene, Point vertex)
{
    return vertex.x < scene.WorldLeft || vertex.x > scene.WorldRight || vertex.y < scene.WorldBottom
           || vertex.y > scene.WorldTop;
}

std::string vertexText(const SceneState &scene, int number, Point vertex)
{
    std::string text = "頂点" + std::to_string(number) + " (" + geometry::formatGeneral(vertex.x) + ", "
                       + geometry::formatGeneral(vertex.y) + ")";
    if (outsideWorldWindow(scene, vertex))
        text += "、表示範囲の外";
    return text;
}

struct SquareOnSide
{
    const char *colour;
    int from, to;
    Point a, b;
    std::int16_t checkState;
};

std::string squareText(const SquareOnSide &square, double t)
{
    // The same call with the same arguments as the drawing makes: the words and the printed
    // text are one number, to the last bit, before both are formatted alike.
    const double area = geometry::sideSquare(square.a.x, square.a.y, square.b.x, square.b.y, t).area;
    return std::string(square.colour) + "の正方形、辺" + std::to_string(square.from) + "-"
           + std::to_string(square.to) + "、面積" + geometry::formatGeneral(area)
           + (square.checkState != 0 ? " (表示中)" : " (非表示)");
}

}

FigureDescription describeFigure(const SceneState &scene, const CheckStates &checks)
{
    const Point p1{scene.X1, scene.Y1};
    const Point p2{scene.X2, scene.Y2};
    const Point p3{scene.X3, scene.Y3};

    FigureDescription figure;
    figure.name = "三角形と辺の上の正方形の図";
    figure.vertices = {vertexText(scene, 1, p1), vertexText(scene, 2, p2), vertexText(scene, 3, p3)};

    const double t = geometry::orientationFactor(scene.Pi, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    // Any nonzero state prints the area, greyed included, so any nonzero state says it is shown.
    const SquareOnSide squares[] = {{"青", 2, 3, p2, p3, checks.Check3},
                                    {"緑", 1, 2, p1, p2, checks.Check2},
                                    {"赤", 3, 1, p3, p1, checks.Check1}};
    for (std::size_t i = 0; i < figure.squares.size(); ++i)
        figure.squares[i] = squareText(squares[i], t);

    for (const std::string &vertex : figure.vertices)
        figure.description += vertex + "。";
    // Grid points are whole numbers, so this is exact: a sighted pupil sees a single line.
    const double twiceSignedArea = (p1.x * p2.y + p2.x * p3.y + p3.x * p1.y) - (p1.x * p3.y + p2.x * p1.y + p3.x * p2.y);
    if (twiceSignedArea == 0)
        figure.description += "3つの頂点は一直線上にあり、三角形になっていません。";
    for (const std::string &square : figure.squares)
        figure.description += square + "。";
    return figure;
}

bool DescriptionInputs::operator==(const DescriptionInputs &other) const
{
    return scene == other.scene && checks.Check1 == other.checks.Check1 && checks.Check2 == other.checks.Check2
           && checks.Check3 == other.checks.Check3;
}

DescriptionInputs descriptionInputs(const SceneState &scene, const CheckStates &checks)
{
    return {{scene.WorldLeft, scene.WorldRight, scene.WorldBottom, scene.WorldTop, scene.Pi, scene.X1, scene.Y1,
             scene.X2, scene.Y2, scene.X3, scene.Y3},
            checks};
}

}
