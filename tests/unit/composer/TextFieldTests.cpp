// What both kinds of field hold and report: the name field and the scratch fields.
#include "TextFieldFixture.h"

namespace vestrel
{

// Each test runs once per kind in FieldKinds, on a window and field newly made by the base's
// SetUp.
template <class Field> class TextFieldTest : public TextFieldTestOf<Field>
{
};

using FieldKinds = ::testing::Types<TestNameField, TestScratchField>;
TYPED_TEST_SUITE(TextFieldTest, FieldKinds);

TYPED_TEST(TextFieldTest, StartsEmptyWithoutLimit)
{
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    EXPECT_EQ(this->field.Text(), L"");
    EXPECT_EQ(this->field.MaxLength(), 0);
}

TYPED_TEST(TextFieldTest, HoldsATextLongerThanTheControlsDefaultLimit)
{
    // An edit control takes 32767 characters by default.
    const std::wstring text(40000, L'n');
    this->field.SetText(text);
    EXPECT_EQ(this->field.Text(), text);
}

TYPED_TEST(TextFieldTest, MaximumLengthCutsTextAssignedFromCode)
{
    this->field.SetMaxLength(3);
    this->field.SetText(L"Samuel");
    EXPECT_EQ(this->field.Text(), L"Sam");
    EXPECT_EQ(this->field.MaxLength(), 3);
}

TYPED_TEST(TextFieldTest, MaximumLengthCutsAPlainWmSetText)
{
    // EM_SETLIMITTEXT alone bounds typing, not WM_SETTEXT, so the field has to cut this text
    // itself.
    this->field.SetMaxLength(2);
    ::SendMessageW(this->field.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abcdef"));
    EXPECT_EQ(this->field.Text(), L"ab");
}

TYPED_TEST(TextFieldTest, TextWithinTheMaximumLengthStaysWhole)
{
    this->field.SetMaxLength(6);
    this->field.SetText(L"Samuel");
    EXPECT_EQ(this->field.Text(), L"Samuel");
}

TYPED_TEST(TextFieldTest, MaximumLengthZeroMeansNoLimit)
{
    // A limit set first shows that 0 lifts it, not merely that none was there.
    this->field.SetMaxLength(1);
    this->field.SetMaxLength(0);
    this->field.SetText(L"Samuel");
    EXPECT_EQ(this->field.Text(), L"Samuel");
    EXPECT_EQ(this->field.MaxLength(), 0);
}

TYPED_TEST(TextFieldTest, CutCountsUtf16CodeUnits)
{
    this->field.SetMaxLength(2);
    // U+1F600 is the pair D83D DE00, so the text has four units, and a cut at 2 leaves the high
    // half alone.
    this->field.SetText(L"a\U0001F600b");
    EXPECT_EQ(this->field.Text(), std::wstring(L"a\xD83D"));
}

TYPED_TEST(TextFieldTest, SelStartIsTheLeftEndOfASelection)
{
    this->field.SetText(L"Samuel");
    ::SendMessageW(this->field.hwnd(), EM_SETSEL, 4, 1);
    // The selection was made backwards, from 4 to 1; its left end is 1 and its length 4 - 1 = 3.
    EXPECT_EQ(this->field.SelStart(), 1);
    EXPECT_EQ(this->Selection().second, 3);
}

TYPED_TEST(TextFieldTest, SetSelStartPutsTheCaretWithNothingSelected)
{
    this->field.SetText(L"Samuel");
    ::SendMessageW(this->field.hwnd(), EM_SETSEL, 1, 4);
    this->field.SetSelStart(4);
    EXPECT_EQ(this->field.SelStart(), 4);
    EXPECT_EQ(this->Selection().second, 0);
}

TYPED_TEST(TextFieldTest, AssignedTextLeavesTheCaretAtTheStart)
{
    this->field.SetText(L"Enter your Nick Name here.");
    EXPECT_EQ(this->field.SelStart(), 0);
}

TYPED_TEST(TextFieldTest, TabbingInLeavesTheCaretAlone)
{
    const LRESULT code = ::SendMessageW(this->field.hwnd(), WM_GETDLGCODE, 0, 0);
    // With this flag the dialog manager would select the whole text on tabbing in.
    EXPECT_EQ(code & DLGC_HASSETSEL, 0);
    EXPECT_NE(code & DLGC_WANTCHARS, 0);
}

} // namespace vestrel
