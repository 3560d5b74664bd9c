#include "namefield/FieldInset.h"

#include "Unique.h"

#include <algorithm>

namespace vestrel
{
namespace
{

// The border and the pixel the text keeps from it on the left and the right, as an edit control with a
// border of its own keeps.
constexpr int kSide = 2;
constexpr int kBorder = 1;

// The height of a line of the field's text: the height of its font's characters, as the edit control lays
// out its line.
int LineHeight(HWND field)
{
    common::WindowDc dc(field);
    common::SelectScope keep(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(field, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    return metrics.tmHeight;
}

// The client area inside a window rectangle: one line high, in the middle, or all inside the border when the
// window is lower than a line and its border.
void Inset(HWND field, RECT& window)
{
    const int height = window.bottom - window.top;
    const int line = LineHeight(field);
    const int top = std::max(kBorder, (height - line) / 2);
    window.left = std::min(window.left + kSide, window.right);
    window.right = std::max(window.right - kSide, window.left);
    window.top += std::min(top, height);
    window.bottom = std::max(window.top, std::min(window.top + line, window.bottom - kBorder));
}

void PaintBands(HWND field)
{
    RECT window{};
    ::GetWindowRect(field, &window);
    RECT client{};
    ::GetClientRect(field, &client);
    ::MapWindowPoints(field, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ::OffsetRect(&client, -window.left, -window.top);
    ::OffsetRect(&window, -window.left, -window.top);
    HDC dc = ::GetWindowDC(field);
    if (!dc)
        return;
    ::ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    // The bands stand on what the text stands on: the brush the field's parent gives it.
    auto background = reinterpret_cast<HBRUSH>(::SendMessageW(
        ::GetParent(field), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(field)));
    ::FillRect(dc, &window, background ? background : ::GetSysColorBrush(COLOR_WINDOW));
    ::FrameRect(dc, &window, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    ::ReleaseDC(field, dc);
}

} // namespace

bool FieldInset::Handle(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        // Both forms carry the proposed window rectangle first, which becomes the client area.
        Inset(field, *reinterpret_cast<RECT*>(lParam));
        result = 0;
        return true;
    case WM_NCPAINT:
        PaintBands(field);
        result = 0;
        return true;
    case WM_NCHITTEST: {
        RECT window{};
        ::GetWindowRect(field, &window);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!::PtInRect(&window, at))
            return false;
        // A click above or below the line puts the caret where one on the line would.
        result = HTCLIENT;
        return true;
    }
    }
    (void)wParam;
    return false;
}

void FieldInset::Refresh(HWND field)
{
    ::SetWindowPos(field, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace vestrel
