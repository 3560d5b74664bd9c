// Text typed or pasted into a field the user cannot see.
#pragma once

#include <windows.h>

namespace vestrel
{

// The scratch fields lie below the window, yet they take the focus (at start-up, after a scroll-bar event,
// on a Tab into them), and what is typed there would vanish. Watched fields pass text input on: a typed
// character of a name or an editing command (Backspace, the clipboard's keys), or a paste by Ctrl+V,
// Shift+Insert or WM_PASTE, first moves the focus to the target field, so its focus handler runs, and is then
// delivered there; the target takes it as it takes its own input. So do the target's shortcut keys
// (NameFieldInput) and its context menu from the keyboard (Shift+F10, the Menu key). Tab, Enter, Escape and
// the other control characters, setting a field's text and every other message stay with the field.
class OutOfViewInput
{
  public:
    // Watches field for the life of its window, passing its text input on to target.
    static bool Watch(HWND field, HWND target);

  private:
    // A watched field's messages, behind the subclass procedure.
    static LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);
};

} // namespace vestrel
