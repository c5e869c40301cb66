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
};

void FigureDescriptionTest::describesTheFigure_data()
{
    QTest::addColumn<Triangle>("triangle");
    QTest::addColumn<CheckValues>("checks");
    QTest::addColumn<QStringList>("vertices");
    QTest::addColumn<QStringList>("squares");
    QTest::addColumn<QString>("description");

    QTest::addRow("start, every box clear")
        << start << CheckValues{0, 0, 0}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積49 (非表示)", "緑の正方形、辺1-2、面積25 (非表示)",
                       "赤の正方形、辺3-1、面積74 (非表示)"}
        << "頂点1 (-4, 3)。頂点2 (-4, -2)。頂点3 (3, -2)。青の正方形、辺2-3、面積49 (非表示)。"
           "緑の正方形、辺1-2、面積25 (非表示)。赤の正方形、辺3-1、面積74 (非表示)。";
    QTest::addRow("every box ticked")
        << start << CheckValues{1, 1, 1}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積49 (表示中)", "緑の正方形、辺1-2、面積25 (表示中)",
                       "赤の正方形、辺3-1、面積74 (表示中)"}
        << "頂点1 (-4, 3)。頂点2 (-4, -2)。頂点3 (3, -2)。青の正方形、辺2-3、面積49 (表示中)。"
           "緑の正方形、辺1-2、面積25 (表示中)。赤の正方形、辺3-1、面積74 (表示中)。";
    // A greyed box prints its area as a ticked one does; each box names its own square.
    QTest::addRow("red ticked, blue greyed, clockwise")
        << Triangle{3, -2, -4, -2, -4, 3} << CheckValues{1, 0, 2}
        << QStringList{"頂点1 (3, -2)", "頂点2 (-4, -2)", "頂点3 (-4, 3)"}
        << QStringList{"青の正方形、辺2-3、面積25 (表示中)", "緑の正方形、辺1-2、面積49 (非表示)",
                       "赤の正方形、辺3-1、面積74 (表示中)"}
        << "頂点1 (3, -2)。頂点2 (-4, -2)。頂点3 (-4, 3)。青の正方形、辺2-3、面積25 (表示中)。"
           "緑の正方形、辺1-2、面積49 (非表示)。赤の正方形、辺3-1、面積74 (表示中)。";
    // The world window at the designed size: -15 to 15 across, -11.16 to 11.16 up.
    QTest::addRow("vertex 1 above the window, vertex 3 past its right edge")
        << Triangle{-4, 12, -4, -2, 16, -2} << CheckValues{0, 1, 0}
        << QStringList{"頂点1 (-4, 12)、表示範囲の外", "頂点2 (-4, -2)", "頂点3 (16, -2)、表示範囲の外"}
        << QStringList{"青の正方形、辺2-3、面積400 (非表示)", "緑の正方形、辺1-2、面積196 (表示中)",
                       "赤の正方形、辺3-1、面積596 (非表示)"}
        << "頂点1 (-4, 12)、表示範囲の外。頂点2 (-4, -2)。頂点3 (16, -2)、表示範囲の外。"
           "青の正方形、辺2-3、面積400 (非表示)。緑の正方形、辺1-2、面積196 (表示中)。"
           "赤の正方形、辺3-1、面積596 (非表示)。";
    QTest::addRow("vertices on the left and right edges are inside")
        << Triangle{-15, 0, 15, 0, 0, 11} << CheckValues{0, 0, 0}
        << QStringList{"頂点1 (-15, 0)", "頂点2 (15, 0)", "頂点3 (0, 11)"}
        << QStringList{"青の正方形、辺2-3、面積346 (非表示)", "緑の正方形、辺1-2、面積900 (非表示)",
                       "赤の正方形、辺3-1、面積346 (非表示)"}
        << "頂点1 (-15, 0)。頂点2 (15, 0)。頂点3 (0, 11)。青の正方形、辺2-3、面積346 (非表示)。"
           "緑の正方形、辺1-2、面積900 (非表示)。赤の正方形、辺3-1、面積346 (非表示)。";
    // What a sighted pupil sees is one line, and the words say so.
    QTest::addRow("degenerate: vertex 3 dragged onto the line through 1 and 2")
        << Triangle{-4, 3, -4, -2, -4, 6} << CheckValues{1, 1, 1}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, -2)", "頂点3 (-4, 6)"}
        << QStringList{"青の正方形、辺2-3、面積64 (表示中)", "緑の正方形、辺1-2、面積25 (表示中)",
                       "赤の正方形、辺3-1、面積9 (表示中)"}
        << "頂点1 (-4, 3)。頂点2 (-4, -2)。頂点3 (-4, 6)。3つの頂点は一直線上にあり、三角形になっていません。"
           "青の正方形、辺2-3、面積64 (表示中)。緑の正方形、辺1-2、面積25 (表示中)。赤の正方形、辺3-1、面積9 (表示中)。";
    QTest::addRow("degenerate: two vertices on one grid point")
        << Triangle{-4, 3, -4, 3, 3, -2} << CheckValues{0, 0, 0}
        << QStringList{"頂点1 (-4, 3)", "頂点2 (-4, 3)", "頂点3 (3, -2)"}
        << QStringList{"青の正方形、辺2-3、面積74 (非表示)", "緑の正方形、辺1-2、面積0 (非表示)",
                       "赤の正方形、辺3-1、面積74 (非表示)"}
        << "頂点1 (-4, 3)。頂点2 (-4, 3)。頂点3 (3, -2)。3つの頂点は一直線上にあり、三角形になっていません。"
           "青の正方形、辺2-3、面積74 (非表示)。緑の正方形、辺1-2、面積0 (非表示)。赤の正方形、辺3-1、面積74 (非表示)。";
}

void FigureDescriptionTest::describesTheFigure()
{
    QFETCH(Triangle, triangle);
    QFETCH(CheckValues, checks);
    QFETCH(QStringList, vertices);
    QFETCH(QStringList, squares);
    QFETCH(QString, description);

    const LoadedScene loaded(triangle);
    const ui::FigureDescription figure = ui::describeFigure(loaded.scene, {checks[0], checks[1], checks[2]});
    // The name stays short and the same whatever the figure, so a screen reader says it
    // once and the detail is in the description.
    QCOMPARE(QString::fromStdString(figure.name), QStringLiteral("三角形と辺の上の正方形の図"));
    QCOMPARE(toStringList(figure.vertices), vertices);
    QCOMPARE(toStringList(figure.squares), squares);
    QCOMPARE(QString::fromStdString(figure.description), description);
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

QTEST_APPLESS_MAIN(FigureDescriptionTest)
#include "tst_figuredescription.moc"
