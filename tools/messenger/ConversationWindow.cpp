/*
 * Shows one conversation with its name header, history and optional input pane, and gives the pane
 * the keyboard. Create stores the settings and makes the window; WM_CREATE then builds the fonts,
 * name renderers and pane before anything is painted. OnLine changes the name and the history and
 * invalidates the window, and the next WM_PAINT draws it all again from those members through
 * Paint. Layout lengths are written for 96 DPI and go through Scale, so m_dpi has to be set before
 * any layout. A count shared by the windows ends the message loop with the last one.
 */
#include "ConversationWindow.h"
#include "WindowThunk.h"

#include <algorithm>

namespace messenger
{

namespace
{

constexpr COLORREF kHeaderBand = RGB(228, 235, 245);
constexpr COLORREF kHeaderLine = RGB(196, 206, 222);
constexpr COLORREF kCaption = RGB(96, 106, 122);
// Counted in entries, not in drawn rows; OnLine drops the oldest ones beyond it.
constexpr size_t kHistoryLimit = 200;
constexpr int kWidth = 520;
constexpr int kHeight = 380;
constexpr int kHeaderHeight = 70;
constexpr int kPaneHeight = 34;
constexpr int kMargin = 12;

// A negative height asks for the character height without the internal leading, which is what a
// point size means: 9 points at 96 DPI give -12. The caller owns the font.
HFONT MakeFont(int pointSize, int dpi, int weight)
{
    return ::CreateFontW(-::MulDiv(pointSize, dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                         kTextFace);
}

} // namespace

// Raised in OnCreate and lowered in OnDestroy, so the two must stay paired.
int ConversationWindow::s_open = 0;

// Has to succeed before Create is called with the same class name. No background brush is set,
// because WM_ERASEBKGND is answered without erasing and Paint fills the whole client area.
bool ConversationWindow::Register(HINSTANCE instance, const std::wstring& className)
{
    // The wide registration makes the system convert posted ANSI characters for the whole window family.
    WNDCLASSW wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = className.c_str();
    return ::RegisterClassW(&wc) != 0;
}

ConversationWindow::ConversationWindow(EventLog& log, std::string logPrefix)
    : m_log(log), m_logPrefix(std::move(logPrefix))
{
}

int ConversationWindow::ScreenDpi()
{
    common::WindowDc screen(nullptr);
    return ::GetDeviceCaps(screen.get(), LOGPIXELSY);
}

// The pane choice and the DPI are stored first, because CreateWindowExW sends WM_CREATE before it
// returns and OnCreate reads both. The scaled size is that of the client area; AdjustWindowRectEx
// adds the frame around it.
bool ConversationWindow::Create(HINSTANCE instance, const std::wstring& className, const std::wstring& title,
                                bool withPane, POINT place, int dpi)
{
    m_withPane = withPane;
    m_dpi = dpi;
    RECT outer{0, 0, Scale(kWidth), Scale(kHeight)};
    ::AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // The object itself travels as the creation parameter, so it must stay at its address while
    // the window exists.
    return ::CreateWindowExW(0, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             place.x, place.y, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                             nullptr, instance, this) != nullptr;
}

// 96 DPI is the unscaled size: 12 pixels stay 12 there and become 18 at 144 DPI.
int ConversationWindow::Scale(int pixels) const
{
    return ::MulDiv(pixels, m_dpi, 96);
}

LRESULT CALLBACK ConversationWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<ConversationWindow, &ConversationWindow::m_hwnd,
                                  &ConversationWindow::HandleMessage>(hwnd, message, wParam, lParam);
}

LRESULT ConversationWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE: return OnCreate();
    case WM_SIZE: return OnSize(LOWORD(lParam), HIWORD(lParam));
    case WM_DPICHANGED: return OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: return OnPrintClient(reinterpret_cast<HDC>(wParam));
    // Reports the background as erased, so the system paints nothing before WM_PAINT and there is
    // no flash between the two.
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE: return OnActivate(LOWORD(wParam));
    case WM_SETFOCUS: return OnSetFocus();
    // A click on the window outside the pane hands the keyboard back to the pane, just as gaining
    // the focus does.
    case WM_LBUTTONDOWN: return OnSetFocus();
    case WM_DESTROY: return OnDestroy();
    default: return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
}

// The pane keeps its height and sticks to the bottom edge with a margin on three sides. At 96 DPI
// a client area of 500 by 340 gives left 12, top 294, right 488 and bottom 328.
RECT ConversationWindow::PanePlace(int width, int height) const
{
    return RECT{Scale(kMargin), height - Scale(kMargin + kPaneHeight), width - Scale(kMargin),
                height - Scale(kMargin)};
}

// SetDpi runs before the pane exists, so the pane gets its DPI through its own Create. Returning
// -1 makes CreateWindowExW fail, which ConversationWindow::Create reports as false.
LRESULT ConversationWindow::OnCreate()
{
    ++s_open;
    SetDpi(m_dpi);
    if (m_withPane)
    {
        m_pane = std::make_unique<InputPane>(*this, m_log, m_logPrefix);
        RECT client{};
        ::GetClientRect(m_hwnd, &client);
        if (!m_pane->Create(m_hwnd, PanePlace(client.right, client.bottom), m_dpi))
            return -1;
    }
    return 0;
}

// Replaces every object whose size depends on the DPI. It moves and repaints nothing; OnDpiChanged
// does that afterwards.
void ConversationWindow::SetDpi(int dpi)
{
    m_dpi = dpi;
    m_captionFont.reset(MakeFont(8, m_dpi, FW_NORMAL));
    m_textFont.reset(MakeFont(9, m_dpi, FW_NORMAL));
    // The renderers keep a callback that uses this object's picture store, so both the old and the
    // new ones share the pictures already loaded.
    const vestrel::PictureOfEmoticon pictures = [this](int emoticon) { return m_pictures.Picture(emoticon); };
    m_headerName = std::make_unique<vestrel::NameRenderer>(kTextFace, -::MulDiv(14, m_dpi, 72), pictures);
    m_historyName = std::make_unique<vestrel::NameRenderer>(vestrel::kHistoryNameFace,
                                                            vestrel::HistoryNameFontHeight(m_dpi), pictures);
    if (m_pane)
        m_pane->SetDpi(m_dpi);
}

// Moved to a monitor of another scale, or with the scale changed, the window is laid out again as one made at
// the new DPI: its fonts, the name's renderers, the pane's place and font, at the place and size the system
// suggests (the window's size scaled, so a user's own size keeps its proportion). The pictures keep their
// own size, as the client draws them; the name, the history and the line being typed stay.
LRESULT ConversationWindow::OnDpiChanged(int dpi, const RECT* suggested)
{
    if (dpi <= 0)
        return 0;
    // Comes before SetWindowPos, which sends WM_SIZE during the call: OnSize must already place
    // the pane with the new scale.
    SetDpi(dpi);
    if (suggested)
        ::SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // The pane's place depends on the DPI as well as on the size, which may not have changed.
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    OnSize(client.right, client.bottom);
    ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    return 0;
}

// Also called directly by OnDpiChanged, so it must not assume that the size really changed.
LRESULT ConversationWindow::OnSize(int width, int height)
{
    if (pane())
    {
        const RECT place = PanePlace(width, height);
        ::MoveWindow(pane(), place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    }
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    return 0;
}

// Without this the default handling would give the focus to the window itself, and typed keys
// would miss the pane.
LRESULT ConversationWindow::OnActivate(WORD state)
{
    if (state != WA_INACTIVE && pane())
        ::SetFocus(pane());
    return 0;
}

LRESULT ConversationWindow::OnSetFocus()
{
    if (pane())
        ::SetFocus(pane());
    return 0;
}

LRESULT ConversationWindow::OnDestroy()
{
    // Only the window that brings the count to 0 posts the quit message; closing one of several
    // leaves the others running.
    if (--s_open == 0)
        ::PostQuitMessage(0);
    return 0;
}

// The match is exact and includes the space: "/nick Ann" sets the name to "Ann", while "/nick"
// alone or "/Nick Ann" is kept as a message. An empty line adds nothing to the history or the log.
void ConversationWindow::OnLine(const std::wstring& line)
{
    const std::wstring command = L"/nick ";
    if (line.compare(0, command.size(), command) == 0)
    {
        m_displayName = line.substr(command.size());
        m_nameRuns = vestrel::ParseName(m_displayName);
        // The entry takes its own copy of the runs, so older rows keep showing the name of their
        // time after a later change.
        m_history.push_back(Entry{true, m_displayName, m_nameRuns});
        m_log.Line(m_logPrefix + "NICK " + ToUtf8(m_displayName));
    }
    else if (!line.empty())
    {
        m_history.push_back(Entry{false, line, {}});
        m_log.Line(m_logPrefix + "MSG " + ToUtf8(line));
    }
    while (m_history.size() > kHistoryLimit)
        m_history.pop_front();
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

LRESULT ConversationWindow::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    // Drawn off screen first, so a stream of keys does not make the window flicker.
    const HDC memory = ::CreateCompatibleDC(paint.dc());
    common::UniqueBitmap bitmap(::CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
    {
        // The copy to the screen happens while the bitmap is still selected. The inner block then
        // ends the selection before the memory DC is deleted, and the bitmap itself goes last.
        common::SelectScope keep(memory, bitmap.get());
        Paint(memory, client);
        ::BitBlt(paint.dc(), 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    ::DeleteDC(memory);
    return 0;
}

// Draws straight into the DC the sender supplies, without a paint cycle, so a printed or captured
// window looks the same as on screen.
LRESULT ConversationWindow::OnPrintClient(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    Paint(dc, client);
    return 0;
}

// Draws back to front, so the order matters: background, header band and its line, then the texts.
// It changes no member, which lets OnPaint and OnPrintClient share it.
void ConversationWindow::Paint(HDC dc, const RECT& client)
{
    common::UniqueBrush window(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
    ::FillRect(dc, &client, window.get());
    ::SetBkMode(dc, TRANSPARENT);

    // The header band: a caption and the display name drawn with its codes.
    const int headerBottom = Scale(kHeaderHeight);
    RECT header{0, 0, client.right, headerBottom};
    common::UniqueBrush band(::CreateSolidBrush(kHeaderBand));
    ::FillRect(dc, &header, band.get());
    // The last pixel row inside the band, since FillRect leaves out the bottom edge: row 69 at 96
    // DPI.
    RECT line{0, headerBottom - 1, client.right, headerBottom};
    common::UniqueBrush lineBrush(::CreateSolidBrush(kHeaderLine));
    ::FillRect(dc, &line, lineBrush.get());
    {
        common::SelectScope keep(dc, m_captionFont.get());
        ::SetTextColor(dc, kCaption);
        const wchar_t caption[] = L"Your display name";
        ::ExtTextOutW(dc, Scale(kMargin), Scale(8), 0, nullptr, caption,
                      static_cast<UINT>(std::size(caption) - 1), nullptr);
    }
    if (m_nameRuns.empty())
    {
        common::SelectScope keep(dc, m_textFont.get());
        ::SetTextColor(dc, kCaption);
        const wchar_t none[] = L"(none yet \u2014 type /nick and a name)";
        ::ExtTextOutW(dc, Scale(kMargin), Scale(32), 0, nullptr, none, static_cast<UINT>(std::size(none) - 1),
                      nullptr);
    }
    else
    {
        const int top = Scale(28);
        // The box is as high as the renderer needs for these runs, so a tall picture in the name
        // makes it higher.
        const RECT box{Scale(kMargin), top, client.right - Scale(kMargin),
                       top + m_headerName->LineHeight(dc, m_nameRuns)};
        m_headerName->Draw(dc, box, m_nameRuns, 1);
    }

    if (!m_withPane)
    {
        common::SelectScope keep(dc, m_textFont.get());
        ::SetTextColor(dc, kCaption);
        const wchar_t note[] = L"This conversation has no text input.";
        ::ExtTextOutW(dc, Scale(kMargin), client.bottom - Scale(kMargin + 20), 0, nullptr, note,
                      static_cast<UINT>(std::size(note) - 1), nullptr);
    }

    // The history, newest line at the bottom, just above the input pane; each line as high as its text or
    // its tallest picture, so that no picture reaches into the next line.
    common::SelectScope keep(dc, m_textFont.get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // The renderer's height for no runs is included, so message rows and name rows without tall
    // pictures share one height whichever font is larger.
    const int textHeight = std::max<int>(metrics.tmHeight, m_historyName->LineHeight(dc, {}));
    const int top = headerBottom + Scale(6);
    const int right = client.right - Scale(kMargin);
    // Room for the pane is kept even in a window without one; the note about the absent input
    // stands there.
    int bottom = client.bottom - Scale(kMargin + kPaneHeight + 8);
    // Goes from newest to oldest and moves bottom up by one row each time. At 96 DPI with a client
    // height of 340 and a text height of 14, bottom starts at 286 and rows lie at 266, 246 and so
    // on.
    for (auto entry = m_history.rbegin(); entry != m_history.rend(); ++entry)
    {
        const int height =
            entry->nick ? std::max(textHeight, m_historyName->LineHeight(dc, entry->runs)) : textHeight;
        const int step = height + Scale(6);
        const int y = bottom - step;
        // A row that would reach into the header ends the drawing, so older entries are left out
        // even if they are lower.
        if (y < top)
            break;
        bottom = y;
        const int x = Scale(kMargin);
        if (entry->nick)
        {
            ::SetTextColor(dc, kCaption);
            const wchar_t lead[] = L"Display name changed to ";
            ::ExtTextOutW(dc, x, y, 0, nullptr, lead, static_cast<UINT>(std::size(lead) - 1), nullptr);
            // Measured with the font the lead was drawn in, so the name starts right where the
            // lead ends.
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, lead, static_cast<int>(std::size(lead) - 1), &extent);
            const RECT box{x + extent.cx, y, right, y + step};
            m_historyName->Draw(dc, box, entry->runs, 1);
        }
        else
        {
            ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
            // Bounds the work for a very long message; a row that is still too wide ends in an
            // ellipsis.
            const std::wstring text = L"You: " + entry->text.substr(0, 300);
            RECT box{x, y, right, y + step};
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
                        DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
}

} // namespace messenger
