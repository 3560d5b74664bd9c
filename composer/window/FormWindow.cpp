/*
 * Sets up a top-level window and afterwards changes only its outer rectangle and its system menu.
 * The class has to be registered before CreateFormWindow can use its name. Heights and widths
 * arrive in twips, become pixels at the caller's DPI and go through one helper that leaves a
 * window alone when it already has that size. No state is kept here: the current rectangle is read
 * from the window when it is needed.
 */
#include "window/FormWindow.h"

#include "window/Twips.h"
#include "WindowThunk.h"

namespace vestrel
{

bool RegisterFormClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc, int iconId)
{
    // Shared icons: the system keeps one copy however often a window of the class is made.
    const auto icon = [instance, iconId](int width, int height) {
        // width and height are system metric indices, not pixels. A shared icon must not be
        // destroyed, so nothing here frees it.
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                               ::GetSystemMetrics(width), ::GetSystemMetrics(height),
                                               LR_DEFAULTCOLOR | LR_SHARED));
    };
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = icon(SM_CXICON, SM_CYICON);
    wc.hIconSm = icon(SM_CXSMICON, SM_CYSMICON);
    // The form's background is white whatever the colour scheme.
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    return common::RegisterWindowClass(wc);
}

namespace
{

// Gives the window a new outer size unless it has that size already.
void SetOuterSize(HWND hwnd, SIZE size)
{
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    if (size.cx == outer.right - outer.left && size.cy == outer.bottom - outer.top)
        return;
    ::SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE OuterSize(HWND hwnd)
{
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

} // namespace

void SetOuterHeight(HWND hwnd, double twips, int dpi)
{
    // The width is read back in pixels and passed on as it is, so only the height goes through
    // twips: 3000 at 96 DPI give 200 pixels.
    SetOuterSize(hwnd, SIZE{OuterSize(hwnd).cx, Twips::ToPixelsY(twips, dpi)});
}

void SetOuterWidth(HWND hwnd, double twips, int dpi)
{
    SetOuterSize(hwnd, SIZE{Twips::ToPixelsX(twips, dpi), OuterSize(hwnd).cy});
}

void CentreOnScreen(HWND hwnd)
{
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // If the monitor cannot be queried, the primary screen stands in, with its origin at 0, 0.
    if (!::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor))
        monitor.rcMonitor = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const RECT& screen = monitor.rcMonitor;
    // On a monitor spanning 1920 to 3840, a window 320 wide starts at 1920 + (1920 - 320) / 2 =
    // 2720. One wider than the monitor overhangs both sides equally.
    const int left = screen.left + (screen.right - screen.left - (outer.right - outer.left)) / 2;
    const int top = screen.top + (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2;
    ::SetWindowPos(hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AppendSystemMenuItem(HWND hwnd, UINT command, const wchar_t* text)
{
    // FALSE gives the window's own copy of the menu to change. Each call appends again, without
    // looking for an earlier item.
    if (HMENU menu = ::GetSystemMenu(hwnd, FALSE))
    {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING, command, text);
    }
}

void TakeSuggestedPlace(HWND hwnd, const RECT* suggested, SIZE outer)
{
    RECT place{};
    // Only the left and top of this rectangle are used; the size comes from outer even when the
    // suggestion has another.
    if (suggested)
        place = *suggested;
    else
        ::GetWindowRect(hwnd, &place);
    ::SetWindowPos(hwnd, nullptr, place.left, place.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

HWND CreateFormWindow(HINSTANCE instance, const wchar_t* className, SIZE outer, void* param)
{
    // The system places the window on the monitor it starts on, and the window lays itself out at that
    // monitor's DPI.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    return ::CreateWindowExW(exStyle, className, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy,
                             nullptr, nullptr, instance, param);
}

} // namespace vestrel
