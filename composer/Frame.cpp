/*
 * Runs a captioned container window from its window procedure, with no object per frame: the
 * caption lives in the window text, the font in a window property, and the windowless items are
 * found through WindowlessContent::Of. Painting composes background, border, caption and then
 * those items, through an off-screen bitmap for WM_PAINT or straight into the caller's DC for
 * WM_PRINTCLIENT. Messages from child controls go up to the parent, while mouse messages go to the
 * attached content first.
 */
#include "Frame.h"

#include "ContentAccessible.h"
#include "Unique.h"
#include "WindowText.h"
#include "WindowThunk.h"
#include "WindowlessContent.h"

#include <string>

namespace vestrel
{

namespace
{

// The caption starts this far in from the frame's left edge and keeps this gap to the line on each side.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;

} // namespace

bool Frame::Register(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    return common::RegisterWindowClass(wc);
}

HWND Frame::Create(HWND parent, int id, const RECT& place, HFONT font)
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    if (!Register(instance))
        return nullptr;
    HWND frame = ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.left,
                                   place.top, place.right - place.left, place.bottom - place.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    // The frame keeps only the handle and never deletes the font, so the caller must keep it alive
    // as long as the frame uses it.
    if (frame && font)
        ::SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return frame;
}

void Frame::Paint(HWND hwnd, HDC dc)
{
    RECT area{};
    ::GetClientRect(hwnd, &area);
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));

    const auto font = reinterpret_cast<HFONT>(::GetPropW(hwnd, L"VestrelFrameFont"));
    common::SelectScope keepFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring caption = common::WindowText(hwnd);
    SIZE extent{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    if (!caption.empty())
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);

    // The top line runs through the middle of the caption.
    const int lineY = metrics.tmHeight / 2;
    common::UniqueBrush line(::CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT)));
    // FillRect leaves out the right and bottom edges, so each rectangle is one pixel thick. With a
    // text height of 13, lineY is 6 and the sides start at row 6, level with the top line.
    const RECT top{0, lineY, area.right, lineY + 1};
    const RECT left{0, lineY, 1, area.bottom};
    const RECT right{area.right - 1, lineY, area.right, area.bottom};
    const RECT bottom{0, area.bottom - 1, area.right, area.bottom};
    for (const RECT& edge : {top, left, right, bottom})
        ::FillRect(dc, &edge, line.get());

    if (!caption.empty())
    {
        // This must follow the border, because it wipes the gap for the caption out of the top
        // line. A caption 40 pixels wide clears columns 6 to 49 and starts at column 8, leaving 2
        // pixels on each side.
        RECT text{kCaptionIndent, 0, kCaptionIndent + extent.cx + 2 * kCaptionGap, metrics.tmHeight};
        ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_WINDOW));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::TextOutW(dc, kCaptionIndent + kCaptionGap, 0, caption.c_str(), static_cast<int>(caption.size()));
    }
    // The windowless items inside stand on the frame, as child windows would.
    if (const WindowlessContent* content = WindowlessContent::Of(hwnd))
    {
        // In the buffered case the clip box is the bitmap's area, which the shifted origin turns
        // back into the frame's client coordinates.
        RECT dirty{};
        if (::GetClipBox(dc, &dirty) == ERROR)
            dirty = area;
        content->Paint(dc, dirty);
    }
}

void Frame::SetContent(HWND frame, WindowlessContent* content)
{
    WindowlessContent::Attach(frame, content);
}

// Composes the part that needs painting off screen and puts it on the screen in one copy, so the cells the
// parent draws over the background never flicker.
void Frame::PaintBuffered(HWND hwnd)
{
    common::PaintScope paint(hwnd);
    const RECT& dirty = paint.area();
    const int width = dirty.right - dirty.left;
    const int height = dirty.bottom - dirty.top;
    if (width <= 0 || height <= 0)
        return;
    common::UniqueMemoryDc buffer(::CreateCompatibleDC(paint.dc()));
    common::UniqueBitmap surface(::CreateCompatibleBitmap(paint.dc(), width, height));
    // Without a buffer the frame is drawn straight to the screen, which may flicker but still
    // shows it.
    if (!buffer || !surface)
    {
        Paint(hwnd, paint.dc());
        return;
    }
    // The bitmap is only as large as the dirty area, so the origin is shifted to let Paint keep
    // using client coordinates. With a dirty area starting at (30, 20), client point (35, 25)
    // lands on bitmap pixel (5, 5). The origin goes back to zero before the copy, whose source
    // starts at (0, 0). keepSurface is declared last and so ends before the bitmap and its DC are
    // freed.
    common::SelectScope keepSurface(buffer.get(), surface.get());
    ::SetWindowOrgEx(buffer.get(), dirty.left, dirty.top, nullptr);
    Paint(hwnd, buffer.get());
    ::SetWindowOrgEx(buffer.get(), 0, 0, nullptr);
    ::BitBlt(paint.dc(), dirty.left, dirty.top, width, height, buffer.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK Frame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: PaintBuffered(hwnd); return 0;
    case WM_PRINTCLIENT: Paint(hwnd, reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills the whole frame
    case WM_SETFONT:
        ::SetPropW(hwnd, L"VestrelFrameFont", reinterpret_cast<HANDLE>(wParam));
        if (LOWORD(lParam))
            ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(::GetPropW(hwnd, L"VestrelFrameFont"));
    case WM_SETTEXT: {
        // The default procedure stores the new text first, so the repaint that follows reads the
        // new caption.
        const LRESULT result = ::DefWindowProcW(hwnd, message, wParam, lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SYSCOLORCHANGE: ::InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Whatever sits in a frame stands on the frame's colour.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOWTEXT));
        // This is a system brush, which the receiver must not delete.
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    // The frame only holds its children; the window above it handles what they report.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORLISTBOX:
    // The parent's result goes back to the child unchanged, since a colour request needs the brush
    // it returns.
    case WM_DRAWITEM: return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (WindowlessContent* content = WindowlessContent::Of(hwnd))
            content->Mouse(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}});
        break;
    }
    case WM_GETOBJECT: return AnswerGetObject(hwnd, wParam, lParam);
    case kDefaultActionMessage: return RunDefaultAction(hwnd, wParam);
    // The property is removed while the window handle still exists; the font itself is left to its
    // owner.
    case WM_NCDESTROY:
        ::RemovePropW(hwnd, L"VestrelFrameFont");
        WindowlessContent::Attach(hwnd, nullptr);
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace vestrel
