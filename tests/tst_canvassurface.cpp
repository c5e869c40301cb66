/*
 * Runs CanvasSurface against recording versions of the canvas functions it calls, so its drawing
 * can be checked without a browser. The extern "C" functions below turn what the surface sends
 * them into LayerCall entries in one global list, and the tests read that list back by operation
 * name. Two more globals steer the answers: one names the operation to refuse, the other is the
 * check box value. Nothing resets these globals between tests, so a test clears the list after its
 * setup and before the drawing it wants to count.
 */
#include "comparisons.h"

#include "surface/runtimeerror.h"
#include "web/canvaslayers.h"
#include "web/canvassurface.h"

#include <QList>
#include <QRect>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

// What the page's script was asked to do, in order, in place of its canvases.
struct LayerCall
{
    // Layer -1 marks a call that belongs to no layer, as a resize does.
    LayerCall(QString operation, int layer = -1, Colour colour = 0)
        : operation(std::move(operation)), layer(layer), colour(colour)
    {
    }

    QString operation;
    int layer;
    Colour colour;
    QList<QRect> rects;
    QString text;
    QPoint at;
    double pixelSize = 0;
};

QList<LayerCall> layerCalls;
int checkBoxValue = 0;
// The script's operation that the browser refuses, as it does on a canvas too large for it.
QString refusedOperation;

// The call is recorded before the answer is chosen, so a refused call is in the list too. The
// answer is 0 for refused and 1 for drawn.
std::int32_t drawnUnlessRefused(const LayerCall &call)
{
    layerCalls.append(call);
    return call.operation == refusedOperation ? 0 : 1;
}

QList<LayerCall> callsOf(const QString &operation)
{
    QList<LayerCall> found;
    for (const LayerCall &call : layerCalls)
        if (call.operation == operation)
            found.append(call);
    return found;
}

// Keeps the order of the calls and any repeats, so comparing with a list also checks which layer
// was cleared first.
QList<int> layersCleared()
{
    QList<int> layers;
    for (const LayerCall &call : callsOf(QStringLiteral("clear")))
        layers.append(call.layer);
    return layers;
}

// The surface over an 800 x 400 client area in the world frame, x from -15 to 15.
struct WorldFixture
{
    explicit WorldFixture(double devicePixelRatio)
    {
        // The top is given as 7.5 and the bottom as -7.5, so y grows upwards while device rows
        // grow downwards. One unit is 800 / 30 = 26.67 logical pixels both ways. The list is
        // emptied last, so that what the setup itself sends is not counted by a test.
        surface.resize(800, 400, devicePixelRatio);
        surface.Scale(-15, 7.5f, 15, -7.5f);
        layerCalls.clear();
    }

    CanvasSurface surface;
};

}

extern "C" {

void canvasResize(std::int32_t, std::int32_t, double)
{
    // Returns nothing to the surface, so a resize cannot be refused and does not go through
    // drawnUnlessRefused.
    layerCalls.append(LayerCall(QStringLiteral("resize")));
}

std::int32_t canvasClear(CanvasLayer layer, Colour background)
{
    return drawnUnlessRefused(LayerCall(QStringLiteral("clear"), layer, background));
}

std::int32_t canvasFillRects(CanvasLayer layer, Colour colour, const surface::PixelRect *rects, std::int32_t count)
{
    LayerCall call(QStringLiteral("fill"), layer, colour);
    // The rectangles are copied here, so the record does not depend on the surface's array after
    // the call returns.
    for (std::int32_t i = 0; i < count; ++i)
        call.rects.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
    return drawnUnlessRefused(call);
}

// A run of dots as the page's pattern fills it: a dot, then two gaps as long, from its start.
std::int32_t canvasFillDotted(CanvasLayer layer, Colour colour, std::int32_t x, std::int32_t y, std::int32_t length,
                              std::int32_t dotSize, bool horizontal)
{
    LayerCall call(QStringLiteral("dotted"), layer, colour);
    // The last dot is cut at the end of the run: with a length of 7 and dots of 2, they start at 0
    // and 6, and the second is 1 long. dotSize must be positive, or step would not advance.
    for (std::int32_t step = 0; step < length; step += 3 * dotSize) {
        const std::int32_t dot = std::min(dotSize, length - step);
        call.rects.append(horizontal ? QRect(x + step, y, dot, dotSize) : QRect(x, y + step, dotSize, dot));
    }
    return drawnUnlessRefused(call);
}

std::int32_t canvasPrint(CanvasLayer layer, const char *text, std::int32_t x, std::int32_t y, double pixelSize,
                         Colour colour)
{
    LayerCall call(QStringLiteral("print"), layer, colour);
    call.text = QString::fromUtf8(text);
    call.at = QPoint(x, y);
    call.pixelSize = pixelSize;
    return drawnUnlessRefused(call);
}

std::int32_t canvasCheckBoxValue(std::int32_t)
{
    // The box asked for is ignored: whichever it is, the answer is the value the test has set.
    return checkBoxValue;
}
}

Q_DECLARE_METATYPE(std::function<void(CanvasSurface &)>)

class CanvasSurfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void wideStrokeFollowsTheDevicePixelRatio_data();
    void wideStrokeFollowsTheDevicePixelRatio();
    void gridLineIsDottedInDeviceDots();
    void lineOnTheLastLinesPixelsIsNotDrawnAgain_data();
    void lineOnTheLastLinesPixelsIsNotDrawnAgain();
    void layersFollowAutoRedraw();
    void printIsOnTheDevicePixelGrid();
    void pointerToWorld();
    void unitsKeepTheirSizeAcrossResize();
    void emptyClientAreaDrawsNothing();
    void checkBoxValue();
    void refusedDrawingIsTheOperationsError_data();
    void refusedDrawingIsTheOperationsError();
};

void CanvasSurfaceTest::wideStrokeFollowsTheDevicePixelRatio_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstRow");

    // y = 0 lies on the device row boundary 200 x ratio; a 10-pixel pen covers 10 x ratio rows.
    QTest::addRow("ratio 1") << 1.0 << 10 << 195;
    // The pen's upper edge is at 300 - 7.5 = 292.5, so the first whole row is 293 and the
    // fifteenth is 307.
    QTest::addRow("ratio 1.5") << 1.5 << 15 << 293;
    QTest::addRow("ratio 2") << 2.0 << 20 << 390;
}

void CanvasSurfaceTest::wideStrokeFollowsTheDevicePixelRatio()
{
    QFETCH(double, ratio);
    QFETCH(int, rows);
    QFETCH(int, firstRow);

    WorldFixture fixture(ratio);
    fixture.surface.DrawStyle(2);
    fixture.surface.DrawWidth(10);
    fixture.surface.Line(-3, 0, 3, 0, 0x0000FF);

    const QList<LayerCall> fills = callsOf(QStringLiteral("fill"));
    // The stroke may be made of several rectangles but must arrive in one call. Only its outer
    // rows are checked, from the top of the first rectangle to the bottom of the last. QRect's
    // bottom() is the last row inside, hence the - 1.
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].layer, int(TransientCanvas));
    QCOMPARE(fills[0].colour, Colour(0x0000FF));
    // A 10-pixel pen is solid although the dotted style is set.
    QCOMPARE(fills[0].rects.first().top(), firstRow);
    QCOMPARE(fills[0].rects.last().bottom(), firstRow + rows - 1);
}

void CanvasSurfaceTest::gridLineIsDottedInDeviceDots()
{
    WorldFixture fixture(2);
    fixture.surface.AutoRedraw(true);
    fixture.surface.DrawWidth(1);
    fixture.surface.DrawStyle(2);
    // Drawn upwards, from the bottom edge to the top, yet the dots are expected to start at row 0:
    // their phase does not depend on the line's direction. Without a colour of its own the line
    // comes out black.
    fixture.surface.Line(0, -7.5f, 0, 7.5f, std::nullopt);

    // One run for the whole line.
    QVERIFY(callsOf(QStringLiteral("fill")).isEmpty());
    const QList<LayerCall> fills = callsOf(QStringLiteral("dotted"));
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills[0].layer, int(PersistentCanvas));
    QCOMPARE(fills[0].colour, Colour(0x000000));
    // 800 device rows, a dot of 2 then a gap of 4: 134 dots, the first at the top, at x = 800.
    QCOMPARE(fills[0].rects.size(), 134);
    QCOMPARE(fills[0].rects.first(), QRect(800, 0, 2, 2));
    QCOMPARE(fills[0].rects[1], QRect(800, 6, 2, 2));
}

void CanvasSurfaceTest::lineOnTheLastLinesPixelsIsNotDrawnAgain_data()
{
    QTest::addColumn<std::function<void(CanvasSurface &)>>("between");
    QTest::addColumn<float>("secondY");
    QTest::addColumn<int>("drawn");

    // Each row wraps its lambda in std::function because Qt Test checks the type of streamed data
    // against the column's type, and a bare lambda has a type of its own.
    const auto nothing = [](CanvasSurface &) {};
    // 400 device rows for 15 units: rows 1/80 of a unit apart fall on one device row.
    QTest::addRow("the same row") << std::function<void(CanvasSurface &)>(nothing) << 0.01f << 1;
    // 0.05 units are 1.33 device rows, against 0.27 for 0.01.
    QTest::addRow("the next row") << std::function<void(CanvasSurface &)>(nothing) << 0.05f << 2;
    // From here on the second line has the first one's pixels but must still be drawn: a Cls has
    // removed them, a text may have covered them, or the other layer never had them.
    QTest::addRow("the same row after a Cls")
        << std::function<void(CanvasSurface &)>([](CanvasSurface &surface) { surface.Cls(); }) << 0.01f << 2;
    QTest::addRow("the same row after a text")
        << std::function<void(CanvasSurface &)>([](CanvasSurface &surface) { surface.Print("1"); }) << 0.01f << 2;
    QTest::addRow("the same row in another layer")
        << std::function<void(CanvasSurface &)>([](CanvasSurface &surface) { surface.AutoRedraw(false); }) << 0.01f
        << 2;
}

void CanvasSurfaceTest::lineOnTheLastLinesPixelsIsNotDrawnAgain()
{
    QFETCH(std::function<void(CanvasSurface &)>, between);
    QFETCH(float, secondY);
    QFETCH(int, drawn);

    WorldFixture fixture(1);
    fixture.surface.AutoRedraw(true);
    fixture.surface.DrawWidth(1);
    fixture.surface.DrawStyle(2);
    fixture.surface.Line(-15, 0, 15, 0, std::nullopt);
    between(fixture.surface);
    fixture.surface.Line(-15, secondY, 15, secondY, std::nullopt);
    // Counts calls, not dots: 1 when the second line was skipped, 2 when it was drawn.
    QCOMPARE(callsOf(QStringLiteral("dotted")).size(), drawn);
}

void CanvasSurfaceTest::layersFollowAutoRedraw()
{
    WorldFixture fixture(1);
    fixture.surface.AutoRedraw(true);
    fixture.surface.Cls();
    QCOMPARE(layersCleared(), (QList<int>{PersistentCanvas, TransientCanvas}));

    // Emptied before each step, so that the next check sees only that step's clears.
    layerCalls.clear();
    fixture.surface.AutoRedraw(false);
    fixture.surface.Cls();
    QCOMPARE(layersCleared(), (QList<int>{TransientCanvas}));

    layerCalls.clear();
    // AutoRedraw is still off here, yet both layers must be cleared, unlike with Cls: a new
    // background concerns the persistent layer too.
    fixture.surface.BackColor(0x00FFFFFF);
    QCOMPARE(layersCleared(), (QList<int>{PersistentCanvas, TransientCanvas}));
    QCOMPARE(callsOf(QStringLiteral("clear")).first().colour, Colour(0x00FFFFFF));
}

void CanvasSurfaceTest::printIsOnTheDevicePixelGrid()
{
    WorldFixture fixture(2);
    fixture.surface.FontSize(40);
    // Print takes no position: it starts at the current point, so both coordinates are set first.
    fixture.surface.CurrentX(-1.5f);
    fixture.surface.CurrentY(-4.4f);
    fixture.surface.Print("49");

    const QList<LayerCall> prints = callsOf(QStringLiteral("print"));
    QCOMPARE(prints.size(), 1);
    QCOMPARE(prints[0].text, QStringLiteral("49"));
    // (-1.5 + 15) x 800 / 30 x 2 = 720; (7.5 + 4.4) x 800 / 30 x 2 = 634.67, to the nearest row.
    QCOMPARE(prints[0].at, QPoint(720, 635));
    // 40 points are 53.3 CSS pixels, twice that in device pixels.
    QCOMPARE(prints[0].pixelSize, 40 * 96.0 / 72 * 2);
}

void CanvasSurfaceTest::pointerToWorld()
{
    WorldFixture fixture(1);
    const CanvasSurface::WorldPoint corner = fixture.surface.logicalToWorld(0, 0);
    COMPARE_EXACT(corner.x, -15.0);
    COMPARE_EXACT(corner.y, 7.5);
    // 1 x 30 / 800 - 15 = -14.9625 is not a float: the point comes narrowed to one.
    const CanvasSurface::WorldPoint inside = fixture.surface.logicalToWorld(1, 1);
    COMPARE_EXACT(inside.x, double(-14.9625f));
    // Down one pixel is 15 / 400 = 0.0375 units less: 7.5 - 0.0375 = 7.4625.
    COMPARE_EXACT(inside.y, double(7.4625f));
}

void CanvasSurfaceTest::unitsKeepTheirSizeAcrossResize()
{
    WorldFixture fixture(1);
    // Half the width shows half the units, 15 instead of 30, without a new call of Scale. The
    // height is unchanged and stays negative, because it runs from 7.5 down to -7.5.
    fixture.surface.resize(400, 400, 1);
    COMPARE_EXACT(fixture.surface.ScaleWidth(), 15.0);
    COMPARE_EXACT(fixture.surface.ScaleHeight(), -15.0);
}

void CanvasSurfaceTest::emptyClientAreaDrawsNothing()
{
    CanvasSurface surface;
    // With no width, 30 units would have to fit in 0 pixels. The surface must then send no call at
    // all, not even an empty fill, and report a width of 0 instead of the 30 asked for.
    surface.resize(0, 300, 1);
    surface.Scale(-15, 7.5f, 15, -7.5f);
    layerCalls.clear();
    surface.DrawWidth(10);
    surface.Line(-3, 0, 3, 0, 0x0000FF);
    surface.CurrentX(0);
    surface.CurrentY(0);
    surface.Print("25");
    QVERIFY(layerCalls.isEmpty());
    COMPARE_EXACT(surface.ScaleWidth(), 0.0);
}

// Inside this method its own name hides the global, so the global is written with a leading ::. A
// value of 2 must come back unchanged, while -1 must become an exception rather than a value.
void CanvasSurfaceTest::checkBoxValue()
{
    CanvasSurface surface;
    ::checkBoxValue = 2;
    QCOMPARE(surface.Value(CheckBox::Check2), std::int16_t(2));
    ::checkBoxValue = -1;
    QVERIFY_THROWS_EXCEPTION(RuntimeError, surface.Value(CheckBox::Check2));
}

void CanvasSurfaceTest::refusedDrawingIsTheOperationsError_data()
{
    // The first column is the script's name for the call to refuse, the second the name that the
    // error must carry.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("operation");
    QTest::addRow("a line's pixels") << QStringLiteral("fill") << QStringLiteral("Line");
    QTest::addRow("a text") << QStringLiteral("print") << QStringLiteral("Print");
    QTest::addRow("clearing the transient layer") << QStringLiteral("clear") << QStringLiteral("Cls");
}

// The browser's refusal comes back as the runtime's error for the operation, which the event
// boundary reports once; the surface goes on drawing once the browser takes drawing again.
void CanvasSurfaceTest::refusedDrawingIsTheOperationsError()
{
    QFETCH(QString, refused);
    QFETCH(QString, operation);
    WorldFixture world(1);
    world.surface.FontSize(40);
    // Run twice on the same surface, first refused and then accepted.
    const auto draw = [&] {
        if (operation == QLatin1String("Line"))
            world.surface.Line(-1, 0, 1, 0, std::nullopt);
        else if (operation == QLatin1String("Print"))
            world.surface.Print("49");
        else
            world.surface.Cls();
    };
    // Set only once the fixture stands, so that nothing in its setup is refused.
    refusedOperation = refused;
    try {
        draw();
        // Reset on both paths, and ahead of the checking macros, which leave the function when
        // they fail. Otherwise one failed row would have its operation refused in the rows after
        // it.
        refusedOperation.clear();
        QFAIL("a refused drawing raised no error");
    } catch (const RuntimeError &error) {
        refusedOperation.clear();
        QCOMPARE(QString::fromStdString(error.operation()), operation);
    }
    // The refused call was recorded as well, and would make the count below 2.
    layerCalls.clear();
    draw();
    // For a line this also shows that the refused one is not remembered as drawn: skipping the
    // second as a repeat would give 0.
    QCOMPARE(callsOf(refused).size(), 1);
}

// No application object is created, since these tests need neither a window nor an event loop.
QTEST_APPLESS_MAIN(CanvasSurfaceTest)
#include "tst_canvassurface.moc"
