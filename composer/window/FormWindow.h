// The top-level window's own frame: its class, its fixed outer size, its place on the screen and the item it
// adds to the system menu.
#pragma once

#include <windows.h>

namespace vestrel
{

// Registers the class of a top-level window with the program's icon and a white background, unless it is
// registered already.
bool RegisterFormClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc, int iconId);

// Creates the top-level window hidden, at an outer size, where the system places it: a fixed dialog border
// with a close box only, its children reached by Tab. param reaches the window procedure at WM_NCCREATE.
HWND CreateFormWindow(HINSTANCE instance, const wchar_t* className, SIZE outer, void* param);

// Sets the outer height or width of a window at a DPI. The outer size is what is fixed: a taller title bar or
// wider border leaves a smaller client area. Setting a side to the size it has changes nothing.
void SetOuterHeight(HWND hwnd, double twips, int dpi);
void SetOuterWidth(HWND hwnd, double twips, int dpi);

// After a change of DPI: the window takes the place the system suggests (where it is when there is none) at
// its outer size at the new DPI, and is drawn again whole.
void TakeSuggestedPlace(HWND hwnd, const RECT* suggested, SIZE outer);

// Moves a window, at its size, to the middle of the monitor it is on (the one it overlaps most).
void CentreOnScreen(HWND hwnd);

// Appends a separator and one command to the window's system menu.
void AppendSystemMenuItem(HWND hwnd, UINT command, const wchar_t* text);

} // namespace vestrel
