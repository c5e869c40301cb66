// The persistent layer's first fill in a new process, with its pages taken by a fault each
// as the fill reaches them and with the kernel providing them in one call beforehand
// (provideImagePages). Only a new process has fresh pages to fault in, so with no argument it
// starts itself in turn with each way, 40 times, and prints the medians; with "faults" or
// "provided" it times that way once and prints the milliseconds.

#include "app/raster/imagepages.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int Starts = 40;

double timeFirstFill(bool provided)
{
    const auto start = std::chrono::steady_clock::now();
    QImage layer(847, 630, QImage::Format_RGB32);
    if (provided)
        provideImagePages(layer);
    layer.fill(Qt::white);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// One start of this program in the given way; its milliseconds, or a negative number when it failed.
double timeInNewProcess(const char *self, const char *way)
{
    int output[2];
    if (pipe(output) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::array<char *, 3> arguments = {const_cast<char *>(self), const_cast<char *>(way), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string printed;
    std::array<char, 64> buffer{};
    for (ssize_t got; (got = read(output[0], buffer.data(), buffer.size())) > 0;)
        printed.append(buffer.data(), std::size_t(got));
    close(output[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::stod(printed);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char *argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "faults") == 0 || std::strcmp(argv[1], "provided") == 0)) {
        std::printf("%.3f\n", timeFirstFill(std::strcmp(argv[1], "provided") == 0));
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: layerpages [faults|provided]\n");
        return 2;
    }
    std::vector<double> byFaults, provided;
    for (int i = 0; i < Starts; ++i) {
        byFaults.push_back(timeInNewProcess(argv[0], "faults"));
        provided.push_back(timeInNewProcess(argv[0], "provided"));
        if (byFaults.back() < 0 || provided.back() < 0) {
            std::fprintf(stderr, "layerpages: a start of %s failed\n", argv[0]);
            return 1;
        }
    }
    std::printf("the persistent layer's first fill, medians of %d new processes each:\n", Starts);
    std::printf("  pages by a fault each:      %.2f ms\n", median(byFaults));
    std::printf("  pages provided in one call: %.2f ms\n", median(provided));
    return 0;
}
