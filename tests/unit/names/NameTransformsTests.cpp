// The changes the name field's menu makes to a stretch of a name: the rainbow's colours letter by letter, and
// the codes taken out. Tables of names, stretches and the names they become.
#include "NameTransforms.h"

#include "StretchCases.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrel
{
namespace
{

class Rainbow : public StretchChanges
{
};

TEST_P(Rainbow, ColoursEachLetterInTurn)
{
    const NameChange changed = Check(RainbowLetters);
    ExpectSameText(Dotted(GetParam().name), changed.name);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, Rainbow,
    ::testing::Values(
        ChangeCase{"three letters", L"abc", 0, 3, L"~$4a~$7b~$8c", 0, 12},
        ChangeCase{"the eighth letter is red again", L"abcdefgh", 0, 8, L"~$4a~$7b~$8c~$9d~$11e~$12f~$6g~$4h",
                   0, 34},
        ChangeCase{"spaces take no code and do not count", L"a b", 0, 3, L"~$4a ~$7b", 0, 9},
        ChangeCase{"a shortcut stays whole and takes none", L"a:)b", 0, 4, L"~$4a:)~$7b", 0, 10},
        ChangeCase{"style codes stay", L"(!FB)ab", 0, 7, L"(!FB)~$4a~$7b", 0, 13},
        ChangeCase{"colour codes inside go", L"a~$12b", 0, 6, L"~$4a~$7b", 0, 8},
        ChangeCase{"inside a coloured name the colour comes back after", L"~$12abcde", 5, 7,
                   L"~$12a~$4b~$7c~$12de", 5, 13},
        ChangeCase{"no colour before the text that follows: black", L"abc", 0, 1, L"~$4a~$1bc", 0, 4},
        ChangeCase{"a colour code after the stretch needs nothing put back", L"ab~$3cd", 0, 2,
                   L"~$4a~$7b~$3cd", 0, 8},
        ChangeCase{"a colour code inside is what the following text had", L"a~$3bc", 0, 5, L"~$4a~$7b~$3c", 0,
                   8},
        ChangeCase{"only styles follow: nothing put back", L"ab(!FI)", 0, 2, L"~$4a~$7b(!FI)", 0, 8},
        ChangeCase{"a shortcut across the end is taken whole", L"a:)b", 0, 2, L"~$4a:)~$1b", 0, 6},
        ChangeCase{"a start inside a code begins after it", L"(!FB)ab", 2, 7, L"(!FB)~$4a~$7b", 5, 13},
        ChangeCase{"a letter outside the basic plane is one letter",
                   L"\xD83D\xDE00"
                   L"b",
                   0, 3,
                   L"~$4\xD83D\xDE00"
                   L"~$7b",
                   0, 9},
        ChangeCase{"nothing but spaces: nothing changes", L"a  b", 1, 3, L"a  b", 1, 3},
        ChangeCase{"digits after the stretch that would lengthen the code come before it", L"Sam2000x", 0, 3,
                   L"~$4S~$7a~$8m2000~$1x", 0, 12},
        ChangeCase{"digits after the stretch and nothing more: no code", L"Sam2000", 0, 3,
                   L"~$4S~$7a~$8m2000", 0, 12},
        ChangeCase{"a digit that makes no longer code follows the code", L"ab4", 0, 2, L"~$4a~$7b~$14", 0, 8},
        ChangeCase{"a colour code that holds a shortcut's halves apart stays", L"~$5:~$5)", 4, 7, L"~$5:~$5)",
                   4, 7},
        ChangeCase{"spaces and a colour code: the code stays for the text after", L"a ~$4 b", 1, 6,
                   L"a ~$4 b", 1, 6},
        ChangeCase{"black put back after the digits it would swallow", L"ab2c", 0, 2, L"~$4a~$7b2~$1c", 0,
                   8}));

class CodesRemoved : public StretchChanges
{
};

TEST_P(CodesRemoved, LeaveLettersAndShortcuts)
{
    Check(RemoveCodes);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, CodesRemoved,
    ::testing::Values(
        ChangeCase{"the whole name", L"(!FB)a~$4b:)", 0, 12, L"ab:)", 0, 4},
        ChangeCase{"inside the name, the codes outside stay", L"(!FB)a(!FI)b~$4c", 6, 12, L"(!FB)ab~$4c", 6,
                   7},
        ChangeCase{"a two-digit colour whole", L"a~$12b", 0, 6, L"ab", 0, 2},
        ChangeCase{"nothing to take out", L"a:)b", 0, 4, L"a:)b", 0, 4},
        ChangeCase{"a code that holds a colour code's halves apart stays", L"~$(!FB)4", 0, 8, L"~$(!FB)4", 0,
                   8},
        ChangeCase{"a code that holds a shortcut's halves apart stays", L":(!FB))", 1, 6, L":(!FB))", 1, 6},
        ChangeCase{"a colour code that holds a shortcut's halves apart stays", L":~$2)", 1, 4, L":~$2)", 1,
                   4},
        ChangeCase{"a code that keeps a digit from lengthening a colour code stays", L"~$1(!FB)0", 3, 8,
                   L"~$1(!FB)0", 3, 8},
        ChangeCase{"of two codes between halves, one stays", L"~$(!FB)(!FI)4", 0, 13, L"~$(!FI)4", 0, 8},
        ChangeCase{"a code that stays only for a later one that goes goes too", L":(!FS)-(!FS)-#", 0, 14,
                   L":--#", 0, 4}));

} // namespace
} // namespace vestrel
