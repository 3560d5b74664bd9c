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
//
// A frame also holds lightweight controls that have no window of their own: after its border and caption it
// asks its parent to draw them (kPaintContent), and it passes the mouse messages over its client area on to
// the parent (kMouseContent), which hit-tests them.
class Frame
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelFrame";
    // Sent to the parent at every paint of the frame: wParam the HDC (the frame's client coordinates, clipped
    // to what needs painting), lParam the frame.
    static constexpr UINT kPaintContent = WM_APP + 0x40;
    // Sent to the parent for every mouse message of the frame: wParam points at the MSG (the frame's hwnd,
    // the message, its wParam and lParam, with the point in the frame's client coordinates), lParam the
    // frame.
    static constexpr UINT kMouseContent = WM_APP + 0x41;

    // Creates one frame at a pixel rectangle of parent, visible, with the font its caption is drawn in.
    static HWND Create(HWND parent, int id, const RECT& place, HFONT font);

  private:
    static bool Register(HINSTANCE instance);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND hwnd, HDC dc);
    static void PaintBuffered(HWND hwnd);
};

} // namespace vestrel
