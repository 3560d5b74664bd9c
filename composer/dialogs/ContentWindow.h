// The child windows of the gradient dialog that draw windowless content of their own.
#pragma once

#include <windows.h>

namespace vestrel
{

// Makes a visible child window of className (registered once, with proc and the dialog's face colour) inside
// parent at place, bound to self (lpCreateParams), whose window procedure hands its content the container's
// messages (HostContent); nullptr when it could not be made.
HWND CreateContentWindow(const wchar_t* className, WNDPROC proc, DWORD style, HWND parent, int id,
                         const RECT& place, void* self);

} // namespace vestrel
