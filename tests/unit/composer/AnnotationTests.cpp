// What assistive technology reads of the controls beyond their windows and of the open menus: the name
// field's name, the unseen fields off the screen, the style buttons named by their styles with their codes,
// Set as a push button, the grid's scroll bar named with its value, the frames as named groupings, and each
// item of the name field's menu. Real windows of a real Form1, read through
// AccessibleObjectFromWindow as a screen reader asks.
#include "ComposerFixture.h"
#include "access/MenuAccessible.h"
#include "namefield/NameFieldMenu.h"

#include <functional>
#include <vector>

namespace vestrel::testing
{
namespace
{

AccessibleChild Self(HWND hwnd)
{
    AccessibleReader reader(hwnd);
    EXPECT_EQ(reader.result(), S_OK);
    return reader.Child(CHILDID_SELF);
}

struct ReadCase
{
    int id;
    const wchar_t* name;
    LONG role;
    bool offscreen;
    const wchar_t* description; // nullptr: the system's, whatever it is
};

class ControlsRead : public ComposerFixture, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(ControlsRead, WithTheirNamesRolesAndPlaces)
{
    const ReadCase& c = GetParam();
    HWND control = form->Control(c.id);
    ASSERT_NE(control, nullptr);
    const AccessibleChild self = Self(control);
    EXPECT_EQ(self.name, c.name);
    EXPECT_EQ(self.role, c.role);
    EXPECT_EQ((self.state & STATE_SYSTEM_OFFSCREEN) != 0, c.offscreen);
    if (c.description)
    {
        EXPECT_EQ(self.description, c.description);
    }
    // The rest stays the system's: the place is the window's.
    RECT place{};
    ::GetWindowRect(control, &place);
    EXPECT_TRUE(::EqualRect(&self.screen, &place));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlsRead,
    ::testing::Values(ReadCase{kTxtNickNameId, L"Nickname", ROLE_SYSTEM_TEXT, false, nullptr},
                      ReadCase{kTxtHiddenId, L"Nickname", ROLE_SYSTEM_TEXT, true, nullptr},
                      ReadCase{kTxtHidden2Id, L"Nickname", ROLE_SYSTEM_TEXT, true, nullptr},
                      ReadCase{kCmdBoldId, L"Bold", ROLE_SYSTEM_PUSHBUTTON, false, L"(!FB)"},
                      ReadCase{kCmdItalicId, L"Italic", ROLE_SYSTEM_PUSHBUTTON, false, L"(!FI)"},
                      ReadCase{kCmdUnderlineId, L"Underline", ROLE_SYSTEM_PUSHBUTTON, false, L"(!FU)"},
                      ReadCase{kCmdStrikeId, L"Strike-through", ROLE_SYSTEM_PUSHBUTTON, false, L"(!FS)"},
                      ReadCase{kCmdSetId, L"Set", ROLE_SYSTEM_PUSHBUTTON, false, nullptr},
                      ReadCase{kVScroll1Id, L"Emoticon rows", ROLE_SYSTEM_SCROLLBAR, false, nullptr},
                      ReadCase{kFFontStylesId, L"Font Styles", ROLE_SYSTEM_GROUPING, false, nullptr},
                      ReadCase{kFColourId, L"Colours", ROLE_SYSTEM_GROUPING, false, nullptr},
                      ReadCase{kFIconsId, L"Emoticons", ROLE_SYSTEM_GROUPING, false, nullptr}));

TEST_F(ComposerFixture, TheStyleButtonsKeepTheirOneLetterCaptions)
{
    EXPECT_EQ(WindowText(form->Control(kCmdBoldId)), L"B");
    EXPECT_EQ(WindowText(form->Control(kCmdStrikeId)), L"S");
}

TEST_F(ComposerFixture, TheNameFieldsValueIsStillItsText)
{
    Type(L"Sam", 3);
    AccessibleReader reader(form->txtNickName().hwnd());
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    common::Bstr value;
    ASSERT_EQ(reader.object()->get_accValue(self, value.put()), S_OK);
    EXPECT_STREQ(value.get(), L"Sam");
}

std::wstring ValueOf(HWND hwnd)
{
    AccessibleReader reader(hwnd);
    common::Bstr value;
    if (reader.object()->get_accValue(AccessibleReader::Id(CHILDID_SELF), value.put()) != S_OK ||
        !value.get())
        return L"(none)";
    return std::wstring(value.get(), value.size());
}

// The scroll bar's value is its position, the grid's top row, as it is when asked.
TEST_F(ComposerFixture, TheScrollBarsValueIsTheGridsTopRow)
{
    EXPECT_EQ(ValueOf(form->VScroll1()), L"1");
    ::SendMessageW(form->hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                   reinterpret_cast<LPARAM>(form->VScroll1()));
    ::SendMessageW(form->hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                   reinterpret_cast<LPARAM>(form->VScroll1()));
    EXPECT_EQ(ValueOf(form->VScroll1()), L"3");
}

// Set is named by its caption as it is when asked, as a button is.
TEST_F(ComposerFixture, SetIsNamedByItsCaptionAsItIsWhenAsked)
{
    ::SetWindowTextW(form->Control(kCmdSetId), L"Apply");
    EXPECT_EQ(Self(form->Control(kCmdSetId)).name, L"Apply");
}

TEST_F(ComposerFixture, AFrameIsNamedByItsCaptionAsItIsWhenAsked)
{
    ::SetWindowTextW(form->fColour(), L"Colors");
    EXPECT_EQ(Self(form->fColour()).name, L"Colors");
    // Its swatches are still its children.
    AccessibleReader colours(form->fColour());
    EXPECT_EQ(colours.Child(5).name, L"Red");
}

// The open menus as a screen reader reads them: read while the menu is open, from inside its loop.
struct MenuRead
{
    std::vector<std::wstring> names;
    std::vector<LONG> roles;
    std::vector<LONG> states;
    std::vector<std::wstring> shortcuts;
    LONG selfRole = 0;
};

MenuRead ReadMenuWindow(HWND menu)
{
    MenuRead read;
    AccessibleReader reader(menu);
    if (FAILED(reader.result()))
        return read;
    read.selfRole = reader.Child(CHILDID_SELF).role;
    for (LONG i = 1; i <= reader.Count(); ++i)
    {
        const AccessibleChild item = reader.Child(i);
        read.names.push_back(item.name);
        read.roles.push_back(item.role);
        read.states.push_back(item.state);
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = i;
        common::Bstr shortcut;
        reader.object()->get_accKeyboardShortcut(child, shortcut.put());
        read.shortcuts.push_back(shortcut.get() ? shortcut.get() : L"");
    }
    return read;
}

class OpenMenuRead : public ShownComposerFixture
{
  protected:
    // Opens the name field's menu from the keyboard and reads its window while it is open.
    MenuRead ReadOpenMenu()
    {
        MenuRead read;
        WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
            if (HWND menu = ::FindWindowW(L"#32768", nullptr))
                read = ReadMenuWindow(menu);
        });
        return read;
    }
};

TEST_F(OpenMenuRead, EveryItemIsReadByItsMenuString)
{
    Type(L"Sam", 1, 1);
    const MenuRead read = ReadOpenMenu();
    const std::vector<std::wstring> names = {L"Undo",
                                             L"Redo",
                                             L"",
                                             L"Cut",
                                             L"Copy",
                                             L"Paste",
                                             L"Delete",
                                             L"",
                                             L"Select All",
                                             L"",
                                             L"Insert style",
                                             L"Insert colour",
                                             L"Insert emoticon",
                                             L"",
                                             L"Rainbow letters",
                                             L"Colour gradient",
                                             L"Frame",
                                             L"Letters",
                                             L"Remove codes"};
    EXPECT_EQ(read.names, names);
    EXPECT_EQ(read.selfRole, ROLE_SYSTEM_MENUPOPUP);
    ASSERT_EQ(read.roles.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(read.roles[i], names[i].empty() ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM) << i;
    EXPECT_TRUE(read.states[0] & STATE_SYSTEM_UNAVAILABLE) << "nothing to undo";
    EXPECT_TRUE(read.states[1] & STATE_SYSTEM_UNAVAILABLE) << "nothing to redo";
    EXPECT_FALSE(read.states[3] & STATE_SYSTEM_UNAVAILABLE) << "a character is selected to cut";
    for (size_t i : {10u, 11u, 12u})
        EXPECT_TRUE(read.states[i] & STATE_SYSTEM_HASPOPUP) << i;
    EXPECT_EQ(read.shortcuts[1], L"R");
    EXPECT_EQ(read.shortcuts[10], L"y");
    EXPECT_EQ(read.shortcuts[11], L"o");
    EXPECT_EQ(read.shortcuts[12], L"e");
    EXPECT_EQ(read.shortcuts[14], L"w");
    EXPECT_EQ(read.shortcuts[15], L"g");
    EXPECT_EQ(read.shortcuts[16], L"F");
    EXPECT_EQ(read.shortcuts[17], L"L");
    EXPECT_EQ(read.shortcuts[18], L"m");
    for (size_t i : {15u, 16u, 17u})
        EXPECT_TRUE(read.states[i] & STATE_SYSTEM_HASPOPUP) << i;
}

TEST_F(OpenMenuRead, MenusOpenedLaterAreReadAsWell)
{
    ReadOpenMenu();
    EXPECT_EQ(ReadOpenMenu().names.size(), 19u);
}

// Where the system's objects of menu windows tell the items, the menu windows answer with them: the check
// faked to say so, the menu window gives the system's object, not the program's.
TEST_F(OpenMenuRead, WhereTheSystemsObjectsTellTheItemsTheProgramsAreNotInstalled)
{
    MenuAccessibility::UseSystemCheck([](HWND) { return true; });
    const MenuRead system = ReadOpenMenu();
    MenuAccessibility::UseSystemCheck(nullptr);
    EXPECT_NE(system.selfRole, ROLE_SYSTEM_MENUPOPUP) << "the system's object here is a plain client object";
    EXPECT_TRUE(system.names.empty());
    // The system's own objects asked again: here they do not tell the items, and the program's answer.
    EXPECT_EQ(ReadOpenMenu().names.size(), 19u);
}

VARIANT ChildId(LONG id)
{
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// A submenu's item has the submenu's object as its child, its items made before the submenu opens; the
// default action of one of them inserts its code and ends the menu as choosing it does.
TEST_F(OpenMenuRead, ASubmenusItemGivesItsObjectWhoseItemsActAsChoosingThem)
{
    Type(L"Sam", 1);
    LONG styles = -1;
    std::wstring first;
    HRESULT done = E_FAIL;
    WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
        AccessibleReader menu(::FindWindowW(L"#32768", nullptr));
        common::ComPtr<IDispatch> dispatch;
        ASSERT_EQ(menu.object()->get_accChild(ChildId(NameFieldMenu::kStylePosition + 1), dispatch.put()),
                  S_OK);
        common::ComPtr<IAccessible> submenu;
        ASSERT_TRUE(SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, submenu.put_void())));
        submenu->get_accChildCount(&styles);
        common::Bstr name;
        submenu->get_accName(ChildId(1), name.put());
        first = name.get() ? name.get() : L"";
        done = submenu->accDoDefaultAction(ChildId(2));
    });
    EXPECT_EQ(styles, 4);
    EXPECT_EQ(first, L"Bold  (!FB)");
    EXPECT_EQ(done, S_OK);
    EXPECT_EQ(form->txtNickName().Text(), L"S(!FI)am");
}

// The default action of a command's item runs the command and closes the menu; a separator has none.
TEST_F(OpenMenuRead, ACommandsItemRunsItsCommand)
{
    Type(L"Sam", 1);
    HRESULT separator = S_OK;
    HRESULT done = E_FAIL;
    WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
        AccessibleReader menu(::FindWindowW(L"#32768", nullptr));
        separator = menu.object()->accDoDefaultAction(ChildId(3));
        done = menu.object()->accDoDefaultAction(ChildId(9)); // Select All
    });
    EXPECT_EQ(separator, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(done, S_OK);
    EXPECT_EQ(form->txtNickName().SelStart(), 0);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 3);
}

} // namespace
} // namespace vestrel::testing
