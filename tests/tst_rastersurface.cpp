#include "comparisons.h"
#include "surfaceprobe.h"

#include "surface/palette.h"
#include "app/raster/rastersurface.h"
#include "surface/runtimeerror.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A widget with a surface over it at a given size, device pixel ratio 1.
struct SurfaceFixture
{
    explicit SurfaceFixture(QSize size = QSize(847, 630)) : surface(widget)
    {
        widget.resize(size);
        surface.resize(size, 1);
    }

    QWidget widget;
    RasterSurface surface;
};

constexpr Colour Black = 0x000000;

// The layers composited as the window shows them.
QImage composite(RasterSurface &surface, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    surface.paint(painter, QRegion(QRect(QPoint(0, 0), size)));
    return picture;
}

bool allPixelsAre(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

}

class RasterSurfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void worldToPixelsAndBack_data();
    void worldToPixelsAndBack();
    void unitsKeepTheirSizeAcrossResize();
    void degenerateScaleKeepsUnits();
    void cls_data();
    void cls();
    void backColorClearsBothLayers();
    void clearingWhatWasDrawnOnABlankLayer_data();
    void clearingWhatWasDrawnOnABlankLayer();
    void penStyle_data();
    void penStyle();
    void dottedLineFollowsTheDesignedPattern_data();
    void dottedLineFollowsTheDesignedPattern();
    void printPutsTopLeftCornerAtCurrentPosition();
    void transientDrawingSurvivesRepaint();
    void repaintOfARegionShowsTheLayers_data();
    void repaintOfARegionShowsTheLayers();
    void repaintsComeAtMostOncePerFrame();
    void clearedLayersDrawnAgainRepaintWhatChanged_data();
    void clearedLayersDrawnAgainRepaintWhatChanged();
    void gridStaysUnderLaterDrawing_data();
    void gridStaysUnderLaterDrawing();
    void paletteAndErrors();
    void valueReadsTheBoundBoxes_data();
    void valueReadsTheBoundBoxes();
};

void RasterSurfaceTest::worldToPixelsAndBack_data()
{
    QTest::addColumn<QPointF>("world");
    QTest::addColumn<QPointF>("pixels");

    QTest::addRow("top-left corner") << QPointF(-15, 7.5) << QPointF(0, 0);
    QTest::addRow("bottom-right corner") << QPointF(15, -7.5) << QPointF(800, 400);
    QTest::addRow("origin at the centre") << QPointF(0, 0) << QPointF(400, 200);
    QTest::addRow("y grows upwards") << QPointF(-10, 5) << QPointF(800.0 / 6, 200 - 5 * 800.0 / 30);
    QTest::addRow("outside the window") << QPointF(30, -15) << QPointF(1200, 600);
    // -14.9625 and 7.4625 have no single-precision value: the mouse handlers get the nearest.
    QTest::addRow("a pixel in from the top-left corner") << QPointF(-14.9625, 7.4625) << QPointF(1, 1);
}

void RasterSurfaceTest::worldToPixelsAndBack()
{
    QFETCH(QPointF, world);
    QFETCH(QPointF, pixels);

    SurfaceFixture fixture(QSize(800, 400));
    fixture.surface.Scale(-15, 7.5f, 15, -7.5f);
    const QPointF mapped = fixture.surface.worldToLogical(world.x(), world.y());
    QVERIFY2(qAbs(mapped.x() - pixels.x()) < 1e-9 && qAbs(mapped.y() - pixels.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(mapped.x()).arg(mapped.y())));
    // Back to world units, rounded to single precision as the mouse handlers get them.
    const QPointF back = fixture.surface.logicalToWorld(pixels);
    const float singleX = float(world.x());
    const float singleY = float(world.y());
    COMPARE_EXACT(back.x(), singleX);
    COMPARE_EXACT(back.y(), singleY);
}

void RasterSurfaceTest::unitsKeepTheirSizeAcrossResize()
{
    SurfaceFixture fixture(QSize(800, 400));
    // Before any scale the unit is the logical pixel.
    QCOMPARE(fixture.surface.ScaleWidth(), 800.0f);
    QCOMPARE(fixture.surface.ScaleHeight(), 400.0f);

    fixture.surface.Scale(-15, 7.5f, 15, -7.5f);
    QCOMPARE(fixture.surface.ScaleWidth(), 30.0f);
    QCOMPARE(fixture.surface.ScaleHeight(), -15.0f);

    fixture.surface.resize(QSize(400, 400), 1);
    QCOMPARE(fixture.surface.ScaleWidth(), 15.0f);
    QCOMPARE(fixture.surface.ScaleHeight(), -15.0f);
}

void RasterSurfaceTest::degenerateScaleKeepsUnits()
{
    SurfaceFixture fixture(QSize(800, 400));
    fixture.surface.Scale(-15, 7.5f, 15, -7.5f);
    fixture.surface.resize(QSize(800, 0), 1);
    fixture.surface.Scale(-15, 0, 15, -0.0f);
    fixture.surface.resize(QSize(800, 400), 1);
    QCOMPARE(fixture.surface.ScaleHeight(), -15.0f);
    QCOMPARE(fixture.surface.ScaleWidth(), 30.0f);
}

void RasterSurfaceTest::cls_data()
{
    QTest::addColumn<bool>("autoRedraw");
    QTest::addColumn<bool>("persistentCleared");

    QTest::addRow("persistent layer on: everything cleared") << true << true;
    QTest::addRow("persistent layer off: the transient drawing only") << false << false;
}

void RasterSurfaceTest::cls()
{
    QFETCH(bool, autoRedraw);
    QFETCH(bool, persistentCleared);

    SurfaceFixture fixture(QSize(200, 100));
    RasterSurface &surface = fixture.surface;
    surface.DrawWidth(10);
    surface.AutoRedraw(true);
    surface.Line(10, 20, 190, 20, surface::paletteColour(PaletteIndex::Red));
    surface.AutoRedraw(false);
    surface.Line(10, 60, 190, 60, surface::paletteColour(PaletteIndex::Blue));

    surface.AutoRedraw(autoRedraw);
    surface.Cls();
    const QImage picture = composite(surface, QSize(200, 100));
    QCOMPARE(picture.pixel(100, 60), qRgb(255, 255, 255));
    QCOMPARE(picture.pixel(100, 20), persistentCleared ? qRgb(255, 255, 255) : qRgb(255, 0, 0));
}

void RasterSurfaceTest::backColorClearsBothLayers()
{
    SurfaceFixture fixture(QSize(200, 100));
    RasterSurface &surface = fixture.surface;
    surface.DrawWidth(10);
    surface.AutoRedraw(true);
    surface.Line(10, 20, 190, 20, std::nullopt);
    surface.AutoRedraw(false);
    surface.Line(10, 60, 190, 60, std::nullopt);

    surface.BackColor(surface::paletteColour(PaletteIndex::Green));
    const QImage picture = composite(surface, QSize(200, 100));
    QCOMPARE(picture.pixel(100, 20), qRgb(0, 255, 0));
    QCOMPARE(picture.pixel(100, 60), qRgb(0, 255, 0));
}

void RasterSurfaceTest::clearingWhatWasDrawnOnABlankLayer_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("byBackColor");

    QTest::addRow("a line, then Cls") << false << false;
    QTest::addRow("a line, then BackColor of the colour the layer has") << false << true;
    QTest::addRow("a text, then Cls") << true << false;
    QTest::addRow("a text, then BackColor of the colour the layer has") << true << true;
}

// A layer just cleared is blank; what is drawn on it and cleared again in the same colour
// must go, whichever form the layer holds it in.
void RasterSurfaceTest::clearingWhatWasDrawnOnABlankLayer()
{
    QFETCH(bool, text);
    QFETCH(bool, byBackColor);

    SurfaceFixture fixture(QSize(200, 100));
    RasterSurface &surface = fixture.surface;
    const QRgb white = qRgb(255, 255, 255);
    surface.AutoRedraw(true);
    surface.Cls();
    QVERIFY(allPixelsAre(SurfaceProbe::persistentLayer(surface), white));
    if (text) {
        surface.FontSize(40);
        surface.CurrentX(20);
        surface.CurrentY(20);
        surface.Print("74");
    } else {
        surface.DrawWidth(10);
        surface.Line(10, 20, 190, 20, std::nullopt);
    }
    QVERIFY(!allPixelsAre(SurfaceProbe::persistentLayer(surface), white));

    if (byBackColor)
        surface.BackColor(surface::White);
    else
        surface.Cls();
    QVERIFY(allPixelsAre(SurfaceProbe::persistentLayer(surface), white));
}

void RasterSurfaceTest::penStyle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dotted");

    QTest::addRow("1 pixel dotted") << 1 << true;
    QTest::addRow("10 pixels solid despite the dotted style") << 10 << false;
}

void RasterSurfaceTest::penStyle()
{
    QFETCH(int, width);
    QFETCH(bool, dotted);

    SurfaceFixture fixture(QSize(200, 100));
    RasterSurface &surface = fixture.surface;
    surface.AutoRedraw(true);
    surface.DrawWidth(std::int16_t(width));
    surface.DrawStyle(DrawStyleDotted);
    // Without a colour the line takes the foreground colour, black.
    surface.Line(20, 50, 180, 50, std::nullopt);

    const QImage &layer = SurfaceProbe::persistentLayer(surface);
    int black = 0;
    for (int x = 40; x < 160; ++x)
        black += layer.pixel(x, 50) == qRgb(0, 0, 0);
    if (dotted)
        QVERIFY2(black > 20 && black < 80, qPrintable(QString::number(black)));
    else
        QCOMPARE(black, 120);
    // The pen's width across the line.
    int across = 0;
    for (int y = 30; y < 70; ++y)
        across += layer.pixel(100, y) != qRgb(255, 255, 255);
    QVERIFY2(qAbs(across - width) <= 1, qPrintable(QString::number(across)));
}

void RasterSurfaceTest::dottedLineFollowsTheDesignedPattern_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("autoRedraw");

    QTest::addRow("along x, ratio 1") << QLineF(20, 50, 180, 50) << 1.0 << true;
    QTest::addRow("along x, drawn from its end, ratio 1") << QLineF(181, 50, 20, 50) << 1.0 << true;
    QTest::addRow("along y, ratio 1") << QLineF(30, 10, 30, 91) << 1.0 << true;
    QTest::addRow("along x, ratio 2") << QLineF(20, 50, 180, 50) << 2.0 << true;
    QTest::addRow("along y, drawn from its end, ratio 2") << QLineF(30, 90, 30, 10) << 2.0 << true;
    QTest::addRow("along y, ratio 1.5") << QLineF(30, 10, 30, 90) << 1.5 << true;
    QTest::addRow("along x, ratio 3") << QLineF(20, 50, 180, 50) << 3.0 << true;
    QTest::addRow("along x, transient layer, ratio 1") << QLineF(181, 50, 20, 50) << 1.0 << false;
    QTest::addRow("along y, transient layer, ratio 2") << QLineF(30, 90, 30, 10) << 2.0 << false;
}

void RasterSurfaceTest::dottedLineFollowsTheDesignedPattern()
{
    QFETCH(QLineF, line);
    QFETCH(qreal, ratio);
    QFETCH(bool, autoRedraw);

    const QSize size(200, 100);
    SurfaceFixture fixture(size);
    RasterSurface &surface = fixture.surface;
    surface.resize(size, ratio);
    surface.AutoRedraw(autoRedraw);
    surface.DrawStyle(DrawStyleDotted);
    surface.Line(float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()), std::nullopt);
    QImage drawn = autoRedraw ? SurfaceProbe::persistentLayer(surface) : SurfaceProbe::transientLayer(surface);
    drawn = drawn.convertToFormat(QImage::Format_ARGB32);

    // One dot, then two gaps, each the pen's size in device pixels, counted from the line's
    // start at its smaller coordinate; the pen covers that size across the line.
    const int pen = qRound(ratio);
    const bool horizontal = line.dy() == 0;
    const QPoint start(qRound(std::min(line.x1(), line.x2()) * ratio), qRound(std::min(line.y1(), line.y2()) * ratio));
    const int length = qRound((horizontal ? std::abs(line.dx()) : std::abs(line.dy())) * ratio);
    const QRgb paper = autoRedraw ? qRgb(255, 255, 255) : qRgba(0, 0, 0, 0);
    QCOMPARE(drawn.size(), (QSizeF(size) * ratio).toSize());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int along = horizontal ? x - start.x() : y - start.y();
            const int across = horizontal ? y - start.y() : x - start.x();
            const bool dot = along >= 0 && along < length && across >= 0 && across < pen && along % (3 * pen) < pen;
            const QRgb expected = dot ? qRgb(0, 0, 0) : paper;
            if (drawn.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2), %3 along the line: %4 instead of %5")
                                     .arg(x)
                                     .arg(y)
                                     .arg(along)
                                     .arg(drawn.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(expected, 8, 16, QLatin1Char('0'))));
        }
}

void RasterSurfaceTest::printPutsTopLeftCornerAtCurrentPosition()
{
    SurfaceFixture fixture(QSize(400, 200));
    RasterSurface &surface = fixture.surface;
    surface.FontSize(40);
    surface.CurrentX(100);
    surface.CurrentY(50);
    surface.Print("74");

    const QImage &layer = SurfaceProbe::transientLayer(surface);
    QRect inked;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) > 128) {
                inked |= QRect(x, y, 1, 1);
                QCOMPARE(qRed(layer.pixel(x, y)), 0); // black, no background box
            }
    QVERIFY(!inked.isEmpty());
    // Digits start a little right of and below the top-left corner of their text box.
    QVERIFY2(inked.left() >= 100 && inked.left() < 112, qPrintable(QString::number(inked.left())));
    QVERIFY2(inked.top() >= 50 && inked.top() < 70, qPrintable(QString::number(inked.top())));
    // 40 points are about 53 pixels: the digits are most of that high.
    QVERIFY2(inked.height() > 30 && inked.height() < 55, qPrintable(QString::number(inked.height())));
}

void RasterSurfaceTest::transientDrawingSurvivesRepaint()
{
    SurfaceFixture fixture(QSize(200, 100));
    RasterSurface &surface = fixture.surface;
    surface.DrawWidth(10);
    surface.Line(10, 50, 190, 50, surface::paletteColour(PaletteIndex::Blue));
    // Covering and uncovering the window repaints it from the layers again and again.
    for (int repaint = 0; repaint < 3; ++repaint)
        QCOMPARE(composite(surface, QSize(200, 100)).pixel(100, 50), qRgb(0, 0, 255));
    QCOMPARE(SurfaceProbe::transientLayer(surface).pixel(100, 50), qRgb(0, 0, 255));
}

void RasterSurfaceTest::repaintOfARegionShowsTheLayers_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("grid");

    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        QTest::addRow("ratio %g, rows of colours", ratio) << ratio << false;
        QTest::addRow("ratio %g, a dotted grid", ratio) << ratio << true;
    }
}

void RasterSurfaceTest::repaintOfARegionShowsTheLayers()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, grid);

    // A persistent layer with no two rows alike, or a grid of dotted lines between pixels,
    // under a tall stroke and a text, repainted for a region of tall and short pieces: every
    // device pixel in the region shows the layers as they are, none shifted or resampled.
    const QSize size(240, 400);
    SurfaceFixture fixture(size);
    RasterSurface &surface = fixture.surface;
    surface.resize(size, ratio);
    surface.AutoRedraw(true);
    if (grid) {
        surface.DrawStyle(DrawStyleDotted);
        for (double x = 3.3; x < size.width(); x += 7.7)
            surface.Line(float(x), 0, float(x), float(size.height()), Black);
        for (double y = 0.45; y < size.height(); y += 5.3)
            surface.Line(0, float(y), float(size.width()), float(y), Black);
    } else {
        for (int y = 0; y < size.height(); ++y)
            surface.Line(0, float(y), float(size.width()), float(y), Colour(y * 0x010305 & 0xFFFFFF));
    }
    surface.AutoRedraw(false);
    surface.DrawWidth(10);
    surface.Line(100, 10, 110, 390, surface::paletteColour(PaletteIndex::Blue));
    surface.FontSize(40);
    surface.CurrentX(20);
    surface.CurrentY(200);
    surface.Print("49");

    const QRegion region = QRegion(16, 0, 40, 400) + QRegion(96, 8, 24, 392) + QRegion(160, 200, 80, 16);
    // The painter's clip leaves out a hole in a piece, as a child widget over the window
    // is left out: the piece's clip is then no longer one rectangle.
    const QRegion clip = region - QRegion(20, 100, 6, 6);
    const QSize deviceSize = (QSizeF(size) * ratio).toSize();
    QImage shown(deviceSize, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(Qt::black);
    {
        QPainter painter(&shown);
        painter.setClipRegion(clip);
        surface.paint(painter, region);
    }
    QImage expected = SurfaceProbe::persistentLayer(surface).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, SurfaceProbe::transientLayer(surface));
    }
    const QImage whole = expected.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(whole.size(), deviceSize);
    for (int y = 0; y < deviceSize.height(); ++y)
        for (int x = 0; x < deviceSize.width(); ++x) {
            const QPoint logical(int(x / ratio), int(y / ratio));
            // Device pixels wholly inside the region, away from its fractional edges.
            if (!(QRegion(QRect(logical - QPoint(1, 1), QSize(3, 3))) - clip).isEmpty())
                continue;
            if (shown.pixel(x, y) != whole.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(shown.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(whole.pixel(x, y), 8, 16, QLatin1Char('0'))));
        }
}

void RasterSurfaceTest::gridStaysUnderLaterDrawing_data()
{
    QTest::addColumn<QString>("later");

    QTest::addRow("a wide line") << QStringLiteral("line");
    QTest::addRow("a text") << QStringLiteral("text");
    QTest::addRow("more dotted lines than a grid has") << QStringLiteral("lines");
}

// Persistent drawing after a grid joins it: the grid stays as it was, shown and on the
// layer, wherever the later drawing does not cover it.
void RasterSurfaceTest::gridStaysUnderLaterDrawing()
{
    QFETCH(QString, later);

    const QSize size(300, 200);
    SurfaceFixture fixture(size);
    RasterSurface &surface = fixture.surface;
    surface.AutoRedraw(true);
    surface.DrawStyle(DrawStyleDotted);
    for (double x = 0.5; x < size.width(); x += 10.1)
        surface.Line(float(x), 0, float(x), float(size.height()), Black);
    for (double y = 0.7; y < size.height(); y += 10.1)
        surface.Line(0, float(y), float(size.width()), float(y), Black);
    const QImage grid = composite(surface, size);
    QCOMPARE(SurfaceProbe::persistentLayer(surface), grid);

    const QRect covered(100, 50, 100, 100);
    if (later == QLatin1String("line")) {
        surface.DrawWidth(10);
        surface.Line(110, 100, 190, 100, surface::paletteColour(PaletteIndex::Blue));
    } else if (later == QLatin1String("text")) {
        surface.FontSize(40);
        surface.CurrentX(110);
        surface.CurrentY(60);
        surface.Print("49");
    } else {
        // Columns a quarter of a pixel apart, all inside the covered square.
        for (int i = 0; i < 300; ++i)
            surface.Line(110 + i * 0.25f, 60, 110 + i * 0.25f, 140, surface::paletteColour(PaletteIndex::Red));
    }
    const QImage after = composite(surface, size);
    QCOMPARE(SurfaceProbe::persistentLayer(surface), after);
    QVERIFY(after != grid);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (!covered.contains(x, y) && after.pixel(x, y) != grid.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
}

void RasterSurfaceTest::repaintsComeAtMostOncePerFrame()
{
    // A shown window that keeps the regions it was asked to repaint and when the surface asked
    // for each: the request, not the paint, which a loaded machine may hold back at will.
    struct Window : QWidget
    {
        Window() : surface(*this) { setAttribute(Qt::WA_OpaquePaintEvent); }
        void paintEvent(QPaintEvent *event) override
        {
            QPainter painter(this);
            surface.paint(painter, event->region());
            repaints.append({event->region(), clock.nsecsElapsed() - SurfaceProbe::nanosecondsSinceRepaintAsked(surface)});
        }
        RasterSurface surface;
        QElapsedTimer clock;
        QList<QPair<QRegion, qint64>> repaints;
    } window;
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.surface.resize(window.size(), 1);
    window.surface.DrawWidth(2);
    const qreal refreshRate = window.screen()->refreshRate() >= 1 ? window.screen()->refreshRate() : 60;
    const qint64 frame = qint64(1e9 / refreshRate);

    // After a pause the first drawing is repainted at once, once its handler has returned.
    QTest::qWait(int(2e3 / refreshRate));
    window.clock.start();
    window.repaints.clear();
    window.surface.Line(20, 10, 20, 90, Black);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(window.repaints.size(), 1);
    QVERIFY(window.repaints[0].first.contains(QPoint(20, 50)));

    // A pointer that moves every quarter of a frame, each move drawing a line of its own. A
    // loaded machine spaces the moves farther apart, never closer: however far, no two
    // repaints are asked for within a frame, and what is drawn is repainted in the end.
    constexpr int Moves = 40;
    const auto lineX = [](int move) { return 10 + 7 * move; };
    std::array<qint64, Moves> drawnAt{};
    for (int move = 0; move < Moves; ++move) {
        drawnAt[std::size_t(move)] = window.clock.nsecsElapsed();
        window.surface.Line(float(lineX(move)), 10, float(lineX(move)), 90, Black);
        QTest::qWait(int(frame / 4000000));
    }
    QTRY_VERIFY(!SurfaceProbe::repaintPending(window.surface));
    QCoreApplication::processEvents();

    for (qsizetype i = 1; i < window.repaints.size(); ++i)
        QVERIFY2(window.repaints[i].second - window.repaints[i - 1].second >= frame,
                 qPrintable(QStringLiteral("repaints %1 and %2 asked for %3 ns apart, within a frame of %4 ns")
                                .arg(i - 1).arg(i).arg(window.repaints[i].second - window.repaints[i - 1].second)
                                .arg(frame)));
    for (int move = 0; move < Moves; ++move) {
        const auto repaintedAfter = [&](const QPair<QRegion, qint64> &repaint) {
            return repaint.second >= drawnAt[std::size_t(move)] && repaint.first.contains(QPoint(lineX(move), 50));
        };
        QVERIFY2(std::any_of(window.repaints.begin(), window.repaints.end(), repaintedAfter),
                 qPrintable(QStringLiteral("the line of move %1 was never repainted").arg(move)));
    }
    // Counted, not timed: the drawing that waited for its frame's end was repainted with what
    // came after it. Only a machine on which each of the moves took more than a frame would
    // ask for a repaint for every one.
    QVERIFY2(window.repaints.size() - 1 < Moves,
             qPrintable(QStringLiteral("%1 moves, each repainted on its own").arg(Moves)));
}

namespace {

// A dotted grid with a line every 20 pixels across, and a wide upright stroke at strokeX,
// on cleared layers, as the Activate handler draws its grid and figure.
void drawGridAndStroke(RasterSurface &surface, Colour background, int lastGridX, float strokeX)
{
    surface.AutoRedraw(true);
    surface.Cls();
    surface.BackColor(background);
    surface.DrawWidth(1);
    surface.DrawStyle(DrawStyleDotted);
    for (int x = 20; x <= lastGridX; x += 20)
        surface.Line(float(x), 0, float(x), 100, Black);
    surface.AutoRedraw(false);
    surface.DrawWidth(10);
    surface.Line(strokeX, 20, strokeX, 80, Black);
}

}

void RasterSurfaceTest::clearedLayersDrawnAgainRepaintWhatChanged_data()
{
    QTest::addColumn<Colour>("background");
    QTest::addColumn<int>("lastGridX");
    QTest::addColumn<float>("strokeX");
    // A point that the repaints must cover, or none for no repaint at all.
    QTest::addColumn<QPoint>("repainted");

    QTest::addRow("the same drawing again: nothing") << surface::White << 280 << 150.0f << QPoint(-1, -1);
    QTest::addRow("a grid line fewer") << surface::White << 260 << 150.0f << QPoint(280, 50);
    QTest::addRow("another background") << surface::paletteColour(PaletteIndex::Green) << 280 << 150.0f
                                        << QPoint(10, 90);
    QTest::addRow("the stroke elsewhere") << surface::White << 280 << 50.0f << QPoint(150, 50);
}

// A window's activation clears the layers and draws them again; the screen is repainted
// where the drawing differs from what it shows, and nowhere when it is the same.
void RasterSurfaceTest::clearedLayersDrawnAgainRepaintWhatChanged()
{
    QFETCH(Colour, background);
    QFETCH(int, lastGridX);
    QFETCH(float, strokeX);
    QFETCH(QPoint, repainted);

    struct Window : QWidget
    {
        Window() : surface(*this) { setAttribute(Qt::WA_OpaquePaintEvent); }
        void paintEvent(QPaintEvent *event) override
        {
            QPainter painter(this);
            surface.paint(painter, event->region());
            repaints += event->region();
        }
        RasterSurface surface;
        QRegion repaints;
    } window;
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.surface.resize(window.size(), 1);
    drawGridAndStroke(window.surface, surface::White, 280, 150);
    QTRY_VERIFY(!SurfaceProbe::repaintPending(window.surface));
    QCoreApplication::processEvents();
    window.repaints = QRegion();

    drawGridAndStroke(window.surface, background, lastGridX, strokeX);
    QTRY_VERIFY(!SurfaceProbe::repaintPending(window.surface));
    QCoreApplication::processEvents();
    if (repainted == QPoint(-1, -1))
        QVERIFY2(window.repaints.isEmpty(), "the same drawing was repainted");
    else
        QVERIFY(window.repaints.contains(repainted));
}

void RasterSurfaceTest::paletteAndErrors()
{
    SurfaceFixture fixture;
    QCOMPARE(fixture.surface.PaletteColour(9), Colour(0xFF0000));
    QCOMPARE(fixture.surface.PaletteColour(10), Colour(0x00FF00));
    QCOMPARE(fixture.surface.PaletteColour(12), Colour(0x0000FF));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fixture.surface.PaletteColour(16));
    QVERIFY_THROWS_EXCEPTION(RuntimeError, fixture.surface.Value(CheckBox::Check1));
}

void RasterSurfaceTest::valueReadsTheBoundBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<int>("value");

    // The figure numbers the states 0 unchecked, 1 checked, 2 greyed.
    QTest::addRow("Check1 unchecked") << 0 << Qt::Unchecked << 0;
    QTest::addRow("Check1 checked") << 0 << Qt::Checked << 1;
    QTest::addRow("Check1 greyed") << 0 << Qt::PartiallyChecked << 2;
    QTest::addRow("Check2 checked") << 1 << Qt::Checked << 1;
    QTest::addRow("Check2 greyed") << 1 << Qt::PartiallyChecked << 2;
    QTest::addRow("Check3 checked") << 2 << Qt::Checked << 1;
    QTest::addRow("Check3 greyed") << 2 << Qt::PartiallyChecked << 2;
}

void RasterSurfaceTest::valueReadsTheBoundBoxes()
{
    QFETCH(int, box);
    QFETCH(Qt::CheckState, state);
    QFETCH(int, value);

    SurfaceFixture fixture;
    std::array<QCheckBox, 3> boxes;
    fixture.surface.bindCheckBoxes(&boxes[0], &boxes[1], &boxes[2]);
    // The other boxes in a state of their own, so that reading the wrong box shows.
    for (std::size_t other = 0; other < boxes.size(); ++other)
        boxes[other].setCheckState(state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    boxes[std::size_t(box)].setCheckState(state);
    QCOMPARE(int(fixture.surface.Value(CheckBox(box))), value);
}

QTEST_MAIN(RasterSurfaceTest)
#include "tst_rastersurface.moc"
