// The scratch fields txtHidden and txtHidden2: unseen fields that cut a text at their maximum length.
#pragma once

#include "access/AccessibleAnnotation.h"
#include "namefield/TextField.h"

#include <windows.h>

namespace vestrel
{

// A field below the window that the user never sees, behind its one subclass. A text assigned to it keeps
// only as many leading characters as its maximum length, which InsertAtCursor relies on to split the name.
// Yet it takes the focus (at start-up, after a scroll-bar event, on a Tab into it), and what the user types
// there would vanish: its input goes on to the name field (target), after moving the focus there so that the
// name field's focus handler runs, and the name field takes it as its own, at its own caret. That is every
// key the name field takes (NameField::TakesKey: its shortcuts, Shift+Insert, Delete, Home, End, the arrows),
// a typed character of a name or an editing command (Backspace, the clipboard's keys, Ctrl+Z), a paste
// (WM_PASTE) and the context menu from the keyboard (Shift+F10, the Menu key). Tab, Enter and Escape are the
// dialog manager's, and no other control character is text for a field. Assistive technology reads the field
// as the name field it stands for, lying off the screen. Being never seen, it keeps the edit control's own
// line and draws no border.
class ScratchField : public TextField
{
  public:
    ScratchField() = default;
    ~ScratchField();

    // Takes over edit for the life of this object or of the window, whichever ends first, passing its input
    // on to target.
    bool Attach(HWND edit, HWND target);

    // What assistive technology reads of the field: the name of the field it passes its input on to, and that
    // it lies off the screen.
    void SetAccessibleName(const std::wstring& name);

  private:
    static LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Moves the focus to the target, then delivers the message there.
    LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND m_target = nullptr;
    Annotation m_annotation;
};

} // namespace vestrel
