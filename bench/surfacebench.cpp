// Costs of the figure's drawing on the real raster surface, next to the least that the
// same drawing can cost: one bare painter on one image.

#include "benchfigure.h"
#include "figureprimitives.h"
#include "surfaceprobe.h"

#include "geometry/drawsquares.h"
#include "interaction/vertexdrag.h"
#include "surface/runtimeerror.h"
#include "app/raster/strokes.h"
#include "app/raster/tilemask.h"
#include "app/raster/transientlayer.h"
#include "ui/redrawcycle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

BenchFigure figureFor(const benchmark::State &state)
{
    return BenchFigure(QSize(int(state.range(0)), int(state.range(1))), qreal(state.range(2)));
}

// A clear image like the surface's layers: the client area at the device pixel ratio and the
// screen's resolution, which the area texts' point size follows.
QImage layerLike(const BenchFigure &figure)
{
    QImage layer((QSizeF(figure.size()) * figure.devicePixelRatio()).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(figure.devicePixelRatio());
    layer.setDotsPerMeterX(qRound(figure.logicalDpi() / 0.0254));
    layer.setDotsPerMeterY(qRound(figure.logicalDpi() / 0.0254));
    layer.fill(Qt::transparent);
    return layer;
}

QFont areaFont(const BenchFigure &figure)
{
    QFont font = figure.font();
    font.setPointSizeF(40);
    return font;
}

// Times one call; whatever the loop does besides it (the repaint that follows every
// handler in the running program) stays out of the figure.
template <typename Work>
void timeOnce(benchmark::State &state, Work &&work)
{
    const auto start = Clock::now();
    work();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void DragStep(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    for (auto _ : state) {
        timeOnce(state, [&] { figure.dragStep(); });
        figure.settle();
    }
}

// One handler of the redraw cycle per iteration, with the repaint it asks for after it.
template <typename Handler>
void timeHandler(benchmark::State &state, Handler handler)
{
    BenchFigure figure = figureFor(state);
    for (auto _ : state) {
        timeOnce(state, [&] {
            clearFloatingPointStatus();
            handler(figure.scene(), figure.surface());
            figure.markChanges();
        });
        figure.settle();
    }
}

void CheckClick(benchmark::State &state)
{
    timeHandler(state, ui::Click);
}

void FullRedraw(benchmark::State &state)
{
    timeHandler(state, ui::Activate);
}

// Steps alternate between two positions; each direction changes its own region, which
// the window is asked to repaint after it.
std::array<QRegion, 2> repaintsOfBothDirections(BenchFigure &figure)
{
    std::array<QRegion, 2> changed;
    for (QRegion &region : changed) {
        figure.dragStep();
        figure.settle();
        region = figure.repaintedRegion();
    }
    return changed;
}

void Compose(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    const std::array<QRegion, 2> changed = repaintsOfBothDirections(figure);
    std::size_t step = 0;
    for (auto _ : state) {
        figure.dragStep();
        timeOnce(state, [&] { figure.compose(changed[step]); });
        step ^= 1;
        figure.settle();
    }
}

// The repaint of an exposure, as the start's first paint: the window but its controls, a
// region of some sixteen rectangles.
void ExposedRepaint(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    const QRegion exposed = figure.exposedRegion();
    for (auto _ : state)
        timeOnce(state, [&] { figure.compose(exposed); });
}

// What the user waits for between a move and its picture: the drag step, then the repaint
// of a region for each direction. The wait for the frame's end is left out: it is time the
// program gives away, not time it spends.
void timeDragStepsAndRepaints(benchmark::State &state, BenchFigure &figure, const std::array<QRegion, 2> &regions)
{
    std::size_t step = 0;
    for (auto _ : state) {
        timeOnce(state, [&] {
            figure.dragStep();
            figure.compose(regions[step]);
        });
        step ^= 1;
        figure.settle();
    }
}

// As the window does it: the items that differ from those at the same place in the drawing
// order, marked on tiles.
void DragStepRepaint(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    timeDragStepsAndRepaints(state, figure, repaintsOfBothDirections(figure));
}

// The design without the comparison: the layer keeps the tiles it drew on, as the window
// marks them, and a drag step repaints those of the drawing shown and of the one that
// replaces it, the square that stays where it was included. The step itself marks as the
// window does; marking every item instead costs the same few microseconds, and a build of
// the window with this design measured as this does.
void DragStepRepaintOfDrawnTiles(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    QRegion bothDrawings;
    for (int drawing = 0; drawing < 2; ++drawing) {
        figure.dragStep();
        figure.settle();
        // Cleared, the layer finds every item of the drawing shown changed.
        TransientLayer cleared = SurfaceProbe::transientItems(figure.surface());
        cleared.clear();
        TileMask drawn;
        drawn.resize(figure.size());
        cleared.markChangesSinceShown(drawn);
        bothDrawings += drawn.region();
    }
    timeDragStepsAndRepaints(state, figure, {bothDrawings, bothDrawings});
}

// Simpler ways of repainting what a drag step changed, each measured with the same step.
enum class Marking {
    WholeWindow,   // none: every step repaints the window
    Boxes,         // the same items as the window's, their bounding boxes rather than tiles
};

// The two drawings the drag alternates between, as the drag step draws them.
std::array<FigurePrimitives, 2> dragDrawings(BenchFigure &figure)
{
    std::array<FigurePrimitives, 2> drawings;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        PrimitiveRecorder recorder([&](double x, double y) { return figure.surface().worldToLogical(x, y); });
        // From the other point: a move to the grid point the vertex is on draws nothing.
        SceneState scene = figure.scene();
        scene.Y1 = BenchFigure::DragYs[i ^ 1];
        clearFloatingPointStatus();
        interaction::MouseMove(scene, recorder, BenchFigure::DragX, BenchFigure::DragYs[i]);
        drawings[i] = recorder.primitives();
    }
    return drawings;
}

QRegion changedRegion(BenchFigure &figure, Marking marking, const FigurePrimitives &before, const FigurePrimitives &after)
{
    const QRect window(QPoint(0, 0), figure.size());
    if (marking == Marking::WholeWindow)
        return window;
    if (before.lines.size() != after.lines.size() || before.texts.size() != after.texts.size())
        throw std::runtime_error("the drag's drawings differ in their number of items");
    const QImage layer = layerLike(figure);
    const QFontMetricsF metrics(areaFont(figure), &layer);
    const double reach = strokeReach(QPen(Qt::black, 10));

    QRegion rectangles;
    const auto markLine = [&](const QLineF &line) {
        rectangles += QRectF(line.p1(), line.p2()).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect();
    };
    const auto markText = [&](const FigurePrimitives::Text &text) {
        rectangles += QRectF(text.topLeft, QSizeF(metrics.horizontalAdvance(text.text), metrics.height())).toAlignedRect();
    };
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
        if (before.lines[i].line != after.lines[i].line || before.lines[i].colour != after.lines[i].colour) {
            markLine(before.lines[i].line);
            markLine(after.lines[i].line);
        }
    }
    for (std::size_t i = 0; i < before.texts.size(); ++i) {
        if (before.texts[i].topLeft != after.texts[i].topLeft || before.texts[i].text != after.texts[i].text) {
            markText(before.texts[i]);
            markText(after.texts[i]);
        }
    }
    return rectangles & window;
}

void DragStepRepaintMarkedBy(benchmark::State &state, Marking marking)
{
    BenchFigure figure = figureFor(state);
    const std::array<FigurePrimitives, 2> drawings = dragDrawings(figure);
    // Step 0 goes from the first drawing to the second, step 1 back.
    const std::array<QRegion, 2> regions = {changedRegion(figure, marking, drawings[0], drawings[1]),
                                            changedRegion(figure, marking, drawings[1], drawings[0])};
    timeDragStepsAndRepaints(state, figure, regions);
}

void Floor(benchmark::State &state)
{
    BenchFigure figure = figureFor(state);
    const auto worldToLogical = [&](double x, double y) { return figure.surface().worldToLogical(x, y); };

    // The two figures the drag alternates between: three squares with their areas.
    std::array<FigurePrimitives, 2> frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        PrimitiveRecorder recorder(worldToLogical);
        const SceneState &scene = figure.scene();
        clearFloatingPointStatus();
        geometry::DrawSquares(recorder, scene, BenchFigure::DragX, BenchFigure::DragYs[i], scene.X2, scene.Y2,
                              scene.X3, scene.Y3);
        frames[i] = recorder.primitives();
    }

    // What the surface clears before each of the two: the rectangles it drew them in.
    std::array<QRegion, 2> drawn;
    figure.surface().Cls();
    figure.settle();
    drawn[0] = figure.repaintedRegion();
    figure.dragStep();
    figure.surface().Cls();
    figure.settle();
    drawn[1] = figure.repaintedRegion();

    QImage layer = layerLike(figure);
    const QFont font = areaFont(figure);
    const QFontMetricsF metrics(font, &layer);
    constexpr double penWidth = 10;

    std::size_t frame = 0;
    for (auto _ : state) {
        const FigurePrimitives &next = frames[frame ^ 1];
        timeOnce(state, [&] {
            QPainter painter(&layer);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect &rect : drawn[frame])
                painter.fillRect(rect, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            for (const FigurePrimitives::Line &line : next.lines) {
                painter.setPen(QPen(line.colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawLine(line.line);
            }
            painter.setFont(font);
            painter.setPen(Qt::black);
            for (const FigurePrimitives::Text &text : next.texts)
                painter.drawText(QPointF(text.topLeft.x(), text.topLeft.y() + metrics.ascent()), text.text);
        });
        frame ^= 1;
    }
}

// The designed window at a ratio of 1, and a full-HD window on a 4K screen.
void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"w", "h", "dpr"})->Args({847, 630, 1})->Args({1920, 1080, 2});
    // A fixed count: a drag step takes microseconds and the repaint after it, which is not
    // timed, a thousand times that, so a minimum of timed seconds would run for minutes.
    benchmark->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
}

BENCHMARK(DragStep)->Apply(sizes);
BENCHMARK(Compose)->Apply(sizes);
BENCHMARK(ExposedRepaint)->Apply(sizes);
BENCHMARK(DragStepRepaint)->Apply(sizes);
BENCHMARK(DragStepRepaintOfDrawnTiles)->Apply(sizes);
BENCHMARK_CAPTURE(DragStepRepaintMarkedBy, WholeWindow, Marking::WholeWindow)->Apply(sizes);
BENCHMARK_CAPTURE(DragStepRepaintMarkedBy, Boxes, Marking::Boxes)->Apply(sizes);
BENCHMARK(CheckClick)->Apply(sizes);
BENCHMARK(FullRedraw)->Apply(sizes);
BENCHMARK(Floor)->Apply(sizes);

}

int main(int argc, char **argv)
{
    // The figures are of the raster path alone, never of a display server's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
