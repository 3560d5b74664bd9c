/*
 * Implements a text box that draws itself and keeps its line in a string, not in a system edit
 * control. Messages pass through WndProc to HandleMessage, whose handlers change the line or the
 * focus flag and then call Changed, so drawing waits for the next WM_PAINT. Key messages are
 * recorded before they take effect. Register must succeed before Create, and SetDpi supplies the
 * font and measurements that Paint and the caret rely on.
 */
#include "InputPane.h"
#include "WindowThunk.h"

#include "ConversationWindow.h"

#include <algorithm>
#include <cstdio>

namespace messenger
{

namespace
{

constexpr COLORREF kAccent = RGB(0, 102, 204);
constexpr COLORREF kQuietBorder = RGB(178, 186, 198);
constexpr COLORREF kHint = RGB(140, 146, 156);
constexpr int kPadding = 8; // at 96 DPI

} // namespace

bool InputPane::Register(HINSTANCE instance)
{
    // Registered with the wide function: characters posted with the ANSI function are then converted from the
    // ANSI code page on delivery, and the pane sees the UTF-16 character (183 arrives as U+00B7).
    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    return ::RegisterClassW(&wc) != 0;
}

UINT InputPane::ReceivedCountMessage()
{
    // The system gives the same number to each program that registers this string, so a test in
    // another process can send the message.
    static const UINT message = ::RegisterWindowMessageW(L"DemoMessenger.ReceivedKeyMessages");
    return message;
}

UINT InputPane::MarkMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"DemoMessenger.Mark");
    return message;
}

InputPane::InputPane(ConversationWindow& owner, EventLog& log, std::string logPrefix)
    : m_owner(owner), m_log(log), m_logPrefix(std::move(logPrefix))
{
}

HWND InputPane::Create(HWND parent, const RECT& place, int dpi)
{
    // Runs before the window exists, so the font is ready for the first paint; without a window
    // SetDpi stops after measuring.
    SetDpi(dpi);
    return ::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, parent, nullptr,
                             reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), this);
}

void InputPane::SetDpi(int dpi)
{
    // A negative height asks for character height without internal leading: 10 points give 13
    // pixels at 96 DPI and 20 at 144.
    m_font.reset(::CreateFontW(-::MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                               DEFAULT_PITCH, kTextFace));
    m_padding = ::MulDiv(kPadding, dpi, 96);
    common::WindowDc screen(nullptr);
    {
        common::SelectScope keep(screen.get(), m_font.get());
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(screen.get(), &metrics))
            m_lineHeight = metrics.tmHeight;
    }
    if (!m_hwnd)
        return;
    // The caret is as high as the line.
    if (m_focused)
    {
        ::DestroyCaret();
        ::CreateCaret(m_hwnd, nullptr, 2, m_lineHeight);
        ::ShowCaret(m_hwnd);
    }
    Changed();
}

LRESULT CALLBACK InputPane::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<InputPane, &InputPane::m_hwnd, &InputPane::HandleMessage>(hwnd, message,
                                                                                            wParam, lParam);
}

LRESULT InputPane::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CHAR: return OnChar(wParam, lParam);
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_KEYUP: return OnKeyUp(wParam, lParam);
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: return OnPrintClient(reinterpret_cast<HDC>(wParam));
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS: return OnSetFocus();
    case WM_KILLFOCUS: return OnKillFocus();
    case WM_LBUTTONDOWN: return OnLButtonDown();
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    // The text lives in m_line, not in the window's own caption, so DefWindowProcW could not
    // answer these two.
    case WM_GETTEXT: return OnGetText(wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(m_line.size());
    default:
        // Registered numbers are known only at run time, so they cannot be case labels.
        if (message == ReceivedCountMessage())
            return static_cast<LRESULT>(m_received);
        if (message == MarkMessage())
        {
            m_log.Line(m_logPrefix + "MARK " + std::to_string(static_cast<unsigned long>(wParam)));
            return 0;
        }
        return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

void InputPane::Record(const char* name, WPARAM wParam, LPARAM lParam)
{
    ++m_received;
    if (!m_log.IsOpen())
        return;
    char line[64];
    // Values print as unsigned 32-bit numbers: a key-up lParam of 0xC0000001 becomes 3221225473.
    // The longest result takes 33 of the 64 bytes.
    std::snprintf(line, sizeof line, "%s %lu %lu", name, static_cast<unsigned long>(wParam),
                  static_cast<unsigned long>(static_cast<ULONG>(lParam)));
    m_log.Line(m_logPrefix + line);
}

LRESULT InputPane::OnChar(WPARAM wParam, LPARAM lParam)
{
    Record("WM_CHAR", wParam, lParam);
    const auto c = static_cast<wchar_t>(wParam);
    if (c == L'\b')
    {
        if (!m_line.empty())
        {
            m_line.pop_back();
            // A surrogate pair goes as a whole.
            if (!m_line.empty() && IS_HIGH_SURROGATE(m_line.back()))
                m_line.pop_back();
            Changed();
        }
    }
    else if (c >= L' ' && c != 0x7F)
    {
        // Enter's own WM_CHAR (13) and other control characters are below the space and never get
        // here. A character beyond U+FFFF arrives as two messages and is stored as two units.
        m_line.push_back(c);
        Changed();
    }
    return 0;
}

LRESULT InputPane::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    Record("WM_KEYDOWN", wParam, lParam);
    if (wParam == VK_RETURN)
    {
        // The line is emptied before the owner is called, so anything OnLine does to this pane
        // finds it ready for new text.
        const std::wstring line = std::move(m_line);
        m_line.clear();
        Changed();
        m_owner.OnLine(line);
    }
    return 0;
}

LRESULT InputPane::OnKeyUp(WPARAM wParam, LPARAM lParam)
{
    Record("WM_KEYUP", wParam, lParam);
    return 0;
}

// Drops characters from the front until the rest fits. Each step drops a sixteenth of what is
// left, at least one: from 400 characters 25 go, then 23 of 375. A long line thus takes few
// measurements, but may start a little later than the tightest fit. If not even one character
// fits, the result is the line's length and nothing is drawn.
size_t InputPane::VisibleStart(HDC dc, int width) const
{
    // Only the tail can be in view; measuring thousands of characters on every paint would be wasted.
    size_t start = m_line.size() > 400 ? m_line.size() - 400 : 0;
    SIZE extent{};
    while (start < m_line.size())
    {
        ::GetTextExtentPoint32W(dc, m_line.c_str() + start, static_cast<int>(m_line.size() - start), &extent);
        if (extent.cx <= width)
            break;
        start += std::max<size_t>(1, (m_line.size() - start) / 16);
    }
    return start;
}

LRESULT InputPane::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    const POINT caret = Paint(paint.dc());
    if (m_focused)
        ::SetCaretPos(caret.x, caret.y);
    return 0;
}

LRESULT InputPane::OnPrintClient(HDC dc)
{
    Paint(dc);
    return 0;
}

POINT InputPane::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);

    common::UniqueBrush background(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
    ::FillRect(dc, &client, background.get());
    // The border shows where the keyboard goes: the accent colour, two pixels wide, while the pane has the
    // focus.
    common::UniqueBrush border(::CreateSolidBrush(m_focused ? kAccent : kQuietBorder));
    ::FrameRect(dc, &client, border.get());
    if (m_focused)
    {
        // FrameRect draws a border one unit wide, so the second frame sits one pixel further in.
        RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
        ::FrameRect(dc, &inner, border.get());
    }

    common::SelectScope keep(dc, m_font.get());
    const int y = (client.bottom - m_lineHeight) / 2;
    const int width = client.right - 2 * m_padding;
    ::SetBkMode(dc, TRANSPARENT);

    int caretX = m_padding;
    if (m_line.empty())
    {
        if (!m_focused)
        {
            ::SetTextColor(dc, kHint);
            const wchar_t hint[] = L"Type a message, or /nick and a new display name";
            ::ExtTextOutW(dc, m_padding, y, 0, nullptr, hint, static_cast<UINT>(std::size(hint) - 1),
                          nullptr);
        }
    }
    else
    {
        const size_t start = VisibleStart(dc, width);
        const int count = static_cast<int>(m_line.size() - start);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        RECT clip{m_padding, 2, client.right - m_padding, client.bottom - 2};
        ::ExtTextOutW(dc, m_padding, y, ETO_CLIPPED, &clip, m_line.c_str() + start, count, nullptr);
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, m_line.c_str() + start, count, &extent);
        caretX = m_padding + std::min<int>(extent.cx, width);
    }
    return POINT{caretX, y};
}

void InputPane::Changed()
{
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

// A message queue has one caret, so it is created on gaining the focus and destroyed on losing it.
// The repaint that Changed asks for then moves it to the end of the text.
LRESULT InputPane::OnSetFocus()
{
    m_focused = true;
    ::CreateCaret(m_hwnd, nullptr, 2, m_lineHeight);
    ::ShowCaret(m_hwnd);
    Changed();
    return 0;
}

LRESULT InputPane::OnKillFocus()
{
    m_focused = false;
    ::DestroyCaret();
    Changed();
    return 0;
}

LRESULT InputPane::OnLButtonDown()
{
    ::SetFocus(m_hwnd);
    return 0;
}

// Copies at most capacity - 1 characters plus a null that the result does not count: with room for
// 5, a line of 10 gives 4. Zero capacity is turned away first, because the subtraction would wrap.
LRESULT InputPane::OnGetText(size_t capacity, wchar_t* buffer)
{
    if (!buffer || capacity == 0)
        return 0;
    const size_t count = std::min(capacity - 1, m_line.size());
    std::copy_n(m_line.c_str(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<LRESULT>(count);
}

} // namespace messenger
