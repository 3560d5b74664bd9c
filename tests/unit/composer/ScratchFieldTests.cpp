// Text input aimed at a scratch field, which the user cannot see, reaches the name field, which they can;
// real edit controls.
#include "Clipboard.h"
#include "HeldKeys.h"
#include "TextFieldFixture.h"
#include "palettes/WheelSteps.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

#include <string>
#include <vector>

namespace vestrel
{
namespace
{

using vestrel::testing::HeldKeys;

// Sends keyboard and paste messages straight to an edit control placed out of sight and checks
// that they take effect in the visible name field. ScratchField, attached to the first control
// with the second as its target, does the passing on, and the focus moves with it. The parent's
// procedure counts the target's EN_SETFOCUS notices, so tests can check that one burst of input
// moves the focus exactly once. The fixture must adopt the target and attach the scratch field
// before any input is sent. The wheel tests at the end use no window and check how WheelSteps adds
// deltas up.
constexpr int kFieldId = 11;
constexpr int kTargetId = 12;

int g_targetFocusEvents = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An edit control reports focus to its parent through WM_COMMAND, with its id in the low word
    // and the notice in the high word.
    if (message == WM_COMMAND && LOWORD(wParam) == kTargetId && HIWORD(wParam) == EN_SETFOCUS)
        ++g_targetFocusEvents;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

std::wstring TextOf(HWND hwnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// A parent with an unseen scratch field and a name field holding "Sam", the caret at its end.
class UnseenFieldInput : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"UnseenFieldInputTestParent";
        ::RegisterClassW(&wc);
        parent = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 200, 60, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        // At y = 300 in a parent 60 high the control is clipped away entirely, yet it keeps
        // WS_VISIBLE and can take the focus.
        field = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 300, 100, 20,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFieldId)),
                                  wc.hInstance, nullptr);
        target = ::CreateWindowExW(0, L"EDIT", L"Sam", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTargetId)),
                                   wc.hInstance, nullptr);
        ASSERT_TRUE(name.Adopt(target));
        ::SendMessageW(target, EM_SETSEL, 3, 3);
        ASSERT_TRUE(scratch.Attach(field, target));
        ::ShowWindow(parent, SW_SHOWNOACTIVATE);
        ::SetFocus(field);
        // Cleared last, so that nothing the set-up did to the focus counts in a test.
        g_targetFocusEvents = 0;
    }

    // Destroying the parent destroys both edit controls, so the members name and scratch are
    // destroyed after their windows.
    void TearDown() override { ::DestroyWindow(parent); }

    HWND parent = nullptr;
    HWND field = nullptr;
    HWND target = nullptr;
    TestNameField name;
    ScratchField scratch;
};

struct CharacterCase
{
    // UTF-16 units, each sent as a WM_CHAR of its own.
    std::vector<wchar_t> typed;
    const wchar_t* target;
};

class TypedIntoTheUnseenField : public UnseenFieldInput, public ::testing::WithParamInterface<CharacterCase>
{
};

TEST_P(TypedIntoTheUnseenField, GoesToTheTargetAfterItsFocusHandler)
{
    // Every character goes to the unseen field, even after the first has moved the focus. With x
    // and y the second must still arrive, without a second focus event.
    for (wchar_t c : GetParam().typed)
        ::SendMessageW(field, WM_CHAR, c, 1);
    EXPECT_EQ(TextOf(target), GetParam().target);
    EXPECT_EQ(TextOf(field), L"");
    EXPECT_EQ(::GetFocus(), target);
    EXPECT_EQ(g_targetFocusEvents, 1);
}

// 0xD83D and 0xDE00 are the two halves of U+1F600 and must arrive in order to join into one
// character. Backspace also comes as a character and deletes at the target's caret, which leaves
// Sa.
INSTANTIATE_TEST_SUITE_P(Characters, TypedIntoTheUnseenField,
                         ::testing::Values(CharacterCase{{L'x'}, L"Samx"},
                                           CharacterCase{{L'x', L'y'}, L"Samxy"},
                                           CharacterCase{{L'\u00B7'}, L"Sam\u00B7"},
                                           CharacterCase{{0xD83D, 0xDE00}, L"Sam\U0001F600"},
                                           CharacterCase{{L'\b'}, L"Sa"}));

TEST_F(UnseenFieldInput, TabEnterAndEscapeStayWithTheField)
{
    for (wchar_t c : {L'\t', L'\r', L'\x1B'})
        ::SendMessageW(field, WM_CHAR, c, 1);
    // Tab, Enter and Escape usually move between controls or close things rather than enter text,
    // so neither the target's text nor the focus may change.
    EXPECT_EQ(TextOf(target), L"Sam");
    EXPECT_EQ(::GetFocus(), field);
    EXPECT_EQ(g_targetFocusEvents, 0);
}

TEST_F(UnseenFieldInput, TextSetFromCodeStaysInTheField)
{
    ::SetWindowTextW(field, L"head");
    ::SendMessageW(field, EM_LIMITTEXT, 2, 0);
    // Setting text and setting a limit are not user input. The limit of 2 leaves the four letters
    // alone, because EM_LIMITTEXT bounds only what is entered later.
    EXPECT_EQ(TextOf(field), L"head");
    EXPECT_EQ(TextOf(target), L"Sam");
    EXPECT_EQ(::GetFocus(), field);
}

class PastedIntoTheUnseenField : public UnseenFieldInput
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the parent that is handed to the clipboard
        // helper.
        UnseenFieldInput::SetUp();
        vestrel::testing::PutOnClipboard(parent, L" (brb)");
    }

    void ExpectPasted()
    {
        EXPECT_EQ(TextOf(target), L"Sam (brb)");
        EXPECT_EQ(TextOf(field), L"");
        EXPECT_EQ(::GetFocus(), target);
        EXPECT_EQ(g_targetFocusEvents, 1);
    }
};

TEST_F(PastedIntoTheUnseenField, ByControlV)
{
    ::SendMessageW(field, WM_CHAR, 0x16, 1);
    // 0x16 is the character that Ctrl+V produces.
    ExpectPasted();
}

TEST_F(PastedIntoTheUnseenField, ByThePasteMessage)
{
    ::SendMessageW(field, WM_PASTE, 0, 0);
    ExpectPasted();
}

TEST_F(PastedIntoTheUnseenField, ByShiftInsert)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as down in the thread's keyboard state; a sent WM_KEYDOWN does not
    // carry Shift itself.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    ::SendMessageW(field, WM_KEYDOWN, VK_INSERT, 1);
    // Released again, or later tests on this thread would still see Shift held.
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    ExpectPasted();
}

// A key that moves the caret or deletes, pressed in the unseen field with "Sam" in the name field and its
// caret after the S: it acts there, at that caret.
struct CaretKeyCase
{
    const char* name;
    int key;
    bool shift;
    const wchar_t* text;
    // The selection expected in the name field afterwards; a length of 0 is a bare caret.
    int selStart;
    int selLength;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const CaretKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

class CaretKeyInTheUnseenField : public UnseenFieldInput, public ::testing::WithParamInterface<CaretKeyCase>
{
};

TEST_P(CaretKeyInTheUnseenField, ActsAtTheNameFieldsCaret)
{
    const CaretKeyCase& c = GetParam();
    ::SendMessageW(target, EM_SETSEL, 1, 1);
    {
        // Shift is wanted for the key message alone, so HeldKeys has a block of its own that ends
        // before the checks.
        HeldKeys shift = c.shift ? HeldKeys{VK_SHIFT} : HeldKeys{};
        ::SendMessageW(field, WM_KEYDOWN, static_cast<WPARAM>(c.key), 1);
    }
    EXPECT_EQ(TextOf(target), c.text);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(target, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<int>(start), c.selStart);
    EXPECT_EQ(static_cast<int>(end - start), c.selLength);
    EXPECT_EQ(TextOf(field), L"");
    EXPECT_EQ(::GetFocus(), target);
    EXPECT_EQ(g_targetFocusEvents, 1);
}

// All start from caret 1. In a single-line edit control Up and Down act like Left and Right,
// giving 0 and 2. Shift+End selects from 1 to 3, a length of 2, and Delete removes the a. The
// names become part of the test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(Keys, CaretKeyInTheUnseenField,
                         ::testing::Values(CaretKeyCase{"Home", VK_HOME, false, L"Sam", 0, 0},
                                           CaretKeyCase{"End", VK_END, false, L"Sam", 3, 0},
                                           CaretKeyCase{"Left", VK_LEFT, false, L"Sam", 0, 0},
                                           CaretKeyCase{"Right", VK_RIGHT, false, L"Sam", 2, 0},
                                           CaretKeyCase{"Up", VK_UP, false, L"Sam", 0, 0},
                                           CaretKeyCase{"Down", VK_DOWN, false, L"Sam", 2, 0},
                                           CaretKeyCase{"ShiftEnd", VK_END, true, L"Sam", 1, 2},
                                           CaretKeyCase{"Delete", VK_DELETE, false, L"Sm", 1, 0}),
                         [](const ::testing::TestParamInfo<CaretKeyCase>& info) { return info.param.name; });

// Typing passed on is undone in the name field, by the undo key passed on.
TEST_F(UnseenFieldInput, UndoPassedOnTakesBackTheTypingPassedOn)
{
    for (wchar_t c : std::wstring(L"my"))
        ::SendMessageW(field, WM_CHAR, c, 1);
    ASSERT_EQ(TextOf(target), L"Sammy");
    ::SetFocus(field);
    {
        // The typing moved the focus to the target, so it was set back first. A real Ctrl+Z brings
        // both a key message and the character 0x1A; the pair must undo once, as a second undo in
        // an edit control would bring the typing back.
        HeldKeys ctrl{VK_CONTROL};
        ::SendMessageW(field, WM_KEYDOWN, 'Z', 1);
        ::SendMessageW(field, WM_CHAR, 0x1A, 1);
    }
    EXPECT_EQ(TextOf(target), L"Sam");
    EXPECT_EQ(TextOf(field), L"");
}

struct WheelCase
{
    std::vector<int> deltas;
    // What Add returns for each delta, in the same order.
    std::vector<int> notches;
};

class WheelNotches : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(WheelNotches, AddUpToWholeNotches)
{
    // One object takes all the deltas, since the part of a notch left over has to last from call
    // to call.
    WheelSteps steps;
    std::vector<int> notches;
    for (int delta : GetParam().deltas)
        notches.push_back(steps.Add(delta));
    EXPECT_EQ(notches, GetParam().notches);
}

// A notch is 120. Three deltas of 40 reach it on the third; the fourth -40 starts again from
// nothing. In 80, -40, -80 the 80 is dropped, so the rest makes -120 and one notch back; had it
// been kept, the sum would be only -40. With 100 twice, the second makes 200, which holds one
// whole notch.
INSTANTIATE_TEST_SUITE_P(Deltas, WheelNotches,
                         ::testing::Values(WheelCase{{120}, {1}}, WheelCase{{-120}, {-1}},
                                           WheelCase{{40, 40, 40}, {0, 0, 1}}, WheelCase{{360}, {3}},
                                           WheelCase{{-40, -40, -40, -40}, {0, 0, -1, 0}},
                                           // Turning back drops what was left of the other way.
                                           WheelCase{{80, -40, -80}, {0, 0, -1}},
                                           WheelCase{{100, 100}, {0, 1}}));

} // namespace
} // namespace vestrel
