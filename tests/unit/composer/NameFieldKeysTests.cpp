// The name field from the keyboard: Ctrl+A, Ctrl+B, Ctrl+I and Ctrl+U, the unseen fields passing keys and
// menus on, and Ctrl+Z after each kind of insertion. Real windows of a real Form1, keys sent as the keyboard
// delivers them, with the thread's key state holding Ctrl.
#include "ComposerFixture.h"
#include "HeldKeys.h"
#include "namefield/NameFieldMenu.h"
#include "TrackedMenu.h"

#include <commctrl.h>

namespace vestrel::testing
{
namespace
{

bool HasControlCharacter(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < 0x20)
            return true;
    return false;
}

int g_nameChanges = 0;

// Counts the name field's change notifications on their way to the form.
LRESULT CALLBACK CountNameChanges(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kTxtNickNameId && HIWORD(wParam) == EN_CHANGE)
        ++g_nameChanges;
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

class NameFieldKeys : public ComposerFixture
{
  protected:
    void SetUp() override
    {
        ComposerFixture::SetUp();
        form->Show();
    }

    HWND Name() const { return form->txtNickName().hwnd(); }

    // "Sam" in the focused name field, the caret after the S.
    void FocusSam()
    {
        form->txtNickName().SetFocus();
        Type(L"Sam", 1);
    }
};

struct ShortcutCase
{
    wchar_t letter;
    const wchar_t* text; // "Sam" with the caret after the S, after the shortcut
};

class StyleShortcut : public NameFieldKeys, public ::testing::WithParamInterface<ShortcutCase>
{
};

TEST_P(StyleShortcut, PutsItsCodeAtTheCaretWithoutAControlCharacter)
{
    FocusSam();
    PressCtrl(Name(), GetParam().letter);
    EXPECT_EQ(form->txtNickName().Text(), GetParam().text);
    EXPECT_FALSE(HasControlCharacter(form->txtNickName().Text()));
    EXPECT_EQ(form->txtNickName().SelStart(), 6);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 0);
    EXPECT_EQ(::GetFocus(), Name());
}

INSTANTIATE_TEST_SUITE_P(CtrlBIU, StyleShortcut,
                         ::testing::Values(ShortcutCase{L'B', L"S(!FB)am"}, ShortcutCase{L'I', L"S(!FI)am"},
                                           ShortcutCase{L'U', L"S(!FU)am"}));

TEST_F(NameFieldKeys, OtherControlLettersInsertNoCode)
{
    FocusSam();
    PressCtrl(Name(), L'S'); // strike-through has no shortcut
    {
        HeldKeys ctrlShift{VK_CONTROL, VK_SHIFT};
        Press(Name(), L'B', 0);
    }
    {
        HeldKeys ctrlAlt{VK_CONTROL, VK_MENU};
        Press(Name(), L'B', 0);
    }
    EXPECT_EQ(form->txtNickName().Text().find(L"(!F"), std::wstring::npos);
}

TEST_F(NameFieldKeys, CtrlASelectsTheWholeText)
{
    FocusSam();
    PressCtrl(Name(), L'A');
    EXPECT_EQ(form->txtNickName().SelStart(), 0);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 3);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
}

// What an unseen field passes on: the shortcut keys, and the context menu from the keyboard.
struct PassedCase
{
    bool second;    // txtHidden2 rather than txtHidden
    wchar_t letter; // Ctrl with this letter
    const wchar_t* text;
    int selStart;
    int selLength;
};

class UnseenFieldPasses : public NameFieldKeys, public ::testing::WithParamInterface<PassedCase>
{
};

TEST_P(UnseenFieldPasses, TheShortcutToTheNameFieldAfterItsPlaceholderRule)
{
    const PassedCase& c = GetParam();
    HWND unseen = c.second ? form->txtHidden2() : form->txtHidden();
    ::SetFocus(unseen);
    ASSERT_EQ(form->txtNickName().Text(), ResString(IDS_PLACEHOLDER));
    PressCtrl(unseen, c.letter);
    EXPECT_EQ(::GetFocus(), Name());
    EXPECT_EQ(form->txtNickName().Text(), c.text);
    EXPECT_EQ(form->txtNickName().SelStart(), c.selStart);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), c.selLength);
    EXPECT_EQ(WindowText(form->txtHidden()), L"");
    EXPECT_EQ(WindowText(form->txtHidden2()), L"");
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, UnseenFieldPasses,
                         ::testing::Values(PassedCase{false, L'B', L"(!FB)", 5, 0},
                                           PassedCase{true, L'I', L"(!FI)", 5, 0},
                                           PassedCase{false, L'U', L"(!FU)", 5, 0},
                                           PassedCase{true, L'A', L"", 0, 0}));

TEST_F(NameFieldKeys, CtrlAInAnUnseenFieldSelectsTheWholeName)
{
    Type(L"Sam", 1);
    ::SetFocus(form->txtHidden());
    PressCtrl(form->txtHidden(), L'A');
    EXPECT_EQ(::GetFocus(), Name());
    EXPECT_EQ(form->txtNickName().SelStart(), 0);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 3);
}

// What the menu showed while it was open: the focus then, and the menu window's place.
struct OpenMenu
{
    HWND focus = nullptr;
    RECT place{};
    bool seen = false;
};
OpenMenu g_openMenu;

// Runs inside the menu's loop: notes what is open, then closes the menu.
void CALLBACK NoteAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    if (menu && ::IsWindowVisible(menu))
    {
        g_openMenu.seen = true;
        g_openMenu.focus = ::GetFocus();
        ::GetWindowRect(menu, &g_openMenu.place);
    }
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

class ContextMenuFromTheKeyboard : public NameFieldKeys, public ::testing::WithParamInterface<int>
{
};

// The Menu key and Shift+F10 arrive as WM_CONTEXTMENU at (-1, -1).
TEST_P(ContextMenuFromTheKeyboard, OpensTheNameFieldsMenuAtItsCaret)
{
    Type(L"Sam", 3);
    HWND target = GetParam() == 0 ? Name() : GetParam() == 1 ? form->txtHidden() : form->txtHidden2();
    ::SetFocus(target);
    g_openMenu = OpenMenu{};
    ::SetTimer(nullptr, 0, 50, NoteAndCloseMenu);
    ::SendMessageW(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(-1, -1));
    ASSERT_TRUE(g_openMenu.seen);
    EXPECT_EQ(g_openMenu.focus, Name());
    POINT caret{};
    ASSERT_TRUE(::GetCaretPos(&caret));
    ::ClientToScreen(Name(), &caret);
    RECT field{};
    ::GetWindowRect(Name(), &field);
    EXPECT_NEAR(g_openMenu.place.left, caret.x, 4);
    EXPECT_GE(g_openMenu.place.top, caret.y);
    EXPECT_LE(g_openMenu.place.top, field.bottom + 2);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
}

INSTANTIATE_TEST_SUITE_P(NameFieldAndUnseenFields, ContextMenuFromTheKeyboard, ::testing::Values(0, 1, 2));

// Each kind of insertion, on "Sam" with the caret after the S and the focus in the name field.
struct InsertionCase
{
    const char* kind;
    const wchar_t* inserted; // the text after the insertion
};

class UndoAfterInsertion : public NameFieldKeys, public ::testing::WithParamInterface<InsertionCase>
{
  protected:
    void Insert(const std::string& kind)
    {
        if (kind == "style button")
            ::SendMessageW(form->hwnd(), WM_COMMAND, MAKEWPARAM(kCmdBoldId, BN_CLICKED),
                           reinterpret_cast<LPARAM>(form->Control(kCmdBoldId)));
        else if (kind == "swatch")
            form->Label_Click(4);
        else if (kind == "picture")
            form->Image1_Click(0);
        else if (kind == "menu item")
            ChooseItem(Name(), NameFieldMenu::kFirstStyle + 1, NameFieldMenu::kStylePosition);
        else if (kind == "shortcut key")
            PressCtrl(Name(), L'U');
    }
};

TEST_P(UndoAfterInsertion, CtrlZGivesTheTextAndCaretBack)
{
    FocusSam();
    Insert(GetParam().kind);
    ASSERT_EQ(form->txtNickName().Text(), GetParam().inserted);
    form->txtNickName().SetFocus();
    PressCtrl(Name(), L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    EXPECT_EQ(form->txtNickName().SelStart(), 1);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 0);
    // The next insertion lands where the caret was left.
    form->Label_Click(4);
    EXPECT_EQ(form->txtNickName().Text(), L"S\u00B7$4am");
}

// Undo does not toggle: a second undo has nothing older to take back, and the menu's Redo puts the insertion
// back.
TEST_P(UndoAfterInsertion, TheMenusUndoGivesTheTextBackAndItsRedoPutsItBack)
{
    FocusSam();
    Insert(GetParam().kind);
    const int caretAfter = form->txtNickName().SelStart();
    ChooseItem(Name(), NameFieldMenu::kUndo);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    EXPECT_EQ(form->txtNickName().SelStart(), 1);
    ::SendMessageW(Name(), WM_UNDO, 0, 0);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    ChooseItem(Name(), NameFieldMenu::kRedo);
    EXPECT_EQ(form->txtNickName().Text(), GetParam().inserted);
    EXPECT_EQ(form->txtNickName().SelStart(), caretAfter);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 0);
}

TEST_P(UndoAfterInsertion, IsOneChangeOfTheText)
{
    FocusSam();
    ASSERT_TRUE(::SetWindowSubclass(form->hwnd(), CountNameChanges, 1, 0));
    g_nameChanges = 0;
    Insert(GetParam().kind);
    EXPECT_EQ(g_nameChanges, 1);
    ::RemoveWindowSubclass(form->hwnd(), CountNameChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(EachKind, UndoAfterInsertion,
                         ::testing::Values(InsertionCase{"style button", L"S(!FB)am"},
                                           InsertionCase{"swatch", L"S\u00B7$4am"},
                                           InsertionCase{"picture", L"S:)am"},
                                           InsertionCase{"menu item", L"S(!FI)am"},
                                           InsertionCase{"shortcut key", L"S(!FU)am"}));

TEST_F(NameFieldKeys, TypingStillUndoesAsTheFieldDoes)
{
    FocusSam();
    form->txtNickName().SetSelStart(3);
    for (wchar_t c : std::wstring(L"my"))
        ::SendMessageW(Name(), WM_CHAR, c, 1);
    ASSERT_EQ(form->txtNickName().Text(), L"Sammy");
    PressCtrl(Name(), L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    EXPECT_EQ(form->txtNickName().SelStart(), 3);
}

// Typed inside the text or at its end, where the field would join it to the replacement before it.
class TypingAfterAnInsertion : public NameFieldKeys, public ::testing::WithParamInterface<int>
{
};

TEST_P(TypingAfterAnInsertion, UndoesTheTypingOnly)
{
    FocusSam();
    PressCtrl(Name(), L'B');
    form->txtNickName().SetSelStart(GetParam());
    ::SendMessageW(Name(), WM_CHAR, L'x', 1);
    std::wstring typed = L"S(!FB)am";
    typed.insert(static_cast<size_t>(GetParam()), 1, L'x');
    ASSERT_EQ(form->txtNickName().Text(), typed);
    PressCtrl(Name(), L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"S(!FB)am");
}

INSTANTIATE_TEST_SUITE_P(InsideAndAtTheEnd, TypingAfterAnInsertion, ::testing::Values(6, 8));

} // namespace
} // namespace vestrel::testing
