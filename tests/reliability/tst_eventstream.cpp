#include "streamrun.h"

#include <QtTest>

#include <cstdlib>

namespace {

// Enough events per seed to wander far from the starting triangle and back.
constexpr int eventsPerSeed = 2000;
constexpr int defaultTotalEvents = 100000;

int totalEvents()
{
    // Under the sanitizers every event is many times slower; the build lowers the count there.
    const QByteArray configured = qgetenv("PYTHAGORAS_STREAM_EVENTS");
    return configured.isEmpty() ? defaultTotalEvents : configured.toInt();
}

}

/// Random streams of user actions on a real window, with paints that Qt makes by itself among
/// them: after every event the scene keeps its invariants, nothing is reported but what the
/// event must report, and the picture is the figure of the stored triangle with the checked
/// areas; once repainted, the screen shows what a repaint of the whole window shows.
class EventStream : public QObject
{
    Q_OBJECT

private slots:
    void randomStreamsKeepTheFigure();
};

void EventStream::randomStreamsKeepTheFigure()
{
    const int seeds = std::max(1, totalEvents() / eventsPerSeed);
    for (int seed = 1; seed <= seeds; ++seed) {
        const QList<stream::Event> events = stream::generate(std::uint32_t(seed), eventsPerSeed);
        const std::optional<stream::Failure> failure = stream::play(events);
        if (!failure)
            continue;
        // The events after the failing one cannot matter; shrink what led to it, keeping
        // to the same kind of failure.
        const QString kind = failure->message.section(QLatin1Char(':'), 0, 0);
        const QList<stream::Event> shortest = stream::shrink(events.mid(0, failure->index + 1), [&](const QList<stream::Event> &candidate) {
            const std::optional<stream::Failure> again = stream::play(candidate);
            return again && again->message.section(QLatin1Char(':'), 0, 0) == kind;
        });
        const std::optional<stream::Failure> replayed = stream::play(shortest);
        QFAIL(qPrintable(QStringLiteral("seed %1 fails after event %2: %3\nshortest failing stream (%4 events), %5:\n%6")
                             .arg(seed)
                             .arg(failure->index + 1)
                             .arg(failure->message)
                             .arg(shortest.size())
                             .arg(replayed ? replayed->message : QStringLiteral("passes when replayed alone"))
                             .arg(stream::describe(shortest))));
    }
    qInfo("%d events in %d streams", seeds * eventsPerSeed, seeds);
}

QTEST_MAIN(EventStream)
#include "tst_eventstream.moc"
