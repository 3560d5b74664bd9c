#include "palettes/Preview.h"

#include "access/AccessibleAnnotation.h"
#include "Codes.h"
#include "WindowThunk.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

namespace vestrel
{

namespace
{

// The code units of a name first read: more than two lines of the preview show of a name as users write it.
// A head that does not decide the lines is read again twice as far.
constexpr size_t kFirstHead = 256;

} // namespace

Preview::Preview(HWND parent, int id, const RECT& place, const std::wstring& face, int fontHeight,
                 PictureOfEmoticon pictures)
    : m_parent(parent), m_id(id), m_place(place), m_face(face), m_pictures(std::move(pictures))
{
    m_renderer.emplace(m_face, fontHeight, m_pictures, kClientTextColour);
}

Preview::~Preview()
{
    // The tooltip is the parent window's, which may have taken it along already.
    m_tooltip.Remove(m_hwnd);
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

void Preview::SetPlace(const RECT& place, int fontHeight)
{
    m_place = place;
    // The buffer is of the old size and holds the old renderer's fonts: it goes first, the next paint makes
    // it anew.
    m_memory.reset();
    m_buffer.reset();
    m_renderer.emplace(m_face, fontHeight, m_pictures, kClientTextColour);
    if (!m_hwnd)
        return;
    ::SetWindowPos(m_hwnd, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The name is read and laid out anew: at another size the lines hold more or less of it.
    const std::wstring name = std::move(m_name);
    m_name.clear();
    m_runs.clear();
    m_pieces.clear();
    SetName(name);
}

void Preview::SetName(const std::wstring& name)
{
    if (name == m_name)
        return;
    // The head of the name is read as far as it decides the lines: until the ellipsis shows that more
    // follows, or the whole name is laid out.
    std::vector<NameRun> runs;
    std::vector<NamePiece> pieces;
    size_t read = 0;
    for (size_t upTo = kFirstHead;; upTo *= 2)
    {
        runs.clear();
        read = ParseNameHead(name, upTo, runs);
        const bool whole = read >= name.size();
        if (runs.empty() && !whole)
            continue;
        if (!m_hwnd && (runs.empty() || !CreateWindowOnce()))
            return;
        pieces = Lay(runs);
        if (whole || (!pieces.empty() && pieces.back().kind == NamePiece::Kind::Ellipsis))
            break;
    }
    const int tallestAfter = TallestPictureAfter(name, read, runs);
    const bool sameLook = NameRenderer::SameLook(runs, pieces, m_runs, m_pieces);
    m_runs = std::move(runs);
    m_pieces = std::move(pieces);
    m_tallestAfter = tallestAfter;
    m_name = name;
    TellOfPlainName();
    if (sameLook)
        return;
    // One paint for the change, at once, so the preview keeps step with the field.
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    ::UpdateWindow(m_hwnd);
}

// The tallest picture of the name from `at` on, when it is taller than those of the head: a picture the lines
// do not show still gives them its height. The search ends at the first picture as tall as any there is.
int Preview::TallestPictureAfter(const std::wstring& name, size_t at, const std::vector<NameRun>& head)
{
    if (at >= name.size())
        return 0;
    int tallest = 0;
    for (int emoticon = 0; emoticon < kEmoticonCount; ++emoticon)
        tallest = std::max(tallest, m_renderer->PictureHeight(emoticon));
    int found = 0;
    for (const NameRun& run : head)
        found = std::max(found, m_renderer->PictureHeight(run.emoticon));
    if (found >= tallest)
        return 0;
    found = 0;
    for (int emoticon = 0; found < tallest && (emoticon = NextEmoticon(name, at)) >= 0;)
        found = std::max(found, m_renderer->PictureHeight(emoticon));
    return found;
}

// A change of the plain name reaches those who read it: the tooltip showing it shows the new one, and
// assistive technology that read it hears of the change. When no one has read it since the last change was
// told, it is left to be made when asked for.
void Preview::TellOfPlainName()
{
    if (!m_plainRead && !m_tooltip.Showing(m_hwnd))
    {
        m_plainKnown = false;
        return;
    }
    std::wstring plain = vestrel::PlainName(ParseName(m_name));
    const bool changed = !m_plainKnown || plain != m_plain;
    m_plain = std::move(plain);
    m_plainKnown = true;
    if (!changed)
        return;
    m_plainRead = false;
    m_tooltip.Refresh(m_hwnd);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
}

const std::wstring& Preview::PlainName()
{
    if (!m_plainKnown)
    {
        m_plain = vestrel::PlainName(ParseName(m_name));
        m_plainKnown = true;
    }
    m_plainRead = true;
    return m_plain;
}

// Where the pieces of a name go in the preview; measuring needs a DC of the screen's kind, any will do.
std::vector<NamePiece> Preview::Lay(const std::vector<NameRun>& runs)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    if (m_memory)
        return m_renderer->Lay(m_memory.get(), client.right, runs, kLines);
    common::WindowDc dc(m_hwnd);
    return m_renderer->Lay(dc.get(), client.right, runs, kLines);
}

bool Preview::CreateWindowOnce()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_parent, GWLP_HINSTANCE));
    WNDCLASSEXW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!common::RegisterWindowClass(wc))
        return false;
    if (!::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, m_place.left, m_place.top,
                           m_place.right - m_place.left, m_place.bottom - m_place.top, m_parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), instance, this))
        return false;
    m_tooltip.AddAsking(m_hwnd);
    return true;
}

LRESULT CALLBACK Preview::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<Preview, &Preview::m_hwnd, &Preview::HandleMessage>(hwnd, message, wParam,
                                                                                      lParam);
}

LRESULT Preview::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ERASEBKGND: return 1; // the paint covers every pixel
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_GETOBJECT: return OnGetObject(wParam, lParam);
    case WM_GETTEXT: return OnGetText(static_cast<size_t>(wParam), reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(PlainName().size());
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        m_tooltip.Relay(MSG{m_hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}});
        break;
    }
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

// Drawn off screen first and copied in one go, so the window never shows a half-drawn name.
LRESULT Preview::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    if (!m_memory)
    {
        m_buffer.reset(::CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
        m_memory.reset(::CreateCompatibleDC(paint.dc()));
        if (!m_buffer || !m_memory)
        {
            m_memory.reset();
            return 0;
        }
        ::SelectObject(m_memory.get(), m_buffer.get());
        m_renderer->KeepFontsIn(m_memory.get());
    }
    Paint(m_memory.get());
    ::BitBlt(paint.dc(), 0, 0, client.right, client.bottom, m_memory.get(), 0, 0, SRCCOPY);
    return 0;
}

// The preview shows the name as the client will, and the client draws names in its own colours: the
// background and the text without a colour code are the client's whatever the system's colour scheme, so a
// dark scheme's light window text never stands on the preview's white.
void Preview::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    const COLORREF oldBrush = ::SetDCBrushColor(dc, kClientBackground);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    ::SetDCBrushColor(dc, oldBrush);
    m_renderer->DrawPieces(dc, client, m_runs, m_pieces, m_tallestAfter);
}

// Assistive technology reads the system's object of the window as a read-only static text named by the
// window's text, the plain name; it takes no focus.
LRESULT Preview::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    return AnswerAnnotated(
        m_hwnd, wParam, lParam,
        Annotation{L"", true, ROLE_SYSTEM_STATICTEXT, STATE_SYSTEM_READONLY, STATE_SYSTEM_FOCUSABLE},
        [&] { return ::DefWindowProcW(m_hwnd, WM_GETOBJECT, wParam, lParam); });
}

// The window's text is the plain name, made when it is asked for.
LRESULT Preview::OnGetText(size_t size, wchar_t* text)
{
    if (!text || size == 0)
        return 0;
    const std::wstring& plain = PlainName();
    const size_t copied = std::min(plain.size(), size - 1);
    plain.copy(text, copied);
    text[copied] = L'\0';
    return static_cast<LRESULT>(copied);
}

// The tooltip asks for the plain name as it shows it.
LRESULT Preview::OnNotify(NMHDR& header)
{
    if (header.code != TTN_GETDISPINFOW)
        return 0;
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    info.lpszText = const_cast<wchar_t*>(PlainName().c_str());
    info.hinst = nullptr;
    return 0;
}

} // namespace vestrel
