// The sizes and the drawing of what stands beside the text of the name field's menu items: swatches and
// pictures, in the room the menu gives an item's bitmap.
#pragma once

#include "PictureSheet.h"

#include <windows.h>

namespace vestrel
{

// The height of one emoticon item, as the system makes it: its picture with a pixel above and below, the
// menu's text line, or the system's height of a menu item less its line, whichever is tallest.
int EmoticonItemHeight(int pictureHeight, int textHeight, int systemItemHeight);

// The height of a line of the menu's font at a DPI, measured on window's screen.
int MenuTextHeight(HWND window, int dpi);

// The screen's work area where window is, which a long submenu must fit.
RECT WorkArea(HWND window);

// The space between what an item draws and its text, at a DPI: the measured width takes it, so the text
// starts that far after it.
int TextGap(int dpi);

// A swatch beside its item's text: a square as high as a menu's check mark at a DPI.
void MeasureSwatch(int dpi, MEASUREITEMSTRUCT& item);
void DrawSwatch(HDC dc, const RECT& area, COLORREF colour, int dpi);

// An emoticon's picture beside its item's text (picture nullptr: nothing).
void MeasurePicture(HBITMAP picture, int dpi, MEASUREITEMSTRUCT& item);
void DrawPicture(PictureSheet& sheet, HDC dc, const RECT& area, HBITMAP picture);

} // namespace vestrel
