// The captioned frames that hold the palettes.
#pragma once

#include <windows.h>

namespace vestrel
{

// A frame with a caption: a real container window whose children are placed relative to it and clipped by it.
// It draws a flat one-pixel border broken by its caption, in the system window and window-text colours, read
// at every paint so a colour-scheme change shows at once. It never takes the focus; the dialog manager walks
// into its children (WS_EX_CONTROLPARENT). What its children tell their parent (commands, scrolling,
// notifications, colour requests) it passes on to its own parent, the window that handles them.
class Frame
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelFrame";

    // Creates one frame at a pixel rectangle of parent, visible, with the font its caption is drawn in.
    static HWND Create(HWND parent, int id, const RECT& place, HFONT font);

  private:
    static bool Register(HINSTANCE instance);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND hwnd, HDC dc);
};

} // namespace vestrel
