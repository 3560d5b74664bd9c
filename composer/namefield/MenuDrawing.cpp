#include "namefield/MenuDrawing.h"

#include "palettes/SwatchPalette.h"
#include "window/MonitorDpi.h"
#include "Unique.h"

#include <algorithm>

namespace vestrel
{
namespace
{

int SwatchSide(int dpi)
{
    return MonitorDpi::Metric(SM_CYMENUCHECK, dpi) + 2;
}

} // namespace

int EmoticonItemHeight(int pictureHeight, int textHeight, int systemItemHeight)
{
    return std::max({pictureHeight + 2, textHeight, systemItemHeight - 1});
}

int MenuTextHeight(HWND window, int dpi)
{
    const LOGFONTW menuFont = MonitorDpi::MenuFont(dpi);
    common::UniqueFont font(::CreateFontIndirectW(&menuFont));
    common::WindowDc dc(window);
    common::SelectScope keep(dc.get(), font.get());
    TEXTMETRICW text{};
    ::GetTextMetricsW(dc.get(), &text);
    return text.tmHeight;
}

RECT WorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}

int TextGap(int dpi)
{
    return ::MulDiv(6, dpi, 96);
}

void MeasureSwatch(int dpi, MEASUREITEMSTRUCT& item)
{
    const int side = SwatchSide(dpi);
    item.itemWidth = static_cast<UINT>(side + TextGap(dpi));
    item.itemHeight = static_cast<UINT>(side);
}

// The swatch as the palette draws it: its colour inside a one-pixel line.
void DrawSwatch(HDC dc, const RECT& area, COLORREF colour, int dpi)
{
    const int side = SwatchSide(dpi);
    RECT swatch{area.left, area.top + (area.bottom - area.top - side) / 2, 0, 0};
    swatch.right = swatch.left + side;
    swatch.bottom = swatch.top + side;
    common::UniqueBrush fill(::CreateSolidBrush(colour));
    PaintSwatch(dc, swatch, fill.get());
}

void MeasurePicture(HBITMAP picture, int dpi, MEASUREITEMSTRUCT& item)
{
    const SIZE size = PictureSheet::SizeOf(picture);
    item.itemWidth = static_cast<UINT>(size.cx + TextGap(dpi));
    item.itemHeight = static_cast<UINT>(size.cy);
}

void DrawPicture(PictureSheet& sheet, HDC dc, const RECT& area, HBITMAP picture)
{
    const SIZE size = PictureSheet::SizeOf(picture);
    if (picture)
        sheet.Draw(dc, area.left, area.top + (area.bottom - area.top - size.cy) / 2, picture);
}

} // namespace vestrel
