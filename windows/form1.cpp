#include "form1.h"

#include "interaction/vertexdrag.h"
#include "scene/sceneinitialiser.h"
#include "ui/formdesign.h"
#include "ui/eventboundary.h"
#include "ui/redrawcycle.h"
#include "surface/runtimeerror.h"
#include "widetext.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

namespace {

const wchar_t windowClass[] = L"pythagoras.Form1";
const wchar_t programFace[] = L"Pythagoras Gothic";

// The designed client area's top-left corner on the screen, in pixels at 96 dots per inch.
constexpr POINT designedPlace{113, 70};

// The window's title and Label1's text, converted once.
const std::wstring &title()
{
    static const std::wstring text = wideText(ui::WindowTitle);
    return text;
}

int scaled(int pixels, int dotsPerInch)
{
    return MulDiv(pixels, dotsPerInch, 96);
}

ui::ControlBox scaled(const ui::ControlBox &box, int dotsPerInch)
{
    return {scaled(box.left, dotsPerInch), scaled(box.top, dotsPerInch), scaled(box.width, dotsPerInch),
            scaled(box.height, dotsPerInch)};
}

// Pixel sizes as designed at 96 dots per inch; a negative height is the characters' own.
HFONT gothic(const ui::ControlFont &font, int dotsPerInch)
{
    return CreateFontW(-scaled(font.pixelSize, dotsPerInch), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, programFace);
}

bool isPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN
           || message == WM_XBUTTONDOWN || message == WM_LBUTTONDBLCLK;
}

bool isRelease(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP || message == WM_XBUTTONUP;
}

}

Form1 &Form1::create(HINSTANCE instance)
{
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof windowClassInfo;
    // A device context of the window's own, which keeps what is selected into it: under Wine a
    // context from the system's cache is reset at each GetDC, its font realised anew and the
    // X resources read again from their files, some 60 us of each paint of a drag.
    windowClassInfo.style = CS_OWNDC;
    windowClassInfo.lpfnWndProc = windowProcedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.lpszClassName = windowClass;
    RegisterClassExW(&windowClassInfo);

    // The designed client size at the system's resolution, frame and all, within the work
    // area of the screen: too large a window opens at the size that fits, and the figure follows.
    const UINT dotsPerInch = GetDpiForSystem();
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, scaled(ui::DesignedClientWidth, int(dotsPerInch)), scaled(ui::DesignedClientHeight, int(dotsPerInch))};
    AdjustWindowRectExForDpi(&frame, style, FALSE, 0, dotsPerInch);
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const LONG width = std::min(frame.right - frame.left, workArea.right - workArea.left);
    const LONG height = std::min(frame.bottom - frame.top, workArea.bottom - workArea.top);
    const LONG left = std::clamp(LONG(scaled(designedPlace.x, int(dotsPerInch))) + frame.left, workArea.left,
                                 workArea.right - width);
    const LONG top = std::clamp(LONG(scaled(designedPlace.y, int(dotsPerInch))) + frame.top, workArea.top,
                                workArea.bottom - height);
    HWND window = CreateWindowExW(0, windowClass, title().c_str(), style, left, top, width, height, nullptr, nullptr,
                                  instance, nullptr);
    if (!window)
        throw RuntimeError("Load", "the window cannot be made");
    return *reinterpret_cast<Form1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

Form1::Form1(HWND window)
    : m_window(window), m_surface(window), m_pacer(window)
{
}

void Form1::show(int showCommand)
{
    ShowWindow(m_window, showCommand);
}

LRESULT CALLBACK Form1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window lives as long as the program: the form is made with it and never freed.
    auto *form = reinterpret_cast<Form1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        form = new Form1(window);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->handleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Form1::checkBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                                          DWORD_PTR form)
{
    // The box as the system's object says it, described in the figure's words for its square.
    if (message == WM_GETOBJECT && LONG(lParam) == LONG(OBJID_CLIENT))
        if (FigureAccessible *accessible = reinterpret_cast<Form1 *>(form)->accessible())
            return accessible->answerForCheckBox(index, wParam);
    const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
    // A box's state changes through this message, whoever changes it: the box itself on a
    // click or the space key, or an assistive tool.
    if (message == BM_SETCHECK)
        reinterpret_cast<Form1 *>(form)->checkStatesMayHaveChanged();
    return result;
}

LRESULT Form1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (isPress(message)) {
        mouseDown(lParam);
        return message == WM_XBUTTONDOWN ? TRUE : 0;
    }
    if (isRelease(message)) {
        mouseUp(wParam);
        return message == WM_XBUTTONUP ? TRUE : 0;
    }
    switch (message) {
    case WM_CREATE:
        m_dotsPerInch = int(GetDpiForWindow(m_window));
        dispatch("Load", [&] {
            buildControls();
            // As on the desktop, Load runs at the designed size before the window has one of its own.
            m_surface.resize(scaled(ui::DesignedClientWidth, m_dotsPerInch), scaled(ui::DesignedClientHeight, m_dotsPerInch),
                             m_dotsPerInch);
            scene::Load(m_scene, m_surface);
        });
        return 0;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            resized();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(m_window, focus))
                m_focus = focus;
            return 0;
        }
        // The control that had the focus gets it back, not the window.
        SetFocus(m_focus ? m_focus : m_checkBoxes[0]);
        activated();
        return 0;
    case WM_DPICHANGED: {
        m_dotsPerInch = HIWORD(wParam);
        layOutControls();
        const RECT &suggested = *reinterpret_cast<const RECT *>(lParam);
        RECT before{};
        GetClientRect(m_window, &before);
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT after{};
        GetClientRect(m_window, &after);
        // A client area of the same pixels at another resolution is a resize of its logical size.
        if (EqualRect(&before, &after))
            resized();
        return 0;
    }
    case WM_MOUSEMOVE:
        mouseMove(lParam);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            checkStatesMayHaveChanged();
        return 0;
    case WM_CTLCOLORSTATIC:
        if (HBRUSH brush = controlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_TIMER:
        if (wParam == FramePacer::frameTimer) {
            // A timer's message that was queued before the changes were shown finds none waiting.
            if (m_pacer.waiting())
                showChanges();
            return 0;
        }
        if (wParam == FigureAccessible::announcementTimer && m_accessible) {
            dispatch("Describe", [&] { m_accessible->announcementIntervalEnded(); });
            return 0;
        }
        break;
    case WM_GETOBJECT:
        if (LONG(lParam) != LONG(OBJID_CLIENT))
            break;
        if (FigureAccessible *figure = accessible())
            return figure->answer(wParam);
        break;
    case WM_ERASEBKGND:
        // Every pixel of the client area is painted from the surface's layers.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_window, &paint);
        m_surface.paint(dc, paint.rcPaint);
        EndPaint(m_window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

FigureAccessible *Form1::accessible()
{
    // Made when a client first asks: until then nobody listens, and a drag step costs nothing here.
    if (!m_accessible)
        dispatch("Accessible", [&] {
            m_accessible.reset(new FigureAccessible(
                m_window, m_checkBoxes, [this] { return ui::descriptionInputs(m_scene, m_surface); },
                [this](const ui::DescriptionInputs &inputs) { return ui::describeFigure(m_scene, inputs.checks); }));
        });
    return m_accessible.get();
}

void Form1::buildControls()
{
    makeFonts();
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_window, GWLP_HINSTANCE));
    // Made where they belong, in their fonts: under Wine each move of a control afterwards
    // is a round of messages and requests to its server, about a millisecond at the start.
    const auto make = [&](const wchar_t *windowClass, const std::wstring &text, DWORD style, const ui::ControlBox &box,
                          HFONT font, HMENU identifier) {
        const ui::ControlBox place = scaled(box, m_dotsPerInch);
        HWND control = CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, place.left,
                                       place.top, place.width, place.height, m_window, identifier, instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return control;
    };
    // Made in tab order, so that Tab runs Check1, Check2, Check3 and round again.
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) {
        const ui::CheckBoxDesign &design = ui::CheckBoxes[i];
        m_checkBoxes[i] = make(L"BUTTON", wideText(ui::checkBoxCaption(design.box)), WS_TABSTOP | BS_AUTOCHECKBOX,
                               design.place, m_checkBoxFont, reinterpret_cast<HMENU>(i + 1));
        SetWindowSubclass(m_checkBoxes[i], checkBoxProcedure, i, reinterpret_cast<DWORD_PTR>(this));
        m_tints[i] = CreateSolidBrush(design.tint);
    }
    // SS_NOTIFY: a press on a label belongs to it, and a vertex under it cannot be picked there.
    // The instruction is in the window's font, which wraps it into two lines within its box.
    m_label2 = make(L"STATIC", wideText(ui::Label2Text), SS_LEFT | SS_NOTIFY, ui::Label2Box, m_windowFont, nullptr);
    m_label1 = make(L"STATIC", title(), SS_LEFT | SS_NOTIFY, label1Box(), m_titleFont, nullptr);
    m_label1Background = CreateSolidBrush(ui::Label1Background);
}

std::array<HFONT, 3> Form1::makeFonts()
{
    const std::array<HFONT, 3> previous{m_titleFont, m_checkBoxFont, m_windowFont};
    m_titleFont = gothic(ui::Label1Font, m_dotsPerInch);
    m_checkBoxFont = gothic(ui::CheckBoxFont, m_dotsPerInch);
    m_windowFont = gothic(ui::WindowFont, m_dotsPerInch);
    return previous;
}

ui::ControlBox Form1::label1Box() const
{
    // The title label's designed height is that of one line of the designed face; it grows
    // to the line height of the face that stands in for it. Measured in the window's own
    // context, which keeps what is selected into it: the font is put back.
    HDC dc = GetDC(m_window);
    HGDIOBJ previous = SelectObject(dc, m_titleFont);
    RECT text{0, 0, scaled(ui::Label1Box.width, m_dotsPerInch), 0};
    DrawTextW(dc, title().c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
    ui::ControlBox label1 = ui::Label1Box;
    label1.height = std::max(label1.height, MulDiv(text.bottom, 96, m_dotsPerInch));
    return label1;
}

void Form1::layOutControls()
{
    // The fonts of the resolution before go once the controls have the new ones.
    const std::array<HFONT, 3> previousFonts = makeFonts();
    const auto place = [&](HWND control, const ui::ControlBox &box, HFONT font) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const ui::ControlBox place = scaled(box, m_dotsPerInch);
        SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(control, nullptr, TRUE);
    };
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i)
        place(m_checkBoxes[i], ui::CheckBoxes[i].place, m_checkBoxFont);
    place(m_label2, ui::Label2Box, m_windowFont);
    place(m_label1, label1Box(), m_titleFont);
    for (HFONT font : previousFonts)
        if (font)
            DeleteObject(font);
}

template <typename Handler>
void Form1::handle(const char *event, Handler &&handler, Showing showing)
{
    dispatch(event, handler);
    // Also after an abandoned handler: whatever it drew before the error is shown, and the
    // words follow.
    if (showing == Showing::AtOnce || m_pacer.mayShowNow())
        showChanges();
    if (m_accessible)
        dispatch(event, [&] { m_accessible->figureChanged(); });
}

void Form1::showChanges()
{
    m_surface.showChanges();
    m_pacer.shown();
}

void Form1::resized()
{
    RECT client{};
    GetClientRect(m_window, &client);
    handle("Resize", [&] {
        m_surface.resize(client.right, client.bottom, m_dotsPerInch);
        ui::Resize(m_scene, m_surface);
    });
    m_resized = true;
    if (m_activationWaits) {
        m_activationWaits = false;
        activated();
    }
}

void Form1::activated()
{
    // The system may activate the window before it first sizes it; Activate follows Resize.
    if (!m_resized) {
        m_activationWaits = true;
        return;
    }
    handle("Activate", [&] { ui::Activate(m_scene, m_surface); });
}

void Form1::checkStatesMayHaveChanged()
{
    // All three first: the Click handler reads every box, also those whose change comes next.
    std::array<LRESULT, 3> states{};
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i)
        states[i] = SendMessageW(m_checkBoxes[i], BM_GETCHECK, 0, 0);
    const std::array<LRESULT, 3> before = m_surface.checkStates();
    m_surface.setCheckStates(states);
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) {
        if (states[i] != before[i])
            handle("Click", [&] { ui::Click(m_scene, m_surface); });
    }
}

void Form1::mouseDown(LPARAM position)
{
    // Moves and the release reach the window also outside it until every button is up.
    SetCapture(m_window);
    // The window may have moved to another display since the last drag.
    m_pacer.followDisplay();
    const GdiSurface::WorldPoint world = m_surface.deviceToWorld(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    handle("MouseDown", [&] { interaction::MouseDown(m_scene, m_surface, world.x, world.y); });
}

void Form1::mouseMove(LPARAM position)
{
    const GdiSurface::WorldPoint world = m_surface.deviceToWorld(GET_X_LPARAM(position), GET_Y_LPARAM(position));
    // A display shows one frame of a drag's several moves: the rest would be painted for nothing.
    handle("MouseMove", [&] { interaction::MouseMove(m_scene, m_surface, world.x, world.y); },
           Showing::PacedToFrames);
}

void Form1::mouseUp(WPARAM buttons)
{
    if (!(buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2)))
        ReleaseCapture();
    dispatch("MouseUp", [&] { interaction::MouseUp(m_scene); });
    // Where the drag ends is shown now, not at the end of its frame.
    if (m_pacer.waiting())
        showChanges();
}

HBRUSH Form1::controlColours(HDC dc, HWND control)
{
    // The designed backgrounds are light whatever the system's colours; their texts black.
    HBRUSH brush = control == m_label1 ? m_label1Background : nullptr;
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i)
        if (control == m_checkBoxes[i])
            brush = m_tints[i];
    if (!brush)
        return nullptr;
    LOGBRUSH colour{};
    GetObjectW(brush, sizeof colour, &colour);
    SetBkColor(dc, colour.lbColor);
    SetTextColor(dc, 0x00000000);
    return brush;
}
