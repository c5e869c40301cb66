#pragma once

#include <cstdio>
#include <string>

/// What the program writes to standard error while it lives, at the file descriptor: the event
/// boundary reports through the C library, past any stream of C++'s. Qt's own messages go on
/// to the standard error from before, and Qt Test logs to standard output, so nothing of
/// theirs is captured.
class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    /// All that was written since the capture began.
    std::string text() const;
    /// What was written since the last call.
    std::string take();

private:
    std::FILE *m_captured;
    int m_previous;
    std::size_t m_taken = 0;
};
