#include "surface/drawingsurface.h"
#include "surface/strokerects.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <vector>

namespace {

constexpr QSize canvas(200, 150);

// The pixels that the rectangles cover, white on black.
QImage coverage(const std::vector<surface::PixelRect> &rects)
{
    QImage picture(canvas, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (const surface::PixelRect &rect : rects)
        painter.fillRect(QRect(rect.x, rect.y, rect.width, rect.height), Qt::white);
    return picture;
}

// The same line as the desktop's raster surface draws it: unsmoothed, round caps.
QImage desktopStroke(const QLineF &line, double penWidth)
{
    QImage picture(canvas, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(line);
    return picture;
}

int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

int coveredPixels(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == qRgb(255, 255, 255);
    return count;
}

}

class StrokeRectsTest : public QObject
{
    Q_OBJECT

private slots:
    void solidStrokeRows_data();
    void solidStrokeRows();
    void solidStrokeAsTheDesktopDrawsIt_data();
    void solidStrokeAsTheDesktopDrawsIt();
    void dottedStroke_data();
    void dottedStroke();
    void dottedRunFillsTheDots_data();
    void dottedRunFillsTheDots();
};

void StrokeRectsTest::solidStrokeRows_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<QList<QRect>>("rows");

    // A 10-pixel pen on y = 100 covers the rows whose centres lie within 5: 95 to 104; the
    // round caps shorten the outer rows, sqrt(25 - 4.5^2) = 2.18 past each end on row 95.
    // Rows alike one under another come as one rectangle.
    QTest::addRow("horizontal, round caps") << QLineF(50, 100, 150, 100) << 10.0
        << QList<QRect>{QRect(48, 95, 104, 1), QRect(46, 96, 108, 2), QRect(45, 98, 110, 4),
                        QRect(46, 102, 108, 2), QRect(48, 104, 104, 1)};
    // The disc of radius 1.5 holds the corners of a 3 by 3 square, 1.41 from its centre.
    QTest::addRow("a line of zero length is the pen's disc") << QLineF(20.5, 20.5, 20.5, 20.5) << 3.0
        << QList<QRect>{QRect(19, 19, 3, 3)};
    QTest::addRow("cut to the canvas") << QLineF(-50, 1, 10, 1) << 2.0
        << QList<QRect>{QRect(0, 0, 11, 2)};
    QTest::addRow("wholly outside") << QLineF(-50, -20, -10, -20) << 10.0 << QList<QRect>{};
}

void StrokeRectsTest::solidStrokeRows()
{
    QFETCH(QLineF, line);
    QFETCH(double, penWidth);
    QFETCH(QList<QRect>, rows);

    std::vector<surface::PixelRect> rects;
    surface::solidStroke(line.x1(), line.y1(), line.x2(), line.y2(), penWidth, canvas.width(), canvas.height(), rects);
    QList<QRect> actual;
    for (const surface::PixelRect &rect : rects)
        actual.append(QRect(rect.x, rect.y, rect.width, rect.height));
    QCOMPARE(actual, rows);
}

void StrokeRectsTest::solidStrokeAsTheDesktopDrawsIt_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<double>("penWidth");

    QTest::addRow("side of a square, 10 pixels") << QLineF(31.2, 120.4, 151.7, 40.9) << 10.0;
    QTest::addRow("steep, 10 pixels") << QLineF(100.3, 10.6, 110.8, 140.2) << 10.0;
    // Edges through pixel centres: which side a centre on the edge counts for must agree.
    QTest::addRow("vertical on pixel centres, 20 device pixels") << QLineF(60.5, 20.25, 60.5, 130.75) << 20.0;
    QTest::addRow("horizontal on pixel centres, 20 device pixels") << QLineF(20.25, 60.5, 130.75, 60.5) << 20.0;
    QTest::addRow("45 degrees, 20 device pixels") << QLineF(20, 20, 130, 130) << 20.0;
    QTest::addRow("fractional ratio, 12.5 device pixels") << QLineF(15.1, 90.7, 180.3, 70.2) << 12.5;
}

void StrokeRectsTest::solidStrokeAsTheDesktopDrawsIt()
{
    QFETCH(QLineF, line);
    QFETCH(double, penWidth);

    std::vector<surface::PixelRect> rects;
    surface::solidStroke(line.x1(), line.y1(), line.x2(), line.y2(), penWidth, canvas.width(), canvas.height(), rects);
    const QImage page = coverage(rects);
    const QImage desktop = desktopStroke(line, penWidth);
    // Qt strokes round caps as curves flattened into polygons, so a pixel whose centre lies
    // on the very edge of a cap may fall either way: a few such pixels, nothing more.
    QVERIFY2(differingPixels(page, desktop) <= 8,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differingPixels(page, desktop)).arg(coveredPixels(desktop))));
}

void StrokeRectsTest::dottedStroke_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<int>("dotSize");
    QTest::addColumn<QList<QRect>>("dots");

    QTest::addRow("horizontal: a dot, two gaps, from the left")
        << QLineF(10, 40.2, 22, 40.2) << 1
        << QList<QRect>{QRect(10, 40, 1, 1), QRect(13, 40, 1, 1), QRect(16, 40, 1, 1), QRect(19, 40, 1, 1)};
    QTest::addRow("vertical, drawn upwards, counted from the top")
        << QLineF(5.4, 12, 5.4, 0) << 1
        << QList<QRect>{QRect(5, 0, 1, 1), QRect(5, 3, 1, 1), QRect(5, 6, 1, 1), QRect(5, 9, 1, 1)};
    QTest::addRow("twice the density: dots and gaps of two pixels")
        << QLineF(0, 7, 14, 7) << 2
        << QList<QRect>{QRect(0, 7, 2, 2), QRect(6, 7, 2, 2), QRect(12, 7, 2, 2)};
    QTest::addRow("the last dot cut at the line's end")
        << QLineF(0, 7, 13, 7) << 2
        << QList<QRect>{QRect(0, 7, 2, 2), QRect(6, 7, 2, 2), QRect(12, 7, 1, 2)};
    QTest::addRow("on the canvas's right edge, just outside it")
        << QLineF(200, 0, 200, 9) << 1 << QList<QRect>{};
    QTest::addRow("starting left of the canvas keeps its phase")
        << QLineF(-7, 3, 5, 3) << 1
        << QList<QRect>{QRect(2, 3, 1, 1)};
}

void StrokeRectsTest::dottedStroke()
{
    QFETCH(QLineF, line);
    QFETCH(int, dotSize);
    QFETCH(QList<QRect>, dots);

    std::vector<surface::PixelRect> rects;
    surface::dottedStroke(line.x1(), line.y1(), line.x2(), line.y2(), dotSize, canvas.width(), canvas.height(), rects);
    QList<QRect> actual;
    for (const surface::PixelRect &rect : rects)
        actual.append(QRect(rect.x, rect.y, rect.width, rect.height));
    QCOMPARE(actual, dots);
}

void StrokeRectsTest::dottedRunFillsTheDots_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("isRun");

    // Lines in device pixels on the 200 x 150 canvas, as the grid draws them and past its
    // edges; the run is the dots' pixels whatever the dot size, start and end.
    QTest::addRow("across the canvas") << QLineF(0, 40, 200, 40) << 1.0 << true;
    QTest::addRow("down the canvas") << QLineF(70, 0, 70, 150) << 1.0 << true;
    QTest::addRow("from far left to far right") << QLineF(-1000.4, 20, 5000, 20) << 1.0 << true;
    QTest::addRow("from the bottom up, past the top") << QLineF(33, 149.6, 33, -300) << 1.0 << true;
    QTest::addRow("right to left, ending in a part of a dot") << QLineF(190.5, 9, 12, 9) << 2.0 << true;
    QTest::addRow("dots of 3, ratio 2.5") << QLineF(0.2, 100, 199.7, 100) << 2.5 << true;
    QTest::addRow("dots of 2 on the last rows") << QLineF(0, 149, 200, 149) << 1.5 << true;
    QTest::addRow("a dot's length") << QLineF(50, 50, 50.4, 50) << 1.0 << true;
    // A pixel more would begin the next dot.
    QTest::addRow("ending where a dot would begin") << QLineF(10, 60, 13, 60) << 1.0 << true;
    QTest::addRow("down, ending where a dot of 2 would begin") << QLineF(20, 10, 20, 16) << 2.0 << true;
    QTest::addRow("above the canvas") << QLineF(0, -5, 200, -5) << 1.0 << false;
    QTest::addRow("slanted") << QLineF(0, 0, 200, 40) << 1.0 << false;
}

void StrokeRectsTest::dottedRunFillsTheDots()
{
    QFETCH(QLineF, line);
    QFETCH(double, ratio);
    QFETCH(bool, isRun);

    const surface::Segment segment{line.x1(), line.y1(), line.x2(), line.y2()};
    std::vector<surface::PixelRect> dots;
    surface::penStroke(segment, 1, DrawStyleDotted, ratio, canvas.width(), canvas.height(), dots);
    const std::optional<surface::DottedRun> run =
        surface::dottedRun(segment, 1, DrawStyleDotted, ratio, canvas.width(), canvas.height());
    QCOMPARE(run.has_value(), isRun);
    if (!run)
        return;
    // The run as a pattern fills it: a dot, two gaps, from its start.
    std::vector<surface::PixelRect> filled;
    for (int step = 0; step < run->length; step += 3 * run->dotSize) {
        const int length = std::min(run->dotSize, run->length - step);
        filled.push_back(run->horizontal ? surface::PixelRect{run->x + step, run->y, length, run->dotSize}
                                         : surface::PixelRect{run->x, run->y + step, run->dotSize, length});
    }
    QVERIFY(coveredPixels(coverage(dots)) > 0);
    QCOMPARE(differingPixels(coverage(filled), coverage(dots)), 0);
}

QTEST_APPLESS_MAIN(StrokeRectsTest)
#include "tst_strokerects.moc"
