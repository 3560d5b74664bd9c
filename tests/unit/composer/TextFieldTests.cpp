#include "TextFieldFixture.h"

namespace vestrel
{

TEST_F(TextFieldTest, StartsEmptyWithoutLimit)
{
    EXPECT_EQ(field.Text(), L"");
    EXPECT_EQ(field.MaxLength(), 0);
}

TEST_F(TextFieldTest, HoldsATextLongerThanTheControlsDefaultLimit)
{
    const std::wstring text(40000, L'n');
    field.SetText(text);
    EXPECT_EQ(field.Text(), text);
}

TEST_F(TextFieldTest, MaximumLengthCutsTextAssignedFromCode)
{
    field.SetMaxLength(3);
    field.SetText(L"Samuel");
    EXPECT_EQ(field.Text(), L"Sam");
    EXPECT_EQ(field.MaxLength(), 3);
}

TEST_F(TextFieldTest, MaximumLengthCutsAPlainWmSetText)
{
    field.SetMaxLength(2);
    ::SendMessageW(field.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abcdef"));
    EXPECT_EQ(field.Text(), L"ab");
}

TEST_F(TextFieldTest, TextWithinTheMaximumLengthStaysWhole)
{
    field.SetMaxLength(6);
    field.SetText(L"Samuel");
    EXPECT_EQ(field.Text(), L"Samuel");
}

TEST_F(TextFieldTest, MaximumLengthZeroMeansNoLimit)
{
    field.SetMaxLength(1);
    field.SetMaxLength(0);
    field.SetText(L"Samuel");
    EXPECT_EQ(field.Text(), L"Samuel");
    EXPECT_EQ(field.MaxLength(), 0);
}

TEST_F(TextFieldTest, CutCountsUtf16CodeUnits)
{
    field.SetMaxLength(2);
    field.SetText(L"a\U0001F600b");
    EXPECT_EQ(field.Text(), std::wstring(L"a\xD83D"));
}

TEST_F(TextFieldTest, SelStartIsTheLeftEndOfASelection)
{
    field.SetText(L"Samuel");
    ::SendMessageW(field.hwnd(), EM_SETSEL, 4, 1);
    EXPECT_EQ(field.SelStart(), 1);
    EXPECT_EQ(Selection().second, 3);
}

TEST_F(TextFieldTest, SetSelStartPutsTheCaretWithNothingSelected)
{
    field.SetText(L"Samuel");
    ::SendMessageW(field.hwnd(), EM_SETSEL, 1, 4);
    field.SetSelStart(4);
    EXPECT_EQ(field.SelStart(), 4);
    EXPECT_EQ(Selection().second, 0);
}

TEST_F(TextFieldTest, AssignedTextLeavesTheCaretAtTheStart)
{
    field.SetText(L"Enter your Nick Name here.");
    EXPECT_EQ(field.SelStart(), 0);
}

TEST_F(TextFieldTest, TabbingInLeavesTheCaretAlone)
{
    const LRESULT code = ::SendMessageW(field.hwnd(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code & DLGC_HASSETSEL, 0);
    EXPECT_NE(code & DLGC_WANTCHARS, 0);
}

} // namespace vestrel
