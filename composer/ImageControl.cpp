/*
 * Implements a small picture window whose state lives in an object tied to the window handle.
 * WindowProc creates the object at WM_NCCREATE, passes messages to HandleMessage, and deletes it
 * at WM_NCDESTROY, which also frees the picture. The static functions reach that object only by
 * sending messages to the window. Painting blends the picture over the parent's background off
 * screen, and a press followed by a release inside the control becomes a WM_COMMAND to the parent.
 */
#include "ImageControl.h"

#include <commctrl.h>
#include <windowsx.h>

#include <atomic>
#include <new>

namespace vestrel
{
namespace
{

// Goes up once per WM_PAINT; drawing for WM_PRINTCLIENT is not counted.
std::atomic<long> g_paintCount{0};

void DeleteMemoryDc(HDC dc)
{
    ::DeleteDC(dc);
}
using UniqueMemoryDc = Unique<HDC, DeleteMemoryDc>;

} // namespace

bool ImageControl::Register()
{
    // Runs once per process and keeps its result, so a failed registration is not tried again. A
    // class that already exists counts as success.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

HWND ImageControl::Create(HWND parent, int id, const RECT& place, bool visible)
{
    if (!Register())
        return nullptr;
    return ::CreateWindowExW(0, kClassName, L"", WS_CHILD | (visible ? WS_VISIBLE : 0), place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                             nullptr);
}

// Ownership travels in the message: release() gives the handle up and OnSetImage takes it, so
// control must be a live window of this class. An empty picture clears the control.
void ImageControl::SetPicture(HWND control, UniqueBitmap picture)
{
    ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.release()));
}

bool ImageControl::HasPicture(HWND control)
{
    return ::SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
}

void ImageControl::SetTooltip(HWND control, HWND tooltip)
{
    ::SendMessageW(control, kSetTooltip, 0, reinterpret_cast<LPARAM>(tooltip));
}

long ImageControl::PaintCount()
{
    return g_paintCount.load();
}

LRESULT CALLBACK ImageControl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ImageControl*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Returning FALSE here makes CreateWindowExW fail with a null handle. Messages that find no
    // object get the default handling below.
    if (message == WM_NCCREATE)
    {
        self = new (std::nothrow) ImageControl(hwnd);
        if (!self)
            return FALSE;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);

    LRESULT result = 0;
    // An exception must not leave a window procedure and pass through the system's calling code,
    // so a failed message falls back to the default handling.
    try
    {
        result = self->HandleMessage(message, wParam, lParam);
    }
    catch (...)
    {
        result = ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY)
    {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // WM_NCDESTROY is the window's last message, so the object goes only after it has been
        // handled, and the stored pointer is cleared first.
        delete self;
    }
    return result;
}

LRESULT ImageControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        RelayToTooltip(message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1; // the paint covers the whole control
    case STM_SETIMAGE: return OnSetImage(wParam, reinterpret_cast<HBITMAP>(lParam));
    case STM_GETIMAGE: return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m_picture.get()) : 0;
    case WM_LBUTTONDOWN: return OnLButtonDown();
    case WM_LBUTTONUP: return OnLButtonUp(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_CAPTURECHANGED: m_pressed = false; return 0;
    case kSetTooltip: m_tooltip = reinterpret_cast<HWND>(lParam); return 0;
    default: return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

LRESULT ImageControl::OnPaint()
{
    PaintScope paint(m_hwnd);
    Paint(paint.dc());
    ++g_paintCount;
    return 0;
}

// Composes background and picture off screen, then puts the cell on the screen in one copy.
void ImageControl::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0)
        return;

    UniqueMemoryDc buffer(::CreateCompatibleDC(dc));
    UniqueBitmap surface(::CreateCompatibleBitmap(dc, width, height));
    if (!buffer || !surface)
    {
        // Without a buffer only the background is drawn and the picture is left out.
        PaintBackground(dc, client);
        return;
    }
    {
        SelectScope keepSurface(buffer.get(), surface.get());
        PaintBackground(buffer.get(), client);
        if (m_picture)
        {
            UniqueMemoryDc source(::CreateCompatibleDC(dc));
            SelectScope keepPicture(source.get(), m_picture.get());
            // The constant alpha of 255 leaves the blending to each pixel's own alpha, and the
            // colours must already be multiplied by it. A red of 51 with alpha 51 over a
            // background red of 100 gives 51 + 100 * 204 / 255 = 131.
            BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::GdiAlphaBlend(buffer.get(), 0, 0, m_pictureSize.cx, m_pictureSize.cy, source.get(), 0, 0,
                            m_pictureSize.cx, m_pictureSize.cy, blend);
        }
        ::BitBlt(dc, 0, 0, width, height, buffer.get(), 0, 0, SRCCOPY);
    }
}

// The container names the brush its children stand on (the grid's frame answers with its own background), so
// the transparent parts of the picture show the frame. Without an answer the window colour shows.
void ImageControl::PaintBackground(HDC dc, const RECT& client)
{
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(m_hwnd), WM_CTLCOLORSTATIC,
                                                         reinterpret_cast<WPARAM>(dc),
                                                         reinterpret_cast<LPARAM>(m_hwnd)));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_WINDOW));
}

// The tooltip sees the pointer through the control itself; subclassing every picture for it would put a
// property look-up on each of the messages a grid step sends to 79 windows.
void ImageControl::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_tooltip)
        return;
    MSG relayed{m_hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
    // The tooltip's MSG needs the point in screen coordinates, while lParam holds client
    // coordinates. The macros keep the sign, so a pointer on a monitor left of the primary one
    // stays negative.
    const DWORD at = ::GetMessagePos();
    relayed.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ::SendMessageW(m_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT ImageControl::OnSetImage(WPARAM type, HBITMAP picture)
{
    // For another image type the handle is not taken over and stays with the caller.
    if (type != IMAGE_BITMAP)
        return 0;
    // The former picture is freed here, so the message returns 0 and not the old handle.
    m_picture.reset(picture);
    // Cleared first, so a null picture leaves 0 x 0. A height of -20 is stored as 20.
    m_pictureSize = SIZE{};
    BITMAP info{};
    if (picture && ::GetObjectW(picture, sizeof(info), &info))
        m_pictureSize = SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    return 0;
}

// The click is reported on release over the control, as a button does; the focus stays where it was.
LRESULT ImageControl::OnLButtonDown()
{
    ::SetCapture(m_hwnd);
    // The capture set above brings the release here even when the pointer has left the control.
    m_pressed = true;
    return 0;
}

LRESULT ImageControl::OnLButtonUp(POINT at)
{
    // Read before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and its
    // handler clears m_pressed.
    const bool wasPressed = m_pressed;
    if (::GetCapture() == m_hwnd)
        ::ReleaseCapture();
    m_pressed = false;
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    // A release outside, including at negative coordinates, cancels the click. In a control 24
    // pixels wide, x = 23 counts and x = 24 does not.
    if (wasPressed && ::PtInRect(&client, at))
    {
        // The parent's handler runs inside this call, after the press state has been reset. A
        // Frame as parent passes the command on to its own parent.
        const int id = ::GetDlgCtrlID(m_hwnd);
        ::SendMessageW(::GetParent(m_hwnd), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                       reinterpret_cast<LPARAM>(m_hwnd));
    }
    return 0;
}

} // namespace vestrel
