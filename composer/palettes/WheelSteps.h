// Mouse-wheel turns counted in notches.
#pragma once

#include <windows.h>

namespace vestrel
{

// Adds up wheel deltas into whole notches of WHEEL_DELTA: a high-resolution wheel reports parts of a notch,
// which make a step only once they fill one. Turning the other way drops what was left of the other
// direction.
class WheelSteps
{
  public:
    // The notches this delta completes: positive for a turn away from the user, negative towards.
    int Add(int delta)
    {
        if ((delta > 0 && m_rest < 0) || (delta < 0 && m_rest > 0))
            m_rest = 0;
        m_rest += delta;
        const int notches = m_rest / WHEEL_DELTA;
        m_rest -= notches * WHEEL_DELTA;
        return notches;
    }

    // The notches of a turn over a window (screen coordinates) that moves a scroll bar: none elsewhere, and
    // none while the bar is disabled, since nothing moves a disabled bar.
    int AddOver(HWND over, HWND bar, int delta, POINT screen)
    {
        RECT place{};
        ::GetWindowRect(over, &place);
        if (!::PtInRect(&place, screen) || !::IsWindowEnabled(bar))
            return 0;
        return Add(delta);
    }

  private:
    int m_rest = 0;
};

} // namespace vestrel
