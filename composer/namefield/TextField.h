// The single-line text fields of the window.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

// A single-line EDIT control with the properties the window relies on. Its maximum length also cuts text
// assigned from code: the control alone only stops the user's typing at its limit, not WM_SETTEXT, so the
// field is subclassed to keep the first MaxLength() code units of any text set on it. It never holds a
// control character (IsNameCharacter): typed ones are dropped, and pasted, inserted or assigned text is taken
// without them. Tabbing into the field keeps its caret where it was, instead of the dialog manager selecting
// the whole text. Positions count UTF-16 code units.
class TextField
{
  public:
    TextField() = default;
    // Takes over an existing EDIT control: no length limit, the cut and the caret rule installed.
    explicit TextField(HWND edit);

    // Creates a flat (one-line border) field at a pixel rectangle of parent, visible, empty, without limit.
    static HWND Create(HWND parent, int id, const RECT& place, HFONT font);

    HWND hwnd() const { return m_hwnd; }

    std::wstring Text() const;
    void SetText(const std::wstring& text) const;

    // 0 means no limit.
    int MaxLength() const;
    void SetMaxLength(int length) const;

    // The caret position: the start of the selection when a range is selected.
    int SelStart() const;
    // Puts the caret at position, with nothing selected, and scrolls it into view.
    void SetSelStart(int position) const;

    void SetFocus() const;

  private:
    // The field's messages, behind the subclass procedure.
    static LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);

    HWND m_hwnd = nullptr;
};

} // namespace vestrel
