/*
 * Checks the squares drawn on a triangle's sides at three levels: the bare numbers, the square of
 * one side, and all three sides together. The drawing tests hand a RecordingSurface to the
 * geometry functions and compare the lines and texts it recorded with an expected list, so order
 * and direction count as well as position. The sign of the orientation factor links the levels: it
 * follows from the order of the vertices and decides on which side of A to B a square lies.
 */
#include "comparisons.h"
#include "recordingsurface.h"

#include "geometry/drawsidesquare.h"
#include "geometry/drawsquares.h"
#include "scene/scenestate.h"
#include "surface/palette.h"

#include <QTest>

#include <cmath>

namespace {

// In DrawSquares a colour belongs to a side, not to a place in the picture: Blue to the side from
// vertex 2 to 3, Green to 1 to 2 and Red to 3 to 1.
constexpr std::int16_t Blue = PaletteIndex::Blue;
constexpr std::int16_t Green = PaletteIndex::Green;
constexpr std::int16_t Red = PaletteIndex::Red;

// The four edges of a square in drawing order: the side A-B, then D-B, D-E and E-A.
QList<Call> square(QPointF a, QPointF b, QPointF d, QPointF e, std::int16_t colour)
{
    return {line(a.x(), a.y(), b.x(), b.y(), colour), line(d.x(), d.y(), b.x(), b.y(), colour),
            line(d.x(), d.y(), e.x(), e.y(), colour), line(e.x(), e.y(), a.x(), a.y(), colour)};
}

using Triangle = std::array<double, 6>;
using CheckValues = std::array<std::int16_t, 3>; // Check1, Check2, Check3

}

// The macro specialises a template of the global namespace, so it has to stand outside the
// anonymous one.
Q_DECLARE_METATYPE(Triangle)
Q_DECLARE_METATYPE(CheckValues)

class SquaresTest : public QObject
{
    Q_OBJECT

private slots:
    void sideSquareIsExactToTheLastBit();
    void orientationFactor_data();
    void orientationFactor();
    void drawSquares_data();
    void drawSquares();
    void checkBoxReadJustBeforeItsSide();
    void sideSquareDirection_data();
    void sideSquareDirection();
};

// Exact comparisons pin the rounding as well as the formula. The tangent of 45 degrees comes out
// just below 1, so the square on (3, -2) to (-4, 3) has its centre at x = 1.9999999999999996
// instead of 2. Rearranging the arithmetic into an algebraically equal form can change the last
// bit and fail here.
void SquaresTest::sideSquareIsExactToTheLastBit()
{
    const double t = std::tan(-(4 * std::atan(1.0)) * 45 / 180);
    const geometry::SideSquare red = geometry::sideSquare(3, -2, -4, 3, t);
    COMPARE_EXACT(red.cx, 1.9999999999999996);
    COMPARE_EXACT(red.cy, 3.9999999999999996);
    COMPARE_EXACT(red.area, 74.00000000000001);

    const geometry::SideSquare blue = geometry::sideSquare(-4, -2, 3, -2, t);
    COMPARE_EXACT(blue.cx, -0.5);
    COMPARE_EXACT(blue.cy, -5.5);
    COMPARE_EXACT(blue.area, 49);

    // A squared length of 10 computes to exactly 10, so its text moves a whole unit left.
    COMPARE_EXACT(geometry::sideSquare(0, 0, 1, 3, -t).area, 10);
}

void SquaresTest::orientationFactor_data()
{
    QTest::addColumn<Triangle>("triangle");
    QTest::addColumn<double>("factor");

    // With y growing upwards, going down from (-4, 3) to (-4, -2) and then right to (3, -2) is a
    // left turn, which gives the negative factor.
    QTest::addRow("counterclockwise") << Triangle{-4, 3, -4, -2, 3, -2} << -0.9999999999999999;
    QTest::addRow("clockwise") << Triangle{-4, 3, 3, -2, -4, -2} << 0.9999999999999999;
    QTest::addRow("collinear counts as clockwise") << Triangle{0, 0, 2, 0, 4, 0} << 0.9999999999999999;
}

void SquaresTest::orientationFactor()
{
    QFETCH(Triangle, triangle);
    QFETCH(double, factor);
    const double t = geometry::orientationFactor(4 * std::atan(1.0), triangle[0], triangle[1], triangle[2],
                                                 triangle[3], triangle[4], triangle[5]);
    COMPARE_EXACT(t, factor);
    // A factor of exactly 1 would lose the last-bit differences that sideSquareIsExactToTheLastBit
    // expects.
    QVERIFY(std::fabs(t) != 1);
}

void SquaresTest::drawSquares_data()
{
    QTest::addColumn<Triangle>("triangle");
    QTest::addColumn<CheckValues>("checks");
    QTest::addColumn<QList<Call>>("picture");

    const CheckValues allSet{1, 1, 1};
    // A text stands 1.1 above the square's centre and 1 to its left: the blue centre (-0.5, -5.5)
    // gives (-1.5, -4.4).
    QTest::addRow("starting triangle, all areas")
        << Triangle{-4, 3, -4, -2, 3, -2} << allSet
        << square({-4, -2}, {3, -2}, {3, -9}, {-4, -9}, Blue) + QList<Call>{print(-1.5, -4.4, "49")}
               + square({-4, 3}, {-4, -2}, {-9, -2}, {-9, 3}, Green) + QList<Call>{print(-7.5, 1.6, "25")}
               + square({3, -2}, {-4, 3}, {1, 10}, {8, 5}, Red) + QList<Call>{print(1, 5.1, "74")};
    // The turn and with it the factor's sign are reversed, so the squares still lie outside the
    // triangle. Green and Red trade places because their sides did.
    QTest::addRow("vertices 2 and 3 exchanged")
        << Triangle{-4, 3, 3, -2, -4, -2} << allSet
        << square({3, -2}, {-4, -2}, {-4, -9}, {3, -9}, Blue) + QList<Call>{print(-1.5, -4.4, "49")}
               + square({-4, 3}, {3, -2}, {8, 5}, {1, 10}, Green) + QList<Call>{print(1, 5.1, "74")}
               + square({-4, -2}, {-4, 3}, {-9, 3}, {-9, -2}, Red) + QList<Call>{print(-7.5, 1.6, "25")};
    // The first two sides run to the right, so their left is upwards; the side back from (4, 0) to
    // (0, 0) runs the other way and its square hangs below.
    QTest::addRow("collinear: squares left of each directed side")
        << Triangle{0, 0, 2, 0, 4, 0} << allSet
        << square({2, 0}, {4, 0}, {4, 2}, {2, 2}, Blue) + QList<Call>{print(2.5, 2.1, "4")}
               + square({0, 0}, {2, 0}, {2, 2}, {0, 2}, Green) + QList<Call>{print(0.5, 2.1, "4")}
               + square({4, 0}, {0, 0}, {0, -4}, {4, -4}, Red) + QList<Call>{print(1, -0.9, "16")};
    // The side from vertex 1 to 2 has no length, yet its four lines and the text "0" are still
    // drawn.
    QTest::addRow("two vertices coincide: a square collapses to a point")
        << Triangle{1, 1, 1, 1, 4, 5} << allSet
        << square({1, 1}, {4, 5}, {0, 8}, {-3, 4}, Blue) + QList<Call>{print(-0.5, 5.6, "25")}
               + square({1, 1}, {1, 1}, {1, 1}, {1, 1}, Green) + QList<Call>{print(0.5, 2.1, "0")}
               + square({4, 5}, {1, 1}, {5, -2}, {8, 2}, Red) + QList<Call>{print(3.5, 2.6, "25")};
    QTest::addRow("areas 1, 9 and 10: below 10 half a unit left, from 10 a whole unit")
        << Triangle{0, 0, 0, 3, 1, 3} << allSet
        << square({0, 3}, {1, 3}, {1, 4}, {0, 4}, Blue) + QList<Call>{print(0, 4.6, "1")}
               + square({0, 0}, {0, 3}, {-3, 3}, {-3, 0}, Green) + QList<Call>{print(-2, 2.6, "9")}
               + square({1, 3}, {0, 0}, {3, -1}, {4, 2}, Red) + QList<Call>{print(1, 2.1, "10")};
    QTest::addRow("all clear: twelve lines, no text")
        << Triangle{-4, 3, -4, -2, 3, -2} << CheckValues{0, 0, 0}
        << square({-4, -2}, {3, -2}, {3, -9}, {-4, -9}, Blue) + square({-4, 3}, {-4, -2}, {-9, -2}, {-9, 3}, Green)
               + square({3, -2}, {-4, 3}, {1, 10}, {8, 5}, Red);
    // The values are in the order Check1, Check2, Check3, while Blue follows Check3 and Red
    // follows Check1. So the 2 prints the blue area, the 0 drops the green one and the 1 prints
    // the red one.
    QTest::addRow("greyed prints like checked, clear prints nothing")
        << Triangle{-4, 3, -4, -2, 3, -2} << CheckValues{1, 0, 2}
        << square({-4, -2}, {3, -2}, {3, -9}, {-4, -9}, Blue) + QList<Call>{print(-1.5, -4.4, "49")}
               + square({-4, 3}, {-4, -2}, {-9, -2}, {-9, 3}, Green)
               + square({3, -2}, {-4, 3}, {1, 10}, {8, 5}, Red) + QList<Call>{print(1, 5.1, "74")};
}

void SquaresTest::drawSquares()
{
    QFETCH(Triangle, triangle);
    QFETCH(CheckValues, checks);
    QFETCH(QList<Call>, picture);

    // Pi and the check boxes have to be set before the call, since DrawSquares reads them while it
    // draws.
    SceneState scene;
    scene.Pi = 4 * std::atan(1.0);
    RecordingSurface surface;
    surface.setValue(CheckBox::Check1, checks[0]);
    surface.setValue(CheckBox::Check2, checks[1]);
    surface.setValue(CheckBox::Check3, checks[2]);
    geometry::DrawSquares(surface, scene, triangle[0], triangle[1], triangle[2], triangle[3], triangle[4],
                          triangle[5]);

    QCOMPARE(surface.picture(), picture);
    // The position is set x first, then y, right before each text, and only for a text.
    QCOMPARE(surface.calls({"CurrentX"}).size(), surface.calls({"Print"}).size());
    // Equal counts alone would also pass with all positions set first; looking at the two calls
    // before each text pins the order.
    for (qsizetype i = 0; i < surface.calls().size(); ++i) {
        if (surface.calls()[i].operation == QLatin1String("Print")) {
            QCOMPARE(surface.calls()[i - 2].operation, QStringLiteral("CurrentX"));
            QCOMPARE(surface.calls()[i - 1].operation, QStringLiteral("CurrentY"));
        }
    }
}

void SquaresTest::checkBoxReadJustBeforeItsSide()
{
    SceneState scene;
    scene.Pi = 4 * std::atan(1.0);
    RecordingSurface surface;
    geometry::DrawSquares(surface, scene, -4, 3, -4, -2, 3, -2);

    QList<QString> sequence;
    // A read is listed by its check box's name and a line by its operation, so reading all three
    // boxes up front would put three names at the start of the sequence and fail.
    for (const Call &call : surface.calls({"Value", "Line"}))
        sequence << (call.operation == QLatin1String("Value") ? call.text : call.operation);
    QCOMPARE(sequence, (QList<QString>{"Check3", "Line", "Line", "Line", "Line", "Check2", "Line", "Line", "Line",
                                       "Line", "Check1", "Line", "Line", "Line", "Line"}));
}

void SquaresTest::sideSquareDirection_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<double>("t");
    QTest::addColumn<QList<Call>>("picture");

    // The same value that orientationFactor returns for a clockwise triangle, so the rows use the
    // factor DrawSquares works with.
    const double t = 0.9999999999999999;
    QTest::addRow("positive factor: left of A to B")
        << QPointF(0, 0) << QPointF(2, 0) << t
        << square({0, 0}, {2, 0}, {2, 2}, {0, 2}, Green) + QList<Call>{print(0.5, 2.1, "4")};
    QTest::addRow("negative factor: right of A to B")
        << QPointF(0, 0) << QPointF(2, 0) << -t
        << square({0, 0}, {2, 0}, {2, -2}, {0, -2}, Green) + QList<Call>{print(0.5, 0.1, "4")};
    // Running to the left with a negative factor puts the square above the line, up to y = 5. The
    // same side taken from (-4, -2) to (3, -2) reaches down to y = -9 in drawSquares_data.
    QTest::addRow("A and B exchanged: the other side of the line")
        << QPointF(3, -2) << QPointF(-4, -2) << -t
        << square({3, -2}, {-4, -2}, {-4, 5}, {3, 5}, Green) + QList<Call>{print(-1.5, 2.6, "49")};
    QTest::addRow("zero-length side: everything at A, area 0")
        << QPointF(2, 5) << QPointF(2, 5) << -t
        << square({2, 5}, {2, 5}, {2, 5}, {2, 5}, Green) + QList<Call>{print(1.5, 6.1, "0")};
}

void SquaresTest::sideSquareDirection()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(double, t);
    QFETCH(QList<Call>, picture);

    RecordingSurface surface;
    // The last argument is the check box value; 1 makes the area appear after the four lines.
    geometry::DrawSideSquare(surface, a.x(), a.y(), b.x(), b.y(), t, Green, 1);
    QCOMPARE(surface.picture(), picture);
}

QTEST_APPLESS_MAIN(SquaresTest)
#include "tst_squares.moc"
