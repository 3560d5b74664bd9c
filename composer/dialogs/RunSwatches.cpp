/*
 * Draws the current run as a row of swatches and presents it to assistive technology as a list.
 * Show takes a copy of the run together with its names; painting and item descriptions then read
 * that copy, so later changes to the caller's run appear only after another Show. The names become
 * the window's text, and each swatch's place is computed from its index whenever it is needed.
 */
#include "dialogs/RunSwatches.h"

#include "Codes.h"
#include "access/AccessibleAnnotation.h"
#include "access/ContentAccessible.h"
#include "palettes/SwatchPalette.h"
#include "dialogs/ContentWindow.h"
#include "window/Twips.h"
#include "WindowThunk.h"

#include <oleacc.h>

namespace vestrel
{
namespace
{

constexpr const wchar_t* kClassName = L"VestrelRunSwatches";

} // namespace

HWND RunSwatches::Create(HWND parent, int id, const RECT& place, int dpi)
{
    m_dpi = dpi;
    // No extra style is passed: without WS_TABSTOP, Tab passes this window by.
    return CreateContentWindow(kClassName, WindowProc, 0, parent, id, place, this);
}

void RunSwatches::SetDpi(int dpi)
{
    m_dpi = dpi;
    if (m_hwnd)
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
}

void RunSwatches::Show(const GradientRun& run, const std::wstring& names)
{
    // The run is kept even when there is no window yet, so a window made later paints it. The text
    // is set before the event, because a listener may ask for the name as soon as it hears of the
    // change.
    m_run = run;
    if (!m_hwnd)
        return;
    ::SetWindowTextW(m_hwnd, names.c_str());
    ::InvalidateRect(m_hwnd, nullptr, TRUE);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_hwnd, OBJID_CLIENT, CHILDID_SELF);
}

// The swatches lie as the palette's do, a swatch's width apart less the line they share.
RECT RunSwatches::Place(int index) const
{
    // 15 twips are one pixel at 96 DPI, so neighbours overlap by their border line. Swatch 3
    // starts three swatch sizes less 45 twips from the left.
    return Twips::ToPixelsRect(index * (kSwatchSize - 15), 0, kSwatchSize, kSwatchSize, m_dpi);
}

// Each colour as the palette draws its swatches.
void RunSwatches::Paint(HDC dc, const RECT&) const
{
    for (int i = 0; i < ItemCount(); ++i)
    {
        const ColourCode& colour = kColourCodes[m_run.Colours()[static_cast<size_t>(i)]];
        // A brush is made for each swatch and freed at the end of its turn, after PaintSwatch has
        // used it.
        common::UniqueBrush fill(::CreateSolidBrush(colour.Colour()));
        PaintSwatch(dc, Place(i), fill.get());
    }
}

ContentItem RunSwatches::Item(int index) const
{
    ContentItem item;
    // An index outside the run gives an empty item rather than a read past its end; the run can
    // shrink between a client's count and its question.
    if (index < 0 || index >= ItemCount())
        return item;
    item.name = kColourCodes[m_run.Colours()[static_cast<size_t>(index)]].name;
    item.role = ROLE_SYSTEM_LISTITEM;
    item.place = Place(index);
    return item;
}

LRESULT CALLBACK RunSwatches::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<RunSwatches, &RunSwatches::m_hwnd, &RunSwatches::HandleMessage>(
        hwnd, message, wParam, lParam);
}

LRESULT RunSwatches::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // A list named by the run, its colours the items.
    case WM_GETOBJECT:
        // Answered ahead of the common content handling, so that the list role goes with the
        // reply; the inner call supplies the object itself.
        return AnswerAnnotated(m_hwnd, wParam, lParam, Annotation{L"", true, ROLE_SYSTEM_LIST},
                               [&] { return AnswerGetObject(m_hwnd, wParam, lParam); });
    }
    return HostContentOrDefault(this, m_hwnd, message, wParam, lParam);
}

} // namespace vestrel
