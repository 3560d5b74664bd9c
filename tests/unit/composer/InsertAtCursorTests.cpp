/*
 * Checks how a code string goes into the form's name field: at the start of the selection, with
 * nothing replaced and the caret left behind the code. Each test sets text and caret with Type,
 * runs Insert, then reads the field back, so Type has to come first. An insertion inside the text
 * also leaves the parts before and after the caret in two scratch fields, whose text and limits
 * are compared too. The remaining tests cover the placeholder, which is emptied on focus or
 * insertion only when it matches exactly.
 */
#include "ComposerFixture.h"

namespace vestrel::testing
{

struct InsertionCase
{
    const wchar_t* name;
    const wchar_t* before;
    // Positions count UTF-16 units, as wchar_t does on Windows, so a character outside the basic
    // plane takes two.
    int selStart;
    int selLength;
    const wchar_t* code;
    const wchar_t* after;
    // In each row this is selStart plus the length of code; selLength plays no part.
    int caretAfter;
};

// WithParamInterface adds only the parameter, because ComposerFixture already brings the test base
// class that TestWithParam would add a second time.
class InsertAtCursorTable : public ComposerFixture, public ::testing::WithParamInterface<InsertionCase>
{
};

TEST_P(InsertAtCursorTable, PutsTheCodeAtTheCaretAndTheCaretAfterIt)
{
    const InsertionCase& c = GetParam();
    Type(c.before, c.selStart, c.selLength);
    Insert(c.code);
    EXPECT_EQ(form->txtNickName().Text(), c.after);
    EXPECT_EQ(form->txtNickName().SelStart(), c.caretAfter);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 0);
}

// SelectionIgnored marks "amu" in "Samuel", yet all six letters stay and the code lands at 1. In
// AfterASurrogatePair the emoji fills units 1 and 2, so the caret stands at 3 and ends at 3 + 5 =
// 8.
INSTANTIATE_TEST_SUITE_P(
    InsertAtCursor, InsertAtCursorTable,
    ::testing::Values(
        InsertionCase{L"EmptyField", L"", 0, 0, L"(!FB)", L"(!FB)", 5},
        InsertionCase{L"CaretAtStart", L"Sam", 0, 0, L"(!FB)", L"(!FB)Sam", 5},
        InsertionCase{L"CaretAtEnd", L"Sam", 3, 0, L"\u00B7$4", L"Sam\u00B7$4", 6},
        InsertionCase{L"CaretInside", L"Sam", 1, 0, L"(!FI)", L"S(!FI)am", 6},
        InsertionCase{L"SelectionIgnored", L"Samuel", 1, 3, L"(!FU)", L"S(!FU)amuel", 6},
        InsertionCase{L"OneCharacterAtStart", L"S", 0, 0, L":)", L":)S", 2},
        InsertionCase{L"OneCharacterAtEnd", L"S", 1, 0, L":)", L"S:)", 3},
        InsertionCase{L"AfterASurrogatePair", L"a\U0001F600b", 3, 0, L"(!FS)", L"a\U0001F600(!FS)b", 8},
        InsertionCase{L"BeforeASurrogatePair", L"a\U0001F600b", 1, 0, L"(!FS)", L"a(!FS)\U0001F600b", 6}),
    [](const ::testing::TestParamInfo<InsertionCase>& info) {
        // Narrows the name one character at a time, so case names must be plain ASCII letters,
        // digits or underscores, and unique within the suite.
        return std::string(info.param.name, info.param.name + wcslen(info.param.name));
    });

TEST_F(ComposerFixture, AnInsertionIntoTheNeverFocusedPlaceholderEmptiesItFirst)
{
    // Right after start-up the field still holds the placeholder: the placeholder is no part of the name.
    Insert(L"(!FB)");
    EXPECT_EQ(form->txtNickName().Text(), L"(!FB)");
    EXPECT_EQ(form->txtNickName().SelStart(), 5);
}

TEST_F(ComposerFixture, AnInsertionKeepsATextThatOnlyResemblesThePlaceholder)
{
    // The texts differ from the placeholder by letter case, by a trailing space and by the missing
    // full stop.
    for (const wchar_t* text :
         {L"enter your Nick Name here.", L"Enter your Nick Name here. ", L"Enter your Nick Name"})
    {
        Type(text, 0);
        Insert(L":)");
        EXPECT_EQ(form->txtNickName().Text(), std::wstring(L":)") + text);
    }
}

TEST_F(ComposerFixture, InsideInsertionLeavesHeadAndTailInTheScratchFields)
{
    Type(L"Sam", 1);
    Insert(L"(!FI)");
    EXPECT_EQ(WindowText(form->txtHidden()), L"S");
    EXPECT_EQ(MaxLengthOf(form->txtHidden()), 1);
    EXPECT_EQ(WindowText(form->txtHidden2()), L"am");
    EXPECT_EQ(MaxLengthOf(form->txtHidden2()), 2);
}

// The first insertion splits at 1, the second at 6, so the head's limit has to grow from 1 to 6
// while the tail's shrinks to 2.
TEST_F(ComposerFixture, TwoInsideInsertionsInARowSetBothLimitsAgain)
{
    Type(L"abcdef", 1);
    Insert(L":)");
    ASSERT_EQ(form->txtNickName().Text(), L"a:)bcdef");
    // The second head is longer than the limit the first one left.
    form->txtNickName().SetSelStart(6);
    Insert(L"(!FB)");
    EXPECT_EQ(form->txtNickName().Text(), L"a:)bcd(!FB)ef");
    EXPECT_EQ(form->txtNickName().SelStart(), 11);
    EXPECT_EQ(WindowText(form->txtHidden()), L"a:)bcd");
    EXPECT_EQ(MaxLengthOf(form->txtHidden()), 6);
    EXPECT_EQ(WindowText(form->txtHidden2()), L"ef");
    EXPECT_EQ(MaxLengthOf(form->txtHidden2()), 2);
}

TEST_F(ComposerFixture, InsertionAtStartOrEndLeavesTheScratchFieldsAlone)
{
    Type(L"Sam", 1);
    Insert(L"(!FI)");
    // "Tom" differs from the earlier "Sam", so a head or tail written by either later insertion
    // would show in the scratch fields.
    Type(L"Tom", 0);
    Insert(L"(!FB)");
    Type(L"Tom", 3);
    Insert(L"(!FB)");
    EXPECT_EQ(WindowText(form->txtHidden()), L"S");
    EXPECT_EQ(MaxLengthOf(form->txtHidden()), 1);
    EXPECT_EQ(WindowText(form->txtHidden2()), L"am");
    EXPECT_EQ(MaxLengthOf(form->txtHidden2()), 2);
}

TEST_F(ComposerFixture, ScratchFieldsStartEmptyWithoutLimit)
{
    EXPECT_EQ(WindowText(form->txtHidden()), L"");
    EXPECT_EQ(MaxLengthOf(form->txtHidden()), 0);
    EXPECT_EQ(WindowText(form->txtHidden2()), L"");
    EXPECT_EQ(MaxLengthOf(form->txtHidden2()), 0);
    EXPECT_EQ(form->txtNickName().MaxLength(), 0);
}

TEST_F(ComposerFixture, InsertionKeepsANameLongerThanTheSendersLimit)
{
    // 40000 is above the 32767 characters an edit control accepts by default, and the caret in the
    // middle makes both halves long.
    const std::wstring name(40000, L'a');
    Type(name, 20000);
    Insert(L"(!FB)");
    const std::wstring text = form->txtNickName().Text();
    EXPECT_EQ(text.size(), 40005u);
    EXPECT_EQ(text.substr(20000, 5), L"(!FB)");
}

struct PlaceholderCase
{
    const wchar_t* name;
    const wchar_t* before;
    const wchar_t* after;
};

class PlaceholderRule : public ComposerFixture, public ::testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(PlaceholderRule, EmptiesOnlyTheExactPlaceholderWhenTheFieldTakesTheFocus)
{
    form->txtNickName().SetText(GetParam().before);
    // The field reports its focus to the form as EN_SETFOCUS.
    ::SendMessageW(form->hwnd(), WM_COMMAND, MAKEWPARAM(kTxtNickNameId, EN_SETFOCUS),
                   reinterpret_cast<LPARAM>(form->txtNickName().hwnd()));
    EXPECT_EQ(form->txtNickName().Text(), GetParam().after);
}

// Only the Exact row loses its text.
INSTANTIATE_TEST_SUITE_P(
    txtNickName_GotFocus, PlaceholderRule,
    ::testing::Values(
        PlaceholderCase{L"Exact", L"Enter your Nick Name here.", L""},
        PlaceholderCase{L"OtherCase", L"enter your nick name here.", L"enter your nick name here."},
        PlaceholderCase{L"SpaceAdded", L"Enter your Nick Name here. ", L"Enter your Nick Name here. "},
        PlaceholderCase{L"SpaceInFront", L" Enter your Nick Name here.", L" Enter your Nick Name here."},
        PlaceholderCase{L"WithoutFullStop", L"Enter your Nick Name here", L"Enter your Nick Name here"},
        PlaceholderCase{L"CodeInFront", L"(!FB)Enter your Nick Name here.",
                        L"(!FB)Enter your Nick Name here."},
        PlaceholderCase{L"Empty", L"", L""}, PlaceholderCase{L"OtherName", L"Sam", L"Sam"}),
    [](const ::testing::TestParamInfo<PlaceholderCase>& info) {
        return std::string(info.param.name, info.param.name + wcslen(info.param.name));
    });

TEST_F(ComposerFixture, RealFocusOnTheNameFieldClearsThePlaceholder)
{
    form->txtNickName().SetFocus();
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

TEST_F(ComposerFixture, PlaceholderTypedAgainIsClearedOnTheNextFocus)
{
    // Focus has to move away in between, since focusing a window that already has the focus sends
    // no new notification.
    form->txtNickName().SetFocus();
    ::SetFocus(form->txtHidden());
    form->txtNickName().SetText(L"Enter your Nick Name here.");
    form->txtNickName().SetFocus();
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

} // namespace vestrel::testing
