// What reaches the name field and Set: no control character, however it comes in, and no input made while Set
// waited for the sender. Real hidden windows and real edit controls.
#include "Clipboard.h"
#include "ComposerFixture.h"
#include "Errors.h"
#include "Form1Texts.h"
#include "namefield/NameCharacters.h"
#include "namefield/NameFieldMenu.h"
#include "HeldKeys.h"
#include "TextFieldFixture.h"

#include <gtest/gtest.h>

#include <Talbrook.h>
#include <olectl.h>
#include <richedit.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <tuple>
#include <ostream>
#include <string>

namespace vestrel::testing
{
namespace
{

// Every character a name may not hold, once.
std::wstring AllControlCharacters()
{
    std::wstring text;
    for (wchar_t c = 1; c < 0x20; ++c)
        text += c;
    return text + L'\x7F';
}

} // namespace

TEST(NameCharacters, AreEverythingButTheC0ControlsAndDelete)
{
    for (wchar_t c = 0; c < 0x20; ++c)
        EXPECT_FALSE(IsNameCharacter(c)) << static_cast<int>(c);
    EXPECT_FALSE(IsNameCharacter(L'\x7F'));
    for (wchar_t c : {L' ', L'~', L'\u0080', L'\u00B7', L'\u6F22', L'\xD83D'})
        EXPECT_TRUE(IsNameCharacter(c)) << static_cast<int>(c);
}

// ---- a paste, a typed character, an insertion, an assignment: each kept without its control characters ----

struct ControlCase
{
    const char* name;
    std::wstring given;
    std::wstring kept;
};

// A failure names the case, not its bytes.
void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

const ControlCase kControlCases[] = {
    {"BackspacesBeforeAMessage", L"\b\b\b\b\b\bHello, see you at 5", L"Hello, see you at 5"},
    {"TabInsideTheName", L"Sam\tQ", L"SamQ"},
    {"LineBreaks", L"(!FB)Sam\r\n:)", L"(!FB)Sam:)"},
    {"EscapeAndDelete", L"\x1BSam\x7F", L"Sam"},
    {"EveryControlCharacter", L"a" + AllControlCharacters() + L"b", L"ab"},
    {"OnlyControlCharacters", AllControlCharacters(), L""},
    {"NoneAtAll", L"Sam\u00B7$4", L"Sam\u00B7$4"},
};

class ControlCharactersIntoTheField : public NameFieldTest, public ::testing::WithParamInterface<ControlCase>
{
  protected:
    void SetUp() override
    {
        NameFieldTest::SetUp();
        field.SetText(L"<>");
        field.SetSelStart(1);
    }

    std::wstring Expected() const { return L"<" + GetParam().kept + L">"; }
};

TEST_P(ControlCharactersIntoTheField, ArePastedWithoutThemTheRestKept)
{
    PutOnClipboard(field.hwnd(), GetParam().given);
    ::SendMessageW(field.hwnd(), WM_PASTE, 0, 0);
    EXPECT_EQ(field.Text(), Expected());
    EXPECT_EQ(field.SelStart(), 1 + static_cast<int>(GetParam().kept.size()));
}

TEST_P(ControlCharactersIntoTheField, ArePastedByControlVWithoutThem)
{
    PutOnClipboard(field.hwnd(), GetParam().given);
    ::SendMessageW(field.hwnd(), WM_CHAR, 0x16, 1);
    EXPECT_EQ(field.Text(), Expected());
}

TEST_P(ControlCharactersIntoTheField, AreTypedWithoutThem)
{
    for (wchar_t c : GetParam().given)
        if (!IsEditingCommand(c))
            ::SendMessageW(field.hwnd(), WM_CHAR, c, 1);
    EXPECT_EQ(field.Text(), Expected());
}

TEST_P(ControlCharactersIntoTheField, AreInsertedWithoutThem)
{
    ::SendMessageW(field.hwnd(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(GetParam().given.c_str()));
    EXPECT_EQ(field.Text(), Expected());
}

TEST_P(ControlCharactersIntoTheField, AreAssignedWithoutThem)
{
    field.SetText(L"<" + GetParam().given + L">");
    EXPECT_EQ(field.Text(), Expected());
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlCharactersIntoTheField, ::testing::ValuesIn(kControlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

TEST_F(NameFieldTest, WithoutControlCharactersBackspaceAndTheClipboardKeysStillWork)
{
    field.SetText(L"Samx");
    field.SetSelStart(4);

    ::SendMessageW(field.hwnd(), WM_CHAR, L'\b', 1);
    EXPECT_EQ(field.Text(), L"Sam");
    ::SendMessageW(field.hwnd(), EM_SETSEL, 0, 3);
    ::SendMessageW(field.hwnd(), WM_CHAR, 0x03, 1); // Ctrl+C
    field.SetSelStart(3);
    ::SendMessageW(field.hwnd(), WM_CHAR, 0x16, 1); // Ctrl+V
    EXPECT_EQ(field.Text(), L"SamSam");
    // The maximum length still cuts what is assigned, once the control characters are out.
    field.SetMaxLength(4);
    field.SetText(L"\tS\ta\tm\tuel");
    EXPECT_EQ(field.Text(), L"Samu");
}

// ---- every road text comes in by, then Undo and Redo: never a control character in the field ----

// One way a text comes into the field; undoable when one undo takes the whole of it back.
struct Road
{
    const char* name;
    void (*bring)(HWND field, const std::wstring& text);
    bool undoable;
};

// The characters of text that are characters to type, not the control's commands (Backspace, the clipboard's
// keys, Ctrl+Z), as one message each.
void EachTyped(const std::wstring& text, const std::function<void(wchar_t)>& send)
{
    for (wchar_t c : text)
        if (!IsEditingCommand(c))
            send(c);
}

const Road kRoads[] = {
    {"Typed",
     [](HWND field, const std::wstring& text) {
         EachTyped(text, [&](wchar_t c) { ::SendMessageW(field, WM_CHAR, c, 1); });
     },
     true},
    {"CtrlV",
     [](HWND field, const std::wstring& text) {
         PutOnClipboard(field, text);
         HeldKeys ctrl{VK_CONTROL};
         ::SendMessageW(field, WM_KEYDOWN, 'V', 1);
         ::SendMessageW(field, WM_CHAR, 0x16, 1);
     },
     true},
    {"ShiftInsert",
     [](HWND field, const std::wstring& text) {
         PutOnClipboard(field, text);
         HeldKeys shift{VK_SHIFT};
         ::SendMessageW(field, WM_KEYDOWN, VK_INSERT, 1);
     },
     true},
    {"MenuPaste",
     [](HWND field, const std::wstring& text) {
         PutOnClipboard(field, text);
         NameFieldMenu menu(::GetModuleHandleW(nullptr), nullptr, nullptr, nullptr, nullptr);
         menu.Run(NameFieldMenu::kPaste, field);
     },
     true},
    {"PasteMessage",
     [](HWND field, const std::wstring& text) {
         PutOnClipboard(field, text);
         ::SendMessageW(field, WM_PASTE, 0, 0);
     },
     true},
    {"SetText",
     [](HWND field, const std::wstring& text) {
         ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((L"<" + text + L">").c_str()));
         ::SendMessageW(field, EM_SETSEL, 1, 1);
     },
     false},
    {"ReplaceSel",
     [](HWND field, const std::wstring& text) {
         ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
     },
     true},
    // Another program's characters come through the queue.
    {"CharFromAnotherProgram",
     [](HWND field, const std::wstring& text) {
         EachTyped(text, [&](wchar_t c) { ::PostMessageW(field, WM_CHAR, c, 1); });
         Pump();
     },
     true},
    {"ImeCharFromAnotherProgram",
     [](HWND field, const std::wstring& text) {
         EachTyped(text, [&](wchar_t c) { ::PostMessageW(field, WM_IME_CHAR, c, 1); });
         Pump();
     },
     true},
};

void PrintTo(const std::tuple<Road, ControlCase>& c, std::ostream* out)
{
    *out << std::get<0>(c).name << "/" << std::get<1>(c).name;
}

class ControlCharacterRoads : public NameFieldTest,
                              public ::testing::WithParamInterface<std::tuple<Road, ControlCase>>
{
  protected:
    void SetUp() override
    {
        NameFieldTest::SetUp();
        field.SetText(L"<>");
        field.SetSelStart(1);
    }
};

TEST_P(ControlCharacterRoads, NeverBringOneTheRestKeptThroughUndoAndRedo)
{
    const Road& road = std::get<0>(GetParam());
    const ControlCase& c = std::get<1>(GetParam());
    road.bring(field.hwnd(), c.given);
    const std::wstring kept = L"<" + c.kept + L">";
    EXPECT_EQ(field.Text(), kept);

    ::SendMessageW(field.hwnd(), WM_UNDO, 0, 0);
    EXPECT_FALSE(HasControlCharacters(field.Text().c_str()));
    EXPECT_EQ(field.Text(), road.undoable ? std::wstring(L"<>") : kept);
    ::SendMessageW(field.hwnd(), EM_REDO, 0, 0);
    EXPECT_EQ(field.Text(), kept);
    EXPECT_EQ(field.SelStart(), road.undoable ? 1 + static_cast<int>(c.kept.size()) : 1);
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, ControlCharacterRoads,
                         ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(kControlCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, ControlCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- through the window: the preview and Set never see one ----

class NameWithoutControls : public ComposerFixture, public ::testing::WithParamInterface<ControlCase>
{
  protected:
    HWND Preview() const { return ::GetDlgItem(form->hwnd(), kPreviewId); }

    void ExpectSetSendsTheKeptName()
    {
        const std::wstring name = L"Sam" + GetParam().kept;
        EXPECT_EQ(form->txtNickName().Text(), name);
        ASSERT_NE(Preview(), nullptr);
        EXPECT_FALSE(HasControlCharacters(WindowText(Preview()).c_str()));
        form->cmdSet_Click();
        ASSERT_EQ(sender.calls.size(), 1u);
        EXPECT_EQ(sender.calls[0].text, L"/nick " + name);
    }
};

TEST_P(NameWithoutControls, PastedIntoTheNameFieldThenSet)
{
    Type(L"Sam", 3);
    PutOnClipboard(form->hwnd(), GetParam().given);
    ::SendMessageW(form->txtNickName().hwnd(), WM_PASTE, 0, 0);
    ExpectSetSendsTheKeptName();
}

// The unseen fields pass a paste on to the name field, which takes it as its own.
TEST_P(NameWithoutControls, PastedIntoAnUnseenFieldThenSet)
{
    Type(L"Sam", 3);
    PutOnClipboard(form->hwnd(), GetParam().given);
    ::SetFocus(form->txtHidden());
    ::SendMessageW(form->txtHidden(), WM_CHAR, 0x16, 1);
    EXPECT_EQ(WindowText(form->txtHidden()), L"");
    ExpectSetSendsTheKeptName();
}

TEST_P(NameWithoutControls, TypedIntoTheUnseenFieldThenSet)
{
    Type(L"Sam", 3);
    ::SetFocus(form->txtHidden());
    for (wchar_t c : GetParam().given)
        if (!IsEditingCommand(c))
            ::SendMessageW(form->txtHidden(), WM_CHAR, c, 1);
    EXPECT_EQ(WindowText(form->txtHidden()), L"");
    ExpectSetSendsTheKeptName();
}

INSTANTIATE_TEST_SUITE_P(Cases, NameWithoutControls, ::testing::ValuesIn(kControlCases),
                         [](const ::testing::TestParamInfo<ControlCase>& info) { return info.param.name; });

// ---- Set while the sender waits ----

TEST_F(ComposerFixture, SetShowsTheWaitCursorWhileTheSenderRuns)
{
    const HCURSOR before = ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    HCURSOR during = nullptr;
    sender.during = [&] { during = ::GetCursor(); };
    Type(L"Sam", 3);

    form->cmdSet_Click();

    EXPECT_EQ(during, ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    ::SetCursor(before);
}

// The sender drops the clicks and keys made while it waited for its turn or for the foreground; what is still
// queued when it returns was made afterwards (once its own box had closed) and is the user's: the window
// keeps it, and runs nothing of it inside the call.
TEST_F(ComposerFixture, InputLeftQueuedWhenTheSenderReturnsIsTheUsers)
{
    form->Show();
    Pump();
    Type(L"Sam", 3);
    form->txtNickName().SetFocus();
    const HWND set = form->Control(kCmdSetId);
    sender.during = [&] { ::PostMessageW(form->txtNickName().hwnd(), WM_CHAR, 'Q', 1); };

    ::SendMessageW(set, BM_CLICK, 0, 0);
    const std::wstring textWhenSetReturned = form->txtNickName().Text();
    sender.during = nullptr;
    Pump();

    EXPECT_EQ(sender.calls.size(), 1u);
    EXPECT_EQ(textWhenSetReturned, L"Sam");
    EXPECT_EQ(form->txtNickName().Text(), L"SamQ");
}

// ---- what Set says when it failed because of another program ----

// The sender's own failures come with its words, which Vestrel shows as they are, after what Vestrel alone
// knows; no number, since the words say what to do.
TEST(SendFailureText, OfTheSendersOwnFailureShowsItsDescriptionAfterWhatWasBeingDone)
{
    const std::wstring description = L"Another program uses a name that the sender needs. Nothing was typed: "
                                     L"close that program or try again.";
    for (HRESULT hr : {TALBROOK_E_LOCK_NAME_TAKEN, TALBROOK_E_SENDER_ENDED_MID_TEXT,
                       TALBROOK_E_CALLED_WHILE_TYPING, HRESULT_FROM_WIN32(ERROR_TIMEOUT)})
        EXPECT_EQ(SendFailureText(hr, description), L"The nickname could not be set.\r\n" + description)
            << hr;
}

// A failure the sender passes on from the system, with the system's description or none, shows its number.
TEST(SendFailureText, OfAFailureTheSystemDescribesGivesTheNumberAndTheSystemsDescription)
{
    const HRESULT gone = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    const std::wstring system = common::DescribeHresult(gone);
    ASSERT_FALSE(system.empty());
    for (const std::wstring& description : {system, std::wstring()})
        EXPECT_EQ(SendFailureText(gone, description),
                  L"The nickname could not be set.\r\nError " + common::HresultText(gone, system));
    EXPECT_NE(SendFailureText(E_FAIL, L"").find(L"0x80004005"), std::wstring::npos);
}

// What only Vestrel knows: the longest name, the sender's limit less the command in front of it.
TEST(SendFailureText, OfAnOverflowGivesTheLongestNameWhateverTheSenderSays)
{
    EXPECT_EQ(SendFailureText(CTL_E_OVERFLOW, L"Overflow"),
              L"The nickname is too long to be set.\r\nA nickname can have at most 32,761 characters.");
}

} // namespace vestrel::testing
