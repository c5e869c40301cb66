#include "app/form1.h"
#include "scene/scenestate.h"

#include <QPointingDevice>
#include <QTest>

#include <memory>

/// A finger on the window drags a vertex as the mouse does: the window takes no touch
/// events itself, so Qt turns an unhandled touch into mouse presses, moves and releases.
class TouchTest : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesVertexOne_data();
    void dragMovesVertexOne();
};

void TouchTest::dragMovesVertexOne_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("vertexOne");

    QTest::addRow("from vertex 1 onto a grid point") << QPointF(-4, 3) << QPointF(0, 6) << QPointF(0, 6);
    QTest::addRow("from vertex 1 between grid points") << QPointF(-4, 3) << QPointF(1.3, -0.6) << QPointF(1, -1);
    QTest::addRow("from an empty place") << QPointF(8, -6) << QPointF(0, 6) << QPointF(-4, 3);
}

void TouchTest::dragMovesVertexOne()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QPointF, vertexOne);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    const auto pixel = [&](const QPointF &world) {
        return form.surface().worldToLogical(world.x(), world.y()).toPoint();
    };

    QTest::touchEvent(&form, finger.get()).press(0, pixel(from), &form);
    QTest::touchEvent(&form, finger.get()).move(0, pixel(to), &form);
    QTest::touchEvent(&form, finger.get()).release(0, pixel(to), &form);

    QCOMPARE(form.scene().X1, vertexOne.x());
    QCOMPARE(form.scene().Y1, vertexOne.y());
    QCOMPARE(form.scene().DragMode, DragModes::Idle);
}

QTEST_MAIN(TouchTest)
#include "tst_touch.moc"
