#include "access/MenuAccessible.h"

#include "access/AccessibleObject.h"
#include "Errors.h"
#include "Unique.h"
#include "WindowThunk.h"

#include <oleacc.h>

#include <cwchar>
#include <string>

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4D41; // "MA"
constexpr const wchar_t* kMenuWindowClass = L"#32768";
// What a menu item's default action does, in the words the system's menus use.
constexpr const wchar_t* kExecute = L"Execute";
constexpr const wchar_t* kOpen = L"Open";

HRESULT ReturnString(const std::wstring& text, BSTR* out)
{
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// One item of a menu as its menu string and state tell it.
struct MenuEntry
{
    bool separator = false;
    bool submenu = false;
    UINT state = 0;
    std::wstring text; // the whole menu string
};

MenuEntry EntryOf(HMENU menu, int index)
{
    MenuEntry entry;
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = 256;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item))
        return entry;
    entry.separator = (item.fType & MFT_SEPARATOR) != 0;
    entry.submenu = item.hSubMenu != nullptr;
    entry.state = item.fState;
    entry.text = text;
    return entry;
}

// The name a menu string shows: up to a tab, "&&" read as "&", the access key's "&" left out.
std::wstring NameOf(const std::wstring& text)
{
    std::wstring name;
    for (size_t i = 0; i < text.size() && text[i] != L'\t'; ++i)
    {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    return name;
}

// The shortcut a menu string shows after a tab, or else its access key.
std::wstring ShortcutOf(const std::wstring& text)
{
    const size_t tab = text.find(L'\t');
    if (tab != std::wstring::npos)
        return text.substr(tab + 1);
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return std::wstring(1, text[i + 1]);
        ++i;
    }
    return std::wstring();
}

// A menu window's client object: the popup menu and its items as simple children, numbered from 1.
class MenuPopupAccessible final : public AccessibleObject<MenuPopupAccessible>
{
  public:
    // The object of a menu window; nullptr without memory.
    static common::ComPtr<MenuPopupAccessible> Create(HWND hwnd) { return MakeObject(hwnd); }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override
    {
        if (!ppdispParent)
            return E_POINTER;
        *ppdispParent = nullptr;
        if (!::IsWindow(m_hwnd))
            return CO_E_OBJNOTCONNECTED;
        return ::AccessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                            reinterpret_cast<void**>(ppdispParent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override
    {
        if (!pcountChildren)
            return E_POINTER;
        *pcountChildren = 0;
        if (!::IsWindow(m_hwnd))
            return CO_E_OBJNOTCONNECTED;
        const int count = ::GetMenuItemCount(Menu());
        *pcountChildren = count > 0 ? count : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        if (!ppdispChild)
            return E_POINTER;
        *ppdispChild = nullptr;
        return Item(varChild) >= 0 ? S_FALSE : E_INVALIDARG; // simple children: no objects of their own
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override
    {
        return ItemText(varChild, pszName, [](const MenuEntry& entry) { return NameOf(entry.text); });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        return ItemText(varChild, pszValue, [](const MenuEntry&) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override
    {
        return ItemText(varChild, pszDescription, [](const MenuEntry&) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override
    {
        return ItemText(varChild, pszHelp, [](const MenuEntry&) { return std::wstring(); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override
    {
        return ItemText(varChild, pszKeyboardShortcut,
                        [](const MenuEntry& entry) { return ShortcutOf(entry.text); });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        return ItemText(varChild, pszDefaultAction, [](const MenuEntry& entry) {
            return entry.separator ? std::wstring() : std::wstring(entry.submenu ? kOpen : kExecute);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT, LONG* pidTopic) override
    {
        if (pszHelpFile)
            *pszHelpFile = nullptr;
        if (pidTopic)
            *pidTopic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        if (!pvarRole)
            return E_POINTER;
        ::VariantInit(pvarRole);
        const int item = Item(varChild);
        if (item == kInvalid)
            return E_INVALIDARG;
        pvarRole->vt = VT_I4;
        pvarRole->lVal = item == kSelf                     ? ROLE_SYSTEM_MENUPOPUP
                         : EntryOf(Menu(), item).separator ? ROLE_SYSTEM_SEPARATOR
                                                           : ROLE_SYSTEM_MENUITEM;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        if (!pvarState)
            return E_POINTER;
        ::VariantInit(pvarState);
        const int item = Item(varChild);
        if (item == kInvalid)
            return E_INVALIDARG;
        pvarState->vt = VT_I4;
        pvarState->lVal = 0;
        if (item == kSelf)
            return S_OK;
        const MenuEntry entry = EntryOf(Menu(), item);
        LONG state = entry.separator ? 0 : STATE_SYSTEM_FOCUSABLE;
        if (entry.state & MFS_GRAYED)
            state |= STATE_SYSTEM_UNAVAILABLE;
        if (entry.state & MFS_HILITE)
            state |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
        if (entry.state & MFS_CHECKED)
            state |= STATE_SYSTEM_CHECKED;
        if (entry.submenu)
            state |= STATE_SYSTEM_HASPOPUP;
        pvarState->lVal = state;
        return S_OK;
    }
    // The highlighted item has the focus while the menu is open.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ::VariantInit(pvarChild);
        HMENU menu = Menu();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
            if (EntryOf(menu, i).state & MFS_HILITE)
                return Found(i, pvarChild);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override
    {
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
            return E_POINTER;
        *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
        const int item = Item(varChild);
        if (item == kInvalid)
            return E_INVALIDARG;
        RECT place{};
        if (item == kSelf ? !::GetWindowRect(m_hwnd, &place)
                          : !::GetMenuItemRect(nullptr, Menu(), static_cast<UINT>(item), &place))
            return S_FALSE;
        *pxLeft = place.left;
        *pyTop = place.top;
        *pcxWidth = place.right - place.left;
        *pcyHeight = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override
    {
        if (!pvarEndUpAt)
            return E_POINTER;
        ::VariantInit(pvarEndUpAt);
        const int item = Item(varStart);
        if (item == kInvalid)
            return E_INVALIDARG;
        const int count = ::GetMenuItemCount(Menu());
        switch (navDir)
        {
        case NAVDIR_FIRSTCHILD: return item == kSelf && count > 0 ? Found(0, pvarEndUpAt) : S_FALSE;
        case NAVDIR_LASTCHILD: return item == kSelf && count > 0 ? Found(count - 1, pvarEndUpAt) : S_FALSE;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN: return item >= 0 && item + 1 < count ? Found(item + 1, pvarEndUpAt) : S_FALSE;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP: return item > 0 ? Found(item - 1, pvarEndUpAt) : S_FALSE;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ::VariantInit(pvarChild);
        RECT place{};
        if (!::GetWindowRect(m_hwnd, &place) || !::PtInRect(&place, POINT{xLeft, yTop}))
            return S_FALSE;
        const int item = ::MenuItemFromPoint(nullptr, Menu(), POINT{xLeft, yTop});
        if (item >= 0)
            return Found(item, pvarChild);
        pvarChild->vt = VT_I4;
        pvarChild->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }

  private:
    static constexpr int kSelf = -1;
    static constexpr int kInvalid = -2;

    friend ComObject;
    explicit MenuPopupAccessible(HWND hwnd) : m_hwnd(hwnd) {}
    ~MenuPopupAccessible() = default;

    // The menu the window shows now; asked each time, so the object never outlives what it reads.
    HMENU Menu() const
    {
        return ::IsWindow(m_hwnd) ? reinterpret_cast<HMENU>(::SendMessageW(m_hwnd, MN_GETHMENU, 0, 0))
                                  : nullptr;
    }

    // The item a child names (from 0), kSelf for the menu itself, kInvalid for anything else.
    int Item(const VARIANT& child) const
    {
        if (child.vt != VT_I4 || !::IsWindow(m_hwnd))
            return kInvalid;
        if (child.lVal == CHILDID_SELF)
            return kSelf;
        return child.lVal > 0 && child.lVal <= ::GetMenuItemCount(Menu()) ? static_cast<int>(child.lVal - 1)
                                                                          : kInvalid;
    }

    template <class Text> HRESULT ItemText(const VARIANT& varChild, BSTR* out, Text&& text) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        try
        {
            const int item = Item(varChild);
            if (item == kInvalid)
                return E_INVALIDARG;
            return item == kSelf ? S_FALSE : ReturnString(text(EntryOf(Menu(), item)), out);
        }
        CATCH_RETURN()
    }

    static HRESULT Found(int item, VARIANT* out)
    {
        out->vt = VT_I4;
        out->lVal = item + 1;
        return S_OK;
    }

    HWND m_hwnd;
};

LRESULT MenuWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT)
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    const common::ComPtr<MenuPopupAccessible> object = MenuPopupAccessible::Create(hwnd);
    return object ? ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object.get())) : 0;
}

bool IsMenuWindow(HWND hwnd)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(hwnd, name, 16) && std::wcscmp(name, kMenuWindowClass) == 0;
}

} // namespace

MenuAccessibility::MenuAccessibility()
    : m_hook(::SetWindowsHookExW(WH_CALLWNDPROCRET, WatchCreation, nullptr, ::GetCurrentThreadId()))
{
}

MenuAccessibility::~MenuAccessibility()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}

// Each menu window the thread makes is subclassed as soon as it exists, before anything can ask for its
// object.
LRESULT CALLBACK MenuAccessibility::WatchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
    {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->message == WM_CREATE && IsMenuWindow(call->hwnd))
            common::Subclass<&MenuWindowMessage>(call->hwnd, kSubclassId, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace vestrel
