/*
 * Makes the surface throw at a chosen operation while a handler runs, then checks that the handler
 * stopped there and left the scene as it was, or, in the last test, that the event boundary turned
 * the error into one report. Each case works on a new Figure, brought to its starting state before
 * the failure is armed. Two of the data functions find their rows by first running the action
 * without failure and counting its operations, so a handler that gains an operation gains a row;
 * the others list their operation numbers by hand.
 */
#include "recordingsurface.h"
#include "standarderrorcapture.h"

#include "ui/eventboundary.h"
#include "geometry/drawsquares.h"
#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "scene/scenestate.h"
#include "surface/runtimeerror.h"
#include "ui/redrawcycle.h"

#include <QTest>

#include <cfloat>
#include <cstdint>
#include <functional>

/// The scene as a failure message gives it, in full precision: a step that left a vertex off
/// the grid must not look equal to one on it.
// Global, beside SceneState, where QCOMPARE looks for it.
char *toString(const SceneState &scene)
{
    const auto exact = [](double value) { return QString::number(value, 'g', 17); };
    // QTest frees this text with delete[], which is why it is copied with qstrdup.
    return qstrdup(QStringLiteral("(%1, %2) (%3, %4) (%5, %6), DragVertex %7, DragMode %8, world %9")
                       .arg(exact(scene.X1), exact(scene.Y1), exact(scene.X2), exact(scene.Y2), exact(scene.X3),
                            exact(scene.Y3))
                       .arg(scene.DragVertex)
                       .arg(scene.DragMode)
                       .arg(QStringList{exact(scene.WorldLeft), exact(scene.WorldRight), exact(scene.WorldBottom),
                                        exact(scene.WorldTop), exact(scene.Pi)}
                                .join(QLatin1Char(' ')))
                       .toUtf8()
                       .constData());
}

namespace {

/// The figure as the window holds it after start-up, with every area shown so that every
/// check box is read and every text printed.
struct Figure
{
    SceneState scene;
    RecordingSurface surface;

    Figure()
    {
        // The boxes are ticked before Load and Resize run, so both already see every area as
        // shown.
        for (CheckBox box : {CheckBox::Check1, CheckBox::Check2, CheckBox::Check3})
            surface.setValue(box, 1);
        scene::Load(scene, surface);
        ui::Resize(scene, surface);
        // Drops what start-up recorded, so that a test finds only the calls of its own action.
        surface.clearCalls();
    }
};

/// Something a handler does to the figure, after the figure was brought to where it starts.
struct Action
{
    // prepare runs before a failure is armed and has to succeed; act is the part whose operations
    // are counted and made to fail.
    std::function<void(Figure &)> prepare;
    std::function<void(Figure &)> act;
};

using Actions = QList<std::pair<const char *, Action>>;

// Takes the difference around act, because the set-up and prepare perform operations of their own
// that must not become rows.
int operationsOf(const Action &action)
{
    Figure figure;
    action.prepare(figure);
    const std::uint64_t before = figure.surface.operationCount();
    action.act(figure);
    return int(figure.surface.operationCount() - before);
}

// One row per operation of each action: every one of them may fail.
void addRowPerOperation(const Actions &actions)
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("failing");
    // An action of three operations gives the rows 1 of 3 to 3 of 3, and one without operations
    // gives no row. The count holds only if the action does the same work on every new figure.
    for (const auto &[name, action] : actions) {
        const int operations = operationsOf(action);
        for (int failing = 1; failing <= operations; ++failing)
            QTest::addRow("%s, operation %d of %d", name, failing, operations) << action << failing;
    }
}

}

Q_DECLARE_METATYPE(Action)

class FaultInjectionTest : public QObject
{
    Q_OBJECT

private slots:
    void failedDragStepKeepsTheDrag_data();
    void failedDragStepKeepsTheDrag();
    void failedInitialiserKeepsTheTriangle_data();
    void failedInitialiserKeepsTheTriangle();
    void drawSquaresStopsAtTheFailure_data();
    void drawSquaresStopsAtTheFailure();
    void boundaryReportsOnceAndKeepsRunning_data();
    void boundaryReportsOnceAndKeepsRunning();
};

// The presses aim beside the vertices of the starting triangle (-4, 3), (-4, -2), (3, -2): (-3.5,
// 3) is 0.5 from vertex 1, (3.2, -2.1) about 0.22 from vertex 3, and (-4.5, -2.5) about 0.71 from
// vertex 2. The last row first completes a drag, so the state to be kept differs from the one at
// start-up.
void FaultInjectionTest::failedDragStepKeepsTheDrag_data()
{
    const auto nothing = [](Figure &) {};
    addRowPerOperation({
        {"press picking vertex 1", {nothing, [](Figure &f) { interaction::MouseDown(f.scene, f.surface, -3.5f, 3); }}},
        {"move dragging vertex 3",
         {[](Figure &f) { interaction::MouseDown(f.scene, f.surface, 3.2f, -2.1f); },
          [](Figure &f) { interaction::MouseMove(f.scene, f.surface, 6.4f, 1.6f); }}},
        {"press picking vertex 2 after a drag of vertex 3",
         {[](Figure &f) {
              interaction::MouseDown(f.scene, f.surface, 3, -2);
              interaction::MouseMove(f.scene, f.surface, 5, 1);
              interaction::MouseUp(f.scene);
          },
          [](Figure &f) { interaction::MouseDown(f.scene, f.surface, -4.5f, -2.5f); }}},
    });
}

void FaultInjectionTest::failedDragStepKeepsTheDrag()
{
    QFETCH(Action, action);
    QFETCH(int, failing);

    Figure figure;
    action.prepare(figure);
    // Copied after prepare, so for the move this is a scene with a drag in progress, and the
    // comparison below covers DragMode and DragVertex as well as the corners.
    const SceneState before = figure.scene;
    // Armed only after prepare, since the row's number counts the operations of act alone.
    figure.surface.failAt(failing);
    const std::uint64_t operationsBefore = figure.surface.operationCount();
    QVERIFY_THROWS_EXCEPTION(RuntimeError, action.act(figure));

    QCOMPARE(figure.scene, before);
    // Nothing after the failing operation ran.
    QCOMPARE(int(figure.surface.operationCount() - operationsBefore), failing);
}

// The first five rows name the operation expected at each position of a resize, so a change in the
// order of those operations has to be followed here. The expected text is what the error's
// operation() returns, not its full message.
void FaultInjectionTest::failedInitialiserKeepsTheTriangle_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("operation");

    const QSize unchanged(847, 630);
    QTest::addRow("Refresh") << 1 << unchanged << "Refresh";
    QTest::addRow("ScaleHeight") << 2 << unchanged << "ScaleHeight";
    QTest::addRow("ScaleWidth") << 3 << unchanged << "ScaleWidth";
    QTest::addRow("Scale") << 4 << unchanged << "Scale";
    QTest::addRow("BackColor") << 5 << unchanged << "BackColor";
    // No injected failure: the status test after the division stops the initialiser.
    QTest::addRow("zero-width client area") << 0 << QSize(0, 630) << "floating point";
    QTest::addRow("zero by zero client area") << 0 << QSize(0, 0) << "floating point";
}

void FaultInjectionTest::failedInitialiserKeepsTheTriangle()
{
    QFETCH(int, failing);
    QFETCH(QSize, client);
    QFETCH(QString, operation);

    Figure figure;
    // Vertex 3 is moved from (3, -2) to (2, 5) first; with the starting triangle still in place, a
    // resize that wrongly put it back would go unnoticed.
    interaction::MouseDown(figure.scene, figure.surface, 3, -2);
    interaction::MouseMove(figure.scene, figure.surface, 2, 5);
    interaction::MouseUp(figure.scene);
    const SceneState before = figure.scene;
    // Clears the drawing done by the drag, as the last check expects an empty picture.
    figure.surface.clearCalls();

    figure.surface.setClientSize(client.width(), client.height());
    figure.surface.failAt(failing);
    // Caught by hand because the test also needs to read which operation failed.
    try {
        ui::Resize(figure.scene, figure.surface);
        QFAIL("the resize did not fail");
    } catch (const RuntimeError &error) {
        QCOMPARE(QString::fromStdString(error.operation()), operation);
    }

    QCOMPARE(figure.scene, before);
    // The restore and the full redraw did not run.
    QCOMPARE(figure.surface.picture(), QList<Call>());
}

// Both rows use the same three corners in opposite order, so both orientations of the triangle are
// covered. The test does not call prepare, so a row added here must not depend on it.
void FaultInjectionTest::drawSquaresStopsAtTheFailure_data()
{
    const auto nothing = [](Figure &) {};
    addRowPerOperation({
        {"starting triangle",
         {nothing, [](Figure &f) { geometry::DrawSquares(f.surface, f.scene, -4, 3, -4, -2, 3, -2); }}},
        {"clockwise triangle",
         {nothing, [](Figure &f) { geometry::DrawSquares(f.surface, f.scene, 3, -2, -4, -2, -4, 3); }}},
    });
}

void FaultInjectionTest::drawSquaresStopsAtTheFailure()
{
    QFETCH(Action, action);
    QFETCH(int, failing);

    // A run without failure on a separate figure supplies the reference sequence.
    Figure complete;
    action.act(complete);
    const QList<Call> allCalls = complete.surface.calls();

    Figure figure;
    figure.surface.failAt(failing);
    const std::uint64_t operationsBefore = figure.surface.operationCount();
    QVERIFY_THROWS_EXCEPTION(RuntimeError, action.act(figure));
    // What was done is the start of the complete run, and nothing ran after the failing
    // operation: no later check box read, no later line, no later text.
    const QList<Call> done = figure.surface.calls();
    // Comparing only as many calls as were recorded would let an empty list pass; the operation
    // count that follows closes that gap, as it must equal the failing number exactly.
    QCOMPARE(done, allCalls.mid(0, done.size()));
    QCOMPARE(int(figure.surface.operationCount() - operationsBefore), failing);
}

// Each report joins the program name, the event name given to dispatch, the failing operation and
// the error's message. The numbers are picked by hand so that the operation named in the row is
// the one that fails: the third operation of the press has to be a Line. A handler that gains an
// earlier operation shifts them.
void FaultInjectionTest::boundaryReportsOnceAndKeepsRunning_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("report");

    const auto nothing = [](Figure &) {};
    // Presses exactly on vertex 1 at (-4, 3), so that the move has a vertex to drag.
    const auto picked = [](Figure &f) {
        interaction::MouseDown(f.scene, f.surface, -4, 3);
    };
    const Action press{nothing, [](Figure &f) { interaction::MouseDown(f.scene, f.surface, -4.2f, 2.9f); }};
    const Action move{picked, [](Figure &f) { interaction::MouseMove(f.scene, f.surface, 1, 1); }};
    const Action click{nothing, [](Figure &f) { ui::Click(f.scene, f.surface); }};
    const Action activate{nothing, [](Figure &f) { ui::Activate(f.scene, f.surface); }};
    const Action resize{nothing, [](Figure &f) { ui::Resize(f.scene, f.surface); }};

    QTest::addRow("press, first line") << "MouseDown" << press << 3 << "pythagoras: MouseDown: Line: injected failure";
    QTest::addRow("move, clearing") << "MouseMove" << move << 1 << "pythagoras: MouseMove: Cls: injected failure";
    QTest::addRow("click, first check box") << "Click" << click << 2 << "pythagoras: Click: Value: injected failure";
    QTest::addRow("activate, clearing") << "Activate" << activate << 2 << "pythagoras: Activate: Cls: injected failure";
    QTest::addRow("resize, repaint") << "Resize" << resize << 1 << "pythagoras: Resize: Refresh: injected failure";
}

void FaultInjectionTest::boundaryReportsOnceAndKeepsRunning()
{
    QFETCH(QString, event);
    QFETCH(Action, action);
    QFETCH(int, failing);
    QFETCH(QString, report);

    Figure figure;
    action.prepare(figure);
    // Kept in a variable because constData points into it, and both calls of dispatch use that
    // pointer.
    const QByteArray name = event.toLatin1();
    {
        // The block ends this capture before the second one begins, so the later text holds only
        // what the repeated event reports.
        StandardErrorCapture standardError;
        figure.surface.failAt(failing);
        // If dispatch let the error through, it would leave the test function here instead of
        // becoming a report.
        dispatch(name.constData(), [&] { action.act(figure); });
        QCOMPARE(QString::fromStdString(standardError.text()), report + QLatin1Char('\n'));
    }

    // The same event again (the failed one left the drag going) runs to its end, draws,
    // and reports nothing.
    figure.surface.clearCalls();
    // No failure is armed for this run, so it also shows that the injected one strikes a single
    // time.
    StandardErrorCapture standardError;
    dispatch(name.constData(), [&] { action.act(figure); });
    QCOMPARE(QString::fromStdString(standardError.text()), QString());
    QVERIFY(!figure.surface.picture().isEmpty());
}

// Creates no application object, so tests added here must work without widgets or an event loop.
QTEST_APPLESS_MAIN(FaultInjectionTest)
#include "tst_faultinjection.moc"
