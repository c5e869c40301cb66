/*
 * Drives a real Form1 through showing, resizing, mouse and keyboard, and checks what comes out:
 * widget geometry, painted pixels, the scene's numbers and the text on standard error. Each test
 * method builds its own form, so no scene carries over from one row to the next; the application's
 * palette is shared and has to be put back. Positions are written in world units and turned into
 * pixels by the form's own surface, so they follow its current scale. SurfaceProbe reads the two
 * layers: the grid is compared on the persistent one, the figure's colours on the transient one.
 */
#include "app/form1.h"
#include "standarderrorcapture.h"
#include "surfaceprobe.h"
#include "ui/redrawcycle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QResizeEvent>
#include <QTest>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <utility>


namespace {

// Looks a control up by its designed name. An unknown name gives a null pointer, because
// QMap::value returns a default-constructed value for a missing key; the callers pass one of the
// five names or test for an empty one first.
QWidget *control(const Form1 &form, const QString &name)
{
    const FormControls &c = form.controls();
    const QMap<QString, QWidget *> byName{{"Label1", c.Label1}, {"Label2", c.Label2}, {"Check1", c.Check1},
                                          {"Check2", c.Check2}, {"Check3", c.Check3}};
    return byName.value(name);
}

// The widget must be a QLabel or a QCheckBox: whatever is not a label is taken for a box, and the
// second cast is used without a test.
QString textOf(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return qobject_cast<QCheckBox *>(widget)->text();
}

// Relative luminance, as contrast ratios for text are defined on it.
double luminance(QColor colour)
{
    // Undoes the sRGB transfer curve for a channel between 0 and 1: a straight line near black, a
    // power above it. The ends stay where they are, 0 at 0 and 1 at 1.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has the luminance 1 and black 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Gives the same ratio whichever colour comes first. It runs from 1 for equal colours to 1.05 /
// 0.05 = 21 for black and white.
double contrast(QColor a, QColor b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// Sets six roles only; the others come from the palette that textsReadUnderAnyTheme resolves this
// one against.
QPalette darkTheme()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(53, 53, 53));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(35, 35, 35));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(53, 53, 53));
    palette.setColor(QPalette::ButtonText, Qt::white);
    return palette;
}

QPalette highContrast()
{
    // The constructor takes window text, button, light, dark, mid, text, bright text, base and
    // window in this order: yellow text on a black window and black buttons.
    QPalette palette(Qt::yellow, Qt::black, Qt::white, Qt::darkGray, Qt::gray, Qt::yellow, Qt::white, Qt::black, Qt::black);
    return palette;
}

// Rounds to the nearest whole pixel under the surface's current scale, so a result goes stale when
// the window is resized. At the designed size a world unit is 847 / 30 = 28.23 pixels: (-4, 3)
// maps to (310.57, 230.30) and gives pixel (311, 230).
QPoint pixelOf(Form1 &form, double x, double y)
{
    return form.surface().worldToLogical(x, y).toPoint();
}

}

class Form1Test : public QObject
{
    Q_OBJECT

private slots:
    void titleAndClientSize();
    void controls_data();
    void controls();
    void textsReadUnderAnyTheme_data();
    void textsReadUnderAnyTheme();
    void captionsFitInJapaneseFace_data();
    void captionsFitInJapaneseFace();
    void focusStartsOnCheck1AndTabsRound();
    void loadRunsBeforeTheWindowShows();
    void pressOnControlStaysThere_data();
    void pressOnControlStaysThere();
    void resizeFollowsTheWindowNotAStaleEvent();
    void gridIsDrawnAfreshOnEveryResize_data();
    void gridIsDrawnAfreshOnEveryResize();
    void degenerateClientArea_data();
    void degenerateClientArea();
    void handlersIgnoreFlagsLeftBeforeTheEvent_data();
    void handlersIgnoreFlagsLeftBeforeTheEvent();
};

void Form1Test::titleAndClientSize()
{
    Form1 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("三角形の辺の上にできる正方形の面積の比較"));
    QCOMPARE(form.size(), QSize(847, 630));
    // Users resize it: no fixed size.
    QVERIFY(form.maximumSize().width() > 847 && form.minimumSize().width() < 847);
}

void Form1Test::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QColor>("tint");

    // A default-constructed QColor is invalid. The test reads that as "no tint of its own" and
    // expects the palette's window colour instead.
    const QColor platformDefault;
    // Label1 is as high as its line: 21 pixels in the designed face, a little more in others
    // (the height is checked below, where the text must fit).
    QTest::addRow("Label1") << "Label1" << "三角形の辺の上にできる正方形の面積の比較"
                            << QRect(8, 8, 431, 21) << QColor(Qt::white);
    QTest::addRow("Label2") << "Label2" << "面積を表示したいものにチェックを入れる" << QRect(8, 48, 129, 25)
                            << platformDefault;
    QTest::addRow("Check1") << "Check1" << "赤の正方形" << QRect(8, 80, 121, 25) << QColor(255, 192, 192);
    QTest::addRow("Check2") << "Check2" << "緑の正方形" << QRect(8, 112, 121, 25) << QColor(192, 255, 192);
    QTest::addRow("Check3") << "Check3" << "青の正方形" << QRect(8, 144, 121, 25) << QColor(192, 255, 255);
}

void Form1Test::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(QColor, tint);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *widget = control(form, name);
    QCOMPARE(textOf(widget), text);
    QCOMPARE(widget->pos(), geometry.topLeft());
    QCOMPARE(widget->width(), geometry.width());
    // The upper bound is where Label2 begins. With its top at 8 the label may grow to 40 pixels,
    // which puts its last row at 47.
    if (name == QLatin1String("Label1"))
        QVERIFY(widget->height() >= geometry.height() && widget->geometry().bottom() < 48);
    else
        QCOMPARE(widget->height(), geometry.height());
    // Without a filled background of its own a child widget would let the window's drawing show
    // through around its text.
    QVERIFY(widget->autoFillBackground());
    // The tint as painted, read from the box's right end, past its caption.
    const QColor painted = widget->grab().toImage().pixelColor(geometry.width() - 2, 2);
    QCOMPARE(painted, tint.isValid() ? tint : widget->palette().color(QPalette::Window));
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        QCOMPARE(box->checkState(), Qt::Unchecked);
}

void Form1Test::textsReadUnderAnyTheme_data()
{
    QTest::addColumn<QPalette>("theme");
    QTest::addColumn<QString>("name");

    for (const auto &[themeName, theme] : {std::pair{"the platform's own", QPalette()},
                                           std::pair{"a dark theme", darkTheme()},
                                           std::pair{"high contrast, light on black", highContrast()}}) {
        for (const char *name : {"Label1", "Label2", "Check1", "Check2", "Check3"})
            QTest::addRow("%s, %s", name, themeName) << theme << QString::fromLatin1(name);
    }
}

void Form1Test::textsReadUnderAnyTheme()
{
    QFETCH(QPalette, theme);
    QFETCH(QString, name);

    const QPalette previous = QApplication::palette();
    // The roles that the theme sets win and the rest are taken from the previous palette, so the
    // row with an empty palette keeps the platform's colours. The palette has to be in place
    // before the form is built and painted.
    QApplication::setPalette(theme.resolve(previous));
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *widget = control(form, name);
    const QImage picture = widget->grab().toImage();
    // Put back before the contrast is checked: a failing QVERIFY2 returns from the method at once
    // and would leave the theme to the rows that follow.
    QApplication::setPalette(previous);

    // The background past the caption's end; the text is what stands out most from it, beside
    // a box's indicator, which the platform draws in colours of its own.
    const QColor background = picture.pixelColor(picture.width() - 2, 2);
    QRect text = picture.rect();
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    // Starts at 1, the ratio of equal colours, so a caption that cannot be told from its
    // background fails. The maximum counts because smoothed edges blend into the background: one
    // pixel in the full text colour is enough.
    double strongest = 1;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), background));
    QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("contrast %1:1 on %2").arg(strongest).arg(background.name())));
}

void Form1Test::captionsFitInJapaneseFace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    // The pixel sizes are the points at 96 dots per inch: 15.75 * 96 / 72 = 21 and 14.25 * 96 / 72
    // = 19.
    QTest::addRow("Label1, 15.75 points bold") << "Label1" << 21 << true;
    QTest::addRow("Label2, the window's font") << "Label2" << 11 << false;
    QTest::addRow("Check1, 14.25 points") << "Check1" << 19 << false;
    QTest::addRow("Check2, 14.25 points") << "Check2" << 19 << false;
    QTest::addRow("Check3, 14.25 points") << "Check3" << 19 << false;
}

void Form1Test::captionsFitInJapaneseFace()
{
    QFETCH(QString, name);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    Form1 form;
    QWidget *widget = control(form, name);
    const QFont font = widget->font();
    // QFont::pixelSize is -1 for a font sized in points, so this also requires the size to be set
    // in pixels, independent of the screen's resolution.
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);

    // The face that answered has every glyph itself, without falling back to another.
    const QFontMetrics metrics(font);
    const QString text = textOf(widget);
    for (const QChar character : text)
        QVERIFY2(metrics.inFont(character), qPrintable(QFontInfo(font).family() + QLatin1Char(' ') + character));

    // Wrapped within its width, the text stays within its box.
    int reserved = 0;
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        reserved = box->sizeHint().width() - metrics.horizontalAdvance(text);
    // What a box needs beside its text, its indicator and spacing, is taken off the width first;
    // for a label that is 0. The height of 1000 leaves room for any wrapping here, so the result
    // tells the height really needed. Label2 has 19 characters: at 11 pixels each they would take
    // 209 pixels, more than its 129, and must wrap. The width is checked too, since a piece that
    // cannot be broken sticks out of the rectangle.
    const QRect needed = metrics.boundingRect(QRect(0, 0, widget->width() - reserved, 1000),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    QVERIFY2(needed.width() + reserved <= widget->width() && needed.height() <= widget->height(),
             qPrintable(QStringLiteral("%1 x %2 in %3 x %4 (%5)")
                            .arg(needed.width() + reserved)
                            .arg(needed.height())
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(QFontInfo(font).family())));
}

void Form1Test::focusStartsOnCheck1AndTabsRound()
{
    Form1 form;
    form.show();
    form.activateWindow();
    // There is no focus widget in the application until one of its windows is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const FormControls &c = form.controls();
    QCOMPARE(QApplication::focusWidget(), c.Check1);
    for (QWidget *next : {static_cast<QWidget *>(c.Check2), static_cast<QWidget *>(c.Check3),
                          static_cast<QWidget *>(c.Check1)}) {
        // The key goes to whichever widget has the focus now, so each step starts where the last
        // one ended. The third Tab closes the round from Check3 to Check1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QCOMPARE(c.Label1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(c.Label2->focusPolicy(), Qt::NoFocus);
}

void Form1Test::loadRunsBeforeTheWindowShows()
{
    Form1 form;
    // Load has run: the world window and the triangle, but nothing drawn yet.
    QCOMPARE(form.scene().WorldLeft, -15.0);
    QCOMPARE(form.scene().DragMode, DragModes::Idle);
    QCOMPARE(form.scene().X3, 3.0);
    // A point on the blue side of the triangle. The world scale is already set, and showing the
    // window keeps its size, so the same pixel serves before and after.
    const QPoint blueSide = pixelOf(form, -0.5, -2);
    QCOMPARE(qAlpha(SurfaceProbe::transientLayer(form.surface()).pixel(blueSide)), 0);

    // Showing the window sizes it: the Resize handler draws the figure.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(SurfaceProbe::transientLayer(form.surface()).pixel(blueSide), qRgb(0, 0, 255));
}

void Form1Test::pressOnControlStaysThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPointF>("vertex");
    QTest::addColumn<bool>("picked");

    // Each vertex lies on a grid point under the control, or, as the contrast, in the open.
    QTest::addRow("under Label2") << "Label2" << QPointF(-13, 9) << false;
    QTest::addRow("under Check1, beside its caption") << "Check1" << QPointF(-11, 8) << false;
    QTest::addRow("in the open") << QString() << QPointF(-4, 3) << true;
}

void Form1Test::pressOnControlStaysThere()
{
    QFETCH(QString, name);
    QFETCH(QPointF, vertex);
    QFETCH(bool, picked);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Moves vertex 1 in the scene alone, without a redraw: the press is judged by the scene's
    // coordinates, not by what is painted.
    form.scene().X1 = vertex.x();
    form.scene().Y1 = vertex.y();
    const QPoint at = pixelOf(form, vertex.x(), vertex.y());
    if (!name.isEmpty())
        QVERIFY(control(form, name)->geometry().contains(at));

    // Through the window, so that Qt itself decides which widget the press belongs to.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    // Qt passes a mouse press that a child ignores on to its parent, so the rows under a control
    // also check that the form does not pick the vertex up that way.
    QCOMPARE(form.scene().DragMode, picked ? DragModes::Dragging : DragModes::Idle);
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(form.scene().DragMode, DragModes::Idle);
}

void Form1Test::resizeFollowsTheWindowNotAStaleEvent()
{
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // A visible widget gets its resize event within this call, so the handler has already run for
    // 731 x 826 when the stale event follows.
    form.resize(731, 826);
    // A resize event that comes late, with a size the window had on the way.
    QResizeEvent stale(QSize(1219, 1193), QSize(731, 826));
    QApplication::sendEvent(&form, &stale);

    const QImage &layer = SurfaceProbe::persistentLayer(form.surface());
    QCOMPARE(layer.deviceIndependentSize().toSize(), QSize(731, 826));
    // The window's own size gives 30 * 826 / 731 / 2 = 16.949; the stale size would give 14.680.
    // The quotient is formed in single precision like the handler's, because QCOMPARE's tolerance
    // for doubles is finer than a float's rounding.
    QCOMPARE(form.scene().WorldTop, 0.5 * double(30.0f * 826.0f / 731.0f));
}

void Form1Test::gridIsDrawnAfreshOnEveryResize_data()
{
    QTest::addColumn<QList<QSize>>("sizes");

    QTest::addRow("larger") << QList<QSize>{{1200, 900}};
    QTest::addRow("smaller") << QList<QSize>{{400, 300}};
    QTest::addRow("wider, then taller") << QList<QSize>{{1200, 400}, {500, 900}};
    QTest::addRow("smaller, then back") << QList<QSize>{{400, 300}, {847, 630}};
    QTest::addRow("through no height") << QList<QSize>{{847, 0}, {600, 630}};
}

void Form1Test::gridIsDrawnAfreshOnEveryResize()
{
    QFETCH(QList<QSize>, sizes);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget referenceClient;
    referenceClient.setFont(form.font());
    for (const QSize &size : sizes) {
        form.resize(size);
        // The grid that a fresh drawing at this size and world window gives.
        RasterSurface reference(referenceClient);
        reference.resize(size, form.devicePixelRatioF());
        const FormControls &controls = form.controls();
        reference.bindCheckBoxes(controls.Check1, controls.Check2, controls.Check3);
        // A copy, so that drawing the reference cannot change the scene of the form under test.
        SceneState scene = form.scene();
        reference.Scale(float(scene.WorldLeft), float(scene.WorldTop), float(scene.WorldRight), float(scene.WorldBottom));
        ui::Activate(scene, reference);
        QCOMPARE(SurfaceProbe::persistentLayer(form.surface()), SurfaceProbe::persistentLayer(reference));
    }
}

void Form1Test::degenerateClientArea_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("report");

    // The world window's height is 30 * height / width. 630 over 0 raises division by zero, 0 over
    // 847 is a plain 0 without a fault, and 0 over 0 is an invalid operation.
    QTest::addRow("zero width") << QSize(0, 630) << "pythagoras: Resize: floating point: division by zero\n";
    QTest::addRow("zero height") << QSize(847, 0) << QString();
    QTest::addRow("zero by zero") << QSize(0, 0) << "pythagoras: Resize: floating point: invalid operation\n";
}

void Form1Test::degenerateClientArea()
{
    QFETCH(QSize, size);
    QFETCH(QString, report);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.scene().X1 = 2;
    form.scene().Y1 = 5;
    const double designedTop = form.scene().WorldTop;

    StandardErrorCapture errors;
    form.resize(size);
    QCOMPARE(form.size(), size);
    QCOMPARE(QString::fromStdString(errors.text()), report.isNull() ? QString("") : report);
    QCOMPARE(form.scene().X1, 2.0);
    QCOMPARE(form.scene().Y1, 5.0);
    // When the division faults, the old value stays, as the handler stops before storing a new
    // one. Only the height of 0 with a real width gives a valid result, 0.
    QCOMPARE(form.scene().WorldTop, size.height() == 0 && size.width() > 0 ? 0.0 : designedTop);

    // Back at the designed size the world window is right again: a degenerate scale did
    // not spoil the units that this resize reads.
    form.resize(847, 630);
    QCOMPARE(form.scene().WorldTop, designedTop);
    // 0.5 * 30 * 630 / 847 = 11.157.
    QVERIFY(qAbs(designedTop - 11.157) < 1e-3);
    QCOMPARE(form.scene().X1, 2.0);
    QCOMPARE(SurfaceProbe::transientLayer(form.surface()).pixel(pixelOf(form, -0.5, -2)), qRgb(0, 0, 255));
    // And the window takes a drag as before, reporting nothing.
    QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, pixelOf(form, 3, -2));
    // The pointer lands on pixel column 593, which is x = 6.004 in world units. The exact 6
    // expected below shows that a dragged vertex snaps to the grid.
    QTest::mouseMove(form.windowHandle(), pixelOf(form, 6, -2));
    QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, pixelOf(form, 6, -2));
    QCOMPARE(form.scene().X3, 6.0);
    QCOMPARE(form.scene().Y3, -2.0);
    QCOMPARE(QString::fromStdString(errors.text()), report.isNull() ? QString("") : report);
}

void Form1Test::handlersIgnoreFlagsLeftBeforeTheEvent_data()
{
    QTest::addColumn<bool>("press");

    // Both handlers test the status: the resize after the world window's height, the press
    // after the distance to a vertex.
    QTest::addRow("resize") << false;
    QTest::addRow("press on vertex 1") << true;
}

void Form1Test::handlersIgnoreFlagsLeftBeforeTheEvent()
{
    QFETCH(bool, press);

    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // In the open, away from the controls.
    form.scene().X1 = -4;
    form.scene().Y1 = 3;
    const QPoint vertex = pixelOf(form, -4, 3);

    StandardErrorCapture errors;
    // A division by zero outside the program's handlers, as the toolkit's own code may make.
    volatile double zero = 0;
    volatile double infinite = 1 / zero;
    (void)infinite;
    // Makes sure the flag is really up; otherwise the test would pass without proving anything.
    // The volatile operands keep the compiler from working the quotient out beforehand.
    QVERIFY(std::fetestexcept(FE_DIVBYZERO));
    if (press)
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, vertex);
    else
        form.resize(731, 826);

    // Silence here means the handler cleared the old flag before its own arithmetic; otherwise it
    // would report a division by zero it never made.
    QCOMPARE(QString::fromStdString(errors.text()), QString(""));
    if (press) {
        QCOMPARE(form.scene().DragMode, DragModes::Dragging);
        QCOMPARE(form.scene().DragVertex, std::int16_t(1));
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, vertex);
    } else {
        QCOMPARE(form.scene().WorldTop, 0.5 * double(30.0f * 826.0f / 731.0f));
    }
}

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
