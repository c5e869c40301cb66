// Starts a program and reports how long it took until its figure showed on the screen: the
// first screenshot with a pixel of the figure's blue. Prints "PID MILLISECONDS" and leaves
// the program running for the measurements that follow.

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

}

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: firstpaint PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (showsBlue(screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32))) {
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
        if (showsBlue(screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32))) {
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
            std::printf("%d %.1f\n", int(pid), elapsed.count());
            return 0;
        }
    }
    std::fprintf(stderr, "no figure within 20 seconds\n");
    return 1;
}
