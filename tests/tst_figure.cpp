#include "app/form1.h"
#include "surfaceprobe.h"
#include "interaction/vertexdrag.h"
#include "ui/redrawcycle.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

using Triangle = std::array<double, 6>;

// The window at its designed size, shown, with the figure drawn by its first resize.
struct ShownForm
{
    ShownForm()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the window was not exposed");
    }

    QColor at(double x, double y)
    {
        const QPoint pixel = form.surface().worldToLogical(x, y).toPoint();
        return picture().pixelColor(pixel);
    }

    QImage picture() { return form.grab().toImage(); }

    // Black pixels of text within a box of world units.
    int inkIn(double left, double top, double right, double bottom)
    {
        const QImage image = picture();
        const QRect box = QRectF(form.surface().worldToLogical(left, top), form.surface().worldToLogical(right, bottom))
                              .toAlignedRect();
        int ink = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 64 && qRed(image.pixel(x, y)) < 64;
        return ink;
    }

    Form1 form;
};

const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

}

Q_DECLARE_METATYPE(Triangle)

class FigureTest : public QObject
{
    Q_OBJECT

private slots:
    void squaresStandOutside_data();
    void squaresStandOutside();
    void areaTextsFollowTheCheckBoxes_data();
    void areaTextsFollowTheCheckBoxes();
    void resizeKeepsADraggedVertex();
    void screenStaysTrueWhenQtPaintsByItself();
};

void FigureTest::squaresStandOutside_data()
{
    QTest::addColumn<Triangle>("triangle");
    QTest::addColumn<QColor>("bottom");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("slanted");

    // The same squares either way round; the colours follow the vertex numbers.
    QTest::addRow("counterclockwise") << Triangle{-4, 3, -4, -2, 3, -2} << blue << green << red;
    QTest::addRow("clockwise") << Triangle{-4, 3, 3, -2, -4, -2} << blue << red << green;
}

void FigureTest::squaresStandOutside()
{
    QFETCH(Triangle, triangle);
    QFETCH(QColor, bottom);
    QFETCH(QColor, left);
    QFETCH(QColor, slanted);

    ShownForm shown;
    SceneState &scene = shown.form.scene();
    std::tie(scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3) = std::tuple_cat(triangle);
    ui::Click(scene, shown.form.surface());

    // The far sides, each in its square's colour, on the outside of its triangle side.
    QCOMPARE(shown.at(-0.5, -9), bottom);
    QCOMPARE(shown.at(-9, 0.5), left);
    QCOMPARE(shown.at(4.5, 7.5), slanted);
    // The triangle's own sides.
    QCOMPARE(shown.at(-0.5, -2), bottom);
    QCOMPARE(shown.at(-4, 0.5), left);
    QCOMPARE(shown.at(-0.5, 0.5), slanted);
    // Nothing drawn inside the squares, inside the triangle, or far away from them.
    for (const QPointF &empty : {QPointF(-0.5, -5.5), QPointF(-6.5, 0.5), QPointF(2.5, 4.5), QPointF(-2.5, -0.5),
                                 QPointF(10.5, -8.5), QPointF(-12.5, -10.5)})
        QCOMPARE(shown.at(empty.x(), empty.y()), white);
}

void FigureTest::areaTextsFollowTheCheckBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QRectF>("textArea");

    // World boxes around where each area is printed (top-left corner, then 2 by 1.8 units).
    QTest::addRow("Check3: 49 in the blue square") << "Check3" << "mouse" << QRectF(-1.5, -4.4, 2, -1.8);
    QTest::addRow("Check2: 25 in the green square") << "Check2" << "mouse" << QRectF(-7.5, 1.6, 2, -1.8);
    QTest::addRow("Check1: 74 in the red square") << "Check1" << "mouse" << QRectF(1, 5.1, 2, -1.8);
    // Every way a user changes a box is a click: the keyboard, and assistive software,
    // whose toggle action changes the box without Qt's clicked signal.
    QTest::addRow("Check1 by the space key") << "Check1" << "space" << QRectF(1, 5.1, 2, -1.8);
    QTest::addRow("Check2 by a screen reader's toggle") << "Check2" << "accessible toggle" << QRectF(-7.5, 1.6, 2, -1.8);
}

void FigureTest::areaTextsFollowTheCheckBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, toggle);
    QFETCH(QRectF, textArea);

    ShownForm shown;
    const FormControls &c = shown.form.controls();
    QCheckBox *check = box == QLatin1String("Check1") ? c.Check1 : box == QLatin1String("Check2") ? c.Check2 : c.Check3;
    const auto ink = [&] {
        return shown.inkIn(textArea.left(), textArea.top(), textArea.right(), textArea.bottom());
    };
    const auto change = [&] {
        if (toggle == QLatin1String("mouse")) {
            QTest::mouseClick(check, Qt::LeftButton);
        } else if (toggle == QLatin1String("space")) {
            check->setFocus();
            QTest::keyClick(check, Qt::Key_Space);
        } else {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(check);
            QVERIFY(accessible && accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    };
    // The dotted grid is black too: count what comes on top of it.
    const int grid = ink();
    change();
    QVERIFY(check->isChecked());
    // A 40-point text of two digits inks a good part of its box.
    QVERIFY2(ink() - grid > 300, qPrintable(QString::number(ink() - grid)));
    change();
    QVERIFY(!check->isChecked());
    QCOMPARE(ink(), grid);
}

void FigureTest::resizeKeepsADraggedVertex()
{
    ShownForm shown;
    shown.form.scene().X1 = 2;
    shown.form.scene().Y1 = 5;
    shown.form.resize(1000, 500);
    QCOMPARE(shown.form.scene().X1, 2.0);
    QCOMPARE(shown.form.scene().Y1, 5.0);
    QCOMPARE(shown.form.scene().WorldTop, 7.5);
    // Side 1-2 now runs from (2, 5) to (-4, -2); its midpoint is green at the new scale.
    QCOMPARE(shown.at(-1, 1.5), green);
}

void FigureTest::screenStaysTrueWhenQtPaintsByItself()
{
    ShownForm shown;
    Form1 &form = shown.form;
    // Lets the window repaint what its drawing changed, within a bounded wait.
    const auto settle = [&] {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(1000);
        while (SurfaceProbe::repaintPending(form.surface()) && limit.isActive())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    };
    const auto onScreen = [&] {
        return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };

    interaction::MouseDown(form.scene(), form.surface(), -4, 3);
    interaction::MouseMove(form.scene(), form.surface(), -2, 3);
    QApplication::processEvents();
    // A drag step that waits for its marking when a press on a box makes Qt repaint at once:
    // the repaint shows it, and the next step must not leave it there.
    interaction::MouseMove(form.scene(), form.surface(), 1, 1);
    QTest::mousePress(form.controls().Check2, Qt::LeftButton);
    interaction::MouseMove(form.scene(), form.surface(), 4, -1);
    settle();
    const QImage whole = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen(), whole);
    QTest::mouseRelease(form.controls().Check2, Qt::LeftButton);
}

QTEST_MAIN(FigureTest)
#include "tst_figure.moc"
