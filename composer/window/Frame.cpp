#include "window/Frame.h"

#include "access/AccessibleAnnotation.h"
#include "access/ContentAccessible.h"
#include "Unique.h"
#include "WindowText.h"
#include "WindowThunk.h"
#include "access/WindowlessContent.h"
#include "window/ContentHost.h"

#include <oleacc.h>

#include <memory>
#include <string>

namespace vestrel
{

namespace
{

// The caption starts this far in from the frame's left edge and keeps this gap to the line on each side, in
// pixels at 96 DPI: at another DPI both scale with the caption's font.
constexpr int kCaptionIndent = 6;
constexpr int kCaptionGap = 2;
constexpr int kDesignDpi = 96;

} // namespace

bool Frame::Register(HINSTANCE instance)
{
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    return common::RegisterWindowClass(wc);
}

HWND Frame::Create(HWND parent, int id, const RECT& place, HFONT font, int dpi)
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    if (!Register(instance))
        return nullptr;
    // Until the window exists this function owns the frame; a creation that fails part-way leaves it here.
    std::unique_ptr<Frame> frame(new Frame());
    HWND hwnd = ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, frame.get());
    if (!hwnd)
        return nullptr;
    frame->m_dpi = dpi > 0 ? dpi : kDesignDpi;
    frame.release()->m_ownedByWindow = true;
    if (font)
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

void Frame::SetDpi(HWND frame, int dpi)
{
    Frame* object = common::BoundObject<Frame>(frame);
    if (!object || dpi <= 0 || object->m_dpi == dpi)
        return;
    object->m_dpi = dpi;
    ::InvalidateRect(frame, nullptr, TRUE);
}

void Frame::SetContent(HWND frame, WindowlessContent* content)
{
    if (Frame* object = common::BoundObject<Frame>(frame))
        object->m_content = content;
}

LRESULT CALLBACK Frame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Frame* ending = message == WM_NCDESTROY ? common::BoundObject<Frame>(hwnd) : nullptr;
    const LRESULT result =
        common::ForwardMessage<Frame, &Frame::m_hwnd, &Frame::HandleMessage>(hwnd, message, wParam, lParam);
    if (ending && ending->m_ownedByWindow)
        delete ending;
    return result;
}

LRESULT Frame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_ERASEBKGND: return 1; // WM_PAINT fills the whole frame
    case WM_SETFONT: return OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    case WM_SETTEXT: {
        const LRESULT result = ::DefWindowProcW(m_hwnd, message, wParam, lParam);
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
        return result;
    }
    case WM_SYSCOLORCHANGE: ::InvalidateRect(m_hwnd, nullptr, TRUE); return 0;
    // Whatever sits in a frame stands on the frame's colour.
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    // The frame only holds its children; the window above it handles what they report.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM: return ::SendMessageW(::GetParent(m_hwnd), message, wParam, lParam);
    // A frame reads as a grouping named by its caption, its items and windows as its children.
    case WM_GETOBJECT:
        return AnswerAnnotated(m_hwnd, wParam, lParam, Annotation{L"", true, ROLE_SYSTEM_GROUPING},
                               [&] { return AnswerGetObject(m_hwnd, wParam, lParam); });
    case kDefaultActionMessage: return RunDefaultAction(m_hwnd, wParam);
    case WindowlessContent::kContentMessage: return reinterpret_cast<LRESULT>(m_content);
    // The content is let go of before the window goes: what asks after that finds none.
    case WM_DESTROY: m_content = nullptr; break;
    default: PassMouseToContent(m_content, m_hwnd, message, wParam, lParam); break;
    }
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT Frame::OnSetFont(HFONT font, bool redraw)
{
    m_font = font;
    if (redraw)
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
    return 0;
}

void Frame::Paint(HDC dc) const
{
    RECT area{};
    ::GetClientRect(m_hwnd, &area);
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));

    common::SelectScope keepFont(dc,
                                 m_font ? static_cast<HGDIOBJ>(m_font) : ::GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring caption = common::WindowText(m_hwnd);
    SIZE extent{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    if (!caption.empty())
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);

    // The top line runs through the middle of the caption.
    const int lineY = metrics.tmHeight / 2;
    common::UniqueBrush line(::CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT)));
    const RECT top{0, lineY, area.right, lineY + 1};
    const RECT left{0, lineY, 1, area.bottom};
    const RECT right{area.right - 1, lineY, area.right, area.bottom};
    const RECT bottom{0, area.bottom - 1, area.right, area.bottom};
    for (const RECT& edge : {top, left, right, bottom})
        ::FillRect(dc, &edge, line.get());

    if (!caption.empty())
    {
        const int indent = ::MulDiv(kCaptionIndent, m_dpi, kDesignDpi);
        const int gap = ::MulDiv(kCaptionGap, m_dpi, kDesignDpi);
        RECT text{indent, 0, indent + extent.cx + 2 * gap, metrics.tmHeight};
        ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_WINDOW));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::TextOutW(dc, indent + gap, 0, caption.c_str(), static_cast<int>(caption.size()));
    }
    // The windowless items inside stand on the frame, as child windows would.
    if (m_content)
    {
        RECT dirty{};
        if (::GetClipBox(dc, &dirty) == ERROR)
            dirty = area;
        m_content->Paint(dc, dirty);
    }
}

// Composes the part that needs painting off screen and puts it on the screen in one copy, so the cells the
// parent draws over the background never flicker.
LRESULT Frame::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    const RECT& dirty = paint.area();
    const int width = dirty.right - dirty.left;
    const int height = dirty.bottom - dirty.top;
    if (width <= 0 || height <= 0)
        return 0;
    common::UniqueMemoryDc buffer(::CreateCompatibleDC(paint.dc()));
    common::UniqueBitmap surface(::CreateCompatibleBitmap(paint.dc(), width, height));
    if (!buffer || !surface)
    {
        Paint(paint.dc());
        return 0;
    }
    common::SelectScope keepSurface(buffer.get(), surface.get());
    ::SetWindowOrgEx(buffer.get(), dirty.left, dirty.top, nullptr);
    Paint(buffer.get());
    ::SetWindowOrgEx(buffer.get(), 0, 0, nullptr);
    ::BitBlt(paint.dc(), dirty.left, dirty.top, width, height, buffer.get(), 0, 0, SRCCOPY);
    return 0;
}

} // namespace vestrel
