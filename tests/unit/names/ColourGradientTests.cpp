// Gradients of the palette's colours over a stretch of a name: the presets, and tables of names, stretches,
// runs and the names they become.
#include "Decorations.h"

#include "Codes.h"
#include "StretchCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vestrel
{
namespace
{

TEST(GradientPresets, RunThePaletteColoursInTheMenuOrder)
{
    const std::vector<std::vector<std::wstring>> expected = {
        {L"Red", L"Orange", L"Yellow"},
        {L"Navy", L"Blue", L"Cyan"},
        {L"Brown", L"Dark green", L"Bright green"},
        {L"Purple", L"Magenta", L"Light pink"},
        {L"Brown", L"Red", L"Orange", L"Yellow"},
        {L"Black", L"Navy", L"Blue"},
    };
    ASSERT_EQ(expected.size(), kGradientPresets.size());
    for (size_t i = 0; i < kGradientPresets.size(); ++i)
    {
        std::vector<std::wstring> names;
        for (int number : ColoursOf(kGradientPresets[i]))
            names.push_back(ColourCodeOfNumber(number)->name);
        EXPECT_EQ(names, expected[i]) << "preset " << i;
    }
}

const std::vector<int> kSunset = {4, 7, 8};

struct GradientCase
{
    std::vector<int> colours;
    ChangeCase change;
};

void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << c.change.what;
}

class Gradient : public ::testing::TestWithParam<GradientCase>
{
};

TEST_P(Gradient, SpreadsTheRunOverTheLetters)
{
    const GradientCase& c = GetParam();
    const NameChange changed = CheckCase(c.change, [&](const std::wstring& name, size_t start, size_t end) {
        return ColourGradient(name, start, end, c.colours);
    });
    ExpectSameText(Dotted(c.change.name), changed.name);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Gradient,
    ::testing::Values(
        GradientCase{
            kSunset,
            {"a code only before each colour's first letter", L"Sammy", 0, 5, L"~$4Sa~$7mm~$8y", 0, 14}},
        GradientCase{kSunset,
                     {"spaces and shortcuts take no colour and do not count", L"a b:)c", 0, 6,
                      L"~$4a ~$7b:)~$8c", 0, 15}},
        GradientCase{
            kSunset,
            {"style codes stay, colour codes go", L"(!FB)a~$12bc", 0, 12, L"(!FB)~$4a~$7b~$8c", 0, 17}},
        GradientCase{kSunset,
                     {"fewer letters than colours, the colour in effect back after", L"~$12abcd", 5, 7,
                      L"~$12a~$4b~$7c~$12d", 5, 13}},
        GradientCase{{5, 4, 7, 8},
                     {"two letters take the first two colours", L"ab", 0, 2, L"~$5a~$4b", 0, 8}},
        GradientCase{kSunset,
                     {"no colour before the text after: black", L"abc", 0, 2, L"~$4a~$7b~$1c", 0, 8}},
        GradientCase{
            kSunset,
            {"a colour code after the stretch: nothing put back", L"ab~$3c", 0, 2, L"~$4a~$7b~$3c", 0, 8}},
        GradientCase{
            kSunset,
            {"a start inside a code begins after it", L"(!FB)abc", 2, 8, L"(!FB)~$4a~$7b~$8c", 5, 17}},
        GradientCase{kSunset,
                     {"an end inside a shortcut takes it whole", L"ab:)c", 0, 3, L"~$4a~$7b:)~$1c", 0, 10}},
        GradientCase{kSunset,
                     {"a surrogate pair is one letter",
                      L"\xD83D\xDE00"
                      L"bc",
                      0, 4,
                      L"~$4\xD83D\xDE00"
                      L"~$7b~$8c",
                      0, 13}},
        GradientCase{
            kSunset,
            {"more letters than colours share them out", L"abcdef", 0, 6, L"~$4ab~$7cd~$8ef", 0, 15}},
        GradientCase{{4, 4, 7}, {"a colour that repeats takes one code", L"abc", 0, 3, L"~$4ab~$7c", 0, 9}},
        GradientCase{{1, 2, 12},
                     {"a digit that would lengthen a code waits for the next letter", L"123", 0, 3,
                      L"1~$22~$123", 0, 10}},
        GradientCase{
            kSunset,
            {"black put back after the digits it would swallow", L"ab2c", 0, 2, L"~$4a~$7b2~$1c", 0, 8}},
        GradientCase{{4, 4},
                     {"letters a dropped code kept apart stay apart", L"(~$4b)", 0, 6, L"~$4(~$4b)", 0, 9}},
        GradientCase{{1, 1},
                     {"where the colour in effect would take the digit, the dropped code goes back",
                      L"~$~$31x", 0, 7, L"~$1~$~$31~$1x", 0, 13}},
        GradientCase{{4, 99, 7}, {"a number no code carries is passed over", L"ab", 0, 2, L"~$4a~$7b", 0, 8}},
        GradientCase{kSunset, {"an empty stretch changes nothing", L"abc", 1, 1, L"abc", 1, 1}},
        GradientCase{kSunset,
                     {"spaces and codes alone change nothing", L"a ~$4 b", 1, 6, L"a ~$4 b", 1, 6}}));

} // namespace
} // namespace vestrel
