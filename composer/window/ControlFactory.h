// Makes the window of each control of the form's table, with its font.
#pragma once

#include "window/Layout.h"
#include "Unique.h"

#include <array>

namespace vestrel
{

// The fonts of the form's controls, made at the window's DPI and held until the DPI changes or the window
// goes.
struct ControlFonts
{
    common::UniqueFont defaultFont;
    std::array<common::UniqueFont, kStyleButtons.size()> styleButtons;
    common::UniqueFont credit;

    static ControlFonts Make(int dpi);
    // The font a control of the table is drawn in; nullptr for one without text (the scroll bar).
    HFONT For(const ControlRow& row) const;
};

// A font of a face and size in hundredths of a point, at a DPI.
common::UniqueFont MakeFont(int dpi, const wchar_t* face, int hundredthsOfPoint, int weight = FW_NORMAL,
                            bool italic = false, bool underline = false, bool strikeOut = false);

// The pixel rectangle of a control of the table in its container, at a DPI.
RECT ControlPlace(const ControlRow& row, int dpi);

// Creates the window of one control of the table inside parent, visible, at its twips place, with its font: a
// text field, a frame, a push button or the scroll bar (minimum, maximum and value set).
HWND CreateControl(const ControlRow& row, HWND parent, const ControlFonts& fonts, int dpi);

// Puts a control made by CreateControl where and in the font it would be made at another DPI; its text, caret
// and selection stay.
void PlaceControl(const ControlRow& row, HWND control, const ControlFonts& fonts, int dpi);

} // namespace vestrel
