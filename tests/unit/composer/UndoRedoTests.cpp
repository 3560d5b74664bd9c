// Undo and redo in the name field as a current editor has them, on a real Form1: typing runs, deletions,
// pastes, cuts and each kind of insertion, taken back one step at a time, newest first, and put back by redo.
// Every case gives the text, the caret and the selection expected after every key.
#include "Clipboard.h"
#include "ComposerFixture.h"
#include "HeldKeys.h"
#include "namefield/EditHistory.h"
#include "namefield/NameFieldMenu.h"
#include "TextFieldFixture.h"
#include "TrackedMenu.h"

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vestrel::testing
{
namespace
{

// What the user does, one key (or click) at a time.
enum class Act
{
    Char,    // types text[0]
    Key,     // presses key, Shift held with shift
    CtrlKey, // Ctrl with the letter key (and its control character), Shift held with shift
    AltBackspace,
    Button,    // the style button of the code text
    Swatch,    // Label1 ... Label16 by key (an index)
    Picture,   // Image1 by key (an index)
    MenuStyle, // the menu's style item by key (an index)
    MenuUndo,
    MenuRedo,
    Paste, // text on the clipboard, then Ctrl+V
};

struct Key
{
    Act act;
    std::wstring text;
    int key = 0;
    bool shift = false;
    // What the field holds afterwards.
    std::wstring after;
    int selStart = 0;
    int selEnd = 0;
};

Key Typed(wchar_t c, const std::wstring& after, int caret)
{
    return Key{Act::Char, std::wstring(1, c), 0, false, after, caret, caret};
}
Key Pressed(int key, const std::wstring& after, int start, int end)
{
    return Key{Act::Key, L"", key, false, after, start, end};
}
Key Ctrl(wchar_t letter, const std::wstring& after, int start, int end, bool shift = false)
{
    return Key{Act::CtrlKey, L"", letter, shift, after, start, end};
}
Key Done(Act act, const std::wstring& after, int start, int end, int index = 0,
         const std::wstring& text = L"")
{
    return Key{act, text, index, false, after, start, end};
}

struct Sequence
{
    const char* name;
    std::wstring text; // the field's text to start with, set as a program sets it (no history)
    int selStart;
    int selEnd;
    std::vector<Key> keys;
};

void PrintTo(const Sequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

const std::wstring kDot = L"\u00B7";

const Sequence kSequences[] = {
    {"ATypingRunIsOneStep",
     L"",
     0,
     0,
     {Typed(L'S', L"S", 1), Typed(L'a', L"Sa", 2), Typed(L'm', L"Sam", 3), Ctrl(L'Z', L"", 0, 0),
      Ctrl(L'Y', L"Sam", 3, 3), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Z', L"", 0, 0),
      Ctrl(L'Z', L"Sam", 3, 3, true)}},
    {"ACaretMoveEndsATypingRun",
     L"",
     0,
     0,
     {Typed(L'S', L"S", 1), Typed(L'a', L"Sa", 2), Pressed(VK_LEFT, L"Sa", 1, 1), Typed(L'x', L"Sxa", 2),
      Typed(L'y', L"Sxya", 3), Pressed(VK_END, L"Sxya", 4, 4), Typed(L'!', L"Sxya!", 5),
      Ctrl(L'Z', L"Sxya", 4, 4), Ctrl(L'Z', L"Sa", 1, 1), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Y', L"Sa", 2, 2),
      Ctrl(L'Y', L"Sxya", 3, 3), Ctrl(L'Y', L"Sxya!", 5, 5), Ctrl(L'Y', L"Sxya!", 5, 5)}},
    // Text taken back comes back only by redo, never by undoing an insertion made after it.
    {"AnInsertionAfterAnUndoDropsWhatCouldBeRedone",
     L"",
     0,
     0,
     {Typed(L'S', L"S", 1), Typed(L'a', L"Sa", 2), Typed(L'm', L"Sam", 3), Ctrl(L'Z', L"", 0, 0),
      Ctrl(L'B', L"(!FB)", 5, 5), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Y', L"(!FB)", 5, 5),
      Ctrl(L'Y', L"(!FB)", 5, 5)}},
    {"TheSameByTheButtonAndTheMenusUndo",
     L"",
     0,
     0,
     {Typed(L'S', L"S", 1), Typed(L'a', L"Sa", 2), Typed(L'm', L"Sam", 3), Done(Act::MenuUndo, L"", 0, 0),
      Done(Act::Button, L"(!FB)", 5, 5, 0, L"(!FB)"), Done(Act::MenuUndo, L"", 0, 0),
      Done(Act::MenuRedo, L"(!FB)", 5, 5)}},
    {"EveryInsertionIsTakenBackInTurn",
     L"",
     0,
     0,
     {Typed(L'H', L"H", 1), Typed(L'i', L"Hi", 2), Ctrl(L'B', L"Hi(!FB)", 7, 7),
      Ctrl(L'I', L"Hi(!FB)(!FI)", 12, 12), Ctrl(L'Z', L"Hi(!FB)", 7, 7), Ctrl(L'Z', L"Hi", 2, 2),
      Ctrl(L'Z', L"", 0, 0), Ctrl(L'Z', L"", 0, 0),
      // Ctrl+Shift+Z redoes as Ctrl+Y does.
      Ctrl(L'Y', L"Hi", 2, 2), Ctrl(L'Z', L"Hi(!FB)", 7, 7, true), Ctrl(L'Y', L"Hi(!FB)(!FI)", 12, 12),
      Ctrl(L'Z', L"Hi(!FB)(!FI)", 12, 12, true)}},
    {"EachKindOfInsertionIsAStep",
     L"Sam",
     1,
     1,
     {Done(Act::Button, L"S(!FB)am", 6, 6, 0, L"(!FB)"),
      Done(Act::Swatch, L"S(!FB)" + kDot + L"$4am", 9, 9, 4),
      Done(Act::Picture, L"S(!FB)" + kDot + L"$4:)am", 11, 11, 0),
      Done(Act::MenuStyle, L"S(!FB)" + kDot + L"$4:)(!FI)am", 16, 16, 1),
      Ctrl(L'U', L"S(!FB)" + kDot + L"$4:)(!FI)(!FU)am", 21, 21),
      Ctrl(L'Z', L"S(!FB)" + kDot + L"$4:)(!FI)am", 16, 16),
      Done(Act::MenuUndo, L"S(!FB)" + kDot + L"$4:)am", 11, 11), Ctrl(L'Z', L"S(!FB)" + kDot + L"$4am", 9, 9),
      Ctrl(L'Z', L"S(!FB)am", 6, 6), Ctrl(L'Z', L"Sam", 1, 1), Ctrl(L'Y', L"S(!FB)am", 6, 6),
      Done(Act::MenuRedo, L"S(!FB)" + kDot + L"$4am", 9, 9)}},
    // Undoing gives back the selection of before, not only the text.
    {"UndoGivesTheSelectionBack",
     L"Samuel",
     1,
     4,
     {Typed(L'x', L"Sxel", 2), Typed(L'y', L"Sxyel", 3), Ctrl(L'Z', L"Samuel", 1, 4),
      Done(Act::Button, L"S(!FU)amuel", 6, 6, 0, L"(!FU)"), Ctrl(L'Z', L"Samuel", 1, 4),
      Ctrl(L'Y', L"S(!FU)amuel", 6, 6)}},
    {"APasteIsAStepOfItsOwn",
     L"Sam",
     3,
     3,
     {Typed(L'x', L"Samx", 4), Done(Act::Paste, L"SamxEve", 7, 7, 0, L"Eve"), Typed(L'y', L"SamxEvey", 8),
      Done(Act::Paste, L"SamxEveyEve", 11, 11, 0, L"Eve"), Ctrl(L'Z', L"SamxEvey", 8, 8),
      Ctrl(L'Z', L"SamxEve", 7, 7), Ctrl(L'Z', L"Samx", 4, 4), Ctrl(L'Z', L"Sam", 3, 3),
      Ctrl(L'Z', L"Sam", 3, 3)}},
    // Backspace and Delete go on in runs; a deletion ends a typing run.
    {"DeletionsGoOnInRuns",
     L"Samuel",
     6,
     6,
     {Typed(L'\b', L"Samue", 5), Typed(L'\b', L"Samu", 4), Typed(L'\b', L"Sam", 3), Typed(L'm', L"Samm", 4),
      Typed(L'y', L"Sammy", 5), Typed(L'\b', L"Samm", 4), Pressed(VK_HOME, L"Samm", 0, 0),
      Pressed(VK_DELETE, L"amm", 0, 0), Pressed(VK_DELETE, L"mm", 0, 0), Ctrl(L'Z', L"Samm", 0, 0),
      Ctrl(L'Z', L"Sammy", 5, 5), Ctrl(L'Z', L"Sam", 3, 3), Ctrl(L'Z', L"Samuel", 6, 6),
      Done(Act::AltBackspace, L"Samuel", 6, 6), Ctrl(L'Y', L"Sam", 3, 3)}},
    {"ACutIsAStepOfItsOwn",
     L"Samuel",
     3,
     6,
     {Ctrl(L'X', L"Sam", 3, 3), Typed(L'm', L"Samm", 4), Typed(L'y', L"Sammy", 5), Ctrl(L'Z', L"Sam", 3, 3),
      Ctrl(L'Z', L"Samuel", 3, 6), Ctrl(L'Y', L"Sam", 3, 3)}},
    {"ANewEditAfterAnUndoDropsTheRedo",
     L"",
     0,
     0,
     {Typed(L'a', L"a", 1), Typed(L'b', L"ab", 2), Ctrl(L'Z', L"", 0, 0), Typed(L'c', L"c", 1),
      Ctrl(L'Y', L"c", 1, 1), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Z', L"", 0, 0), Ctrl(L'Y', L"c", 1, 1)}},
    {"AltBackspaceUndoesToo",
     L"Sam",
     3,
     3,
     {Typed(L'm', L"Samm", 4), Typed(L'y', L"Sammy", 5), Done(Act::AltBackspace, L"Sam", 3, 3),
      Ctrl(L'Y', L"Sammy", 5, 5)}},
};

class UndoRedoSequence : public ShownComposerFixture, public ::testing::WithParamInterface<Sequence>
{
  protected:
    void Do(const Key& key)
    {
        switch (key.act)
        {
        case Act::Char: ::SendMessageW(Name(), WM_CHAR, key.text[0], 1); break;
        case Act::Key: {
            HeldKeys shift = key.shift ? HeldKeys{VK_SHIFT} : HeldKeys{};
            ::SendMessageW(Name(), WM_KEYDOWN, static_cast<WPARAM>(key.key), 1);
            break;
        }
        case Act::CtrlKey:
            if (key.shift)
            {
                HeldKeys shift{VK_SHIFT};
                PressCtrl(Name(), static_cast<wchar_t>(key.key));
            }
            else
                PressCtrl(Name(), static_cast<wchar_t>(key.key));
            break;
        case Act::AltBackspace: {
            HeldKeys alt{VK_MENU};
            ::SendMessageW(Name(), WM_SYSKEYDOWN, VK_BACK, 1 | (1 << 29));
            break;
        }
        case Act::Button: Insert(key.text); break;
        case Act::Swatch: ClickSwatch(*form, dpi, key.key); break;
        case Act::Picture: form->Image1_Click(static_cast<short>(key.key)); break;
        case Act::MenuStyle:
            ChooseItem(Name(), NameFieldMenu::kFirstStyle + static_cast<UINT>(key.key),
                       NameFieldMenu::kStylePosition);
            break;
        case Act::MenuUndo: ChooseItem(Name(), NameFieldMenu::kUndo); break;
        case Act::MenuRedo: ChooseItem(Name(), NameFieldMenu::kRedo); break;
        case Act::Paste:
            PutOnClipboard(form->hwnd(), key.text);
            PressCtrl(Name(), L'V');
            break;
        }
    }
};

TEST_P(UndoRedoSequence, GivesTheTextCaretAndSelectionAfterEveryKey)
{
    const Sequence& sequence = GetParam();
    Type(sequence.text, sequence.selStart, sequence.selEnd - sequence.selStart);
    for (size_t i = 0; i < sequence.keys.size(); ++i)
    {
        const Key& key = sequence.keys[i];
        SCOPED_TRACE(::testing::Message() << "after key " << i + 1);
        Do(key);
        EXPECT_EQ(form->txtNickName().Text(), key.after);
        const Selection selection = form->txtNickName().GetSelection();
        EXPECT_EQ(selection.start, key.selStart);
        EXPECT_EQ(selection.end, key.selEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, UndoRedoSequence, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

// Far more steps than a user would take back: every one of them, newest first, and all of them again.
TEST_F(ComposerFixture, UndoTakesBackMoreThanAHundredStepsOneAtATime)
{
    form->Show();
    form->txtNickName().SetFocus();
    HWND name = form->txtNickName().hwnd();
    constexpr int kSteps = 60; // pairs: 120 steps
    const std::wstring code = L"(!FB)";
    for (int i = 0; i < kSteps; ++i)
    {
        // A typed letter and an insertion: two steps each time.
        ::SendMessageW(name, WM_CHAR, L'a', 1);
        PressCtrl(name, L'B');
    }
    const std::wstring full = form->txtNickName().Text();
    ASSERT_EQ(full.size(), static_cast<size_t>(kSteps) * 6);
    for (int i = 2 * kSteps - 1; i >= 0; --i)
    {
        PressCtrl(name, L'Z');
        // Step i taken back leaves i / 2 whole pairs and, for an odd i, the letter of the next.
        const size_t left = static_cast<size_t>(i / 2) * 6 + (i % 2);
        ASSERT_EQ(form->txtNickName().Text(), full.substr(0, left)) << i;
        ASSERT_EQ(form->txtNickName().SelStart(), static_cast<int>(left)) << i;
    }
    PressCtrl(name, L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"");
    for (int i = 1; i <= 2 * kSteps; ++i)
    {
        PressCtrl(name, L'Y');
        const size_t made = static_cast<size_t>(i / 2) * 6 + (i % 2);
        ASSERT_EQ(form->txtNickName().Text(), full.substr(0, made)) << i;
    }
}

// The placeholder is no part of the history: neither its going on the focus nor an insertion in its place is
// undone to bring it back.
TEST_F(ComposerFixture, UndoNeverBringsBackThePlaceholder)
{
    form->Show();
    HWND name = form->txtNickName().hwnd();
    ASSERT_EQ(form->txtNickName().Text(), ResString(IDS_PLACEHOLDER));
    form->Label_Click(4);
    ASSERT_EQ(form->txtNickName().Text(), L"\u00B7$4");
    PressCtrl(name, L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"");
    PressCtrl(name, L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"");

    form->txtNickName().SetText(ResString(IDS_PLACEHOLDER));
    form->txtNickName().SetFocus();
    ASSERT_EQ(form->txtNickName().Text(), L"");
    PressCtrl(name, L'Z');
    EXPECT_EQ(form->txtNickName().Text(), L"");
    EXPECT_FALSE(::SendMessageW(name, EM_CANUNDO, 0, 0));
}

// The menu's Undo and Redo are enabled as they apply.
TEST_F(ComposerFixture, TheMenusUndoAndRedoAreEnabledAsTheyApply)
{
    form->Show();
    form->txtNickName().SetFocus();
    HWND name = form->txtNickName().hwnd();
    // Undo and Redo enabled as the menu showed them.
    const auto states = [&] {
        HMENU menu = OpenedMenu(name);
        return std::make_pair(!(::GetMenuState(menu, NameFieldMenu::kUndo, MF_BYCOMMAND) & MF_GRAYED),
                              !(::GetMenuState(menu, NameFieldMenu::kRedo, MF_BYCOMMAND) & MF_GRAYED));
    };
    EXPECT_EQ(states(), std::make_pair(false, false));
    ::SendMessageW(name, WM_CHAR, L'a', 1);
    EXPECT_EQ(states(), std::make_pair(true, false));
    PressCtrl(name, L'Z');
    EXPECT_EQ(states(), std::make_pair(false, true));
    PressCtrl(name, L'Y');
    EXPECT_EQ(states(), std::make_pair(true, false));
}

// A text changed past the field's own handling (as an input method's composition may change it) leaves a
// history that no longer fits: undo then changes nothing, rather than the wrong characters.
TEST_F(NameFieldTest, UndoOfAHistoryTheTextNoLongerFitsChangesNothing)
{
    for (wchar_t c : std::wstring(L"Samuel"))
        ::SendMessageW(field.hwnd(), WM_CHAR, c, 1);
    const auto control = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(field.hwnd(), GCLP_WNDPROC));
    ::CallWindowProcW(control, field.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Eve"));
    EXPECT_FALSE(field.Undo());
    EXPECT_EQ(field.Text(), L"Eve");
    EXPECT_FALSE(field.CanUndo());
}

// ---- the history without a field ----

TEST(EditHistoryDifference, FindsTheChangeWhereItWasMadeInsideARunOfEqualCharacters)
{
    const EditStep typed = Difference(L"aa", L"aaa", 1);
    EXPECT_EQ(typed.position, 1);
    EXPECT_EQ(typed.inserted, L"a");
    EXPECT_EQ(typed.removed, L"");
    const EditStep replaced = Difference(L"Samuel", L"Sxel", 1);
    EXPECT_EQ(replaced.position, 1);
    EXPECT_EQ(replaced.removed, L"amu");
    EXPECT_EQ(replaced.inserted, L"x");
}

TEST(EditHistory, KeepsItsNewestStepsBeyondItsLimit)
{
    EditHistory history;
    for (size_t i = 0; i < EditHistory::kLimit + 10; ++i)
    {
        EditStep step;
        step.kind = EditStep::Kind::Insertion;
        step.position = static_cast<int>(i);
        step.inserted = L"x";
        history.Record(step);
    }
    size_t undone = 0;
    int last = -1;
    while (const EditStep* step = history.Undo())
    {
        last = step->position;
        ++undone;
    }
    EXPECT_EQ(undone, EditHistory::kLimit);
    EXPECT_EQ(last, 10);
}

} // namespace
} // namespace vestrel::testing
