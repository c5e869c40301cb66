#pragma once

#include "streamevent.h"

#include <functional>
#include <optional>

namespace stream {

struct Failure
{
    qsizetype index; ///< of the event after which a check failed; -1 at start-up
    QString message;
};

/// Starts a fresh window, delivers the events one by one and checks after each.
std::optional<Failure> play(const QList<Event> &events);

/// Delta debugging: a shortest sublist (no single event can be left out) that still fails.
QList<Event> shrink(QList<Event> events, const std::function<bool(const QList<Event> &)> &fails);

}
