// The run of colours the gradient dialog builds: 2 to 10 of the palette's colours, repeats allowed, the last
// taken off, turned round, read as a list, and made again from the numbers it gave.
#include "Codes.h"
#include "dialogs/GradientRun.h"

#include <gtest/gtest.h>

namespace vestrel::testing
{
namespace
{

// The index in kColourCodes of the colour of a name.
size_t ColourNamed(const std::wstring& name)
{
    for (size_t i = 0; i < kColourCodes.size(); ++i)
        if (name == kColourCodes[i].name)
            return i;
    ADD_FAILURE() << "no such colour";
    return 0;
}

TEST(GradientRun, MayBeAppliedFromTwoColoursAndHoldsTenAtMost)
{
    GradientRun run;
    EXPECT_FALSE(run.Complete());
    EXPECT_TRUE(run.Add(ColourNamed(L"Red")));
    EXPECT_FALSE(run.Complete());
    EXPECT_TRUE(run.Add(ColourNamed(L"Red")));
    EXPECT_TRUE(run.Complete()) << "a colour may repeat";
    for (int i = 2; i < 10; ++i)
        EXPECT_TRUE(run.Add(ColourNamed(L"Blue")));
    EXPECT_FALSE(run.Add(ColourNamed(L"Blue")));
    EXPECT_EQ(run.Colours().size(), 10u);
    EXPECT_FALSE(run.Add(kColourCodes.size())) << "no such colour";
}

TEST(GradientRun, TakesTheLastOffAndTurnsRound)
{
    GradientRun run;
    EXPECT_FALSE(run.RemoveLast());
    for (const wchar_t* name : {L"Red", L"Orange", L"Yellow", L"Cyan"})
        run.Add(ColourNamed(name));
    EXPECT_TRUE(run.RemoveLast());
    EXPECT_EQ(run.Names(L", "), L"Red, Orange, Yellow");
    run.Reverse();
    EXPECT_EQ(run.Names(L", "), L"Yellow, Orange, Red");
    EXPECT_EQ(run.Numbers(), (std::vector<int>{8, 7, 4}));
}

TEST(GradientRun, IsMadeAgainFromTheNumbersItGave)
{
    GradientRun run;
    for (const wchar_t* name : {L"White", L"Light pink", L"Navy", L"White"})
        run.Add(ColourNamed(name));
    const GradientRun again = GradientRun::OfNumbers(run.Numbers());
    EXPECT_EQ(again.Colours(), run.Colours());
    EXPECT_TRUE(GradientRun::OfNumbers({}).Colours().empty());
}

} // namespace
} // namespace vestrel::testing
