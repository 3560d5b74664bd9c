/*
 * Shows the palette's swatches in a child window that can be worked by keyboard as well as by
 * mouse. Painting, hit testing and adding a colour go to the palette, which calls back with the
 * colour's index; this code adds the focus, its rectangle and the keys. The focus is kept as a
 * place in reading order, while the palette numbers its items in its own order, so
 * SwatchInReadingOrder translates wherever a place meets the palette. A change of focus ends in a
 * repaint and an event for assistive technology.
 */
#include "dialogs/ColourGrid.h"

#include "dialogs/ContentWindow.h"
#include "window/ContentHost.h"
#include "WindowThunk.h"

#include <oleacc.h>

namespace vestrel
{
namespace
{

constexpr const wchar_t* kClassName = L"VestrelColourGrid";
// The palette shows its colours in two rows.
constexpr size_t kRowLength = kColourCount / 2;

} // namespace

ColourGrid::ColourGrid(std::function<void(size_t colour)> add, std::function<void()> removeLast)
    : m_palette([add = std::move(add)](int index) {
          // An empty add or a negative index is passed over; the sign test must come before the
          // cast, which would turn -1 into a huge size_t.
          if (add && index >= 0)
              add(static_cast<size_t>(index));
      }),
      m_removeLast(std::move(removeLast))
{
}

HWND ColourGrid::Create(HWND parent, int id, const RECT& place, int dpi)
{
    // The scale is set before the window is made, because creation already sends messages to this
    // object.
    m_dpi = dpi;
    m_palette.SetDpi(dpi);
    return CreateContentWindow(kClassName, WindowProc, WS_TABSTOP, parent, id, place, this);
}

void ColourGrid::SetDpi(int dpi)
{
    m_dpi = dpi;
    m_palette.SetDpi(dpi);
    // Before Create there is no window, and InvalidateRect with a null handle would repaint every
    // window on the screen.
    if (m_hwnd)
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

// The palette's swatches, and the focus rectangle around the focused one while the window has the focus.
void ColourGrid::Paint(HDC dc, const RECT& dirty) const
{
    m_palette.Paint(dc, dirty);
    if (::GetFocus() != m_hwnd)
        return;
    // The rectangle lies outside the swatch by 2 pixels at 96 DPI and 3 at 144. DrawFocusRect
    // inverts pixels, so a second drawing over the first would remove it; the focus changes
    // therefore invalidate with erasing.
    RECT focus = SwatchPalette::Place(static_cast<int>(SwatchInReadingOrder(m_focused)), m_dpi);
    const int margin = ::MulDiv(2, m_dpi, 96);
    ::InflateRect(&focus, margin, margin);
    ::DrawFocusRect(dc, &focus);
}

ContentItem ColourGrid::Item(int index) const
{
    // The palette describes the swatch; only the action's name and the focus are this window's
    // own. An item counts as focused only while the window itself has the focus.
    ContentItem item = m_palette.Item(index);
    item.defaultAction = L"Add";
    item.focused = ::GetFocus() == m_hwnd && index == static_cast<int>(SwatchInReadingOrder(m_focused));
    return item;
}

LRESULT CALLBACK ColourGrid::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<ColourGrid, &ColourGrid::m_hwnd, &ColourGrid::HandleMessage>(
        hwnd, message, wParam, lParam);
}

LRESULT ColourGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // Without these codes the dialog manager would take the arrows to move between controls and
    // typed characters as mnemonics. Tab, Enter and Escape stay with it.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return OnKeyDown(wParam);
    case WM_SETFOCUS:
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
        TellFocus();
        return 0;
    case WM_KILLFOCUS: ::InvalidateRect(m_hwnd, nullptr, TRUE); return 0;
    // The press takes the focus and reaches the palette, and the system's own handling of it still runs.
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hwnd);
        // A click does not move m_focused: the focused colour stays where the arrows left it,
        // whichever swatch was pressed.
        PassMouseToContent(this, m_hwnd, message, wParam, lParam);
        return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
    return HostContentOrDefault(this, m_hwnd, message, wParam, lParam);
}

LRESULT ColourGrid::OnKeyDown(WPARAM key)
{
    // With two rows of eight, place 11 is row 1, column 3; Up leads to 3 and Down stays. The
    // arrows stop at the edges without wrapping, and the tests for row and column above 0 also
    // keep the unsigned subtraction from running below zero.
    const size_t row = m_focused / kRowLength;
    const size_t column = m_focused % kRowLength;
    switch (key)
    {
    case VK_LEFT:
        if (column > 0)
            MoveFocus(m_focused - 1);
        return 0;
    case VK_RIGHT:
        if (column + 1 < kRowLength)
            MoveFocus(m_focused + 1);
        return 0;
    case VK_UP:
        if (row > 0)
            MoveFocus(m_focused - kRowLength);
        return 0;
    case VK_DOWN:
        if (row + 1 < kColourCount / kRowLength)
            MoveFocus(m_focused + kRowLength);
        return 0;
    // Space goes through the palette's action, so key and click reach add by the same callback.
    case VK_SPACE: DoDefaultAction(static_cast<int>(SwatchInReadingOrder(m_focused))); return 0;
    case VK_BACK:
        if (m_removeLast)
            m_removeLast();
        return 0;
    }
    return ::DefWindowProcW(m_hwnd, WM_KEYDOWN, key, 0);
}

// Takes a place already checked against the grid's edges. m_focused changes before the repaint and
// the event, since both read it.
void ColourGrid::MoveFocus(size_t place)
{
    m_focused = place;
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    TellFocus();
}

// Assistive technology hears of the colour that has the focus: the item's child id counts from 1.
void ColourGrid::TellFocus() const
{
    ::NotifyWinEvent(EVENT_OBJECT_FOCUS, m_hwnd, OBJID_CLIENT,
                     static_cast<LONG>(SwatchInReadingOrder(m_focused)) + 1);
}

} // namespace vestrel
