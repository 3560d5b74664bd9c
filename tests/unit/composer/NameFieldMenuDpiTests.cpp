// The name field's menu after a change of DPI: the menu made before goes with its submenus, the one opened
// anew has the layout of a window made at the new DPI (the emoticon columns, the sizes of the swatches and
// pictures), and no GDI object is left behind. Real menus of real Form1s, told of the change as the system
// tells them (WM_DPICHANGED).
#include "ComposerFixture.h"
#include "Codes.h"
#include "namefield/NameFieldMenu.h"
#include "TrackedMenu.h"

#include <utility>
#include <vector>

namespace vestrel::testing
{
namespace
{

constexpr int kStartDpi = 96;

// What of the menu its DPI decides: the emoticons that start a column, and each drawn item's size as
// WM_MEASUREITEM answers it (the swatches, then the pictures).
struct MenuLayout
{
    std::vector<int> columnStarts;
    std::vector<std::pair<UINT, UINT>> sizes;
};

// The menu of a window's name field, opened as the system opens it: the menu opened from the keyboard, then
// the colour and emoticon submenus announced to the field, their drawn items measured by it.
MenuLayout LayoutOf(Form1& window)
{
    MenuLayout layout;
    HWND field = window.txtNickName().hwnd();
    HMENU menu = OpenedMenu(field);
    ::SendMessageW(field, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    for (int position : {NameFieldMenu::kColourPosition, NameFieldMenu::kEmoticonPosition})
    {
        HMENU submenu = ::GetSubMenu(menu, position);
        ::SendMessageW(field, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
                       MAKELPARAM(position, FALSE));
        for (int i = 0; i < ::GetMenuItemCount(submenu); ++i)
        {
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_ID;
            ::GetMenuItemInfoW(submenu, static_cast<UINT>(i), TRUE, &item);
            if (item.fType & (MFT_MENUBARBREAK | MFT_MENUBREAK))
                layout.columnStarts.push_back(i);
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.wID, 0, 0, 0};
            ::SendMessageW(field, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            layout.sizes.emplace_back(measure.itemWidth, measure.itemHeight);
        }
    }
    return layout;
}

// The menu and its submenus (read from the open menu's window), which a dropped menu takes with it.
std::vector<HMENU> MenusOf(Form1& window)
{
    HMENU menu = OpenedMenu(window.txtNickName().hwnd());
    std::vector<HMENU> menus{menu};
    for (int position :
         {NameFieldMenu::kStylePosition, NameFieldMenu::kColourPosition, NameFieldMenu::kEmoticonPosition})
        menus.push_back(::GetSubMenu(menu, position));
    return menus;
}

// A window that starts at 96 DPI with its name field's menu opened once.
class NameFieldMenuDpi : public ComposerFixture, public ::testing::WithParamInterface<int>
{
  protected:
    NameFieldMenuDpi() { dpi = kStartDpi; }

    void SetUp() override
    {
        ComposerFixture::SetUp();
        first = LayoutOf(*form);
    }

    MenuLayout first;
};

TEST_P(NameFieldMenuDpi, OpenedAnewHasTheLayoutOfAWindowMadeAtTheNewDpi)
{
    const std::vector<HMENU> before = MenusOf(*form);
    ChangeDpi(form->hwnd(), kStartDpi, GetParam());
    for (HMENU dropped : before)
        EXPECT_FALSE(::IsMenu(dropped)) << "the menu made at the first DPI goes with its submenus";
    const MenuLayout changed = LayoutOf(*form);
    const std::unique_ptr<Form1> fresh = MakeAt(GetParam());
    const MenuLayout made = LayoutOf(*fresh);
    EXPECT_EQ(changed.columnStarts, made.columnStarts);
    EXPECT_EQ(changed.sizes, made.sizes);
    ASSERT_EQ(changed.sizes.size(), kColourCodes.size() + kEmoticonCodes.size());
    // The swatches grow with the DPI and the emoticon items with them; the pictures keep their own size, and
    // the gap between a picture and its text grows.
    EXPECT_GT(changed.sizes[0].second, first.sizes[0].second);
    EXPECT_NE(changed.columnStarts, first.columnStarts) << "the taller items take more columns";
    EXPECT_EQ(changed.sizes.back().second, first.sizes.back().second);
    EXPECT_GT(changed.sizes.back().first, first.sizes.back().first);
}

TEST_P(NameFieldMenuDpi, AndBackHasItsFirstLayout)
{
    ChangeDpi(form->hwnd(), kStartDpi, GetParam());
    LayoutOf(*form);
    ChangeDpi(form->hwnd(), GetParam(), kStartDpi);
    const MenuLayout back = LayoutOf(*form);
    EXPECT_EQ(back.columnStarts, first.columnStarts);
    EXPECT_EQ(back.sizes, first.sizes);
}

// A change while the menu is open leaves it to its loop; it goes when it closes.
TEST_P(NameFieldMenuDpi, OpenWhenTheDpiChangesGoesWhenItCloses)
{
    form->Show();
    form->txtNickName().SetFocus();
    const std::vector<HMENU> before = MenusOf(*form);
    bool keptWhileOpen = false;
    WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
        ChangeDpi(form->hwnd(), kStartDpi, GetParam());
        keptWhileOpen = ::IsMenu(before[0]) && ::GetMenuItemCount(before[0]) > 0;
    });
    EXPECT_TRUE(keptWhileOpen);
    for (HMENU dropped : before)
        EXPECT_FALSE(::IsMenu(dropped));
    const std::unique_ptr<Form1> fresh = MakeAt(GetParam());
    EXPECT_EQ(LayoutOf(*form).sizes, LayoutOf(*fresh).sizes);
}

TEST_P(NameFieldMenuDpi, LeavesNoGdiObjectBehindAfterTenChanges)
{
    EXPECT_EQ(GdiObjectsLeftByDpiRoundTrips(form->hwnd(), kStartDpi, GetParam(), [&] { LayoutOf(*form); }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Dpis, NameFieldMenuDpi, ::testing::Values(144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
} // namespace vestrel::testing
