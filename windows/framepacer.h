#pragma once

#include <windows.h>

/// Paces a window's showing of a drag to the display's frames: a display shows no more
/// frames than its refresh rate, and pointer moves may come several times a frame. The
/// first change after a quiet frame is shown at once; later ones within the frame wait for
/// its end, when a one-shot timer shows them all in one paint.
class FramePacer
{
public:
    explicit FramePacer(HWND window);

    /// The timer whose message ends a frame in which changes wait.
    static constexpr UINT_PTR frameTimer = 2;

    /// Reads the refresh rate of the display that the window is on.
    void followDisplay();
    /// Whether changes made now may be shown now, a frame having passed since the window
    /// last showed its changes; when not, the timer is set for the frame's end.
    bool mayShowNow();
    /// The window showed every change now: nothing waits.
    void shown();
    bool waiting() const { return m_waiting; }

private:
    HWND m_window;
    LONGLONG m_ticksPerSecond;
    LONGLONG m_frameTicks = 0;
    LONGLONG m_lastShown = 0;
    bool m_waiting = false;
};
