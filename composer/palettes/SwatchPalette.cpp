#include "palettes/SwatchPalette.h"

#include "TipText.h"
#include "window/Twips.h"

#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>

namespace vestrel
{

size_t SwatchInReadingOrder(size_t place)
{
    static const std::array<size_t, kSwatches.size()> order = [] {
        std::array<size_t, kSwatches.size()> swatches{};
        for (size_t i = 0; i < swatches.size(); ++i)
            swatches[i] = i;
        // Sorts by top, then left. Places 0 to 6 give indices 0 to 6, place 7 gives 15 (Label16,
        // left 1800 in the first row), place 8 gives 14 (Label15, left 120 in the second) and
        // place 9 gives 7.
        std::stable_sort(swatches.begin(), swatches.end(), [](size_t a, size_t b) {
            return kSwatches[a].top != kSwatches[b].top ? kSwatches[a].top < kSwatches[b].top
                                                        : kSwatches[a].left < kSwatches[b].left;
        });
        return swatches;
    }();
    return place < order.size() ? order[place] : place;
}

SwatchPalette::SwatchPalette(std::function<void(int index)> click)
    : m_click(std::move(click)), m_tips(
                                     static_cast<int>(kSwatches.size()),
                                     [](int k) {
                                         return TipText(kColourCodes[static_cast<size_t>(k)].name,
                                                        kColourCodes[static_cast<size_t>(k)].code);
                                     },
                                     [this](int k) { return Place(k, m_dpi); })
{
    // The swatch of the system window colour gets no brush here; Paint asks the system for one
    // each time instead.
    for (size_t i = 0; i < kSwatches.size(); ++i)
        if (!kColourCodes[i].systemWindowColour)
            m_brushes[i].reset(::CreateSolidBrush(kColourCodes[i].rgb));
}

RECT SwatchPalette::Place(int index, int dpi)
{
    if (index < 0 || index >= static_cast<int>(kSwatches.size()))
        return RECT{};
    const Swatch& swatch = kSwatches[static_cast<size_t>(index)];
    // Neighbours overlap by 15 twips, which is one pixel at 96 DPI: Label1 covers pixels 8 to 24
    // across and Label2 starts at 24, so the border column is shared.
    return Twips::ToPixelsRect(swatch.left, swatch.top, kSwatchSize, kSwatchSize, dpi);
}

void SwatchPalette::SetDpi(int dpi)
{
    // Stored before the update because the tips' place callback reads m_dpi.
    m_dpi = dpi;
    m_tips.Update();
}

void PaintSwatch(HDC dc, RECT place, HBRUSH fill)
{
    ::FrameRect(dc, &place, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    ::InflateRect(&place, -1, -1);
    ::FillRect(dc, &place, fill);
}

// Each swatch: a single-line border in the system's window-frame colour around its colour; Label1 shows the
// system window colour, read now so it follows the colour scheme.
void SwatchPalette::Paint(HDC dc, const RECT& dirty) const
{
    for (size_t i = 0; i < kSwatches.size(); ++i)
    {
        RECT place = Place(static_cast<int>(i), m_dpi);
        RECT overlap{};
        if (!::IntersectRect(&overlap, &place, &dirty))
            continue;
        PaintSwatch(dc, place,
                    kColourCodes[i].systemWindowColour ? ::GetSysColorBrush(COLOR_WINDOW)
                                                       : m_brushes[i].get());
    }
}

// A label reports the press of the button; a quick second click is a click all the same.
void SwatchPalette::Mouse(const MSG& mouse)
{
    // The tips get every message, moves included, before the filter below drops all but left
    // presses.
    m_tips.Relay(mouse);
    if (mouse.message != WM_LBUTTONDOWN && mouse.message != WM_LBUTTONDBLCLK)
        return;
    const int index = ItemAt(POINT{GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam)});
    if (index >= 0)
        DoDefaultAction(index);
}

ContentItem SwatchPalette::Item(int index) const
{
    ContentItem item;
    if (index < 0 || index >= ItemCount())
        return item;
    const ColourCode& colour = kColourCodes[static_cast<size_t>(index)];
    item.name = colour.name;
    item.description = colour.code;
    item.defaultAction = L"Insert";
    item.role = ROLE_SYSTEM_PUSHBUTTON;
    item.place = Place(index, m_dpi);
    return item;
}

void SwatchPalette::DoDefaultAction(int index)
{
    // The range is checked here too, since a caller other than Mouse may pass any index; calling
    // an empty std::function would throw.
    if (m_click && index >= 0 && index < ItemCount())
        m_click(index);
}

} // namespace vestrel
