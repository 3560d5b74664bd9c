// The letters of a stretch of a name in another case, alternating, or spaced out: tables of names, stretches
// and the names they become, and the system's case mapping they use.
#include "Decorations.h"

#include "CaseMapping.h"
#include "StretchCases.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrel
{
namespace
{

TEST(CaseMapping, FollowsTheUsersLocale)
{
    EXPECT_EQ(MapCase(L"\u00E9t\u00E9", true), L"\u00C9T\u00C9");
    EXPECT_EQ(MapCase(L"\u00C9T\u00C9", false), L"\u00E9t\u00E9");
    EXPECT_EQ(MapCase(L"Sam 42!", true), L"SAM 42!");
    EXPECT_EQ(MapCase(L"", false), L"");
}

class UpperCase : public StretchChanges
{
};

TEST_P(UpperCase, ChangesOnlyLettersOutsideCodesAndShortcuts)
{
    Check(UpperCaseLetters);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, UpperCase,
    ::testing::Values(
        ChangeCase{"by the locale's mapping", L"s\u00E9", 0, 2, L"S\u00C9", 0, 2},
        ChangeCase{"codes and shortcuts stay as written", L"(!FB)a(brb)b~$4c", 0, 16, L"(!FB)A(brb)B~$4C", 0,
                   16},
        ChangeCase{"a start inside a shortcut begins after it", L"(brb)x", 2, 6, L"(brb)X", 5, 6},
        ChangeCase{"an end inside a code takes it whole", L"a(!FB)b", 0, 3, L"A(!FB)b", 0, 6},
        ChangeCase{"the text after the stretch stays", L"sam", 0, 1, L"Sam", 0, 1},
        ChangeCase{"a surrogate pair stays whole",
                   L"a\xD83D\xDE00"
                   L"b",
                   0, 4,
                   L"A\xD83D\xDE00"
                   L"B",
                   0, 4},
        ChangeCase{"letters that would make a shortcut keep their case", L"(h)x", 0, 4, L"(h)X", 0, 4},
        ChangeCase{"letters that would make a code keep their case", L"(!fb)x", 0, 6, L"(!fb)X", 0, 6},
        ChangeCase{"a letter that would make a shortcut with its neighbours keeps its case", L"(h)", 1, 2,
                   L"(h)", 1, 2},
        ChangeCase{"an empty stretch changes nothing", L"sam", 1, 1, L"sam", 1, 1}));

class LowerCase : public StretchChanges
{
};

TEST_P(LowerCase, ChangesOnlyLettersOutsideCodesAndShortcuts)
{
    Check(LowerCaseLetters);
}

INSTANTIATE_TEST_SUITE_P(Stretches, LowerCase,
                         ::testing::Values(ChangeCase{"codes and shortcuts stay as written",
                                                      L"\u00C9(!FB)A:D", 0, 9, L"\u00E9(!FB)a:D", 0, 9},
                                           ChangeCase{"a letter that would make a shortcut keeps its case",
                                                      L"A(Y)", 0, 4, L"a(Y)", 0, 4},
                                           ChangeCase{"inside the name", L"SAM", 1, 2, L"SaM", 1, 2}));

class Alternating : public StretchChanges
{
};

TEST_P(Alternating, StartsLowerAndAlternatesPerLetter)
{
    Check(AlternatingLetters);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Alternating,
    ::testing::Values(ChangeCase{"spaces do not count", L"hello world", 0, 11, L"hElLo WoRlD", 0, 11},
                      ChangeCase{"digits, symbols and shortcuts do not count", L"ab1c-d:Pe", 0, 9,
                                 L"aB1c-D:Pe", 0, 9},
                      ChangeCase{"codes stay", L"(!FB)ABC~$4D", 0, 12, L"(!FB)aBc~$4D", 0, 12},
                      ChangeCase{"inside the name", L"SAMMY", 1, 4, L"SaMmY", 1, 4},
                      ChangeCase{"a surrogate pair does not count",
                                 L"a\xD83D\xDE00"
                                 L"b",
                                 0, 4,
                                 L"a\xD83D\xDE00"
                                 L"B",
                                 0, 4},
                      ChangeCase{"an empty stretch changes nothing", L"SAM", 2, 2, L"SAM", 2, 2}));

class Spaced : public StretchChanges
{
};

TEST_P(Spaced, PutsOneSpaceBetweenNeighbours)
{
    Check(SpacedLetters);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Spaced,
    ::testing::Values(
        ChangeCase{"between every two letters", L"Sam", 0, 3, L"S a m", 0, 5},
        ChangeCase{"before a shortcut, never inside a code", L"(!FB)Sam:)", 0, 10, L"(!FB)S a m :)", 0, 13},
        ChangeCase{"after a shortcut", L":)a", 0, 3, L":) a", 0, 4},
        ChangeCase{"never next to a space", L"ab  c", 0, 5, L"a b  c", 0, 6},
        ChangeCase{"straight after a character, before the codes that follow it", L"a(!FU)~$4b", 0, 10,
                   L"a (!FU)~$4b", 0, 11},
        ChangeCase{"a code at the start stays before the first character", L"~$4ab", 0, 5, L"~$4a b", 0, 6},
        ChangeCase{"a surrogate pair stays whole",
                   L"\xD83D\xDE00"
                   L"ab",
                   0, 4,
                   L"\xD83D\xDE00"
                   L" a b",
                   0, 6},
        ChangeCase{"none at the stretch's edges", L"abcd", 1, 3, L"ab cd", 1, 4},
        ChangeCase{"a start inside a code begins after it", L"(!FB)ab", 2, 7, L"(!FB)a b", 5, 8},
        ChangeCase{"one character alone changes nothing", L"a:)", 0, 1, L"a:)", 0, 1},
        ChangeCase{"an empty stretch changes nothing", L"ab", 1, 1, L"ab", 1, 1}));

} // namespace
} // namespace vestrel
