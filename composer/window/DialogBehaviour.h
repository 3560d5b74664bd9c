// What a dialog-style window does for its controls.
#pragma once

#include <windows.h>

#include <cwchar>

namespace vestrel
{

// Like a dialog, a window gives the focus back to the control that had it when the window was last active,
// lets Enter press the focused push button or else the default one, and passes a colour-scheme change on to
// its controls (only top-level windows hear of one).
class DialogBehaviour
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

    // The answer to DM_GETDEFID: the focused push button, so that Enter clicks it; elsewhere the default push
    // button, defaultId.
    static LRESULT DefaultId(HWND window, int defaultId)
    {
        HWND focus = ::GetFocus();
        wchar_t name[16] = {};
        if (focus && ::IsChild(window, focus) && ::GetClassNameW(focus, name, 16) &&
            !_wcsicmp(name, L"Button"))
        {
            const LONG_PTR type = ::GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
        }
        return MAKELRESULT(defaultId, DC_HASDEFID);
    }

    // On WM_SYSCOLORCHANGE: tell the controls, then repaint everything in the new colours.
    static LRESULT OnSysColorChange(HWND window)
    {
        ::EnumChildWindows(window, TellSysColorChange, 0);
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        return 0;
    }

    // Answers what a dialog answers for its window: activation and focus, Enter's default button (defaultId),
    // a colour-scheme change, and the push buttons' background, the window's white. True when it answered,
    // with result.
    bool Handle(HWND window, UINT message, WPARAM wParam, int defaultId, LRESULT& result)
    {
        result = 0;
        switch (message)
        {
        case WM_ACTIVATE: OnActivate(window, LOWORD(wParam)); return true;
        case WM_SETFOCUS: Restore(); return true;
        // Label1 and the frames take the new system colours at their next paint.
        case WM_SYSCOLORCHANGE: result = OnSysColorChange(window); return true;
        case DM_GETDEFID: result = DefaultId(window, defaultId); return true;
        // The buttons on the form stand on its white; the frames answer for their own.
        case WM_CTLCOLORBTN: result = reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)); return true;
        }
        return false;
    }

  private:
    static BOOL CALLBACK TellSysColorChange(HWND child, LPARAM)
    {
        ::SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
        return TRUE;
    }

    HWND m_last = nullptr;
};

} // namespace vestrel
