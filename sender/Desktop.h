// The desktop's window functions that SendText uses, behind one small interface.
#pragma once

#include <windows.h>

namespace kestrow
{

// What the ANSI code page makes of one UTF-16 code unit.
struct AnsiCode
{
    // The character's code, sign-widened: a byte 0..255, or lead * 256 + trail as a signed 16-bit value.
    LONG code = 0;
    // True when the code converts back to the same code unit; false when the code page only has the
    // default character or a look-alike for it.
    bool exact = false;
};

// The ANSI code of one code unit under a given code page (CP_ACP for the system's own).
AnsiCode AnsiCodeOf(UINT codePage, wchar_t unit);

// The window functions, the clock and the message box SendText works with. The shipped class uses the
// system's; tests substitute a recording fake.
class Desktop
{
  public:
    virtual ~Desktop() = default;

    // The first top-level window of a class (FindWindowA with no window name); null when there is none.
    virtual HWND FindTopLevel(const char* className) = 0;
    // The first direct child of a class (FindWindowExA with no child to start after and no window name).
    virtual HWND FindChild(HWND parent, const char* className) = 0;
    virtual HWND Foreground() = 0;
    virtual void SetForeground(HWND hwnd) = 0;
    // The top-level window a window belongs to (GetAncestor with GA_ROOT).
    virtual HWND TopLevelOf(HWND hwnd) = 0;
    // Post a message through the ANSI or the Unicode function. Each returns ERROR_SUCCESS when the message
    // was queued, otherwise the (non-zero) error the system gave.
    virtual DWORD PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual DWORD PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A millisecond clock and a wait on it.
    virtual ULONGLONG Milliseconds() = 0;
    virtual void Wait(DWORD milliseconds) = 0;
    // A modal message box without an owner; the answer does not matter.
    virtual void ShowMessage(const wchar_t* text, const wchar_t* title, UINT style) = 0;
    virtual AnsiCode ToAnsi(wchar_t unit) = 0;
};

// The desktop as the system provides it.
class SystemDesktop final : public Desktop
{
  public:
    HWND FindTopLevel(const char* className) override;
    HWND FindChild(HWND parent, const char* className) override;
    HWND Foreground() override;
    void SetForeground(HWND hwnd) override;
    HWND TopLevelOf(HWND hwnd) override;
    DWORD PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    DWORD PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    ULONGLONG Milliseconds() override;
    void Wait(DWORD milliseconds) override;
    void ShowMessage(const wchar_t* text, const wchar_t* title, UINT style) override;
    AnsiCode ToAnsi(wchar_t unit) override;
};

// The one system desktop the shipped class works with.
Desktop& TheSystemDesktop();

} // namespace kestrow
