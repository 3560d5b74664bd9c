// The colour palette: the sixteen swatches Label1 ... Label16 that fColour draws.
#pragma once

#include "Codes.h"
#include "palettes/ItemTips.h"
#include "Unique.h"
#include "access/WindowlessContent.h"

#include <array>
#include <functional>

namespace vestrel
{

// A colour swatch: a label with a background colour and a single-line border that shows no text. Its place
// in twips of fColour; the swatch at an index shows the colour code at that index of kColourCodes, and
// inserts it.
struct Swatch
{
    const wchar_t* control;
    int left;
    int top;
};

// Every swatch is this square, in twips; neighbours lie 240 apart and share one border line.
constexpr int kSwatchSize = 255;

// In the order Label1 ... Label16, the order of the colour codes.
constexpr std::array<Swatch, kColourCount> kSwatches{{
    {L"Label1", 120, 240},
    {L"Label2", 360, 240},
    {L"Label3", 600, 240},
    {L"Label4", 840, 240},
    {L"Label5", 1080, 240},
    {L"Label6", 1320, 240},
    {L"Label7", 1560, 240},
    {L"Label8", 360, 480},
    {L"Label9", 600, 480},
    {L"Label10", 840, 480},
    {L"Label11", 1080, 480},
    {L"Label12", 1320, 480},
    {L"Label13", 1560, 480},
    {L"Label14", 1800, 480},
    {L"Label15", 120, 480},
    {L"Label16", 1800, 240},
}};

// The swatch shown at a place in the palette's reading order (row by row, left to right) as an index of
// kSwatches: Label16 ends the first row, Label15 starts the second.
size_t SwatchInReadingOrder(size_t place);

// A swatch as the palette draws it, wherever it stands: a single-line border in the system's window-frame
// colour around its colour.
void PaintSwatch(HDC dc, RECT place, HBRUSH fill);

// The swatches as windowless items of their frame: their places, painting, hit-testing and clicks. A click,
// or the default action "Insert", calls the form's handler of that swatch with its index (0 for Label1).
class SwatchPalette final : public WindowlessContent
{
  public:
    explicit SwatchPalette(std::function<void(int index)> click);

    // The pixel rectangle of a swatch in its frame, at a DPI.
    static RECT Place(int index, int dpi);
    // Lays the swatches out at the frame's DPI, moving their tips with them.
    void SetDpi(int dpi);

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG& mouse) override;
    int ItemCount() const override { return static_cast<int>(kSwatches.size()); }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int index) override;

  private:
    std::function<void(int index)> m_click;
    ItemTips m_tips;
    std::array<common::UniqueBrush, kSwatches.size()> m_brushes;
    int m_dpi = 96; // until the form gives its own
};

} // namespace vestrel
