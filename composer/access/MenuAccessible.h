// What assistive technology reads of the program's open menus.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vestrel
{

// While it lives, the menu windows the thread opens answer assistive technology for themselves where the
// system's objects of menu windows do not tell their items (as under some systems this runs on; found out
// once, from the first menu window a client asks about): each is a popup menu whose simple children are its
// items, named by their menu strings (without the access key's mark and the shortcut after a tab), with the
// role menu item or separator, their states (unavailable, focused, opening a submenu), their shortcut and
// their place on the screen. An item's default action does what choosing it does: an item of a command ends
// the menu with that command chosen (Chosen), an item of a submenu opens it; the child of a submenu's item is
// the submenu's object; an item's description is the one the owner gives. Where the system's objects tell the
// items, they are left in place, except in a menu whose items have descriptions, which they do not read.
class MenuAccessibility
{
  public:
    // prepare(popup) makes a submenu's items before they are read, as its opening would; describe(command)
    // is the description of an item (empty for none).
    explicit MenuAccessibility(std::function<void(HMENU popup)> prepare = nullptr,
                               std::function<std::wstring(UINT command)> describe = nullptr);
    MenuAccessibility(const MenuAccessibility&) = delete;
    MenuAccessibility& operator=(const MenuAccessibility&) = delete;
    ~MenuAccessibility();

    // The command whose item's default action ended the menu; 0 for none.
    UINT Chosen() const { return m_chosen; }

    // Whether the system's object of a menu window tells its items: the question asked once. A test puts a
    // check of its own in (nullptr: the system's objects asked again), and the answer is found anew.
    using SystemCheck = bool (*)(HWND menuWindow);
    static void UseSystemCheck(SystemCheck check);

    // What the objects of the open menus reach while the menu lives.
    void Choose(UINT command);
    void Prepare(HMENU popup) const;
    std::wstring Describe(UINT command) const;
    // Whether an item of menu has a description, which only these objects read out.
    bool Describes(HMENU menu) const;

  private:
    static LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam);

    std::function<void(HMENU)> m_prepare;
    std::function<std::wstring(UINT)> m_describe;
    UINT m_chosen = 0;
    MenuAccessibility* m_outer; // a menu opened while another one is tracked
    HHOOK m_hook = nullptr;
};

} // namespace vestrel
