/*
 * Tests a mask that records which square tiles of an area need attention and hands them back as
 * one region. Each test gives the mask its size first, then marks lines or rectangles, and
 * compares the region with a result worked out independently, pixel by pixel or tile by tile.
 */
#include "app/raster/tilemask.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

class TileMaskTest : public QObject
{
    Q_OBJECT

private slots:
    void lineCoversEveryPixelItsPenReaches_data();
    void lineCoversEveryPixelItsPenReaches();
    void regionIsTheUnionOfMarkedTiles();
    void clear();
};

void TileMaskTest::lineCoversEveryPixelItsPenReaches_data()
{
    QTest::addColumn<QLineF>("line");

    QTest::addRow("horizontal") << QLineF(20.5, 40.25, 300.75, 40.25);
    QTest::addRow("vertical") << QLineF(100, 10, 100, 200);
    QTest::addRow("shallow slant") << QLineF(10, 10, 390, 47);
    QTest::addRow("steep slant") << QLineF(300, 5, 287, 290);
    QTest::addRow("45 degrees, right to left") << QLineF(350, 20, 80, 290);
    // Zero length makes the projection in the test divide by zero unless it is treated apart.
    QTest::addRow("a point") << QLineF(123.4, 56.7, 123.4, 56.7);
    QTest::addRow("partly outside the area") << QLineF(-50, -30, 200, 150);
}

void TileMaskTest::lineCoversEveryPixelItsPenReaches()
{
    QFETCH(QLineF, line);
    constexpr double reach = 6;

    TileMask mask;
    mask.resize(QSize(400, 300));
    mask.addLine(line, reach);
    const QRegion region = mask.region();

    // Every pixel whose centre lies within the reach of the segment must be in a marked tile.
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            const QPointF d = line.p2() - line.p1();
            const double lengthSquared = QPointF::dotProduct(d, d);
            // Projects the centre onto the line and clamps to the segment, so that past an end the
            // distance is measured to the end point. For the horizontal row, pixel (100, 45) has
            // its centre 5.25 from the line and must be marked; (100, 46) is 6.25 away and may be
            // left out.
            const double s = lengthSquared == 0 ? 0 : std::clamp(QPointF::dotProduct(centre - line.p1(), d) / lengthSquared, 0.0, 1.0);
            const QPointF nearest = line.p1() + s * d;
            if (std::hypot(centre.x() - nearest.x(), centre.y() - nearest.y()) <= reach && !region.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is within reach but not marked").arg(x).arg(y)));
        }
    }
    // And the mask stays near the stroke: no more than a band of a few tiles around it.
    const double strokeArea = (line.length() + 2 * reach) * 2 * reach;
    long marked = 0;
    // The rectangles of a QRegion do not overlap, so their areas add up without counting a pixel
    // twice.
    for (const QRect &rect : region)
        marked += long(rect.width()) * rect.height();
    // The sixteen extra tiles matter for short lines: a point has a stroke area of only 144, and
    // whole tiles easily exceed four times that.
    QVERIFY2(marked <= 4 * strokeArea + 16 * TileMask::TileSize * TileMask::TileSize,
             qPrintable(QString::number(marked)));
}

void TileMaskTest::regionIsTheUnionOfMarkedTiles()
{
    TileMask mask;
    mask.resize(QSize(203, 101));
    QRegion expected;
    // A fixed seed gives the same rectangles in every run. Some reach past the area or lie outside
    // it.
    QRandomGenerator random(7);
    for (int i = 0; i < 40; ++i) {
        const QRect rect(random.bounded(-20, 210), random.bounded(-20, 110), random.bounded(1, 60), random.bounded(1, 40));
        mask.addRect(rect);
        // The tiles the rectangle touches, within the area.
        const int t = TileMask::TileSize;
        // Plain integer division rounds towards zero and would put pixel -5 in tile 0; floor puts
        // it in the tile before. QRect's right and bottom are the last pixels inside, hence t - 1.
        const QRect tiles(QPoint(int(std::floor(rect.left() / double(t))) * t, int(std::floor(rect.top() / double(t))) * t),
                          QPoint(int(std::floor(rect.right() / double(t))) * t + t - 1,
                                 int(std::floor(rect.bottom() / double(t))) * t + t - 1));
        expected += tiles & QRect(0, 0, 203, 101);
    }
    QCOMPARE(mask.region(), expected);
}

void TileMaskTest::clear()
{
    constexpr int t = TileMask::TileSize;
    // The tile that holds a pixel.
    const auto tileOf = [](int x, int y) { return QRegion(x / t * t, y / t * t, t, t); };
    TileMask mask;
    mask.resize(QSize(100, 100));
    mask.addRect(QRect(10, 10, 5, 5));
    mask.addRect(QRect(80, 90, 5, 5));
    QCOMPARE(mask.region(), tileOf(10, 10) + tileOf(80, 90));
    mask.clear();
    QVERIFY(mask.isEmpty());
    QVERIFY(mask.region().isEmpty());
    // The size must outlast clear(), as the mask is marked again without another resize, and the
    // two earlier tiles must not come back.
    mask.addRect(QRect(50, 50, 1, 1));
    QCOMPARE(mask.region(), tileOf(50, 50));
}

QTEST_APPLESS_MAIN(TileMaskTest)
#include "tst_tilemask.moc"
