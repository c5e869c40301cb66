#include "recordingsurface.h"

#include "geometry/drawsquares.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "ui/figuredescription.h"

#include <QTest>

#include <array>

namespace {

using Triangle = std::array<double, 6>;
using CheckValues = std::array<std::int16_t, 3>; // Check1, Check2, Check3

// The scene as the window holds it at its designed size, with the triangle put in place.
struct LoadedScene
{
    explicit LoadedScene(const Triangle &triangle)
    {
        scene::Load(scene, surface);
        scene.X1 = triangle[0];
        scene.Y1 = triangle[1];
        scene.X2 = triangle[2];
        scene.Y2 = triangle[3];
        scene.X3 = triangle[4];
        scene.Y3 = triangle[5];
    }

    SceneState scene;
    RecordingSurface surface;
};

QStringList toStringList(const std::array<std::string, 3> &texts)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list;
}

const Triangle start{-4, 3, -4, -2, 3, -2};

}

Q_DECLARE_METATYPE(Triangle)
Q_DECLARE_METATYPE(CheckValues)

class FigureDescriptionTest : public QObject
{
    Q_OBJECT

private slots:
    void describesTheFigure_data();
    void describesTheFigure();
    void saysTheAreasThatTheFigurePrints_data();
    void saysTheAreasThatTheFigurePrints();
    void changesNameWhatDiffers_data();
    void changesNameWhatDiffers();
};

void FigureDescriptionTest::describesTheFigure_data()
{
    QTest::addColumn<Triangle>("triangle");
    QTest::addColumn<CheckValues>("checks");
    QTest::addColumn<QStringList>("vertices");
    QTest::addColumn<QStringList>("squares");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("oneLine");

    // The boxes are the lesson's reveal: a square whose box is clear says no area.
    QTest::addRow("start, every box clear")
        << start << CheckValues{0, 0, 0} << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積は非表示", "緑の正方形、辺1-2、面積は非表示", "赤の正方形、辺3-1、面積は非表示"}
        << QStringList{"赤の正方形、辺3-1", "緑の正方形、辺1-2", "青の正方形、辺2-3"} << false;
    QTest::addRow("every box ticked")
        << start << CheckValues{1, 1, 1} << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積49 (表示中)", "緑の正方形、辺1-2、面積25 (表示中)",
                       "赤の正方形、辺3-1、面積74 (表示中)"}
        << QStringList{"赤の正方形、辺3-1、面積74", "緑の正方形、辺1-2、面積25", "青の正方形、辺2-3、面積49"} << false;
    // A greyed box prints its area as a ticked one does; each box names its own square.
    QTest::addRow("red ticked, blue greyed, clockwise")
        << Triangle{3, -2, -4, -2, -4, 3} << CheckValues{1, 0, 2}
        << QStringList{"頂点1 (3, -2)", "頂点2 (-4, -2)", "頂点3 (-4, 3)"}
        << QStringList{"青の正方形、辺2-3、面積25 (表示中)", "緑の正方形、辺1-2、面積は非表示",
                       "赤の正方形、辺3-1、面積74 (表示中)"}
        << QStringList{"赤の正方形、辺3-1、面積74", "緑の正方形、辺1-2", "青の正方形、辺2-3、面積25"} << false;
    // The world window at the designed size: -15 to 15 across, -11.16 to 11.16 up.
    QTest::addRow("vertex 1 above the window, vertex 3 past its right edge")
        << Triangle{-4, 12, -4, -2, 16, -2} << CheckValues{0, 1, 0}
        << QStringList{"頂点1 (-4, 12)、表示範囲の外", "頂点2 (-4, -2)", "頂点3 (16, -2)、表示範囲の外"}
        << QStringList{"青の正方形、辺2-3、面積は非表示", "緑の正方形、辺1-2、面積196 (表示中)",
                       "赤の正方形、辺3-1、面積は非表示"}
        << QStringList{"赤の正方形、辺3-1", "緑の正方形、辺1-2、面積196", "青の正方形、辺2-3"} << false;
    QTest::addRow("vertices on the left and right edges are inside")
        << Triangle{-15, 0, 15, 0, 0, 11} << CheckValues{1, 1, 1}
        << QStringList{"頂点1 (-15, 0)", "頂点2 (15, 0)", "頂点3 (0, 11)"}
        << QStringList{"青の正方形、辺2-3、面積346 (表示中)", "緑の正方形、辺1-2、面積900 (表示中)",
                       "赤の正方形、辺3-1、面積346 (表示中)"}
        << QStringList{"赤の正方形、辺3-1、面積346", "緑の正方形、辺1-2、面積900", "青の正方形、辺2-3、面積346"} << false;
    // What a sighted pupil sees is one line, and the words say so.
    QTest::addRow("degenerate: vertex 3 dragged onto the line through 1 and 2")
        << Triangle{-4, 3, -4, -2, -4, 6} << CheckValues{1, 1, 1}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (-4, 6)"}
        << QStringList{"青の正方形、辺2-3、面積64 (表示中)", "緑の正方形、辺1-2、面積25 (表示中)",
                       "赤の正方形、辺3-1、面積9 (表示中)"}
        << QStringList{"赤の正方形、辺3-1、面積9", "緑の正方形、辺1-2、面積25", "青の正方形、辺2-3、面積64"} << true;
    QTest::addRow("degenerate: two vertices on one grid point")
        << Triangle{-4, 3, -4, 3, 3, -2} << CheckValues{0, 2, 0}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, 3)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積は非表示", "緑の正方形、辺1-2、面積0 (表示中)", "赤の正方形、辺3-1、面積は非表示"}
        << QStringList{"赤の正方形、辺3-1", "緑の正方形、辺1-2、面積0", "青の正方形、辺2-3"} << true;
}

void FigureDescriptionTest::describesTheFigure()
{
    QFETCH(Triangle, triangle);
    QFETCH(CheckValues, checks);
    QFETCH(QStringList, vertices);
    QFETCH(QStringList, squares);
    QFETCH(QStringList, boxes);
    QFETCH(bool, oneLine);

    const LoadedScene loaded(triangle);
    const ui::FigureDescription figure = ui::describeFigure(loaded.scene, {checks[0], checks[1], checks[2]});
    // The name stays short and the same whatever the figure, so a screen reader says it
    // once and the detail is in the description.
    QCOMPARE(QString::fromStdString(figure.name), QStringLiteral("三角形と辺の上の正方形の図"));
    QCOMPARE(toStringList(figure.vertices), vertices);
    QCOMPARE(toStringList(figure.squares), squares);
    QCOMPARE(toStringList(figure.checkBoxes), boxes);
    // The description is the vertices' and the squares' texts as sentences, with the one
    // line said between them.
    const QString sentences = vertices.join(QStringLiteral("。")) + QStringLiteral("。")
                              + (oneLine ? QStringLiteral("3つの頂点は一直線上にあり、三角形になっていません。") : QString())
                              + squares.join(QStringLiteral("。")) + QStringLiteral("。");
    QCOMPARE(QString::fromStdString(figure.description), sentences);
}

void FigureDescriptionTest::saysTheAreasThatTheFigurePrints_data()
{
    QTest::addColumn<Triangle>("triangle");

    // 74.00000000000001 in the drawing's arithmetic, printed as 74.
    QTest::addRow("start") << start;
    QTest::addRow("slanted every way") << Triangle{-3, 5, 6, -1, -7, -4};
    // Far beyond any window, the rounding of the square's centre shows in the fifteenth
    // digit: its side squared is 1330682986754125 exactly, which the figure prints as
    // 1330682986754130 and the side's own length squared would give as 1330682986754120.
    QTest::addRow("side 1-2 of 36 million units")
        << Triangle{-13854910, -20292223, 7731820, 9113492, -20000000, 20000000};
}

void FigureDescriptionTest::saysTheAreasThatTheFigurePrints()
{
    QFETCH(Triangle, triangle);

    LoadedScene loaded(triangle);
    for (CheckBox box : {CheckBox::Check1, CheckBox::Check2, CheckBox::Check3})
        loaded.surface.setValue(box, 1);
    loaded.surface.clearCalls();
    geometry::DrawSquares(loaded.surface, loaded.scene, triangle[0], triangle[1], triangle[2], triangle[3],
                          triangle[4], triangle[5]);
    QStringList printed;
    for (const Call &call : loaded.surface.calls({"Print"}))
        printed << call.text;

    const ui::FigureDescription figure = ui::describeFigure(loaded.scene, {1, 1, 1});
    QCOMPARE(printed.size(), 3);
    // Both lists run blue, green, red.
    for (int i = 0; i < 3; ++i) {
        const QString square = QString::fromStdString(figure.squares[std::size_t(i)]);
        QVERIFY2(square.contains(QStringLiteral("面積") + printed[i] + QStringLiteral(" (")),
                 qPrintable(square + QStringLiteral(" does not say ") + printed[i]));
    }
}

void FigureDescriptionTest::changesNameWhatDiffers_data()
{
    QTest::addColumn<Triangle>("before");
    QTest::addColumn<CheckValues>("checksBefore");
    QTest::addColumn<Triangle>("after");
    QTest::addColumn<CheckValues>("checksAfter");
    // 0 for the world window at the designed size, as loaded.
    QTest::addColumn<double>("worldTopAfter");
    QTest::addColumn<QStringList>("changes");

    const double designedTop = 0;
    const CheckValues clear{0, 0, 0};
    const CheckValues ticked{1, 1, 1};
    const Triangle vertex1Up{-4, 5, -4, -2, 3, -2};

    QTest::addRow("nothing") << start << clear << start << clear << designedTop << QStringList();
    // With the boxes clear the squares say no area, so a drag changes only the vertex's words.
    QTest::addRow("drag vertex 1 up, boxes clear")
        << start << clear << vertex1Up << clear << designedTop << QStringList{"vertex 1: name", "description"};
    QTest::addRow("drag vertex 1 up, boxes ticked")
        << start << ticked << vertex1Up << ticked << designedTop
        << QStringList{"vertex 1: name",   "green square: name", "green square: value", "red square: name",
                       "red square: value", "description",       "Check1: description", "Check2: description"};
    QTest::addRow("tick the red box")
        << start << clear << start << CheckValues{1, 0, 0} << designedTop
        << QStringList{"red square: name", "red square: value", "description", "Check1: description"};
    QTest::addRow("clear the red box")
        << start << CheckValues{1, 0, 0} << start << clear << designedTop
        << QStringList{"red square: name", "red square: value", "description", "Check1: description"};
    // Greyed prints the area as ticked does: the words stay.
    QTest::addRow("grey a ticked box") << start << ticked << start << CheckValues{1, 1, 2} << designedTop
                                       << QStringList();
    // Side 2-3 keeps its length 7 when vertex 3 goes from (3, -2) to (-11, -2): the blue area stays.
    QTest::addRow("drag vertex 3 to where side 2-3 is as long, blue ticked")
        << start << CheckValues{0, 0, 1} << Triangle{-4, 3, -4, -2, -11, -2} << CheckValues{0, 0, 1} << designedTop
        << QStringList{"vertex 3: name", "description"};
    // A lower window reaches 2.66 units up: vertex 1 at 3 is outside.
    QTest::addRow("window lowered until vertex 1 is outside")
        << start << clear << start << clear << 2.6607142857142856 << QStringList{"vertex 1: name", "description"};
}

void FigureDescriptionTest::changesNameWhatDiffers()
{
    QFETCH(Triangle, before);
    QFETCH(CheckValues, checksBefore);
    QFETCH(Triangle, after);
    QFETCH(CheckValues, checksAfter);
    QFETCH(double, worldTopAfter);
    QFETCH(QStringList, changes);

    const LoadedScene was(before);
    LoadedScene is(after);
    if (worldTopAfter != 0) {
        is.scene.WorldTop = worldTopAfter;
        is.scene.WorldBottom = -worldTopAfter;
    }
    const ui::FigureChanges found =
        ui::changesBetween(ui::describeFigure(was.scene, {checksBefore[0], checksBefore[1], checksBefore[2]}),
                           ui::describeFigure(is.scene, {checksAfter[0], checksAfter[1], checksAfter[2]}));

    const QStringList squareNames{"blue square", "green square", "red square"};
    QStringList told;
    for (int i = 0; i < 3; ++i)
        if (found.vertexNames[std::size_t(i)])
            told << QStringLiteral("vertex %1: name").arg(i + 1);
    for (int i = 0; i < 3; ++i) {
        if (found.squareNames[std::size_t(i)])
            told << squareNames[i] + QStringLiteral(": name");
        if (found.squareValues[std::size_t(i)])
            told << squareNames[i] + QStringLiteral(": value");
    }
    if (found.description)
        told << QStringLiteral("description");
    for (int i = 0; i < 3; ++i)
        if (found.checkBoxDescriptions[std::size_t(i)])
            told << QStringLiteral("Check%1: description").arg(i + 1);
    QCOMPARE(told, changes);
}

QTEST_APPLESS_MAIN(FigureDescriptionTest)
#include "tst_figuredescription.moc"
