/*
 * Checks which calls a full redraw, a click and a resize send to the surface, and in what order.
 * Each test builds a LoadedScene, whose record is empty once set-up is done, then fires
 * ui::Activate, ui::Click or ui::Resize and compares the record with the expected calls. The click
 * tests activate first, because a click sets no pen or font and relies on those the full redraw
 * leaves behind.
 */
#include "comparisons.h"
#include "recordingsurface.h"

#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/palette.h"
#include "ui/redrawcycle.h"

#include <QTest>

namespace {

// A scene loaded for a client area, with the surface's record emptied.
struct LoadedScene
{
    // Loading needs both members built, so it runs in the body. Clearing afterwards drops the
    // calls made by scene::Load, such as Scale.
    explicit LoadedScene(int width = 847, int height = 630) : surface(width, height)
    {
        scene::Load(scene, surface);
        surface.clearCalls();
    }

    SceneState scene;
    RecordingSurface surface;
};

// Tells grid from figure by colour alone: grid lines carry no colour of their own, while the
// strokes of the triangle and squares name a palette colour. Recorded order is kept, so sequences
// can be compared.
QList<Call> gridLines(const RecordingSurface &surface)
{
    QList<Call> grid;
    for (const Call &call : surface.calls({"Line"}))
        if (!call.colour)
            grid << call;
    return grid;
}

}

class RedrawCycleTest : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void fullRedrawSequence();
    void clickRedrawsSquaresOnly();
    void clickOnAndOffGivesSamePicture();
    void resizeKeepsMovedVertex();
    void resizeEndsDrag();
};

void RedrawCycleTest::grid_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");

    // The world is 30 units wide, so its top is 15 * height / width, here 7.5. Rows start at the
    // whole number at or below -7.5, which is -8, and end at 7.
    QTest::addRow("twice as wide as high: lowest row below the edge, none on top") << 800 << 400 << -8 << 7;
    QTest::addRow("square: rows on both edges") << 600 << 600 << -15 << 15;
    QTest::addRow("designed size") << 847 << 630 << -12 << 11;
    QTest::addRow("15 by 11 units: rows on both edges") << 1500 << 1100 << -11 << 11;
}

void RedrawCycleTest::grid()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    LoadedScene loaded(width, height);
    ui::Activate(loaded.scene, loaded.surface);

    QList<Call> expected;
    const double bottom = loaded.scene.WorldBottom;
    const double top = loaded.scene.WorldTop;
    // Order counts here: verticals from left to right come first, then rows from the bottom up.
    for (int x = -15; x <= 15; ++x)
        expected << foregroundLine(x, bottom, x, top);
    for (int y = firstRow; y <= lastRow; ++y)
        expected << foregroundLine(-15, y, 15, y);
    QCOMPARE(gridLines(loaded.surface), expected);
}

void RedrawCycleTest::fullRedrawSequence()
{
    LoadedScene loaded;
    ui::Activate(loaded.scene, loaded.surface);

    // The settings, the grid in the persistent layer, then the figure in the transient one.
    QList<Call> settings;
    // Print calls are not filtered out, so the comparison below also proves that no text is drawn
    // before a check box is set.
    for (const Call &call : loaded.surface.calls())
        if (call.operation != QLatin1String("Line") && call.operation != QLatin1String("Value"))
            settings << call;
    QCOMPARE(settings, (QList<Call>{{"AutoRedraw", {1}, std::nullopt, QString()},
                                    {"Cls", {}, std::nullopt, QString()},
                                    {"BackColor", {}, surface::White, QString()},
                                    {"DrawWidth", {1}, std::nullopt, QString()},
                                    {"DrawStyle", {2}, std::nullopt, QString()},
                                    {"AutoRedraw", {0}, std::nullopt, QString()},
                                    {"FontSize", {40}, std::nullopt, QString()},
                                    {"DrawWidth", {10}, std::nullopt, QString()}}));
    const QList<Call> lines = loaded.surface.calls({"Line"});
    // The grid's 31 verticals and 24 rows (-12 to 11) fill indexes 0 to 54, the three sides 55 to
    // 57, and the twelve square edges start at 58.
    QCOMPARE(lines.size(), 31 + 24 + 3 + 12);
    QCOMPARE(lines.mid(55, 4), (QList<Call>{line(-4, 3, -4, -2, PaletteIndex::Green),
                                            line(-4, -2, 3, -2, PaletteIndex::Blue),
                                            line(3, -2, -4, 3, PaletteIndex::Red),
                                            line(-4, -2, 3, -2, PaletteIndex::Blue)}));
    QVERIFY(!loaded.surface.settings().autoRedraw());
    QCOMPARE(loaded.surface.settings().drawWidth(), std::int16_t(10));
    QCOMPARE(loaded.surface.settings().drawStyle(), DrawStyleDotted);
    QCOMPARE(loaded.surface.settings().fontSize(), 40.0f);
}

void RedrawCycleTest::clickRedrawsSquaresOnly()
{
    LoadedScene loaded;
    ui::Activate(loaded.scene, loaded.surface);
    loaded.surface.clearCalls();
    loaded.surface.setValue(CheckBox::Check1, 1);
    ui::Click(loaded.scene, loaded.surface);

    // Clear the transient layer, twelve edges with the triangle's sides among them, one text;
    // no grid and no settings: the full redraw's pen and font stay in force.
    QCOMPARE(loaded.surface.calls().first().operation, QStringLiteral("Cls"));
    QVERIFY(gridLines(loaded.surface).isEmpty());
    QCOMPARE(loaded.surface.calls({"Line"}).size(), 12);
    // 74 is 7 * 7 + 5 * 5, the squared length of the side from (3, -2) to (-4, 3).
    QCOMPARE(loaded.surface.calls({"Print"}), (QList<Call>{{"Print", {}, std::nullopt, "74"}}));
    QVERIFY(loaded.surface.calls({"AutoRedraw", "DrawWidth", "DrawStyle", "FontSize", "BackColor"}).isEmpty());
}

void RedrawCycleTest::clickOnAndOffGivesSamePicture()
{
    LoadedScene loaded;
    ui::Activate(loaded.scene, loaded.surface);
    // The full redraw's transient picture: three sides, then the squares, whose first edges
    // are those sides again; a click draws only the squares, so it draws the same strokes.
    const QList<Call> figure = loaded.surface.picture().mid(31 + 24 + 3);

    loaded.surface.setValue(CheckBox::Check2, 1);
    ui::Click(loaded.scene, loaded.surface);
    loaded.surface.setValue(CheckBox::Check2, 0);
    // Emptied only now, so the comparison covers the click with the box cleared, not the one with
    // it set.
    loaded.surface.clearCalls();
    ui::Click(loaded.scene, loaded.surface);

    QCOMPARE(loaded.surface.picture(), figure);
    QVERIFY(gridLines(loaded.surface).isEmpty());
}

void RedrawCycleTest::resizeKeepsMovedVertex()
{
    LoadedScene loaded;
    // scene::Load would put this vertex back at (-4, 3), so other values show that a resize leaves
    // it alone.
    loaded.scene.X1 = 2;
    loaded.scene.Y1 = 5;
    loaded.surface.setClientSize(1000, 500);
    ui::Resize(loaded.scene, loaded.surface);

    QCOMPARE(loaded.surface.calls().first().operation, QStringLiteral("Refresh"));
    QCOMPARE((QList<double>{loaded.scene.X1, loaded.scene.Y1, loaded.scene.X2, loaded.scene.Y2}),
             (QList<double>{2, 5, -4, -2}));
    COMPARE_EXACT(loaded.scene.WorldTop, 7.5);
    // Grid and figure anew, the figure with the moved vertex.
    QCOMPARE(gridLines(loaded.surface).size(), 31 + 16);
    QVERIFY(loaded.surface.calls({"Line"}).contains(line(2, 5, -4, -2, PaletteIndex::Green)));
}

void RedrawCycleTest::resizeEndsDrag()
{
    LoadedScene loaded;
    loaded.scene.DragMode = DragModes::Dragging;
    loaded.scene.DragVertex = 2;
    ui::Resize(loaded.scene, loaded.surface);
    QCOMPARE(loaded.scene.DragMode, DragModes::Idle);
    // Only the mode is reset; the vertex number stays as the drag left it.
    QCOMPARE(loaded.scene.DragVertex, std::int16_t(2));
}

QTEST_APPLESS_MAIN(RedrawCycleTest)
#include "tst_redrawcycle.moc"
