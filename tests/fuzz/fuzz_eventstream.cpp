#include "bytestream.h"
#include "streamrun.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // libFuzzer ends the process with exit(), after which Qt's own statics are gone; an
    // application destroyed then would crash, so it lives until the process ends.
    static QApplication *application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
    return 0;
}

// Any byte string is a stream of user actions on a fresh window; a broken invariant is a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<stream::Event> events = stream::decode(data, size);
    if (const std::optional<stream::Failure> failure = stream::play(events)) {
        std::fprintf(stderr, "after event %lld: %s\nstream:\n%s\n", static_cast<long long>(failure->index + 1),
                     qPrintable(failure->message), qPrintable(stream::describe(events.mid(0, failure->index + 1))));
        std::abort();
    }
    return 0;
}
