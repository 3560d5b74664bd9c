// What assistive technology reads of the program's open menus.
#pragma once

#include <windows.h>

namespace vestrel
{

// While it lives, the menu windows the thread opens answer assistive technology for themselves: each is a
// popup menu whose simple children are its items, named by their menu strings (without the access key's
// mark and the shortcut after a tab), with the role menu item or separator, their states (unavailable,
// focused, opening a submenu), their shortcut and their place on the screen. The system's objects of menu
// windows do not tell their items under every system this runs on.
class MenuAccessibility
{
  public:
    MenuAccessibility();
    MenuAccessibility(const MenuAccessibility&) = delete;
    MenuAccessibility& operator=(const MenuAccessibility&) = delete;
    ~MenuAccessibility();

  private:
    static LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam);

    HHOOK m_hook = nullptr;
};

} // namespace vestrel
