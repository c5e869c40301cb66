// Starts a program and reports how long it took until its figure showed on the screen: the
// first look at the screen that finds a pixel of the figure's blue, and how much processor
// time all its threads had taken by then. Prints "PID MILLISECONDS CPU_MILLISECONDS" and
// leaves the program running for the measurements that follow.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char **environ;

namespace {

bool showsBlue(const QImage &shot)
{
    for (int y = 0; y < shot.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0x0000FF)
                return true;
        }
    }
    return false;
}

// Rows 32 pixels apart across the screen: each blue side of the figure is at least 198
// pixels long and one of them is upright, so it crosses a row. Reading rows instead of the
// whole screen keeps each look short and leaves the X server to the program being timed.
bool screenShowsBlue(QScreen &screen)
{
    const QRect area = screen.geometry();
    for (int y = area.top(); y <= area.bottom(); y += 32) {
        if (showsBlue(screen.grabWindow(0, area.left(), y, area.width(), 1).toImage().convertToFormat(QImage::Format_RGB32)))
            return true;
    }
    return false;
}

// The scheduler's count in nanoseconds, whose first field is the time on a processor: finer
// than the clock ticks of /proc/PID/stat, which would round a start to tens of milliseconds.
double cpuMilliseconds(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    double total = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstpaint PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (screenShowsBlue(*screen)) {
        std::fprintf(stderr, "the screen shows blue before the program starts\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    // The program outlives this probe, so it must not hold the probe's output open.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[1], std::strerror(spawned));
        return 2;
    }
    const auto limit = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        if (screenShowsBlue(*screen)) {
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            std::printf("%d %.1f %.1f\n", int(pid), elapsed.count(), cpuMilliseconds(pid));
            return 0;
        }
    }
    std::fprintf(stderr, "no figure within 20 seconds\n");
    return 1;
}
