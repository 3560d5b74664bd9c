// The text of a single-line field in the middle of the field's height.
#pragma once

#include <windows.h>

namespace vestrel
{

// An edit control draws a single line of text from the top of its client area, which looks right only at the
// height it has at 96 DPI. The field's client area is therefore made one line high, in the middle of the
// window, and the bands above and below it are the field's non-client area, drawn in the field's background
// with the field's one-pixel border around them; the bands take the mouse as the text does. The field's own
// subclass hands its messages here first.
class FieldInset
{
  public:
    // Answers the non-client messages that place and paint the bands; true when it answered, with result.
    static bool Handle(HWND field, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Places the bands again for the field's font: after the font changes at the same window size.
    static void Refresh(HWND field);
};

} // namespace vestrel
