// The yardstick for the Windows program: a bare Win32 window with the program's manifest,
// frame, size and controls, that draws nothing. What the program spends beyond it, at its
// start, in memory and on a drag, is the figure's.

#include "ui/formdesign.h"

#include <windows.h>
#include <commctrl.h>

#include <array>

namespace {

constexpr wchar_t title[] = L"三角形の辺の上にできる正方形の面積の比較";

struct Control
{
    const wchar_t *windowClass;
    const wchar_t *text;
    DWORD style;
    ui::ControlBox box;
};

// In the program's tab order and at its designed places, in pixels at 96 dpi. The texts are
// written out: the boxes' captions are made by the core library, which a yardstick does not link.
constexpr DWORD checkBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY;
constexpr std::array<Control, 5> controls{{
    {L"BUTTON", L"赤の正方形", checkBox, ui::CheckBoxes[0].place},
    {L"BUTTON", L"緑の正方形", checkBox, ui::CheckBoxes[1].place},
    {L"BUTTON", L"青の正方形", checkBox, ui::CheckBoxes[2].place},
    {L"STATIC", L"面積を表示したいものにチェックを入れる", label, ui::Label2Box},
    {L"STATIC", title, label, ui::Label1Box},
}};

int scaled(int pixels, UINT dotsPerInch)
{
    return MulDiv(pixels, int(dotsPerInch), 96);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        // A paint handler of its own, like the program's, so that its first paint can be timed.
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // The controls are Common Controls 6, as the manifest asks; the program links that library
    // too, so that in both the loader maps it before the entry point.
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    windowClassInfo.lpfnWndProc = windowProcedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClassInfo.lpszClassName = L"barewindow";
    RegisterClassExW(&windowClassInfo);

    const UINT dotsPerInch = GetDpiForSystem();
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, scaled(ui::DesignedClientWidth, dotsPerInch), scaled(ui::DesignedClientHeight, dotsPerInch)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dotsPerInch);
    HWND window = CreateWindowExW(0, windowClassInfo.lpszClassName, title, style, scaled(113, dotsPerInch) + frame.left,
                                  scaled(70, dotsPerInch) + frame.top, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    for (const Control &control : controls) {
        const ui::ControlBox &box = control.box;
        CreateWindowExW(0, control.windowClass, control.text, control.style, scaled(box.left, dotsPerInch),
                        scaled(box.top, dotsPerInch), scaled(box.width, dotsPerInch), scaled(box.height, dotsPerInch),
                        window, nullptr, instance, nullptr);
    }
    ShowWindow(window, showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
