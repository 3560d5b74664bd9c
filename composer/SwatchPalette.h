// The colour palette: the sixteen swatches Label1 ... Label16 that fColour draws.
#pragma once

#include "ItemTips.h"
#include "Unique.h"
#include "WindowlessContent.h"

#include <array>
#include <functional>

namespace vestrel
{

// A colour swatch: a label with a background colour and a single-line border that shows no text. Its place
// in twips of fColour, the colour it shows (the system window colour for Label1), the code it inserts and the
// colour's name, which assistive technology reads.
struct Swatch
{
    const wchar_t* control;
    int left;
    int top;
    bool systemWindowColour;
    COLORREF colour;
    const wchar_t* code;
    const wchar_t* colourName;
};

// Every swatch is this square, in twips; neighbours lie 240 apart and share one border line.
constexpr int kSwatchSize = 255;

// In the order Label1 ... Label16; each code is the middle dot, a dollar sign and the colour number.
constexpr std::array<Swatch, 16> kSwatches{{
    {L"Label1", 120, 240, true, RGB(255, 255, 255), L"\u00B7$0", L"White"},
    {L"Label2", 360, 240, false, RGB(0, 0, 0), L"\u00B7$1", L"Black"},
    {L"Label3", 600, 240, false, RGB(0, 0, 255), L"\u00B7$12", L"Blue"},
    {L"Label4", 840, 240, false, RGB(255, 255, 0), L"\u00B7$8", L"Yellow"},
    {L"Label5", 1080, 240, false, RGB(255, 0, 0), L"\u00B7$4", L"Red"},
    {L"Label6", 1320, 240, false, RGB(128, 64, 0), L"\u00B7$5", L"Brown"},
    {L"Label7", 1560, 240, false, RGB(0, 0, 128), L"\u00B7$2", L"Navy"},
    {L"Label8", 360, 480, false, RGB(0, 128, 0), L"\u00B7$3", L"Dark green"},
    {L"Label9", 600, 480, false, RGB(0, 255, 0), L"\u00B7$9", L"Bright green"},
    {L"Label10", 840, 480, false, RGB(255, 128, 0), L"\u00B7$7", L"Orange"},
    {L"Label11", 1080, 480, false, RGB(128, 0, 128), L"\u00B7$6", L"Purple"},
    {L"Label12", 1320, 480, false, RGB(255, 0, 255), L"\u00B7$13", L"Magenta"},
    {L"Label13", 1560, 480, false, RGB(255, 192, 255), L"\u00B7$20", L"Light pink"},
    {L"Label14", 1800, 480, false, RGB(255, 192, 192), L"\u00B7$19", L"Light rose"},
    {L"Label15", 120, 480, false, RGB(0, 255, 255), L"\u00B7$11", L"Cyan"},
    {L"Label16", 1800, 240, false, RGB(0, 128, 128), L"\u00B7$10", L"Teal"},
}};

// The swatches as windowless items of their frame: their places, painting, hit-testing and clicks. A click,
// or the default action "Insert", calls the form's handler of that swatch with its index (0 for Label1).
class SwatchPalette final : public WindowlessContent
{
  public:
    explicit SwatchPalette(std::function<void(int index)> click);

    // The pixel rectangle of a swatch in its frame.
    static RECT Place(int index);

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG& mouse) override;
    int ItemCount() const override { return static_cast<int>(kSwatches.size()); }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int index) override;

    // The tooltip that names each swatch's colour and code ("Red  \u00B7$4"), made when the pointer first
    // comes over the palette.
    HWND Tips() const { return m_tips.hwnd(); }

  private:
    std::function<void(int index)> m_click;
    ItemTips m_tips;
    std::array<common::UniqueBrush, kSwatches.size()> m_brushes;
};

} // namespace vestrel
