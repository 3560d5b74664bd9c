/*
 * Registers and creates the child windows that draw windowless content, and gives their procedures
 * a common way to end: content first, system default after.
 */
#include "dialogs/ContentWindow.h"

#include "window/ContentHost.h"
#include "WindowThunk.h"

namespace vestrel
{

HWND CreateContentWindow(const wchar_t* className, WNDPROC proc, DWORD style, HWND parent, int id,
                         const RECT& place, void* self)
{
    WNDCLASSEXW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    // A class that cannot be registered ends in the same nullptr as a failed creation, so callers
    // test one value.
    if (!common::RegisterWindowClass(wc))
        return nullptr;
    // For a child window the menu parameter carries the control's identifier, by which GetDlgItem
    // finds it. self must outlive the window, whose procedure is bound to it.
    return ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), wc.hInstance, self);
}

LRESULT HostContentOrDefault(WindowlessContent* content, HWND hwnd, UINT message, WPARAM wParam,
                             LPARAM lParam)
{
    LRESULT result = 0;
    if (HostContent(content, hwnd, message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace vestrel
