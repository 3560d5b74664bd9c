// The focus rule of a dialog-style window.
#pragma once

#include <windows.h>

namespace vestrel
{

// Like a dialog, a window gives the focus back to the control that had it when the window was last active.
class DialogFocus
{
  public:
    // The control to give the focus to when the window is next activated or focused.
    void Remember(HWND control) { m_last = control; }
    // On WM_ACTIVATE: leaving, remember the window's focused control; coming back, give it the focus again.
    void OnActivate(HWND window, WORD state)
    {
        if (state != WA_INACTIVE)
            return Restore();
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus))
            m_last = focus;
    }
    // On WM_SETFOCUS of the window itself.
    void Restore() const
    {
        if (m_last && ::IsWindow(m_last))
            ::SetFocus(m_last);
    }

  private:
    HWND m_last = nullptr;
};

} // namespace vestrel
