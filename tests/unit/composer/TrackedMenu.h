// A context menu reached as a user and assistive technology reach it: opened by WM_CONTEXTMENU from the
// keyboard, its menu windows found while the menu is tracked, their menus read with MN_GETHMENU, and items
// chosen with the keys a user presses, posted to the menu window.
#pragma once

#include "namefield/NameFieldMenu.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vestrel::testing
{

// The menu windows of this thread that show now.
inline std::vector<HWND> MenuWindows()
{
    std::vector<HWND> windows;
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); window;
         window = ::FindWindowExW(nullptr, window, L"#32768", nullptr))
        if (::IsWindowVisible(window) &&
            ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId())
            windows.push_back(window);
    return windows;
}

inline HMENU MenuOf(HWND window)
{
    return reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
}

// The place of the item that shows highlighted in menu; -1 for none.
inline int Highlighted(HMENU menu)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE)
            return i;
    return -1;
}

// The access key a menu string marks with "&"; 0 for none.
inline wchar_t AccessKey(HMENU menu, int position)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    for (const wchar_t* c = text; *c; ++c)
        if (*c == L'&' && c[1] && c[1] != L'&')
            return c[1];
        else if (*c == L'&' && c[1] == L'&')
            ++c;
    return 0;
}

// One context menu, from its opening to its end. Each step runs inside the menu's loop, one per tick of a
// timer, after the keys of the step before it have been handled; a menu still open after the last step is
// ended as Esc would.
class TrackedMenu
{
  public:
    using Step = std::function<void(TrackedMenu&)>;

    // Opens target's context menu from the keyboard (the Menu key, Shift+F10) and runs the steps while it is
    // tracked. Returns whether every step ran.
    static bool Run(HWND target, std::vector<Step> steps)
    {
        TrackedMenu tracked(std::move(steps));
        Current() = &tracked;
        tracked.m_timer = ::SetTimer(nullptr, 0, 20, &TrackedMenu::Tick);
        ::SendMessageW(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(-1, -1));
        ::KillTimer(nullptr, tracked.m_timer);
        Current() = nullptr;
        return tracked.m_next == tracked.m_steps.size();
    }

    // The menu that opened first, and the latest submenu open over it (the menu itself when none is).
    HMENU Top() const { return m_top; }
    HMENU Deepest() const
    {
        HMENU deepest = m_top;
        for (HWND window : MenuWindows())
            if (MenuOf(window) != m_top)
                deepest = MenuOf(window);
        return deepest;
    }

    // A key pressed, or a character typed, in the menu as the keyboard brings them.
    void Key(WPARAM key) const { ::PostMessageW(DeepestWindow(), WM_KEYDOWN, key, 1); }
    void Char(wchar_t character) const { ::PostMessageW(DeepestWindow(), WM_CHAR, character, 1); }

  private:
    explicit TrackedMenu(std::vector<Step> steps) : m_steps(std::move(steps)) {}

    static TrackedMenu*& Current()
    {
        static TrackedMenu* current = nullptr;
        return current;
    }

    HWND DeepestWindow() const
    {
        const HMENU deepest = Deepest();
        for (HWND window : MenuWindows())
            if (MenuOf(window) == deepest)
                return window;
        return nullptr;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        TrackedMenu* self = Current();
        if (!self)
            return;
        const std::vector<HWND> windows = MenuWindows();
        if (windows.empty())
            return; // not shown yet
        if (!self->m_top)
            self->m_top = MenuOf(windows.back());
        if (self->m_next >= self->m_steps.size())
        {
            ::EndMenu();
            return;
        }
        self->m_steps[self->m_next++](*self);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    HMENU m_top = nullptr;
};

// The menu target opens, read while it is open (its items then as they show).
inline HMENU OpenedMenu(HWND target)
{
    HMENU menu = nullptr;
    EXPECT_TRUE(TrackedMenu::Run(target, {[&](TrackedMenu& tracked) { menu = tracked.Top(); }}));
    return menu;
}

// The submenu at position, opened with its access key as a user opens it.
inline HMENU OpenedSubmenu(HWND target, int position)
{
    HMENU submenu = nullptr;
    EXPECT_TRUE(TrackedMenu::Run(
        target, {[&](TrackedMenu& tracked) { tracked.Char(AccessKey(tracked.Top(), position)); },
                 [&](TrackedMenu& tracked) {
                     if (tracked.Deepest() != tracked.Top())
                         submenu = tracked.Deepest();
                 }}));
    EXPECT_EQ(submenu, ::GetSubMenu(OpenedMenu(target), position));
    return submenu;
}

// The place in the name field's menu of the submenu a command's item stands in; -1 for an item of the menu
// itself.
inline int SubmenuOfCommand(UINT command)
{
    if (command >= NameFieldMenu::kFirstLetters)
        return NameFieldMenu::StretchPosition(3);
    if (command >= NameFieldMenu::kFirstFrame)
        return NameFieldMenu::StretchPosition(2);
    if (command >= NameFieldMenu::kFirstGradient)
        return NameFieldMenu::StretchPosition(1);
    if (command >= NameFieldMenu::kFirstEmoticon)
        return NameFieldMenu::kEmoticonPosition;
    if (command >= NameFieldMenu::kFirstColour)
        return NameFieldMenu::kColourPosition;
    if (command >= NameFieldMenu::kFirstStyle)
        return NameFieldMenu::kStylePosition;
    return -1;
}

// Chooses the item command of the menu, or of its submenu at submenuPosition (-1 for the menu itself), with
// the keys: the item's access key in the menu; in a submenu, its access key, then Down to the item, then
// Enter. The menu ends with the choice.
inline void ChooseItem(HWND target, UINT command, int submenuPosition = -1)
{
    std::vector<TrackedMenu::Step> steps;
    if (submenuPosition < 0)
    {
        steps.push_back([&](TrackedMenu& tracked) {
            HMENU menu = tracked.Top();
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
                if (::GetMenuItemID(menu, i) == command)
                    tracked.Char(AccessKey(menu, i));
        });
    }
    else
    {
        steps.push_back(
            [&](TrackedMenu& tracked) { tracked.Char(AccessKey(tracked.Top(), submenuPosition)); });
        steps.push_back([&](TrackedMenu& tracked) {
            HMENU submenu = tracked.Deepest();
            int position = -1;
            for (int i = 0; i < ::GetMenuItemCount(submenu); ++i)
                if (::GetMenuItemID(submenu, i) == command)
                    position = i;
            ASSERT_GE(position, 0) << "no item " << command;
            for (int at = Highlighted(submenu); at < position; ++at)
                tracked.Key(VK_DOWN);
        });
        steps.push_back([&](TrackedMenu& tracked) {
            ASSERT_EQ(::GetMenuItemID(tracked.Deepest(), Highlighted(tracked.Deepest())), command);
            tracked.Key(VK_RETURN);
        });
    }
    // A step after the choosing ones runs only if the menu stayed open.
    steps.push_back([](TrackedMenu&) {});
    EXPECT_FALSE(TrackedMenu::Run(target, std::move(steps))) << "the menu stayed open";
}

} // namespace vestrel::testing
