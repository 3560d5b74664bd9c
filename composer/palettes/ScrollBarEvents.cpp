/*
 * Reads a bar's range, position and drag position, works out the new position from the scroll
 * code, stores it in the bar and reports one event. Click codes are tested for real movement; the
 * two thumb codes are not. A disabled bar, or one whose state cannot be read, stays put and gives
 * None.
 */
#include "palettes/ScrollBarEvents.h"

#include <algorithm>

namespace vestrel
{

ScrollBarEvent TranslateScrollBar(HWND bar, WORD code, int step)
{
    if (!::IsWindowEnabled(bar))
        return ScrollBarEvent::None;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(bar, SB_CTL, &info))
        return ScrollBarEvent::None;
    const int value = info.nPos;
    const auto moveTo = [&](int next) {
        ::SetScrollPos(bar, SB_CTL, std::clamp(next, info.nMin, info.nMax), TRUE);
    };
    const auto change = [&](int next) {
        // In a range of 0 to 10 with step 3, 9 goes to 12 and is clamped to 10, a Change; from 10
        // it is clamped back to 10, so None.
        next = std::clamp(next, info.nMin, info.nMax);
        if (next == value)
            return ScrollBarEvent::None;
        moveTo(next);
        return ScrollBarEvent::Change;
    };
    switch (code)
    {
    case SB_LINEDOWN:
    case SB_PAGEDOWN: return change(value + step);
    case SB_LINEUP:
    case SB_PAGEUP: return change(value - step);
    case SB_TOP: return change(info.nMin);
    case SB_BOTTOM: return change(info.nMax);
    case SB_THUMBTRACK: moveTo(info.nTrackPos); return ScrollBarEvent::Scroll;
    case SB_THUMBPOSITION: moveTo(info.nTrackPos); return ScrollBarEvent::Change;
    case SB_ENDSCROLL: return ScrollBarEvent::End;
    default: return ScrollBarEvent::None;
    }
}

} // namespace vestrel
