// What keeping the figure's words current costs a drag step: the step alone; the step with
// what the window runs after it, here with no assistive client listening; and the step with
// the update that a listening client gets, Qt's own delivery of the events aside, as if every
// step were told, and as the window paces it, at most once an announcement interval. The three
// alternate within one run, so that the machine's drift weighs on all alike. Apart, what a
// client's reading of the words costs, built once after a step.

#include "benchfigure.h"

#include "surface/runtimeerror.h"

#include <QAccessible>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The window a BenchFigure shows, the one Form1 while it lives.
Form1 &shownForm()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form1 *>(widget))
            return *form;
    throw std::runtime_error("the figure shows no window");
}

// Medians: a step that the scheduler or a page fault interrupts would weigh on a mean.
double medianMicroseconds(std::vector<Clock::duration> times)
{
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    return std::chrono::duration<double, std::micro>(times[times.size() / 2]).count();
}

void DescribedDragStep(benchmark::State &state)
{
    BenchFigure figure(QSize(int(state.range(0)), int(state.range(1))), qreal(state.range(2)));
    FigureAccessibility &accessibility = shownForm().accessibility();
    QAccessibleInterface *graphic = QAccessible::accessibleInterface(accessibility.graphicId());

    enum Kind { Bare, AsTheWindowRunsIt, Listening, KindCount };
    std::array<std::vector<Clock::duration>, KindCount> times;
    std::vector<Clock::duration> reading;
    std::size_t round = 0;
    for (auto _ : state) {
        // The vertex moves up, back, up again: which kind takes which direction rotates.
        for (std::size_t k = 0; k < KindCount; ++k) {
            const Kind kind = Kind((round + k) % KindCount);
            const auto start = Clock::now();
            figure.dragStep();
            clearFloatingPointStatus();
            if (kind == AsTheWindowRunsIt)
                accessibility.figureChanged();
            else if (kind == Listening)
                accessibility.update();
            const auto end = Clock::now();
            times[kind].push_back(end - start);
            if (kind == Listening)
                state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            figure.settle();
        }
        ++round;
        const auto start = Clock::now();
        benchmark::DoNotOptimize(graphic->text(QAccessible::Description));
        reading.push_back(Clock::now() - start);
    }
    const double bare = medianMicroseconds(times[Bare]);
    state.counters["bare_us"] = bare;
    state.counters["window_ratio"] = medianMicroseconds(times[AsTheWindowRunsIt]) / bare;
    state.counters["listening_us"] = medianMicroseconds(times[Listening]);
    state.counters["listening_ratio"] = medianMicroseconds(times[Listening]) / bare;
    // A listening client is told at most once an announcement interval (100 ms): under a drag
    // whose pointer moves every 4 ms, one step in 25 pays for the update.
    state.counters["listening_paced_ratio"] = 1 + (medianMicroseconds(times[Listening]) - bare) / bare * 4 / 100;
    state.counters["words_us"] = medianMicroseconds(reading);
}

BENCHMARK(DescribedDragStep)
    ->ArgNames({"w", "h", "dpr"})
    ->Args({847, 630, 1})
    ->Args({1920, 1080, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

}
