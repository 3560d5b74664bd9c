// Geometry of the emoticon grid: its places, its visible band and its scrolling rule.
#pragma once

#include "Codes.h"

namespace vestrel
{

// The grid of 79 pictures in rows of three inside the emoticon frame; all positions in twips of the frame.
class EmoticonGrid
{
  public:
    static constexpr int kImageCount = kEmoticonCount;
    static constexpr int kColumns = 3;
    static constexpr int kRows = 27;
    static constexpr int kRowsShown = 3;

    static constexpr int kFirstLeft = 240;
    static constexpr int kColumnPitch = 480;
    static constexpr int kFirstTop = 240;
    static constexpr int kRowPitch = 360;
    static constexpr int kCellSize = 375;

    // A picture shows only while its Top lies strictly between these two.
    static constexpr float kBandTop = 0.0f;
    static constexpr float kBandBottom = 1320.0f;

    // The top row of the band runs from the first row to the last that still fills the band.
    static constexpr short kFirstTopRow = 1;
    static constexpr short kLastTopRow = kRows - kRowsShown + 1;

    // The scroll bar moves one grid row for a line and for a page.
    static constexpr int kScrollStep = 1;

    static constexpr int Row(int image) { return image / kColumns; }
    static constexpr int Column(int image) { return image % kColumns; }
    static constexpr int Left(int image) { return kFirstLeft + kColumnPitch * Column(image); }
    static constexpr int DesignTop(int image) { return kFirstTop + kRowPitch * Row(image); }
    static constexpr bool InBand(float top) { return top > kBandTop && top < kBandBottom; }

    // What one scroll request does to the grid.
    enum class Step
    {
        None,
        NextRow,     // the band shows the next row at its top: the pictures move up one row pitch
        PreviousRow, // the band shows the previous row at its top: the pictures move down one row pitch
    };
    // Only a request one row away moves the grid, and never past the first or last top row.
    static constexpr Step Decide(short currentRow, short newRow)
    {
        if (newRow - 1 == currentRow)
            return currentRow == kLastTopRow ? Step::None : Step::NextRow;
        if (newRow + 1 == currentRow)
            return currentRow == kFirstTopRow ? Step::None : Step::PreviousRow;
        return Step::None;
    }
    static constexpr int Shift(Step step)
    {
        return step == Step::NextRow ? -kRowPitch : step == Step::PreviousRow ? kRowPitch : 0;
    }
};

} // namespace vestrel
