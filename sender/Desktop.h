// The desktop's window functions that SendText uses, behind one small interface.
#pragma once

#include "Unique.h"

#include <windows.h>

namespace kestrow
{

// What the ANSI code page makes of one UTF-16 code unit.
struct AnsiCode
{
    // The character's code, sign-widened: a byte 0..255, or lead * 256 + trail as a signed 16-bit value.
    LONG code = 0;
    // How many bytes the code page gives the character: 1, or 2 under a double-byte code page; 0 when it
    // gives none the code can carry.
    int bytes = 0;
    // True when the code converts back to the same code unit; false when the code page only has the
    // default character or a look-alike for it.
    bool exact = false;
};

// How one wait for the send lock ended.
struct LockWait
{
    enum Outcome
    {
        // The lock is this thread's now.
        Acquired,
        // Its last holder ended without letting it go; it is this thread's now.
        TakenOver,
        // Not yet: the time asked for passed, or a message another thread sent was handled.
        NotYet,
        // The lock cannot be had; error tells why.
        Failed,
    };
    Outcome outcome = NotYet;
    DWORD error = ERROR_SUCCESS;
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
    // Whether a handle names a window that exists.
    virtual bool IsWindow(HWND hwnd) = 0;
    // The calling thread's active window (GetActiveWindow); null when it has none.
    virtual HWND ActiveWindow() = 0;
    // Post a message through the ANSI or the Unicode function. Each returns ERROR_SUCCESS when the message
    // was queued, otherwise the (non-zero) error the system gave.
    virtual DWORD PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual DWORD PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A millisecond clock and a wait on it.
    virtual ULONGLONG Milliseconds() = 0;
    virtual void Wait(DWORD milliseconds) = 0;
    // The lock that lets one send at a time run on this desktop session, across processes and threads. A wait
    // for it lasts at most the time given and handles the messages other threads send to this one meanwhile.
    virtual LockWait WaitForSendLock(DWORD milliseconds) = 0;
    // Lets the lock go; only the thread that holds it calls this.
    virtual void ReleaseSendLock() = 0;
    // The record beside the lock of whether its holder has begun posting a text and not yet posted its last
    // key. It outlives a holder that ends without letting the lock go, so the next holder can read it.
    virtual bool PostingBegun() = 0;
    virtual void SetPostingBegun(bool begun) = 0;
    // A modal message box owned by the given window (none when null); the answer does not matter.
    virtual void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style) = 0;
    virtual AnsiCode ToAnsi(wchar_t unit) = 0;
};

// The desktop as the system provides it. The send lock is the named mutex given, opened once for the process;
// the system's ownership of a mutex by a thread serialises the threads of one process as well. Its record is
// a small shared section named after it (the lock's name and ".Record"), mapped once for the process.
class SystemDesktop final : public Desktop
{
  public:
    explicit SystemDesktop(const wchar_t* sendLockName);
    HWND FindTopLevel(const char* className) override;
    HWND FindChild(HWND parent, const char* className) override;
    HWND Foreground() override;
    void SetForeground(HWND hwnd) override;
    HWND TopLevelOf(HWND hwnd) override;
    bool IsWindow(HWND hwnd) override;
    HWND ActiveWindow() override;
    DWORD PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    DWORD PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    ULONGLONG Milliseconds() override;
    void Wait(DWORD milliseconds) override;
    LockWait WaitForSendLock(DWORD milliseconds) override;
    void ReleaseSendLock() override;
    bool PostingBegun() override;
    void SetPostingBegun(bool begun) override;
    void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style) override;
    AnsiCode ToAnsi(wchar_t unit) override;

  private:
    common::UniqueHandle m_sendLock;
    common::UniqueHandle m_sendRecord;
    common::UniqueView m_sendRecordView;
    DWORD m_sendLockError = ERROR_SUCCESS;
};

// The name of the send lock: one per desktop session.
constexpr const wchar_t* kSendLockName = L"Local\\Talbrook.Class1.SendText";

// The one system desktop the shipped class works with.
Desktop& TheSystemDesktop();

} // namespace kestrow
