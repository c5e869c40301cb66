/*
 * Generates seeded streams of events and words them for failure reports. Every choice draws from
 * one random engine, so adding, removing or reordering a single draw changes the rest of the
 * stream for a given seed. events assembles the stream from single events made by next and whole
 * drags made by backToBack, and sees to it that a huge window does not last. The describe
 * functions only read the events and never touch the generator.
 */
#include "streamevent.h"

#include <QStringList>

#include <array>
#include <random>

namespace stream {

namespace {

// Offsets that sit on, just inside and just outside the pick radius and move threshold of 1.
constexpr std::array<double, 13> criticalOffsets = {0, 0.5, -0.5, 0.99, -0.99, 1, -1, 1.01, -1.01,
                                                    0.7071, 0.49999997, 2.5, -3};
// Logical pixel coordinates far outside any client area the streams use, and its edges.
constexpr std::array<double, 7> outsidePixels = {-100000, -5000, -1, 0, 5000, 100000, 1e7};

class Generator
{
public:
    explicit Generator(std::uint32_t seed) : m_random(seed) {}

    QList<Event> events(int count)
    {
        QList<Event> events;
        // A huge window stays only for a few events.
        int eventsAtHugeSize = -1;
        while (events.size() < count) {
            // The counter is -1 while no huge size is pending and 0 right after a huge resize. The
            // next two passes raise it to 1 and 2, and the third puts in a small resize instead. A
            // pass that adds a whole drag counts once, a second huge resize restarts the count,
            // and an ordinary resize in between does not stop it.
            if (eventsAtHugeSize >= 0 && ++eventsAtHugeSize > 2) {
                events << resize(smallSize());
                eventsAtHugeSize = -1;
                continue;
            }
            // Now and then a drag comes back to back with a paint of Qt's own in it.
            if (pick(100) == 0) {
                events << backToBack();
                continue;
            }
            Event event = next();
            if (event.kind == Kind::Resize && isHuge(event.size))
                eventsAtHugeSize = 0;
            events << event;
        }
        // A drag added at the end can overshoot the count, so the list is cut; the last drag may
        // then lack its release.
        return events.mid(0, count);
    }

private:
    // Gives 0 to n - 1; n must be positive, as the remainder by zero is undefined.
    int pick(int n) { return int(m_random() % std::uint32_t(n)); }
    // The divisor is 2 to the power 32, so the fraction stays below 1 and high itself is not
    // reached. A draw of 2147483648 with the range -3 to 3 gives 0.
    double uniform(double low, double high)
    {
        return low + (high - low) * (double(m_random()) / 4294967296.0);
    }

    Event next()
    {
        // The bounds below are cumulative: 22% presses, 40% moves, 15% releases, 1% paints at
        // once, 6% clicks, 4% space keys, 3% activation events, 2% reactivations and 7% resizes.
        // Moving one bound changes two neighbouring shares. Presses and releases are drawn
        // independently, so streams also hold releases without a press and several presses in a
        // row.
        const int roll = pick(100);
        if (roll < 22)
            return pointer(Kind::Press);
        if (roll < 62)
            return pointer(Kind::Move);
        if (roll < 77)
            return pointer(Kind::Release);
        if (roll < 78)
            return paintAtOnce();
        Event event;
        if (roll < 84) {
            event.kind = Kind::ClickBox;
            event.box = pick(3);
        } else if (roll < 88) {
            event.kind = Kind::SpaceOnBox;
            event.box = pick(3);
        } else if (roll < 91) {
            event.kind = Kind::ActivateEvent;
        } else if (roll < 93) {
            event.kind = Kind::Reactivate;
        } else {
            return resize(pick(8) == 0 ? listedSize() : smallSize());
        }
        return event;
    }

    /// A repaint of the form or a control, or a press on a box, either of which Qt paints at once.
    Event paintAtOnce()
    {
        Event event;
        if (pick(2) == 0) {
            event.kind = Kind::Repaint;
            event.widget = pick(repaintedWidgets);
            return event;
        }
        event.kind = Kind::PressBox;
        event.box = pick(3);
        event.viaWindow = pick(2) == 0;
        // Pressed and released at once on the box itself is ClickBox.
        event.released = event.viaWindow && pick(2) == 0;
        return event;
    }

    /// A drag whose events reach the form back to back, before the window runs its queue, as a
    /// fast hand's do, with a paint of Qt's own among its steps.
    QList<Event> backToBack()
    {
        Event press = pointer(Kind::Press);
        press.target = Target::NearVertex;
        press.vertex = 1 + pick(3);
        // With both offsets within half a unit, the press is at most about 0.71 from the vertex,
        // inside the pick radius of 1.
        press.x = uniform(-0.5, 0.5);
        press.y = uniform(-0.5, 0.5);
        // QTest input through the window lets pending events run, which would break up the
        // back-to-back order; the moves copy this setting from the press.
        press.viaWindow = false;
        QList<Event> events{press};
        const auto steps = [&] {
            // Counting down to 0 inclusive gives one to three moves, never none. With a press, two
            // such runs, the paint and a release, a drag has five to nine events.
            for (int i = pick(3); i >= 0; --i) {
                Event step = press;
                step.kind = Kind::Move;
                step.target = Target::GridPoint;
                step.x = pick(25) - 12;
                step.y = pick(17) - 8;
                events << step;
            }
        };
        steps();
        events << paintAtOnce();
        steps();
        Event release = pointer(Kind::Release);
        // Only the button is matched to the press; the release keeps its own random target,
        // modifiers and route.
        release.button = press.button;
        events << release;
        return events;
    }

    Event pointer(Kind kind)
    {
        Event event;
        event.kind = kind;
        event.button = pick(buttonCount);
        // A quarter of the events draw a modifier set from 0 to 31, where 0 again means none held.
        event.modifiers = pick(4) == 0 ? pick(1 << modifierBits) : 0;
        event.viaWindow = pick(2) == 0;
        const int roll = pick(10);
        if (roll < 4) {
            event.target = Target::NearVertex;
            event.vertex = 1 + pick(3);
            // x and y choose independently between a critical and a uniform offset, so the
            // distance to the vertex can be critical as well: (1, 0) lies exactly at 1, while
            // (0.7071, 0.7071) lies just inside, at about 0.99999.
            event.x = pick(2) ? criticalOffsets[pick(criticalOffsets.size())] : uniform(-3, 3);
            event.y = pick(2) ? criticalOffsets[pick(criticalOffsets.size())] : uniform(-3, 3);
        } else if (roll < 6) {
            event.target = Target::GridPoint;
            event.x = pick(33) - 16;
            event.y = pick(25) - 12;
        } else if (roll < 7) {
            event.target = Target::HalfUnit;
            // Read as two bits: 1 moves x by half a unit, 2 moves y, 3 moves both. Starting from 1
            // rules out the case where neither moves, which would be a plain grid point.
            const int half = 1 + pick(3);
            event.x = pick(33) - 16 + ((half & 1) ? 0.5 : 0);
            event.y = pick(25) - 12 + ((half & 2) ? 0.5 : 0);
        } else if (roll < 9) {
            event.target = Target::Anywhere;
            event.x = uniform(0, 1);
            event.y = uniform(0, 1);
        } else {
            event.target = Target::Outside;
            event.x = pick(2) ? outsidePixels[pick(outsidePixels.size())] : uniform(-300, 700);
            event.y = pick(2) ? outsidePixels[pick(outsidePixels.size())] : uniform(-300, 700);
        }
        return event;
    }

    // Widths run from 20 to 319 and heights from 20 to 239, so this size is never huge and can
    // safely end a huge spell.
    QSize smallSize() { return QSize(20 + pick(300), 20 + pick(220)); }

    QSize listedSize()
    {
        const QList<QSize> listed = listedSizes();
        const QSize size = listed[pick(int(listed.size()))];
        // A huge window is costly to draw on: it comes up a quarter as often as the others.
        return !isHuge(size) || pick(4) == 0 ? size : smallSize();
    }

    // Of the listed sizes only 4000x3000, with twelve million pixels, passes the limit; 10x2000
    // has just 20000. The product is taken in 64 bits so that large sides cannot overflow an int.
    static bool isHuge(const QSize &size) { return size.width() * qint64(size.height()) > 1000000; }

    static Event resize(const QSize &size)
    {
        Event event;
        event.kind = Kind::Resize;
        event.size = size;
        return event;
    }

    std::mt19937 m_random;
};

// The leading plus lets the result follow a button name directly: bits 0 and 1 give
// "+Shift+Control", hence "Left+Shift+Control", and no bits give an empty string.
QString modifierText(int modifiers)
{
    static const std::array<const char *, modifierBits> names = {"Shift", "Control", "Alt", "Meta", "Keypad"};
    QStringList held;
    for (int bit = 0; bit < modifierBits; ++bit)
        if (modifiers & (1 << bit))
            held << QString::fromLatin1(names[std::size_t(bit)]);
    return held.isEmpty() ? QString() : QLatin1Char('+') + held.join(QLatin1Char('+'));
}

QString pointerText(const Event &event)
{
    // Full precision matters in a report: 0.49999997 must not be printed as 0.5, which could round
    // to another grid point.
    const QString x = QString::number(event.x, 'g', 17);
    const QString y = QString::number(event.y, 'g', 17);
    switch (event.target) {
    case Target::NearVertex:
        return QStringLiteral("vertex %1 + (%2, %3)").arg(event.vertex).arg(x, y);
    case Target::GridPoint:
    case Target::HalfUnit:
        return QStringLiteral("world (%1, %2)").arg(x, y);
    case Target::Anywhere:
        return QStringLiteral("client fraction (%1, %2)").arg(x, y);
    case Target::Outside:
        return QStringLiteral("pixel (%1, %2)").arg(x, y);
    }
    return QString();
}

}

QList<QSize> listedSizes()
{
    return {QSize(0, 0), QSize(0, 150), QSize(200, 0), QSize(1, 1), QSize(10, 2000), QSize(4000, 3000)};
}

QList<Event> generate(std::uint32_t seed, int count)
{
    return Generator(seed).events(count);
}

QString describe(const Event &event)
{
    static const std::array<const char *, buttonCount> buttons = {"Left", "Right", "Middle", "Back", "Forward"};
    const QString how = event.viaWindow ? QStringLiteral("through the window") : QStringLiteral("sent to the form");
    // Built for every kind, even those without a button, so button must be a valid index in each
    // event; the default of 0 is.
    const QString button = QString::fromLatin1(buttons[std::size_t(event.button)]) + modifierText(event.modifiers);
    switch (event.kind) {
    case Kind::Press:
        return QStringLiteral("press %1 at %2, %3").arg(button, pointerText(event), how);
    case Kind::Move:
        return QStringLiteral("move (%1 held) to %2, %3").arg(button, pointerText(event), how);
    case Kind::Release:
        return QStringLiteral("release %1 at %2, %3").arg(button, pointerText(event), how);
    case Kind::ClickBox:
        return QStringLiteral("click Check%1").arg(event.box + 1);
    case Kind::SpaceOnBox:
        return QStringLiteral("space on Check%1").arg(event.box + 1);
    case Kind::ActivateEvent:
        return QStringLiteral("WindowActivate sent to the form");
    case Kind::Reactivate:
        return QStringLiteral("deactivate and activate the window");
    case Kind::Resize:
        return QStringLiteral("resize to %1x%2").arg(event.size.width()).arg(event.size.height());
    case Kind::Repaint: {
        static const std::array<const char *, repaintedWidgets> widgets = {"the form", "Label1", "Label2",
                                                                          "Check1", "Check2", "Check3"};
        return QStringLiteral("repaint %1").arg(QLatin1String(widgets[std::size_t(event.widget)]));
    }
    case Kind::PressBox:
        if (!event.viaWindow)
            return QStringLiteral("press Check%1, sent to the box, and hold").arg(event.box + 1);
        return QStringLiteral("%1 Check%2 through the window")
            .arg(event.released ? QStringLiteral("click") : QStringLiteral("press and hold"))
            .arg(event.box + 1);
    }
    return QString();
}

QString describe(const QList<Event> &events)
{
    QStringList lines;
    for (qsizetype i = 0; i < events.size(); ++i)
        lines << QStringLiteral("  %1. %2").arg(i + 1).arg(describe(events[i]));
    return lines.join(QLatin1Char('\n'));
}

}
