#include "framepacer.h"

namespace {

// What a display reports as its default rate, and what one that reports none is taken to show.
constexpr DWORD assumedRefreshRate = 60;

LONGLONG now()
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

}

FramePacer::FramePacer(HWND window) : m_window(window)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_ticksPerSecond = frequency.QuadPart;
    m_frameTicks = m_ticksPerSecond / assumedRefreshRate;
}

void FramePacer::followDisplay()
{
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    DWORD rate = assumedRefreshRate;
    // 0 and 1 stand for the hardware's default rate.
    if (GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor)
        && EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
        rate = mode.dmDisplayFrequency;
    m_frameTicks = m_ticksPerSecond / rate;
}

bool FramePacer::mayShowNow()
{
    const LONGLONG waited = now() - m_lastShown;
    if (waited >= m_frameTicks)
        return true;
    if (!m_waiting) {
        // Rounded up, so that the timer never comes before the frame's end; the system makes
        // any time below its minimum, 10 ms, that minimum.
        const LONGLONG left = m_frameTicks - waited;
        const UINT milliseconds = UINT((left * 1000 + m_ticksPerSecond - 1) / m_ticksPerSecond);
        m_waiting = SetTimer(m_window, frameTimer, milliseconds, nullptr) != 0;
        // Without a timer nothing could show the changes later: they are shown now.
        if (!m_waiting)
            return true;
    }
    return false;
}

void FramePacer::shown()
{
    m_lastShown = now();
    if (m_waiting) {
        KillTimer(m_window, frameTimer);
        m_waiting = false;
    }
}
