// The captioned frames that hold the palettes.
#pragma once

#include <windows.h>

namespace vestrel
{

class WindowlessContent;

// A frame with a caption: a real container window whose children are placed relative to it and clipped by it.
// It draws a flat one-pixel border broken by its caption, in the system window and window-text colours, read
// at every paint so a colour-scheme change shows at once. It never takes the focus; the dialog manager walks
// into its children (WS_EX_CONTROLPARENT). What its children tell their parent (commands, scrolling,
// notifications, colour requests) it passes on to its own parent, the window that handles them.
//
// A frame also holds windowless content, items without windows of their own: it draws them after its border
// and caption, hands them the mouse messages over its client area, and answers assistive technology for them.
class Frame
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelFrame";

    // Creates one frame at a pixel rectangle of parent, visible, with the font its caption is drawn in and
    // the DPI that font is made at. The window owns what it needs and ends it when it goes.
    static HWND Create(HWND parent, int id, const RECT& place, HFONT font, int dpi = 96);
    // The DPI of the frame's font after a change: the caption's gaps to the line scale with it.
    static void SetDpi(HWND frame, int dpi);
    // Gives the frame the content it holds, which must outlive it (nullptr: none).
    static void SetContent(HWND frame, WindowlessContent* content);

  private:
    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    static bool Register(HINSTANCE instance);
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFont(HFONT font, bool redraw);
    LRESULT OnPaint();
    void Paint(HDC dc) const;

    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    int m_dpi = 0;
    WindowlessContent* m_content = nullptr;
    // Set once the window exists: from then on the window owns this object.
    bool m_ownedByWindow = false;
};

} // namespace vestrel
