#include "Preview.h"

#include "WindowThunk.h"

#include <commctrl.h>

namespace vestrel
{
namespace
{

// A long name's tooltip wraps at this width instead of running across the screen.
constexpr int kTooltipWidth = 300;

bool SameRuns(const std::vector<NameRun>& a, const std::vector<NameRun>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text || a[i].emoticon != b[i].emoticon || a[i].style != b[i].style)
            return false;
    return true;
}

} // namespace

Preview::Preview(HWND parent, int id, const RECT& place, const std::wstring& face, int fontHeight,
                 NamePictures pictures)
    : m_parent(parent), m_id(id), m_place(place), m_renderer(face, fontHeight, std::move(pictures))
{
}

Preview::~Preview()
{
    // The tooltip belongs to the parent, which may have taken it along already.
    if (m_tooltip && ::IsWindow(m_tooltip))
        ::DestroyWindow(m_tooltip);
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

void Preview::SetName(const std::wstring& name)
{
    std::vector<NameRun> runs = ParseName(name);
    if (SameRuns(runs, m_runs) && (m_hwnd || runs.empty()))
        return;
    m_runs = std::move(runs);
    m_plain = vestrel::PlainName(m_runs);
    if (!m_hwnd && (m_runs.empty() || !CreateWindowOnce()))
        return;
    ::SetWindowTextW(m_hwnd, m_plain.c_str());
    if (m_accessible)
        m_accessible->SetName(m_plain);
    if (m_tooltip)
    {
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = m_parent;
        tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
        tool.lpszText = const_cast<wchar_t*>(m_plain.c_str());
        ::SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // One paint for the change, at once, so the preview keeps step with the field.
    ::InvalidateRect(m_hwnd, nullptr, FALSE);
    ::UpdateWindow(m_hwnd);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
}

bool Preview::CreateWindowOnce()
{
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(m_parent, GWLP_HINSTANCE));
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!::GetClassInfoExW(instance, kClassName, &existing))
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        if (!::RegisterClassExW(&wc))
            return false;
    }
    if (!::CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, m_place.left, m_place.top,
                           m_place.right - m_place.left, m_place.bottom - m_place.top, m_parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_id)), instance, this))
        return false;
    CreateTooltip();
    return true;
}

void Preview::CreateTooltip()
{
    m_tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, m_parent, nullptr, nullptr, nullptr);
    if (!m_tooltip)
        return;
    ::SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_parent;
    tool.uId = reinterpret_cast<UINT_PTR>(m_hwnd);
    tool.lpszText = const_cast<wchar_t*>(m_plain.c_str());
    ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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
    if (!m_buffer)
        m_buffer.reset(::CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
    common::UniqueMemoryDc memory(::CreateCompatibleDC(paint.dc()));
    if (!m_buffer || !memory)
        return 0;
    common::SelectScope keep(memory.get(), m_buffer.get());
    Paint(memory.get());
    ::BitBlt(paint.dc(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    return 0;
}

// The preview stands on the form's white, like the credit line beside it.
void Preview::Paint(HDC dc)
{
    RECT client{};
    ::GetClientRect(m_hwnd, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    m_renderer.Draw(dc, client, m_runs, kLines);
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
