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

  private:
    friend ComObject;
    friend AccessibleObject;
    explicit MenuPopupAccessible(HWND hwnd) : AccessibleObject(hwnd) {}
    ~MenuPopupAccessible() = default;

    HRESULT ChildCount(LONG* count) const
    {
        const int items = ::GetMenuItemCount(Menu());
        *count = items > 0 ? items : 0;
        return S_OK;
    }
    // The items are simple children: no objects of their own.
    HRESULT Child(LONG, IDispatch**) const { return S_FALSE; }
    HRESULT Name(LONG child, BSTR* name) const
    {
        return ItemText(child, name, [](const MenuEntry& entry) { return NameOf(entry.text); });
    }
    HRESULT KeyboardShortcut(LONG child, BSTR* shortcut) const
    {
        return ItemText(child, shortcut, [](const MenuEntry& entry) { return ShortcutOf(entry.text); });
    }
    HRESULT DefaultAction(LONG child, BSTR* action) const
    {
        return ItemText(child, action, [](const MenuEntry& entry) {
            return entry.separator ? std::wstring() : std::wstring(entry.submenu ? kOpen : kExecute);
        });
    }
    HRESULT Role(LONG child, VARIANT* role) const
    {
        return ReturnNumber(child == CHILDID_SELF                     ? ROLE_SYSTEM_MENUPOPUP
                            : EntryOf(Menu(), Index(child)).separator ? ROLE_SYSTEM_SEPARATOR
                                                                      : ROLE_SYSTEM_MENUITEM,
                            role);
    }
    HRESULT State(LONG child, VARIANT* state) const
    {
        if (child == CHILDID_SELF)
            return ReturnNumber(0, state);
        const MenuEntry entry = EntryOf(Menu(), Index(child));
        LONG bits = entry.separator ? 0 : STATE_SYSTEM_FOCUSABLE;
        if (entry.state & MFS_GRAYED)
            bits |= STATE_SYSTEM_UNAVAILABLE;
        if (entry.state & MFS_HILITE)
            bits |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED;
        if (entry.state & MFS_CHECKED)
            bits |= STATE_SYSTEM_CHECKED;
        if (entry.submenu)
            bits |= STATE_SYSTEM_HASPOPUP;
        return ReturnNumber(bits, state);
    }
    // The highlighted item has the focus while the menu is open.
    HRESULT Focus(VARIANT* focused) const
    {
        HMENU menu = Menu();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
            if (EntryOf(menu, i).state & MFS_HILITE)
                return ReturnNumber(i + 1, focused);
        return S_FALSE;
    }
    HRESULT Location(LONG child, RECT* place) const
    {
        if (child == CHILDID_SELF
                ? !::GetWindowRect(m_hwnd, place)
                : !::GetMenuItemRect(nullptr, Menu(), static_cast<UINT>(Index(child)), place))
            return S_FALSE;
        return S_OK;
    }
    HRESULT Navigate(LONG direction, LONG start, VARIANT* end) const
    {
        const LONG count = ::GetMenuItemCount(Menu());
        const bool self = start == CHILDID_SELF;
        switch (direction)
        {
        case NAVDIR_FIRSTCHILD: return self && count > 0 ? ReturnNumber(1, end) : S_FALSE;
        case NAVDIR_LASTCHILD: return self && count > 0 ? ReturnNumber(count, end) : S_FALSE;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN: return !self && start < count ? ReturnNumber(start + 1, end) : S_FALSE;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP: return !self && start > 1 ? ReturnNumber(start - 1, end) : S_FALSE;
        }
        return S_FALSE;
    }
    HRESULT HitTest(POINT at, VARIANT* found) const
    {
        RECT place{};
        if (!::GetWindowRect(m_hwnd, &place) || !::PtInRect(&place, at))
            return S_FALSE;
        const int item = ::MenuItemFromPoint(nullptr, Menu(), at);
        return ReturnNumber(item >= 0 ? item + 1 : CHILDID_SELF, found);
    }
    HRESULT DoDefaultAction(LONG) const { return DISP_E_MEMBERNOTFOUND; }

    // The menu the window shows now; asked each time, so the object never outlives what it reads.
    HMENU Menu() const { return reinterpret_cast<HMENU>(::SendMessageW(m_hwnd, MN_GETHMENU, 0, 0)); }

    // The menu's place of an item's child id.
    static int Index(LONG child) { return static_cast<int>(child - 1); }

    // A text of an item; the menu itself has none.
    template <class Text> HRESULT ItemText(LONG child, BSTR* out, Text&& text) const
    {
        return child == CHILDID_SELF ? S_FALSE : ReturnString(text(EntryOf(Menu(), Index(child))), out);
    }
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
