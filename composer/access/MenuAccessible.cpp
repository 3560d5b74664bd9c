#include "access/MenuAccessible.h"

#include "access/AccessibleObject.h"
#include "Errors.h"
#include "Unique.h"
#include "Subclass.h"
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
    UINT id = 0;
    std::wstring text; // the whole menu string
};

MenuEntry EntryOf(HMENU menu, int index)
{
    MenuEntry entry;
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING | MIIM_ID;
    item.dwTypeData = text;
    item.cch = 256;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &item))
        return entry;
    entry.separator = (item.fType & MFT_SEPARATOR) != 0;
    entry.submenu = item.hSubMenu != nullptr;
    entry.state = item.fState;
    entry.id = item.wID;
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

// The access key a menu string marks with "&"; empty for none.
std::wstring AccessKeyOf(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size() && text[i] != L'\t'; ++i)
    {
        if (text[i] != L'&')
            continue;
        if (text[i + 1] != L'&')
            return std::wstring(1, text[i + 1]);
        ++i;
    }
    return std::wstring();
}

// The shortcut a menu string shows after a tab, or else its access key.
std::wstring ShortcutOf(const std::wstring& text)
{
    const size_t tab = text.find(L'\t');
    return tab != std::wstring::npos ? text.substr(tab + 1) : AccessKeyOf(text);
}

// The reader of the menu the thread tracks now; the program tracks its menus on one thread.
MenuAccessibility* g_reader = nullptr;
// The question whether the system's objects tell a menu window's items, and its answer once found: -1 while
// no menu window has been asked about, then 0 or 1.
MenuAccessibility::SystemCheck g_check = nullptr;
int g_systemReadsItems = -1;

// The menu window of this thread that shows menu; nullptr while it is closed.
HWND WindowShowing(HMENU menu)
{
    for (HWND window = ::FindWindowExW(nullptr, nullptr, kMenuWindowClass, nullptr); window;
         window = ::FindWindowExW(nullptr, window, kMenuWindowClass, nullptr))
        if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(window) &&
            reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)) == menu)
            return window;
    return nullptr;
}

// The system's own check: its object of the menu window has a child for each item, named as the item is.
bool SystemObjectReadsItems(HWND window)
{
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
    const int count = ::GetMenuItemCount(menu);
    common::ComPtr<IAccessible> system;
    if (FAILED(::CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, system.put_void())) ||
        !system)
        return false;
    LONG children = 0;
    if (FAILED(system->get_accChildCount(&children)) || children != count)
        return false;
    for (int i = 0; i < count; ++i)
    {
        const MenuEntry entry = EntryOf(menu, i);
        if (entry.separator || entry.text.empty())
            continue;
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = i + 1;
        common::Bstr name;
        return SUCCEEDED(system->get_accName(child, name.put())) && name.get() && *name.get();
    }
    return true;
}

// Whether the system's objects of menu windows tell their items, asked of the first menu window that shows
// items when a client asks about it; unknown (false) until then.
bool SystemReadsItems(HWND window)
{
    if (g_systemReadsItems < 0)
    {
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
        if (::GetMenuItemCount(menu) <= 0)
            return false;
        g_systemReadsItems = (g_check ? g_check : SystemObjectReadsItems)(window) ? 1 : 0;
    }
    return g_systemReadsItems == 1;
}

// A menu window's client object: the popup menu and its items as simple children, numbered from 1. The
// object of a submenu that shows in no window yet (reached as its item's child) reads the menu itself.
class MenuPopupAccessible final : public AccessibleObject<MenuPopupAccessible>
{
  public:
    // The object of a menu window; nullptr without memory.
    static common::ComPtr<MenuPopupAccessible> Create(HWND hwnd)
    {
        return MakeObject(hwnd, nullptr, nullptr);
    }

  private:
    friend ComObject;
    friend AccessibleObject;
    MenuPopupAccessible(HWND hwnd, HMENU menu, IAccessible* parent)
        : AccessibleObject(hwnd), m_menu(menu), m_parent(parent)
    {
    }
    ~MenuPopupAccessible() = default;

    // Whether what the object reads is still there: its window, or the submenu it was made for.
    bool Connected() const { return m_hwnd ? ::IsWindow(m_hwnd) != FALSE : ::IsMenu(m_menu) != FALSE; }
    HRESULT Parent(IDispatch** parent) const
    {
        if (m_parent)
            return m_parent->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(parent));
        return AccessibleObject::Parent(parent);
    }

    HRESULT ChildCount(LONG* count) const
    {
        const int items = ::GetMenuItemCount(Menu());
        *count = items > 0 ? items : 0;
        return S_OK;
    }
    // An item of a submenu has the submenu's object as its child; the other items are simple children.
    HRESULT Child(LONG child, IDispatch** object) const
    {
        HMENU submenu = ::GetSubMenu(Menu(), Index(child));
        return submenu ? SubmenuObject(submenu, object) : S_FALSE;
    }
    HRESULT Name(LONG child, BSTR* name) const
    {
        return ItemText(child, name, [](const MenuEntry& entry) { return NameOf(entry.text); });
    }
    HRESULT Description(LONG child, BSTR* description) const
    {
        if (child == CHILDID_SELF || !g_reader)
            return S_FALSE;
        const std::wstring text = g_reader->Describe(EntryOf(Menu(), Index(child)).id);
        return text.empty() ? S_FALSE : ReturnString(text, description);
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
        // A submenu's object without a window is of a submenu that is closed.
        if (child == CHILDID_SELF)
            return ReturnNumber(m_hwnd ? 0 : STATE_SYSTEM_INVISIBLE, state);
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
        // A closed submenu shows nowhere.
        if (!m_hwnd)
            return S_FALSE;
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
        if (!m_hwnd || !::GetWindowRect(m_hwnd, &place) || !::PtInRect(&place, at))
            return S_FALSE;
        const int item = ::MenuItemFromPoint(nullptr, Menu(), at);
        return ReturnNumber(item >= 0 ? item + 1 : CHILDID_SELF, found);
    }
    // What choosing the item does: an item of a command ends the menu with it chosen, as a click does; an
    // item of a submenu opens it, as its access key does.
    HRESULT DoDefaultAction(LONG child) const
    {
        if (child == CHILDID_SELF)
            return DISP_E_MEMBERNOTFOUND;
        const MenuEntry entry = EntryOf(Menu(), Index(child));
        if (entry.separator || (entry.state & MFS_GRAYED))
            return DISP_E_MEMBERNOTFOUND;
        if (entry.submenu)
        {
            const std::wstring key = AccessKeyOf(entry.text);
            if (!m_hwnd || key.empty())
                return DISP_E_MEMBERNOTFOUND;
            if (!::PostMessageW(m_hwnd, WM_CHAR, key[0], 1))
                return HRESULT_FROM_WIN32(::GetLastError());
            return S_OK;
        }
        if (!g_reader)
            return DISP_E_MEMBERNOTFOUND;
        g_reader->Choose(entry.id);
        return S_OK;
    }

    // The menu the window shows now; asked each time, so the object never outlives what it reads.
    HMENU Menu() const
    {
        if (!m_hwnd)
            return ::IsMenu(m_menu) ? m_menu : nullptr;
        return reinterpret_cast<HMENU>(::SendMessageW(m_hwnd, MN_GETHMENU, 0, 0));
    }

    // The object of a submenu: its window's while it shows, else one that reads it, its items made first.
    HRESULT SubmenuObject(HMENU submenu, IDispatch** out) const
    {
        if (HWND window = WindowShowing(submenu))
            return ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                                reinterpret_cast<void**>(out));
        if (g_reader)
            g_reader->Prepare(submenu);
        const common::ComPtr<MenuPopupAccessible> object =
            MakeObject(nullptr, submenu, const_cast<MenuPopupAccessible*>(this));
        return object ? object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out)) : E_OUTOFMEMORY;
    }

    // The menu's place of an item's child id.
    static int Index(LONG child) { return static_cast<int>(child - 1); }

    // A text of an item; the menu itself has none.
    template <class Text> HRESULT ItemText(LONG child, BSTR* out, Text&& text) const
    {
        return child == CHILDID_SELF ? S_FALSE : ReturnString(text(EntryOf(Menu(), Index(child))), out);
    }

    HMENU m_menu;
    common::ComPtr<IAccessible> m_parent; // of a submenu's object without a window
};

LRESULT MenuWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR);

// Where the system's objects serve, the menu window answers with them, and no longer passes through here.
LRESULT LeaveToTheSystem(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = common::DefSubclass(hwnd, message, wParam, lParam);
    common::Unsubclass<&MenuWindowMessage>(hwnd, kSubclassId);
    return result;
}

LRESULT MenuWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message != WM_GETOBJECT || static_cast<LONG>(lParam) != OBJID_CLIENT)
        return common::DefSubclass(hwnd, message, wParam, lParam);
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(hwnd, MN_GETHMENU, 0, 0));
    if (SystemReadsItems(hwnd) && !(g_reader && g_reader->Describes(menu)))
        return LeaveToTheSystem(hwnd, message, wParam, lParam);
    const common::ComPtr<MenuPopupAccessible> object = MenuPopupAccessible::Create(hwnd);
    return object ? ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(object.get())) : 0;
}

bool IsMenuWindow(HWND hwnd)
{
    wchar_t name[16] = {};
    return ::GetClassNameW(hwnd, name, 16) && std::wcscmp(name, kMenuWindowClass) == 0;
}

} // namespace

MenuAccessibility::MenuAccessibility(std::function<void(HMENU popup)> prepare,
                                     std::function<std::wstring(UINT command)> describe)
    : m_prepare(std::move(prepare)), m_describe(std::move(describe)), m_outer(g_reader)
{
    g_reader = this;
    // Once the system's objects are known to serve, no menu window needs watching, unless items have
    // descriptions.
    if (g_systemReadsItems != 1 || m_describe)
        m_hook = ::SetWindowsHookExW(WH_CBT, WatchCreation, nullptr, ::GetCurrentThreadId());
}

MenuAccessibility::~MenuAccessibility()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
    g_reader = m_outer;
}

void MenuAccessibility::UseSystemCheck(SystemCheck check)
{
    g_check = check;
    g_systemReadsItems = -1;
}

// Ends the menu as a click on the item would, the command kept for the code that tracks the menu.
void MenuAccessibility::Choose(UINT command)
{
    m_chosen = command;
    ::EndMenu();
}

void MenuAccessibility::Prepare(HMENU popup) const
{
    if (m_prepare)
        m_prepare(popup);
}

std::wstring MenuAccessibility::Describe(UINT command) const
{
    return m_describe && command ? m_describe(command) : std::wstring();
}

bool MenuAccessibility::Describes(HMENU menu) const
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (!Describe(::GetMenuItemID(menu, i)).empty())
            return true;
    return false;
}

// Each menu window the thread makes is subclassed as soon as it exists, before anything can ask for its
// object. The hook hears of windows being made, not of every message sent while the menu is open: a hook on
// each message would be called for every item a long owner-drawn menu measures and draws.
LRESULT CALLBACK MenuAccessibility::WatchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    const auto hwnd = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && (g_systemReadsItems != 1 || (g_reader && g_reader->m_describe)) &&
        IsMenuWindow(hwnd))
        common::Subclass<&MenuWindowMessage>(hwnd, kSubclassId, 0);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace vestrel
