// The window procedures behind C++ code, each an exception boundary.
#pragma once

#include <windows.h>

namespace common
{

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

// Handles one message where a window or subclass procedure hands it to C++ code. A C++ exception cannot pass
// through the system's code that called the procedure: whatever handle throws ends here, and the message gets
// what fallback (the default processing) answers instead.
template <class Handle, class Fallback> LRESULT HandleAtBoundary(Handle&& handle, Fallback&& fallback)
{
    try
    {
        return handle();
    }
    catch (...)
    {
    }
    return fallback();
}

// The object a window of a class behind ForwardMessage is bound to: nullptr before WM_NCCREATE and from
// WM_NCDESTROY on.
template <class T> T* BoundObject(HWND hwnd)
{
    return reinterpret_cast<T*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Binds the object passed as lpCreateParams at WM_NCCREATE, unbinds it at WM_NCDESTROY and forwards every
// other message to its handler, at the exception boundary: a message whose handling threw gets the default
// processing, except that a creation fails. A class's static window procedure names its own
// handle member and handler, so both may stay private:
//     return common::ForwardMessage<Pane, &Pane::m_hwnd, &Pane::HandleMessage>(hwnd, message, wParam,
//     lParam);
template <class T, HWND T::*Handle, LRESULT (T::*Handler)(UINT, WPARAM, LPARAM)>
LRESULT ForwardMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* self = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->*Handle = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    T* self = BoundObject<T>(hwnd);
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->*Handle = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // A window whose creation threw would live half-made: its creation fails instead.
    return HandleAtBoundary([&] { return (self->*Handler)(message, wParam, lParam); },
                            [&]() -> LRESULT {
                                if (message == WM_NCCREATE)
                                    return FALSE;
                                if (message == WM_CREATE)
                                    return -1;
                                return ::DefWindowProcW(hwnd, message, wParam, lParam);
                            });
}

} // namespace common
