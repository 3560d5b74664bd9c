// The child windows of the gradient dialog that draw windowless content of their own.
#pragma once

#include <windows.h>

namespace vestrel
{

class WindowlessContent;

// Makes a visible child window of className (registered once, with proc and the dialog's face colour) inside
// parent at place, bound to self (lpCreateParams), whose window procedure hands its content the container's
// messages (HostContent); nullptr when it could not be made.
HWND CreateContentWindow(const wchar_t* className, WNDPROC proc, DWORD style, HWND parent, int id,
                         const RECT& place, void* self);

// What a content window's procedure does with the messages it has no case of its own for: those that belong
// to its content (HostContent) are answered there, the rest by DefWindowProcW.
LRESULT HostContentOrDefault(WindowlessContent* content, HWND hwnd, UINT message, WPARAM wParam,
                             LPARAM lParam);

} // namespace vestrel
