// What the single-line text fields of the window share.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

// A selection as a field reports it: start <= end, in UTF-16 code units; an empty one is the caret.
struct Selection
{
    int start = 0;
    int end = 0;

    friend bool operator==(const Selection& a, const Selection& b)
    {
        return a.start == b.start && a.end == b.end;
    }
    friend bool operator!=(const Selection& a, const Selection& b) { return !(a == b); }
};

// A single-line EDIT control with the properties the window relies on, as a handle: its text, its maximum
// length, its caret and selection. The fields that subclass it (NameField, ScratchField) share through it
// what both do beyond the control: a text assigned from code no longer than the maximum length (the control
// alone only stops the user's typing at its limit, not WM_SETTEXT), the wheel passed on to the window the
// field sits in, and the caret kept where it was when the field is tabbed into. Positions count UTF-16 code
// units.
class TextField
{
  public:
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
    Selection GetSelection() const;

    void SetFocus() const;

  protected:
    TextField() = default;
    ~TextField() = default;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // Takes over edit: no length limit until one is set.
    void Take(HWND edit);
    void Forget() { m_hwnd = nullptr; }

    // What every field answers the same way, behind its subclass: true with the answer in result.
    static bool AnswerShared(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Assigns text behind the subclass, keeping no more of it than the field's maximum length.
    static LRESULT AssignText(HWND hwnd, WPARAM wParam, std::wstring text);

  private:
    HWND m_hwnd = nullptr;
};

} // namespace vestrel
