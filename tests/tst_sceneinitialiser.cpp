/*
 * Checks how scene::Load fits the world window to the client area and puts the scene in its
 * starting state. The width is fixed at -15 to 15 and the height follows the client area's shape.
 * Several tests load twice with the same scene and surface, because the scale set by one run is
 * still in force when the next begins. A run stopped by a floating point error must leave the
 * earlier world window and vertices in place.
 */
#include "comparisons.h"
#include "recordingsurface.h"

#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/palette.h"
#include "surface/runtimeerror.h"

#include <QTest>

class SceneInitialiserTest : public QObject
{
    Q_OBJECT

private slots:
    void worldWindowFollowsClientShape_data();
    void worldWindowFollowsClientShape();
    void secondRunWithoutResizeKeepsWorldWindow();
    void resizedFromWideToSquare();
    void setsStartingSceneAndKeepsDragVertex();
    void degenerateClientArea_data();
    void degenerateClientArea();
};

void SceneInitialiserTest::worldWindowFollowsClientShape_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("top");

    // The expected top is half of 30 * height / width: 30 * 400 / 800 is 15, so 7.5.
    QTest::addRow("twice as wide as high") << 800 << 400 << 7.5;
    QTest::addRow("square") << 500 << 500 << 15.0;
    QTest::addRow("4 by 3") << 400 << 300 << 11.25;
    QTest::addRow("twice as high as wide") << 300 << 600 << 30.0;
    // The designed 847 x 630 client area; single precision gives 22.314049... / 2.
    QTest::addRow("designed size") << 847 << 630 << 0.5 * double(30.0f * 630.0f / 847.0f);
}

void SceneInitialiserTest::worldWindowFollowsClientShape()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(double, top);

    SceneState scene;
    RecordingSurface surface(width, height);
    scene::Load(scene, surface);

    COMPARE_EXACT(scene.WorldLeft, -15);
    COMPARE_EXACT(scene.WorldRight, 15);
    COMPARE_EXACT(scene.WorldTop, top);
    COMPARE_EXACT(scene.WorldBottom, -top);
    QCOMPARE(surface.calls({"Scale"}),
             QList<Call>{(Call{"Scale", {-15, top, 15, -top}, std::nullopt, QString()})});
    // After the scale the surface reports the world: 30 wide, height negative as y is up.
    QCOMPARE(surface.ScaleWidth(), 30.0f);
    // For a top of 7.5 the height reads about -15, so the sum is near zero; the tolerance allows
    // for float rounding.
    QVERIFY(qAbs(surface.ScaleHeight() + 2 * top) < 1e-4);
}

void SceneInitialiserTest::secondRunWithoutResizeKeepsWorldWindow()
{
    SceneState scene;
    RecordingSurface surface(847, 630);
    scene::Load(scene, surface);
    const SceneState first = scene;
    // The surface now reports 30 by about -22.3 units. Neither the changed units nor the negative
    // height may alter the result.
    scene::Load(scene, surface);

    COMPARE_EXACT(scene.WorldTop, first.WorldTop);
    COMPARE_EXACT(scene.WorldBottom, first.WorldBottom);
    // Two equally wrong runs would pass the comparisons above, so this pins the value itself.
    QVERIFY(qAbs(scene.WorldTop - 11.157) < 1e-3);
}

void SceneInitialiserTest::resizedFromWideToSquare()
{
    SceneState scene;
    RecordingSurface surface(800, 400);
    scene::Load(scene, surface);
    surface.setClientSize(400, 400);
    scene::Load(scene, surface);

    // A shape kept from the first run would leave 7.5 here.
    COMPARE_EXACT(scene.WorldTop, 15);
    COMPARE_EXACT(scene.WorldBottom, -15);
}

void SceneInitialiserTest::setsStartingSceneAndKeepsDragVertex()
{
    SceneState scene;
    scene.DragMode = DragModes::Dragging;
    scene.DragVertex = 3;
    // Differs from the starting -4, so the vertex check below proves that loading overwrites it.
    scene.X1 = 7;
    RecordingSurface surface;
    scene::Load(scene, surface);

    QCOMPARE(scene.DragMode, DragModes::Idle);
    QCOMPARE(scene.DragVertex, std::int16_t(3));
    COMPARE_EXACT(scene.Pi, 3.141592653589793);
    QCOMPARE((QList<double>{scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3}),
             (QList<double>{-4, 3, -4, -2, 3, -2}));
    QCOMPARE(surface.settings().backColour(), surface::White);
    // Nothing is drawn: the first picture comes from the full redraw.
    QVERIFY(surface.calls({"Line", "Print", "Cls"}).isEmpty());
}

void SceneInitialiserTest::degenerateClientArea_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("raises");
    // The top expected after the second load. Where that load raises, it is the first load's
    // value, about 11.157.
    QTest::addColumn<double>("degenerateTop");

    // Zero width divides by zero: the status test stops the run before the world window.
    QTest::addRow("zero width") << 0 << 630 << true << 0.5 * double(30.0f * 630.0f / 847.0f);
    QTest::addRow("zero by zero") << 0 << 0 << true << 0.5 * double(30.0f * 630.0f / 847.0f);
    // Zero height is a world of no height; the surface keeps its vertical unit.
    QTest::addRow("zero height") << 847 << 0 << false << 0.0;
}

void SceneInitialiserTest::degenerateClientArea()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, raises);
    QFETCH(double, degenerateTop);

    SceneState scene;
    RecordingSurface surface(847, 630);
    scene::Load(scene, surface);
    // Moves the vertex off its start, so a stopped run can be told from one that reset it to (-4,
    // 3).
    scene.X1 = 2;
    scene.Y1 = 5;

    surface.setClientSize(width, height);
    bool raised = false;
    try {
        scene::Load(scene, surface);
    } catch (const RuntimeError &error) {
        raised = true;
        QCOMPARE(error.operation(), std::string("floating point"));
    }
    QCOMPARE(raised, raises);
    // With zero height the load runs to its end, so the moved vertex is expected to survive only
    // when it raises.
    if (raises) {
        QCOMPARE(scene.X1, 2.0);
        QCOMPARE(scene.Y1, 5.0);
    }
    COMPARE_EXACT(scene.WorldTop, degenerateTop);
    COMPARE_EXACT(scene.WorldBottom, -degenerateTop);
    COMPARE_EXACT(scene.WorldLeft, -15);
    COMPARE_EXACT(scene.WorldRight, 15);

    // Back to the designed size, the units read afresh give the designed world window.
    surface.setClientSize(847, 630);
    scene::Load(scene, surface);
    COMPARE_EXACT(scene.WorldTop, 0.5 * double(30.0f * 630.0f / 847.0f));
    COMPARE_EXACT(scene.WorldBottom, -0.5 * double(30.0f * 630.0f / 847.0f));
}

QTEST_APPLESS_MAIN(SceneInitialiserTest)
#include "tst_sceneinitialiser.moc"
