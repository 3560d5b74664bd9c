// The image control of the emoticon grid.
#pragma once

#include "Unique.h"

namespace vestrel
{

// A borderless child window that shows one picture at its own size from its top-left corner, transparent on
// its container's background, and reports a click to its parent as WM_COMMAND with its id and STN_CLICKED. It
// never takes the keyboard focus. The window owns its picture (a 32-bit premultiplied bitmap) and frees it
// when it is destroyed; STM_SETIMAGE (IMAGE_BITMAP) hands a picture over and STM_GETIMAGE reads it back.
class ImageControl
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelImage";

    // Creates one control at a pixel rectangle of parent with the given control id, shown or not.
    static HWND Create(HWND parent, int id, const RECT& place, bool visible = true);
    // Gives the control its picture; the control frees any picture it held before.
    static void SetPicture(HWND control, UniqueBitmap picture);
    static bool HasPicture(HWND control);
    // Names the tooltip control the image passes its mouse messages to (TTM_RELAYEVENT); nullptr for none.
    static void SetTooltip(HWND control, HWND tooltip);
    // The number of times any image control has painted itself in this process.
    static long PaintCount();

  private:
    explicit ImageControl(HWND hwnd) : m_hwnd(hwnd) {}
    static bool Register();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnPaint();
    LRESULT OnSetImage(WPARAM type, HBITMAP picture);
    LRESULT OnLButtonDown();
    LRESULT OnLButtonUp(POINT at);
    void Paint(HDC dc);
    void PaintBackground(HDC dc, const RECT& client);
    void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr UINT kSetTooltip = WM_USER + 1;

    HWND m_hwnd;
    UniqueBitmap m_picture;
    SIZE m_pictureSize{};
    HWND m_tooltip = nullptr;
    bool m_pressed = false;
};

} // namespace vestrel
