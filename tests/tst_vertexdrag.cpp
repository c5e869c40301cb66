/*
 * Feeds presses, moves, releases and resizes to the interaction handlers and checks the scene and
 * the drawing that result. Each row starts from a scene that scene::Load has filled, with a
 * RecordingSurface in place of a window, so a drag step can be counted by its Cls and Line calls.
 * The state table checks which vertex is held and where it ends, and the last test checks the
 * order and colours of one step's lines. The recorded calls have to be cleared after loading, or
 * the loader's own would be counted too.
 */
#include "comparisons.h"
#include "recordingsurface.h"

#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/palette.h"
#include "ui/redrawcycle.h"

#include <QTest>

namespace {

// One step of a scripted gesture. The coordinates are in world units and are read for Press and
// Move only.
struct PointerEvent
{
    enum Kind { Press, Move, Release, Resize } kind;
    float x = 0;
    float y = 0;
};

using Events = QList<PointerEvent>;
using Vertices = std::array<double, 6>; // x1, y1, x2, y2, x3, y3

PointerEvent press(float x, float y) { return {PointerEvent::Press, x, y}; }
PointerEvent move(float x, float y) { return {PointerEvent::Move, x, y}; }
PointerEvent release() { return {PointerEvent::Release}; }
PointerEvent resize() { return {PointerEvent::Resize}; }

Vertices vertices(const SceneState &scene)
{
    return {scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3};
}

// Equal to the vertices scene::Load sets, which dragStepDrawsSidesThenSquares relies on without
// assigning them.
constexpr Vertices start{-4, 3, -4, -2, 3, -2};

}

// Qt Test stores table columns as QVariant, so both aliases need a metatype, declared outside the
// namespace.
Q_DECLARE_METATYPE(Events)
Q_DECLARE_METATYPE(Vertices)

class VertexDragTest : public QObject
{
    Q_OBJECT

private slots:
    void snap_data();
    void snap();
    void stateMachine_data();
    void stateMachine();
    void dragStepDrawsSidesThenSquares_data();
    void dragStepDrawsSidesThenSquares();
};

void VertexDragTest::snap_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("snapped");

    // Adding 0.5 in single precision would round this sum up to 1, and its floor would be 1
    // instead of 0.
    QTest::addRow("largest float below one half") << 0.49999997f << 0.0;
    QTest::addRow("half goes up") << 2.5f << 3.0;
    // Halves go towards positive infinity, as floor(-2.5 + 0.5) = -2 does; std::round would give
    // -3.
    QTest::addRow("negative half goes up too") << -2.5f << -2.0;
    QTest::addRow("just below a negative half") << -2.50001f << -3.0;
    QTest::addRow("whole stays") << -4.0f << -4.0;
    QTest::addRow("far outside the window") << -1234.4f << -1234.0;
    QTest::addRow("beyond float's fractions") << 16777216.0f << 16777216.0;
}

void VertexDragTest::snap()
{
    QFETCH(float, value);
    QFETCH(double, snapped);
    COMPARE_EXACT(interaction::Snap(value), snapped);
}

void VertexDragTest::stateMachine_data()
{
    QTest::addColumn<Vertices>("initial");
    QTest::addColumn<Events>("events");
    QTest::addColumn<std::int16_t>("dragMode");
    QTest::addColumn<std::int16_t>("dragVertex");
    QTest::addColumn<Vertices>("final");
    QTest::addColumn<int>("dragSteps");

    const std::int16_t idle = DragModes::Idle;
    const std::int16_t dragging = DragModes::Dragging;
    // The reach is strict: (-3, 3) is exactly 1 from vertex 1, so nothing is picked and DragVertex
    // keeps its 0.
    QTest::addRow("press exactly 1 away misses") << start << Events{press(-3, 3)} << idle << std::int16_t(0) << start << 0;
    // The press is itself a drag step: -3.5 snaps up to -3, and the vertex moves before any move
    // event.
    QTest::addRow("press half a unit away picks and snaps")
        << start << Events{press(-3.5f, 3)} << dragging << std::int16_t(1) << Vertices{-3, 3, -4, -2, 3, -2} << 1;
    QTest::addRow("press on the vertex redraws it in place")
        << start << Events{press(2.8f, -2.3f)} << dragging << std::int16_t(3) << start << 1;
    QTest::addRow("coinciding vertices: the lower number wins")
        << Vertices{1, 1, 1, 1, 5, 5} << Events{press(1.2f, 1.1f)} << dragging << std::int16_t(1)
        << Vertices{1, 1, 1, 1, 5, 5} << 1;
    // The press is 0.9 from vertex 1 and 0.1 from vertex 2, yet vertex 1 is taken and snaps onto
    // vertex 2.
    QTest::addRow("first tried wins over a nearer later one")
        << Vertices{0, 0, 1, 0, 5, 5} << Events{press(0.9f, 0)} << dragging << std::int16_t(1)
        << Vertices{1, 0, 1, 0, 5, 5} << 1;
    QTest::addRow("move exactly 1 from the vertex does nothing")
        << start << Events{press(-4, 3), move(-4, 4)} << dragging << std::int16_t(1) << start << 1;
    QTest::addRow("move just over 1 moves to the nearest grid point")
        << start << Events{press(-4, 3), move(-4, 4.01f)} << dragging << std::int16_t(1)
        << Vertices{-4, 4, -4, -2, 3, -2} << 2;
    QTest::addRow("fast move carries the vertex several units")
        << start << Events{press(-4, 2.8f), move(6.4f, -7.6f)} << dragging << std::int16_t(1)
        << Vertices{6, -8, -4, -2, 3, -2} << 2;
    // 3.9 is 0.9 from the stored 3, so nothing happens. 4.2 is only 0.3 from the last pointer but
    // 1.2 from the stored 3, so the vertex steps to 4.
    QTest::addRow("trailing pointer compared with the stored vertex, not the last pointer")
        << start << Events{press(3, -2), move(3.9f, -2), move(4.2f, -2)} << dragging << std::int16_t(3)
        << Vertices{-4, 3, -4, -2, 4, -2} << 2;
    // The second press lies right on vertex 2 but only ends the drag. DragVertex still reads 1
    // afterwards, so DragMode alone tells whether a drag is on.
    QTest::addRow("second press ends the drag without picking")
        << start << Events{press(-4, 3), press(-4, -2), move(0, 0)} << idle << std::int16_t(1) << start << 1;
    // Three steps: the first press, the third press, which picks vertex 2, and the move. The
    // second press draws nothing.
    QTest::addRow("press after an ended drag picks afresh")
        << start << Events{press(-4, 3), press(-4, -2), press(-4, -2), move(-4, -5)} << dragging
        << std::int16_t(2) << Vertices{-4, 3, -4, -5, 3, -2} << 3;
    // (-2.5, 3.4) is within 1 of the stored (-2, 3), so it draws nothing and the release does not
    // snap to it.
    QTest::addRow("release ends the drag where the last step left the vertex")
        << start << Events{press(-4, 3), move(-2, 3), move(-2.5f, 3.4f), release(), move(5, 5)} << idle
        << std::int16_t(1) << Vertices{-2, 3, -4, -2, 3, -2} << 2;
    QTest::addRow("release without a press, twice") << start << Events{release(), release()} << idle
                                                     << std::int16_t(0) << start << 0;
    QTest::addRow("moves while idle draw nothing") << start << Events{move(-4, 3), move(0, 0)} << idle
                                                   << std::int16_t(0) << start << 0;
    // Nothing clamps the vertex to the window. The last move shows halves going up on both axes:
    // 40.5 to 41 and -30.5 to -30.
    QTest::addRow("drag past the window edge")
        << start << Events{press(3, -2), move(10, -2), move(17.6f, -2), move(40.5f, -30.5f)} << dragging
        << std::int16_t(3) << Vertices{-4, 3, -4, -2, 41, -30} << 4;
    // Drawing is counted from the resize on, which redraws the whole figure itself.
    QTest::addRow("resize during a drag ends it")
        << start << Events{press(-4, 3), resize(), move(0, 0)} << idle << std::int16_t(1) << start << 0;
}

void VertexDragTest::stateMachine()
{
    QFETCH(Vertices, initial);
    QFETCH(Events, events);
    QFETCH(std::int16_t, dragMode);
    QFETCH(std::int16_t, dragVertex);
    QFETCH(Vertices, final);
    QFETCH(int, dragSteps);

    SceneState scene;
    RecordingSurface surface;
    scene::Load(scene, surface);
    // Has to follow scene::Load, which sets vertices of its own. tuple_cat turns the array into a
    // tuple that can be assigned through the tied references.
    std::tie(scene.X1, scene.Y1, scene.X2, scene.Y2, scene.X3, scene.Y3) =
        std::tuple_cat(initial);
    surface.clearCalls();

    for (const PointerEvent &event : events) {
        switch (event.kind) {
        case PointerEvent::Press:
            interaction::MouseDown(scene, surface, event.x, event.y);
            break;
        case PointerEvent::Move:
            interaction::MouseMove(scene, surface, event.x, event.y);
            break;
        case PointerEvent::Release:
            interaction::MouseUp(scene);
            break;
        case PointerEvent::Resize:
            ui::Resize(scene, surface);
            surface.clearCalls();
            break;
        }
    }

    // DragVertex is compared in idle rows too, since it keeps the last vertex picked after a drag
    // ends.
    QCOMPARE(scene.DragMode, dragMode);
    QCOMPARE(scene.DragVertex, dragVertex);
    QCOMPARE(vertices(scene), final);
    // Every drag step clears the transient layer once and draws 2 sides and 12 edges.
    QCOMPARE(surface.calls({"Cls"}).size(), dragSteps);
    QCOMPARE(surface.calls({"Line"}).size(), 14 * dragSteps);
}

void VertexDragTest::dragStepDrawsSidesThenSquares_data()
{
    QTest::addColumn<QPointF>("pressAt");
    QTest::addColumn<QList<Call>>("sides");

    const std::int16_t green = PaletteIndex::Green, blue = PaletteIndex::Blue, red = PaletteIndex::Red;
    // The vertex moved is the snapped pointer S; the sides run 1 -> 2 -> 3 -> 1.
    QTest::addRow("vertex 1: S to P2 green, P3 to S red")
        << QPointF(-3.6, 3.4) << QList<Call>{line(-4, 3, -4, -2, green), line(3, -2, -4, 3, red)};
    // Only the two sides that meet at the moved vertex are drawn, here with S at (-3, -2); side
    // 3-1 is left out.
    QTest::addRow("vertex 2: P1 to S green, S to P3 blue")
        << QPointF(-3.5, -2.4) << QList<Call>{line(-4, 3, -3, -2, green), line(-3, -2, 3, -2, blue)};
    QTest::addRow("vertex 3: P2 to S blue, S to P1 red")
        << QPointF(3.2, -1.5) << QList<Call>{line(-4, -2, 3, -1, blue), line(3, -1, -4, 3, red)};
}

void VertexDragTest::dragStepDrawsSidesThenSquares()
{
    QFETCH(QPointF, pressAt);
    QFETCH(QList<Call>, sides);

    SceneState scene;
    RecordingSurface surface;
    scene::Load(scene, surface);
    surface.clearCalls();
    // One press is enough, because picking a vertex performs a full drag step.
    interaction::MouseDown(scene, surface, float(pressAt.x()), float(pressAt.y()));

    // The clear has to come first, or it would wipe the sides and squares just drawn.
    QCOMPARE(surface.calls().first().operation, QStringLiteral("Cls"));
    const QList<Call> lines = surface.calls({"Line"});
    QCOMPARE(lines.mid(0, 2), sides);
    // The squares follow with the snapped point in place of the vertex: blue's first edge
    // is side 2-3 of the new triangle.
    QCOMPARE(lines[2], line(scene.X2, scene.Y2, scene.X3, scene.Y3, PaletteIndex::Blue));
    QCOMPARE(lines.size(), 14);
}

QTEST_APPLESS_MAIN(VertexDragTest)
#include "tst_vertexdrag.moc"
