#include "app/raster/tilemask.h"
#include "app/raster/transientlayer.h"

#include <QTest>

#include <functional>

namespace {

// The expected regions below are worked out by hand from these lines and pens. A pen 10
// pixels wide covers the pixels within 5 of its line: the pixels within 4 are covered for
// certain, whatever the rasteriser rounds, and those are what must be repainted. The layer
// repaints whole tiles of 16 pixels around what it marks, so a repaint may reach 21 pixels
// past a changed line; what must not be repainted lies 24 pixels or more from every changed
// line and text.
const QSize client(400, 300);
const QPen green(QColor(0, 255, 0), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
const QPen blue(QColor(0, 0, 255), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
const QLineF left(40, 40, 40, 260);
const QLineF right(360, 40, 360, 260);
const QLineF across(20, 150, 200, 150);

// The pixels within 4 of each line: x 36 to 44 for the line at x = 40, and so on.
const QRect leftPixels(36, 40, 9, 221);
const QRect leftMovedPixels(56, 40, 9, 221);
const QRect rightPixels(356, 40, 9, 221);
const QRect acrossPixels(20, 146, 181, 9);

// A text's picture of 30 x 20 pixels, drawn with its top-left corner at (100, 100): it covers
// x 100 to 129, y 100 to 119.
QImage picture(const QColor &colour)
{
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}
const QPointF textAt(100, 100);
const QRect textPixels(100, 100, 30, 20);

}

/// What a layer cleared and drawn again must repaint: where its drawing changed, and not
/// where it stayed the same.
class TransientLayerTest : public QObject
{
    Q_OBJECT

private slots:
    void changesSinceShown_data();
    void changesSinceShown();
};

using Drawing = std::function<void(TransientLayer &)>;
Q_DECLARE_METATYPE(Drawing)

void TransientLayerTest::changesSinceShown_data()
{
    QTest::addColumn<Drawing>("shown");
    QTest::addColumn<Drawing>("next");
    QTest::addColumn<QRegion>("mustRepaint");
    QTest::addColumn<QRegion>("mustNotRepaint");

    const QImage text = picture(Qt::black);
    const Drawing figure = [](TransientLayer &layer) {
        layer.addLine(left, green);
        layer.addLine(right, blue);
    };

    // The left line moves 20 pixels to x = 60; the right one, 300 pixels away, stays.
    QTest::addRow("one of two strokes moved")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left.translated(20, 0), green);
               layer.addLine(right, blue);
           })
        << (QRegion(leftPixels) + leftMovedPixels) << QRegion(rightPixels);
    QTest::addRow("a stroke in another colour")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, blue);
               layer.addLine(right, blue);
           })
        << QRegion(leftPixels) << QRegion(rightPixels);
    // The line across, at y = 150, crosses the left one: the left one's pixels above y = 126
    // and below y = 174 lie 24 pixels or more from it.
    QTest::addRow("a stroke added in between")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, green);
               layer.addLine(across, green);
               layer.addLine(right, blue);
           })
        << QRegion(acrossPixels) << (QRegion(36, 40, 9, 86) + QRegion(36, 175, 9, 86));
    // Crossing strokes drawn the other way round show the other colour where they cross, at
    // x 36 to 44, y 146 to 154; the line across ends at x = 200, far from the right one.
    QTest::addRow("crossing strokes in the other order")
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, green);
               layer.addLine(across, blue);
               layer.addLine(right, blue);
           })
        << Drawing([](TransientLayer &layer) {
               layer.addLine(across, blue);
               layer.addLine(left, green);
               layer.addLine(right, blue);
           })
        << QRegion(36, 146, 9, 9) << QRegion(rightPixels);
    QTest::addRow("the last stroke left out")
        << figure << Drawing([](TransientLayer &layer) { layer.addLine(left, green); }) << QRegion(rightPixels)
        << QRegion(leftPixels);
    // The text's picture ends at x = 129, 227 pixels from the right line.
    QTest::addRow("another text at the same place")
        << Drawing([text](TransientLayer &layer) {
               layer.addText(textAt, text);
               layer.addLine(right, blue);
           })
        << Drawing([](TransientLayer &layer) {
               layer.addText(textAt, picture(Qt::red));
               layer.addLine(right, blue);
           })
        << QRegion(textPixels) << QRegion(rightPixels);
    QTest::addRow("a text moved")
        << Drawing([text](TransientLayer &layer) {
               layer.addText(textAt, text);
               layer.addLine(left, green);
           })
        << Drawing([text](TransientLayer &layer) {
               layer.addText(textAt + QPointF(200, 0), text);
               layer.addLine(left, green);
           })
        << (QRegion(textPixels) + textPixels.translated(200, 0)) << QRegion(leftPixels);
    // The moved line at x = 60 lies 40 pixels from the text's picture, which starts at x = 100.
    QTest::addRow("a stroke moved beside the same picture of a text")
        << Drawing([text](TransientLayer &layer) {
               layer.addText(textAt, text);
               layer.addLine(left, green);
           })
        << Drawing([text](TransientLayer &layer) {
               layer.addText(textAt, text);
               layer.addLine(left.translated(20, 0), green);
           })
        << (QRegion(leftPixels) + leftMovedPixels) << QRegion(textPixels);
    // Drawing piled up without clearing: thirty lines at x = 10 to 300, then one at x = 380,
    // whose pixels are x 376 to 384. Everything left of x = 356 lies 24 pixels or more from it.
    const Drawing pile = [](TransientLayer &layer) {
        for (int x = 10; x <= 300; x += 10)
            layer.addLine(QLineF(x, 40, x, 260), green);
    };
    QTest::addRow("a pile of strokes and one more")
        << pile << Drawing([pile](TransientLayer &layer) {
               pile(layer);
               layer.addLine(QLineF(380, 40, 380, 260), blue);
           })
        << QRegion(376, 40, 9, 221) << QRegion(0, 0, 356, 300);
}

void TransientLayerTest::changesSinceShown()
{
    QFETCH(Drawing, shown);
    QFETCH(Drawing, next);
    QFETCH(QRegion, mustRepaint);
    QFETCH(QRegion, mustNotRepaint);
    QVERIFY2(!mustRepaint.isEmpty() && !mustNotRepaint.isEmpty(), "a row asserts both what changes and what stays");

    TransientLayer layer;
    shown(layer);
    layer.markShown();
    layer.clear();
    next(layer);
    TileMask changed;
    changed.resize(client);
    layer.markChangesSinceShown(changed);

    const QRegion repainted = changed.region();
    QCOMPARE(repainted & mustRepaint, mustRepaint);
    QCOMPARE(repainted & mustNotRepaint, QRegion());

    // Taken as shown: nothing more to repaint until the drawing changes again.
    TileMask again;
    again.resize(client);
    layer.markChangesSinceShown(again);
    QVERIFY(again.isEmpty());
}

QTEST_MAIN(TransientLayerTest)
#include "tst_transientlayer.moc"
