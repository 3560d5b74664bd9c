// The two events of a vertical scroll bar, from the raw notifications the system sends.
#pragma once

#include <windows.h>

namespace vestrel
{

enum class ScrollBarEvent
{
    None,
    Change, // the value changed: an arrow or page click, or the thumb released
    Scroll, // the thumb is being dragged
    End,    // the user let go; a click at either end changed nothing
};

// Turns one WM_VSCROLL code of a scroll bar control into its event, moving the bar's value as the event says:
// an arrow or page click changes the value by step and raises Change (nothing at either end), dragging the
// thumb raises Scroll at each position it passes, and releasing it raises Change at the final position. A
// disabled bar raises nothing.
ScrollBarEvent TranslateScrollBar(HWND bar, WORD code, int step);

} // namespace vestrel
