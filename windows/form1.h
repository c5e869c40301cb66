#pragma once

#include "figureaccessible.h"
#include "framepacer.h"
#include "gdisurface.h"
#include "scene/scenestate.h"
#include "ui/formdesign.h"

#include <windows.h>

#include <array>

/// The window: owns the scene and the surface, builds the controls, and forwards every
/// event to the program's handlers.
class Form1
{
public:
    /// Creates the window at its designed client size for the system's resolution, within the
    /// screen's work area, and runs the Load handler before the window is shown.
    static Form1 &create(HINSTANCE instance);

    HWND window() const { return m_window; }
    /// Shows the window; its activation gives Check1 the focus.
    void show(int showCommand);

private:
    explicit Form1(HWND window);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// The subclass of the box at the index given, 0 for Check1.
    static LRESULT CALLBACK checkBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR index, DWORD_PTR form);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    /// Makes the controls at their places for the window's resolution, in their fonts.
    void buildControls();
    /// The figure for screen readers, made on the first call; none when it cannot be made.
    FigureAccessible *accessible();
    /// Makes the controls' fonts for the window's resolution; returns the ones they replace.
    std::array<HFONT, 3> makeFonts();
    /// Label1's place, as tall as the title's line in its font.
    ui::ControlBox label1Box() const;
    /// Places the controls again and gives them fonts at a new resolution.
    void layOutControls();
    /// When the window shows what a handler changed: at once, or with the drag's other
    /// moves at most once a display frame.
    enum class Showing { AtOnce, PacedToFrames };
    /// Runs a handler, then repaints what it changed and tells assistive technology.
    template <typename Handler>
    void handle(const char *event, Handler &&handler, Showing showing = Showing::AtOnce);
    /// Repaints every change that the window does not show yet.
    void showChanges();
    void resized();
    void activated();
    /// The Click handler after any change of a box, by mouse, key or assistive software.
    void checkStatesMayHaveChanged();
    void mouseDown(LPARAM position);
    void mouseMove(LPARAM position);
    void mouseUp(WPARAM buttons);
    HBRUSH controlColours(HDC dc, HWND control);

    HWND m_window;
    HWND m_label1 = nullptr;
    HWND m_label2 = nullptr;
    std::array<HWND, 3> m_checkBoxes{};
    HWND m_focus = nullptr;
    int m_dotsPerInch = 96;
    HFONT m_titleFont = nullptr;
    HFONT m_checkBoxFont = nullptr;
    HFONT m_windowFont = nullptr;
    HBRUSH m_label1Background = nullptr;
    std::array<HBRUSH, 3> m_tints{};

    SceneState m_scene;
    GdiSurface m_surface;
    FramePacer m_pacer;
    Reference<FigureAccessible> m_accessible;
    /// Load, Resize, Activate at start, whatever order the system's messages come in.
    bool m_resized = false;
    bool m_activationWaits = false;
};
