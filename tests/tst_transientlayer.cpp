#include "app/raster/strokes.h"
#include "app/raster/tilemask.h"
#include "app/raster/transientlayer.h"

#include <QTest>

#include <functional>

namespace {

const QSize client(400, 300);
const QPen green(QColor(0, 255, 0), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
const QPen blue(QColor(0, 0, 255), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
const QLineF left(40, 40, 40, 260);
const QLineF right(360, 40, 360, 260);
const QLineF across(20, 150, 380, 150);

QImage picture(const QColor &colour)
{
    QImage image(30, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Where a line's stroke may reach, as the surface marks it.
QRegion strokeArea(const QLineF &line)
{
    TileMask mask;
    mask.resize(client);
    mask.addLine(line, strokeReach(green));
    return mask.region();
}

}

/// What a layer cleared and drawn again must repaint: exactly where its drawing changed.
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
    const QRegion textArea(QRect(100, 100, 30, 20));

    QTest::addRow("the same drawing again") << figure << figure << QRegion() << QRegion(0, 0, 400, 300);
    QTest::addRow("one of two strokes moved")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left.translated(20, 0), green);
               layer.addLine(right, blue);
           })
        << (strokeArea(left) + strokeArea(left.translated(20, 0))) << strokeArea(right);
    QTest::addRow("a stroke in another colour")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, blue);
               layer.addLine(right, blue);
           })
        << strokeArea(left) << strokeArea(right);
    // Items are compared at the same place in the drawing order: what follows an added
    // stroke is repainted too, what comes before it is not.
    QTest::addRow("a stroke added in between")
        << figure
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, green);
               layer.addLine(across, green);
               layer.addLine(right, blue);
           })
        << (strokeArea(across) + strokeArea(right)) << (strokeArea(left) - strokeArea(across));
    // Crossing strokes drawn the other way round show the other colour where they cross.
    QTest::addRow("crossing strokes in the other order")
        << Drawing([](TransientLayer &layer) {
               layer.addLine(left, green);
               layer.addLine(across, blue);
           })
        << Drawing([](TransientLayer &layer) {
               layer.addLine(across, blue);
               layer.addLine(left, green);
           })
        << (strokeArea(left) & strokeArea(across)) << QRegion();
    QTest::addRow("all cleared") << figure << Drawing([](TransientLayer &) {})
                                 << (strokeArea(left) + strokeArea(right)) << QRegion();
    QTest::addRow("the same picture of a text")
        << Drawing([text](TransientLayer &layer) { layer.addText(QPointF(100, 100), text); })
        << Drawing([text](TransientLayer &layer) { layer.addText(QPointF(100, 100), text); }) << QRegion()
        << QRegion(0, 0, 400, 300);
    // Pictures are told apart by identity: one rendered anew counts as changed.
    QTest::addRow("a text rendered anew")
        << Drawing([text](TransientLayer &layer) { layer.addText(QPointF(100, 100), text); })
        << Drawing([](TransientLayer &layer) { layer.addText(QPointF(100, 100), picture(Qt::black)); })
        << textArea << QRegion();
    QTest::addRow("a text moved")
        << Drawing([text](TransientLayer &layer) { layer.addText(QPointF(100, 100), text); })
        << Drawing([text](TransientLayer &layer) { layer.addText(QPointF(200, 100), text); })
        << (textArea + textArea.translated(100, 0)) << QRegion();
    // Drawing piled up without clearing: only what was added to it is repainted.
    const Drawing pile = [](TransientLayer &layer) {
        for (int x = 5; x < 380; x += 5)
            layer.addLine(QLineF(x, 40, x, 260), green);
    };
    const QLineF added(390, 40, 390, 260);
    QTest::addRow("a pile of strokes drawn again") << pile << pile << QRegion() << QRegion(0, 0, 400, 300);
    QTest::addRow("a pile of strokes and one more")
        << pile << Drawing([pile, added](TransientLayer &layer) {
               pile(layer);
               layer.addLine(added, blue);
           })
        << strokeArea(added) << (QRegion(0, 0, 400, 300) - strokeArea(added));
}

void TransientLayerTest::changesSinceShown()
{
    QFETCH(Drawing, shown);
    QFETCH(Drawing, next);
    QFETCH(QRegion, mustRepaint);
    QFETCH(QRegion, mustNotRepaint);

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
