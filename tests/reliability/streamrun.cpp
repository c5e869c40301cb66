/*
 * Plays a stream against a form made for that run alone and reports the first failed check or
 * escaped exception with the event's index. shrink knows nothing of forms: it only asks its
 * predicate about shorter lists, and the caller's predicate may play each one again.
 */
#include "streamrun.h"

#include "figurecheck.h"
#include "formdriver.h"

#include "app/form1.h"

#include <QtGlobal>

namespace stream {

namespace {

// Presses and moves far outside the window are the point of many events; QTest warns about
// each of them, and that is all the warning says.
class OutsideWarningFilter
{
public:
    // Qt takes a plain function pointer as handler, which cannot carry an object, so filter finds
    // the previous handler through the static copy. The member serves to put it back.
    OutsideWarningFilter() : m_previous(qInstallMessageHandler(&filter)) { s_previous = m_previous; }
    ~OutsideWarningFilter() { qInstallMessageHandler(m_previous); }
    OutsideWarningFilter(const OutsideWarningFilter &) = delete;
    OutsideWarningFilter &operator=(const OutsideWarningFilter &) = delete;

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.contains(QLatin1String("occurs outside target window")))
            return;
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous;
    static inline QtMessageHandler s_previous = nullptr;
};

}

std::optional<Failure> play(const QList<Event> &events)
{
    // Locals are destroyed in reverse order: the check goes before the form and the reports it
    // refers to, and the form's closing still runs under the filter.
    const OutsideWarningFilter filter;
    StandardErrorCapture reports;
    Form1 form;
    FigureCheck check(form, reports);
    start(form);
    if (auto violation = check.afterStart())
        return Failure{-1, *violation};
    for (qsizetype i = 0; i < events.size(); ++i) {
        check.before(events[i]);
        try {
            deliver(form, events[i]);
        } catch (const std::exception &error) {
            return Failure{i, QStringLiteral("an exception passed the event boundary: %1").arg(QString::fromUtf8(error.what()))};
        } catch (...) {
            return Failure{i, QStringLiteral("an unknown exception passed the event boundary")};
        }
        if (auto violation = check.after(events[i]))
            return Failure{i, *violation};
    }
    return std::nullopt;
}

// The list passed in must already fail, as this is not tested here.
QList<Event> shrink(QList<Event> events, const std::function<bool(const QList<Event> &)> &fails)
{
    // Leave out ever smaller chunks; whenever the rest still fails, keep the rest.
    qsizetype chunks = 2;
    while (events.size() >= 2) {
        // Rounded up, so five events in two chunks are split into three and two.
        const qsizetype chunk = (events.size() + chunks - 1) / chunks;
        bool reduced = false;
        for (qsizetype start = 0; start < events.size(); start += chunk) {
            QList<Event> rest = events.mid(0, start) + events.mid(start + chunk);
            if (fails(rest)) {
                events = rest;
                // One chunk is gone, so one fewer keeps the remaining chunks at about their size.
                chunks = std::max<qsizetype>(chunks - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (chunk == 1)
                break;
            // Capping at the number of events brings the chunk size down to 1; a full pass without
            // success at that size ends the search.
            chunks = std::min(chunks * 2, events.size());
        }
    }
    return events;
}

}
