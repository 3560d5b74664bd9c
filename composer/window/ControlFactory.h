// Makes the window of each control of the form's table, with its font.
#pragma once

#include "window/Layout.h"
#include "Unique.h"

#include <array>
#include <functional>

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

// The places and sizes of what has no control row, at a DPI: Label18's top-left corner, the preview's place
// and its font's height.
POINT Label18TopLeft(int dpi);
RECT PreviewPlace(int dpi);
int PreviewFontHeight(int dpi);

// The pixel rectangle of a control of the table in its container, at a DPI.
RECT ControlPlace(const ControlRow& row, int dpi);

// Creates the window of one control of the table inside parent, visible, at its twips place, with its font: a
// text field, a frame, a push button or the scroll bar (minimum, maximum and value set).
HWND CreateControl(const ControlRow& row, HWND parent, const ControlFonts& fonts, int dpi);
// Creates the window of a text field at a pixel rectangle of parent, visible, empty, without a border of its
// own (the name field draws its one-line border itself), the one a NameField or ScratchField takes over.
HWND CreateTextFieldWindow(HWND parent, int id, const RECT& place, HFONT font);

// Puts a control made by CreateControl where and in the font it would be made at another DPI; its text, caret
// and selection stay.
void PlaceControl(const ControlRow& row, HWND control, const ControlFonts& fonts, int dpi);

// The windows of the form's control table, made in the table's order (which is the tab order) and kept by
// the table's rows: the form finds a control, a container or every control here.
class ControlWindows
{
  public:
    // Makes every control of the table inside the form or its frame, and names the style buttons, Set and the
    // scroll bar (scrollBarName) for assistive technology; styleButtonMouse is told each mouse message of a
    // style button (their tips' relay). False when one could not be made.
    bool Create(HWND form, const ControlFonts& fonts, int dpi,
                const std::function<void(const MSG&)>& styleButtonMouse, const std::wstring& scrollBarName);
    // Puts every control where and in the font it would be made at dpi; text, caret and selection stay.
    void Place(const ControlFonts& fonts, int dpi) const;
    // The window of a control of the table; nullptr for any other identifier or before it is made.
    HWND Of(int id) const;
    // The window a control of the table sits in.
    HWND ContainerWindow(Container container) const;
    bool made() const { return m_windows.back() != nullptr; }

  private:
    HWND m_form = nullptr;
    std::array<HWND, kControls.size()> m_windows{};
};

} // namespace vestrel
