#include "Codes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <set>
#include <string>

using namespace vestrel;

TEST(EmoticonShortcut, MatchesTheTableAtItsRowEnds)
{
    // The samples run from index 0 to 78, so an entry lost or added midway shows in the rows after
    // it: one dropped between 36 and 44 leaves (u) right but shifts (t).
    const struct
    {
        int image;
        const wchar_t* shortcut;
    } rows[] = {{0, L":)"},    {1, L":D"},   {2, L":O"},   {3, L":P"},     {5, L":-#"},   {8, L"<:o)"},
                {9, L"(brb)"}, {17, L":'("}, {21, L":@"},  {26, L"(co)"},  {31, L"(||)"}, {35, L"(l)"},
                {36, L"(u)"},  {34, L"(c)"}, {44, L"(t)"}, {49, L"({)"},   {50, L"(})"},  {54, L"(&)"},
                {63, L"(#)"},  {65, L"(s)"}, {66, L"(*)"}, {71, L"(bah)"}, {72, L"(%)"},  {73, L"(?)"},
                {77, L"(mo)"}, {78, L"(so)"}};
    for (const auto& row : rows)
        EXPECT_STREQ(EmoticonShortcut(row.image), row.shortcut) << "image " << row.image;
}

TEST(EmoticonShortcut, HasSeventyNineDifferentShortcutsOfTwoToFiveCharacters)
{
    std::set<std::wstring> seen;
    for (int image = 0; image < kEmoticonCount; ++image)
    {
        // Stops here on null, because building a std::wstring from a null pointer is undefined.
        ASSERT_NE(EmoticonShortcut(image), nullptr);
        const std::wstring text = EmoticonShortcut(image);
        EXPECT_GE(text.size(), 2u);
        EXPECT_LE(text.size(), 5u);
        seen.insert(text);
    }
    // The set drops repeats, so 79 entries mean that no two images share a shortcut.
    EXPECT_EQ(seen.size(), 79u);
}

TEST(EmoticonShortcut, GivesNothingOutsideTheGrid)
{
    EXPECT_EQ(EmoticonShortcut(-1), nullptr);
    EXPECT_EQ(EmoticonShortcut(79), nullptr);
    EXPECT_EQ(EmoticonShortcut(32767), nullptr);
}

TEST(StyleCodes, AreTheFourStylesInButtonOrderWithTheirLettersAndNames)
{
    const struct
    {
        Style style;
        const wchar_t* code;
        wchar_t letter;
        const wchar_t* name;
        bool ctrlKey;
    } rows[] = {{Style::Bold, L"(!FB)", L'B', L"Bold", true},
                {Style::Italic, L"(!FI)", L'I', L"Italic", true},
                {Style::Underline, L"(!FU)", L'U', L"Underline", true},
                {Style::Strike, L"(!FS)", L'S', L"Strike-through", false}};
    ASSERT_EQ(kStyleCodes.size(), std::size(rows));
    for (size_t i = 0; i < kStyleCodes.size(); ++i)
    {
        EXPECT_EQ(kStyleCodes[i].style, rows[i].style) << i;
        EXPECT_STREQ(kStyleCodes[i].code, rows[i].code) << i;
        EXPECT_EQ(kStyleCodes[i].Letter(), rows[i].letter) << i;
        EXPECT_STREQ(kStyleCodes[i].name, rows[i].name) << i;
        EXPECT_EQ(kStyleCodes[i].ctrlKey, rows[i].ctrlKey) << i;
        // Compares addresses: the lookup has to hand out the table's own entry, not an equal copy.
        EXPECT_EQ(&StyleCodeOf(rows[i].style), &kStyleCodes[i]) << i;
    }
}

TEST(ColourCodes, CarryTheirNumbersAndAreFoundByThem)
{
    std::set<int> numbers;
    for (const ColourCode& colour : kColourCodes)
    {
        EXPECT_EQ(colour.code[0], kColourMark);
        // Rebuilds the code from its number, 4 giving ·$4, so the text and Number() cannot drift
        // apart.
        EXPECT_EQ(std::wstring(colour.code), std::wstring(L"\u00B7$") + std::to_wstring(colour.Number()));
        EXPECT_EQ(ColourCodeOfNumber(colour.Number()), &colour) << colour.name;
        EXPECT_TRUE(colour.name && *colour.name);
        numbers.insert(colour.Number());
    }
    EXPECT_EQ(numbers.size(), kColourCount);
    // The numbers have gaps: 14 is no colour, though 13 and 19 are.
    EXPECT_EQ(ColourCodeOfNumber(14), nullptr);
    EXPECT_EQ(ColourCodeOfNumber(-1), nullptr);
    EXPECT_EQ(ColourCodeOfNumber(100), nullptr);
    EXPECT_STREQ(ColourCodeOfNumber(4)->name, L"Red");
    EXPECT_EQ(ColourCodeOfNumber(0)->Colour(), ::GetSysColor(COLOR_WINDOW));
}

TEST(EmoticonCodes, NameEveryPictureAndNumberTheFilesFromOne)
{
    EXPECT_EQ(kEmoticonCount, 79);
    EXPECT_STREQ(EmoticonName(0), L"Smile");
    EXPECT_EQ(EmoticonName(79), nullptr);
    for (int k = 0; k < kEmoticonCount; ++k)
        EXPECT_TRUE(EmoticonName(k) && *EmoticonName(k)) << k;
    EXPECT_EQ(PictureFileNumber(0), 1);
    EXPECT_EQ(PictureFileNumber(78), 79);
}
