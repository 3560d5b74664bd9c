// How the demo messenger reads a display name: style codes, colour codes and emoticon shortcuts.
#include "DisplayName.h"

#include <gtest/gtest.h>

#include <set>

namespace messenger
{
namespace
{

struct ColourCase
{
    const wchar_t* name;
    int colour;
    const wchar_t* text;
};

class ColourCodes : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(ColourCodes, TakeTheLongestValidNumber)
{
    const ColourCase& c = GetParam();
    const std::vector<NameRun> runs = ParseDisplayName(c.name);
    // A code at the start leaves no empty run before it, so one run is expected. ASSERT stops the
    // test here, before runs[0] could be read from an empty vector.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.colour, c.colour);
    EXPECT_EQ(runs[0].text, c.text);
}

INSTANTIATE_TEST_SUITE_P(DisplayName, ColourCodes,
                         ::testing::Values(ColourCase{L"\u00B7$12x", 12, L"x"},
                                           ColourCase{L"\u00B7$19x", 19, L"x"},
                                           ColourCase{L"\u00B7$20x", 20, L"x"},
                                           // 14 is no colour: the code is ·$1 and the 4 is text.
                                           ColourCase{L"\u00B7$14", 1, L"4"},
                                           ColourCase{L"\u00B7$4Sam", 4, L"Sam"},
                                           // Numbers carry no leading zero: ·$0 then the text 5.
                                           ColourCase{L"\u00B7$05", 0, L"5"}));

TEST(DisplayName, StyleCodesSwitchStylesOnFromWhereTheyStand)
{
    const std::vector<NameRun> runs = ParseDisplayName(L"a(!FB)b(!FI)c(!FU)(!FS)d");
    // Two codes in a row, as before the d, make no empty run between them, so the four letters
    // give four runs.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, L"a");
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_FALSE(runs[1].style.italic);
    EXPECT_TRUE(runs[2].style.bold && runs[2].style.italic);
    EXPECT_TRUE(runs[3].style.underline && runs[3].style.strike && runs[3].style.bold);
}

// Four near misses: an unknown style letter, a colour code without a number, a number without the
// leading dot, and a style code that is never closed. They must stay together as one run in the
// default colour.
TEST(DisplayName, TextThatOnlyLooksLikeACodeStaysText)
{
    const std::vector<NameRun> runs = ParseDisplayName(L"(!FX)\u00B7$ $4(!FB");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, L"(!FX)\u00B7$ $4(!FB");
    EXPECT_EQ(runs[0].style.colour, -1);
}

TEST(DisplayName, EmoticonShortcutsMatchLongestFirstAndKeepTheStyle)
{
    // The shortcuts stand side by side, so each match has to end exactly where the next begins:
    // (brb), (b), :-( and <:o).
    const std::vector<NameRun> runs = ParseDisplayName(L"(!FB)(brb)(b):-(<:o)");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].emoticon, 9);
    EXPECT_EQ(runs[1].emoticon, 32);
    EXPECT_EQ(runs[2].emoticon, 16);
    EXPECT_EQ(runs[3].emoticon, 8);
    EXPECT_TRUE(runs[0].style.bold);
}

TEST(DisplayName, HasSeventyNineDistinctShortcuts)
{
    // The set compares the texts, not the pointers, so a repeated shortcut would make it smaller
    // than 79.
    const std::set<std::wstring> distinct(kShortcuts.begin(), kShortcuts.end());
    EXPECT_EQ(distinct.size(), 79u);
    EXPECT_STREQ(kShortcuts[0], L":)");
    // Fixed positions near the end catch an entry inserted or lost earlier in the table, which
    // would shift them.
    EXPECT_STREQ(kShortcuts[71], L"(bah)");
    EXPECT_STREQ(kShortcuts[78], L"(so)");
}

TEST(DisplayName, ColourNumbersGiveTheirColours)
{
    EXPECT_EQ(ColourOfNumber(4), RGB(255, 0, 0));
    // Three different channel values, so swapping red and blue would fail here.
    EXPECT_EQ(ColourOfNumber(5), RGB(128, 64, 0));
    EXPECT_EQ(ColourOfNumber(19), RGB(255, 192, 192));
    EXPECT_EQ(ColourOfNumber(20), RGB(255, 192, 255));
    EXPECT_EQ(ColourOfNumber(0), ::GetSysColor(COLOR_WINDOW));
}

} // namespace
} // namespace messenger
