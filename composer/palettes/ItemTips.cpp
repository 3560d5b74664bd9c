#include "palettes/ItemTips.h"

#include "TipText.h"
#include "Subclass.h"
#include "WindowThunk.h"
#include "window/Layout.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"

#include <commctrl.h>
#include <windowsx.h>

namespace vestrel
{
namespace
{

constexpr const wchar_t* kSharedTooltip = L"VestrelTooltip";
constexpr UINT_PTR kSubclassId = 0x5454; // "TT"

// The top-level window destroys the windows it owns before itself, the shared tooltip among them: the
// tooltip takes the property that names it along, while the window still exists.
LRESULT ForgetSharedTooltip(HWND tips, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR root)
{
    if (message == WM_DESTROY)
        ::RemovePropW(reinterpret_cast<HWND>(root), kSharedTooltip);
    return common::DefSubclass(tips, message, wParam, lParam);
}

// The look the window gives its tooltip: the font, and the width a long tip wraps at.
constexpr const wchar_t* kTooltipFont = L"VestrelTooltipFont";
constexpr const wchar_t* kTooltipWrapWidth = L"VestrelTooltipWrapWidth";

void ApplyLook(HWND root, HWND tips)
{
    if (const auto font = static_cast<HFONT>(::GetPropW(root, kTooltipFont)))
        ::SendMessageW(tips, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (const auto width = reinterpret_cast<INT_PTR>(::GetPropW(root, kTooltipWrapWidth)))
        ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, width);
}

// The one tooltip of a top-level window, which every tip in it shares. A click on a shown tip is meant to
// reach what lies beneath (TTF_TRANSPARENT); under Wine it does only when the window next below the tip is
// the tip's owner, so a second tooltip of the same window in between would swallow the click.
HWND SharedTooltip(HWND inside)
{
    HWND root = ::GetAncestor(inside, GA_ROOT);
    if (!root)
        return nullptr;
    if (auto tips = static_cast<HWND>(::GetPropW(root, kSharedTooltip)); tips && ::IsWindow(tips))
        return tips;
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&classes);
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(root, GWLP_HINSTANCE));
    HWND tips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, instance, nullptr);
    if (!tips)
        return nullptr;
    ApplyLook(root, tips);
    ::SetPropW(root, kSharedTooltip, tips);
    common::Subclass<ForgetSharedTooltip>(tips, kSubclassId, reinterpret_cast<DWORD_PTR>(root));
    return tips;
}

// One mouse message of a tool's window, where the pointer was when it came.
void RelayTo(HWND tips, const MSG& mouse)
{
    MSG relayed = mouse;
    const DWORD at = ::GetMessagePos();
    relayed.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    ::SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// Gives the shared tooltip its font and wrap width: at once if it is there, and when it is made. A null font
// removes what was given.
void SetTooltipLook(HWND root, HFONT font, int wrapWidth)
{
    if (!font)
    {
        ::RemovePropW(root, kTooltipFont);
        ::RemovePropW(root, kTooltipWrapWidth);
        return;
    }
    ::SetPropW(root, kTooltipFont, font);
    ::SetPropW(root, kTooltipWrapWidth, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(wrapWidth)));
    if (auto tips = static_cast<HWND>(::GetPropW(root, kSharedTooltip)); tips && ::IsWindow(tips))
        ApplyLook(root, tips);
}

} // namespace

void TooltipLook::SetDpi(HWND root, int dpi)
{
    m_dpi = dpi;
    if (m_font)
        Apply(root);
}

void TooltipLook::Make(HWND root)
{
    if (!m_font)
        Apply(root);
}

void TooltipLook::Apply(HWND root)
{
    const LOGFONTW font = MonitorDpi::TooltipFont(m_dpi);
    common::UniqueFont made(::CreateFontIndirectW(&font));
    SetTooltipLook(root, made.get(), Twips::ToPixelsX(kTipWrapWidth, m_dpi));
    // The tooltip has the new font before the old one goes.
    m_font = std::move(made);
}

void TooltipLook::Clear(HWND root)
{
    SetTooltipLook(root, nullptr, 0);
}

ItemTips::ItemTips(int count, std::function<std::wstring(int)> text, std::function<RECT(int)> place)
    : m_text(std::move(text)), m_place(std::move(place)), m_rects(static_cast<size_t>(count))
{
}

ItemTips::~ItemTips()
{
    if (m_waiting)
        ::KillTimer(m_waiting, reinterpret_cast<UINT_PTR>(this));
}

void ItemTips::Relay(const MSG& mouse)
{
    if (!m_tips)
    {
        // A timer comes only once nothing else waits for the window.
        if (mouse.message == WM_MOUSEMOVE && !m_waiting &&
            ::SetTimer(mouse.hwnd, reinterpret_cast<UINT_PTR>(this), USER_TIMER_MINIMUM, MakeWhenIdle))
            m_waiting = mouse.hwnd;
        return;
    }
    if (mouse.message != WM_CAPTURECHANGED)
        RelayTo(m_tips, mouse);
}

// The system's timer code calls this: it is an exception boundary, as a window procedure is. What is thrown
// while the tooltip is made ends here; a palette left without its tooltip tries again at the next move.
void CALLBACK ItemTips::MakeWhenIdle(HWND container, UINT, UINT_PTR self, DWORD)
{
    ::KillTimer(container, self);
    auto* tips = reinterpret_cast<ItemTips*>(self);
    tips->m_waiting = nullptr;
    common::HandleAtBoundary(
        [&] {
            tips->MakeNow(container);
            return 0;
        },
        [] { return 0; });
}

void ItemTips::MakeNow(HWND container)
{
    Create(container);
    // Where the pointer is now, as a move over the container, so the tip shows without another move.
    POINT at{};
    RECT client{};
    if (!m_tips || !::GetCursorPos(&at) || !::ScreenToClient(container, &at) ||
        !::GetClientRect(container, &client) || !::PtInRect(&client, at))
        return;
    Relay(MSG{container, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, {}});
}

void ItemTips::Create(HWND container)
{
    m_tips = SharedTooltip(container);
    if (!m_tips)
        return;
    m_container = container;
    for (RECT& place : m_rects)
        place = RECT{};
    Update();
}

// Only the items that show have a tool: each tool the tooltip is given costs it a notification and a copy of
// the text, and the grid shows nine of its 79 pictures.
void ItemTips::Update()
{
    if (!m_tips)
        return;
    for (size_t k = 0; k < m_rects.size(); ++k)
    {
        const RECT place = m_place(static_cast<int>(k));
        if (::EqualRect(&place, &m_rects[k]))
            continue;
        const bool had = !::IsRectEmpty(&m_rects[k]);
        const bool has = !::IsRectEmpty(&place);
        m_rects[k] = place;
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_TRANSPARENT; // a click on a shown tip reaches the item beneath
        tool.hwnd = m_container;
        tool.uId = k;
        tool.rect = place;
        if (had && has)
        {
            ::SendMessageW(m_tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        else if (has)
        {
            // The tooltip keeps a copy of the text.
            const std::wstring text = m_text(static_cast<int>(k));
            tool.lpszText = const_cast<wchar_t*>(text.c_str());
            ::SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
        else
        {
            ::SendMessageW(m_tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

void WindowTips::Add(HWND owner, HWND window, const std::wstring& text)
{
    AddTool(owner, window, const_cast<wchar_t*>(text.c_str()));
}

void WindowTips::AddStyleButtonsUnder(HWND pointed, HWND form, const ControlWindows& controls)
{
    if (hwnd() || !pointed)
        return;
    const StyleButton* under = FindStyleButton(::GetDlgCtrlID(pointed));
    if (!under || controls.Of(under->id) != pointed)
        return;
    for (const StyleButton& button : kStyleButtons)
    {
        const StyleCode& style = StyleCodeOf(button.style);
        Add(form, controls.Of(button.id), TipText(style.name, style.code));
    }
}

void WindowTips::AddAsking(HWND window)
{
    AddTool(window, window, LPSTR_TEXTCALLBACKW);
}

void WindowTips::Relay(const MSG& mouse) const
{
    if (m_tips && mouse.message != WM_CAPTURECHANGED)
        RelayTo(m_tips, mouse);
}

void WindowTips::AddTool(HWND owner, HWND window, wchar_t* text)
{
    if (!m_tips)
    {
        m_tips = SharedTooltip(owner);
        m_owner = owner;
    }
    if (!m_tips || !window)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // A click on a shown tip reaches the window beneath; the window relays its own messages, with no subclass
    // of the tooltip's.
    tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    tool.hwnd = m_owner;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    // The tooltip keeps a copy of the text.
    tool.lpszText = text;
    ::SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void WindowTips::Remove(HWND window)
{
    if (!m_tips || !::IsWindow(m_tips))
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_owner;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    ::SendMessageW(m_tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void WindowTips::SetText(HWND window, const std::wstring& text)
{
    UpdateText(window, const_cast<wchar_t*>(text.c_str()));
}

bool WindowTips::Showing(HWND window) const
{
    if (!m_tips || !::IsWindowVisible(m_tips))
        return false;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    return ::SendMessageW(m_tips, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) &&
           tool.uId == reinterpret_cast<UINT_PTR>(window);
}

void WindowTips::Refresh(HWND window)
{
    UpdateText(window, LPSTR_TEXTCALLBACKW);
}

// A shown tip of window shows the new text at once.
void WindowTips::UpdateText(HWND window, wchar_t* text)
{
    if (!m_tips)
        return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_owner;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text;
    ::SendMessageW(m_tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace vestrel
