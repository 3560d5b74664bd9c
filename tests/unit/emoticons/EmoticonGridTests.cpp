/*
 * Checks the emoticon grid's arithmetic in twips, with no window or picture files. Design places
 * come first; TopAtRow then replays scrolling by feeding each one-row Decide result to Shift, and
 * the band test uses those tops to find which pictures show at each top row. The last table covers
 * which scroll requests Decide accepts.
 */
#include "palettes/EmoticonGrid.h"

#include <gtest/gtest.h>

using vestrel::EmoticonGrid;

// Columns are 480 apart and repeat after three images: 78 % 3 = 0, so image 78 is back at 240.
TEST(EmoticonGrid, PlacesColumnsAt240And720And1200)
{
    EXPECT_EQ(EmoticonGrid::Left(0), 240);
    EXPECT_EQ(EmoticonGrid::Left(1), 720);
    EXPECT_EQ(EmoticonGrid::Left(2), 1200);
    EXPECT_EQ(EmoticonGrid::Left(78), 240);
}

// Rows are 360 apart: image 78 is in row 78 / 3 = 26, counted from 0, so its top is 240 + 26 * 360
// = 9600.
TEST(EmoticonGrid, PlacesDesignRowsFrom240To9600)
{
    EXPECT_EQ(EmoticonGrid::DesignTop(0), 240);
    EXPECT_EQ(EmoticonGrid::DesignTop(5), 600);
    EXPECT_EQ(EmoticonGrid::DesignTop(8), 960);
    EXPECT_EQ(EmoticonGrid::DesignTop(9), 1320);
    EXPECT_EQ(EmoticonGrid::DesignTop(78), 9600);
}

TEST(EmoticonGrid, LastRowHoldsImage78AloneInTheLeftColumn)
{
    EXPECT_EQ(EmoticonGrid::Row(78), 26);
    EXPECT_EQ(EmoticonGrid::Column(78), 0);
    EXPECT_EQ(EmoticonGrid::Row(77), 25);
    EXPECT_EQ(EmoticonGrid::kImageCount, 79);
}

namespace
{

// The Top of a picture once the grid has stepped, one row at a time, from its first row to topRow.
int TopAtRow(int image, short topRow)
{
    // Decide answers None to a jump of two rows or more, so a distant row must be reached in
    // single steps. For image 78 at top row 25, 24 steps give 9600 - 24 * 360 = 960.
    int top = EmoticonGrid::DesignTop(image);
    for (short row = EmoticonGrid::kFirstTopRow; row < topRow; ++row)
        top += EmoticonGrid::Shift(EmoticonGrid::Decide(row, static_cast<short>(row + 1)));
    return top;
}

} // namespace

TEST(EmoticonGrid, SteppingShiftsEveryImageByOnePitchPerRow)
{
    EXPECT_EQ(TopAtRow(0, 1), 240);
    EXPECT_EQ(TopAtRow(0, 2), -120);
    EXPECT_EQ(TopAtRow(9, 2), 960);
    EXPECT_EQ(TopAtRow(78, 25), 960);
    EXPECT_EQ(TopAtRow(72, 25), 240);
}

// Row tops of 240, 600 and 960 lie inside the band; the rows just above and below stand at -120
// and 1320 and must stay out.
TEST(EmoticonGrid, BandBoundsAreBothStrict)
{
    EXPECT_FALSE(EmoticonGrid::InBand(0.0f));
    EXPECT_TRUE(EmoticonGrid::InBand(0.5f));
    EXPECT_TRUE(EmoticonGrid::InBand(240.0f));
    EXPECT_TRUE(EmoticonGrid::InBand(1319.5f));
    EXPECT_FALSE(EmoticonGrid::InBand(1320.0f));
    EXPECT_FALSE(EmoticonGrid::InBand(-120.0f));
}

TEST(EmoticonGrid, BandHoldsThreeWholeRowsAtEveryTopRow)
{
    for (short topRow = EmoticonGrid::kFirstTopRow; topRow <= EmoticonGrid::kLastTopRow; ++topRow)
    {
        int shown = 0;
        for (int image = 0; image < EmoticonGrid::kImageCount; ++image)
        {
            const bool visible = EmoticonGrid::InBand(static_cast<float>(TopAtRow(image, topRow)));
            // Row counts from 0 but top rows count from 1.
            const int row = EmoticonGrid::Row(image) + 1;
            EXPECT_EQ(visible, row >= topRow && row < topRow + 3)
                << "image " << image << " top row " << topRow;
            shown += visible;
        }
        // At the last top row, 25, two full rows and image 78 alone remain: 3 + 3 + 1 = 7.
        EXPECT_EQ(shown, topRow == EmoticonGrid::kLastTopRow ? 7 : 9);
    }
}

struct Decision
{
    short currentRow;
    short newRow;
    EmoticonGrid::Step step;
};

class EmoticonGridDecide : public ::testing::TestWithParam<Decision>
{
};

TEST_P(EmoticonGridDecide, MovesOnlyOneRowWithinTheLimits)
{
    const Decision& d = GetParam();
    EXPECT_EQ(EmoticonGrid::Decide(d.currentRow, d.newRow), d.step) << d.currentRow << " -> " << d.newRow;
}

using Step = EmoticonGrid::Step;
// Covers both ends, where 25 to 26 and 1 to 0 are refused, as well as an unchanged row and jumps
// of two or more.
INSTANTIATE_TEST_SUITE_P(Requests, EmoticonGridDecide,
                         ::testing::Values(Decision{1, 2, Step::NextRow}, Decision{24, 25, Step::NextRow},
                                           Decision{25, 26, Step::None}, Decision{25, 27, Step::None},
                                           Decision{25, 24, Step::PreviousRow},
                                           Decision{2, 1, Step::PreviousRow}, Decision{1, 0, Step::None},
                                           Decision{1, 1, Step::None}, Decision{1, 3, Step::None},
                                           Decision{5, 3, Step::None}, Decision{5, 27, Step::None},
                                           Decision{10, 9, Step::PreviousRow}));
