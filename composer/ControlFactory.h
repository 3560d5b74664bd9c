// Makes the window of each control of the form's table, with its font.
#pragma once

#include "Layout.h"
#include "Unique.h"

#include <array>

namespace vestrel
{

// The fonts of the form's controls, made once at the screen's DPI and held for the window's life.
struct ControlFonts
{
    common::UniqueFont defaultFont;
    std::array<common::UniqueFont, kStyleButtons.size()> styleButtons;
    common::UniqueFont credit;

    static ControlFonts Make();
};

// A font of a face and size in hundredths of a point, at the screen's DPI.
common::UniqueFont MakeFont(const wchar_t* face, int hundredthsOfPoint, int weight = FW_NORMAL,
                            bool italic = false, bool underline = false, bool strikeOut = false);

// Creates the window of one control of the table inside parent, visible, at its twips place, with its font: a
// text field, a frame, a push button or the scroll bar (minimum, maximum and value set).
HWND CreateControl(const ControlRow& row, HWND parent, const ControlFonts& fonts);

} // namespace vestrel
