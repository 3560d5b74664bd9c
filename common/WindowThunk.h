// The window procedure behind every window class that a C++ object stands behind.
#pragma once

#include <windows.h>

namespace common
{

// Binds the object passed as lpCreateParams at WM_NCCREATE, unbinds it at WM_NCDESTROY and forwards every
// other message to its handler. It is the exception boundary: nothing unwinds into user32. A class's static
// window procedure names its own handle member and handler, so both may stay private:
//     return common::ForwardMessage<Pane, &Pane::m_hwnd, &Pane::HandleMessage>(hwnd, message, wParam,
//     lParam);
// Registers a window class unless the module has it already; fills in the size, and the arrow cursor when the
// class names none.
inline bool RegisterWindowClass(WNDCLASSEXW wc)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (::GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing))
        return true;
    wc.cbSize = sizeof wc;
    if (!wc.hCursor)
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    return ::RegisterClassExW(&wc) != 0;
}

template <class T, HWND T::*Handle, LRESULT (T::*Handler)(UINT, WPARAM, LPARAM)>
LRESULT ForwardMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->*Handle = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->*Handle = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    try
    {
        return (self->*Handler)(message, wParam, lParam);
    }
    catch (...)
    {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace common
