#include "Preview.h"

#include "WindowThunk.h"

namespace vestrel
{

Preview::Preview(HWND parent, int id, const RECT& place, const std::wstring& face, int fontHeight,
                 NamePictures pictures)
    : m_parent(parent), m_id(id), m_place(place), m_face(face), m_pictures(std::move(pictures))
{
    m_renderer.emplace(m_face, fontHeight, m_pictures);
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
    m_renderer.emplace(m_face, fontHeight, m_pictures);
    if (!m_hwnd)
        return;
    ::SetWindowPos(m_hwnd, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_pieces = Lay(m_runs);
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
}

void Preview::SetName(const std::wstring& name)
{
    std::vector<NameRun> runs = ParseName(name);
    if (!m_hwnd && (runs.empty() || !CreateWindowOnce()))
        return;
    std::vector<NamePiece> pieces = Lay(runs);
    const bool sameLook = NameRenderer::SameLook(runs, pieces, m_runs, m_pieces);
    m_runs = std::move(runs);
    m_pieces = std::move(pieces);
    const std::wstring plain = vestrel::PlainName(m_runs);
    if (plain != m_plain)
    {
        m_plain = plain;
        ::SetWindowTextW(m_hwnd, m_plain.c_str());
        if (m_accessible)
            m_accessible->SetName(m_plain);
        m_tooltip.SetText(m_hwnd, m_plain);
        ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
    if (sameLook)
        return;
    // One paint for the change, at once, so the preview keeps step with the field.
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    ::UpdateWindow(m_hwnd);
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
    m_tooltip.Add(m_parent, m_hwnd, m_plain);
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
    case WM_CREATE: m_accessible = new StaticTextAccessible(m_hwnd); return 0;
    case WM_ERASEBKGND: return 1; // the paint covers every pixel
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_GETOBJECT: return OnGetObject(wParam, lParam);
    case WM_DESTROY: return OnDestroy();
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

// The preview stands on the form's white, like the credit line beside it.
void Preview::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    m_renderer->DrawPieces(dc, client, m_runs, m_pieces);
}

LRESULT Preview::OnGetObject(WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) == OBJID_CLIENT && m_accessible)
        return ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(m_accessible));
    return ::DefWindowProcW(m_hwnd, WM_GETOBJECT, wParam, lParam);
}

LRESULT Preview::OnDestroy()
{
    if (m_accessible)
    {
        m_accessible->Disconnect();
        m_accessible->Release();
        m_accessible = nullptr;
    }
    return 0;
}

} // namespace vestrel
