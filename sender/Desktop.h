// The desktop's window functions that SendText uses, behind one small interface.
#pragma once

#include "Unique.h"

#include <windows.h>

#include <mutex>
#include <string>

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
        // Another program holds the lock's name with an object of another kind, so there is no lock to wait
        // for until that object is gone.
        NameTaken,
        // The lock cannot be had; error tells why.
        Failed,
    };
    Outcome outcome = NotYet;
    DWORD error = ERROR_SUCCESS;
};

// What a conversation window carries of the last send into it. A sender marks the window before its first
// post and takes the mark away after its last; one that ends in between (killed, or its process gone) leaves
// the mark on the window, which outlives every sender, for the callers that come after it.
struct ConversationMark
{
    enum State
    {
        // Nothing: no sender is posting, and none ended while it was.
        None,
        // A sender is posting, or ended while it was and no caller has been told so yet.
        Posting,
        // A sender ended while it was posting, and a caller was told so at reportedAt.
        CutOffReported,
    };
    State state = None;
    // The instant (Desktop::Instant) at which the first caller was told of the cut-off line.
    ULONGLONG reportedAt = 0;
};

// The ANSI code of one code unit under a given code page (CP_ACP for the system's own).
AnsiCode AnsiCodeOf(UINT codePage, wchar_t unit);

// The window functions, the clock and the message box SendText works with. The shipped class uses the
// system's; tests substitute a recording fake.
class Desktop
{
  public:
    virtual ~Desktop() = default;

    // The topmost visible top-level window of a class (a minimised window is visible, a hidden one is not);
    // null when there is none. Class names match without regard to letter case.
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
    // A fine clock that every process of the session reads alike, so that the instants two callers read can
    // be put in order: of two readings one after the other, the later is never the smaller.
    virtual ULONGLONG Instant() = 0;
    // The lock that lets one send at a time run on this desktop session, across processes and threads. A wait
    // for it lasts at most the time given, handling meanwhile the messages other threads send to this one and
    // the paint messages of this thread's windows and, on a thread in a single-threaded apartment, the calls
    // COM lets into the apartment (its message filter decides which), and nothing else.
    virtual LockWait WaitForSendLock(DWORD milliseconds) = 0;
    // Lets the lock go; only the thread that holds it calls this.
    virtual void ReleaseSendLock() = 0;
    // The mark a conversation window carries (see ConversationMark), and a new one for it: None takes the
    // mark away. Writing returns ERROR_SUCCESS, or the error the system gave when the window cannot carry it.
    virtual ConversationMark ReadMark(HWND conversation) = 0;
    virtual DWORD WriteMark(HWND conversation, const ConversationMark& mark) = 0;
    // Drops the mouse and keyboard input queued for the calling thread's windows.
    virtual void DropInput() = 0;
    // A modal message box owned by the given window (none when null); the answer does not matter.
    virtual void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style) = 0;
    virtual AnsiCode ToAnsi(wchar_t unit) = 0;
};

// The desktop as the system provides it. The send lock is the named mutex given, opened by the first wait for
// it that finds the name free, and kept for the process from then on; the system's ownership of a mutex by a
// thread serialises the threads of one process as well. A wait looks at the thread's queue at least every
// kLookAtQueueMs, so the caller's windows never read as hung. The conversation window's mark is kept in
// window properties named after the lock (its name and ".Mark", ".Reported.Low", ".Reported.High"), which
// live with the window whatever becomes of the sender that set them.
class SystemDesktop final : public Desktop
{
  public:
    // A thread that has not looked at its queue for five seconds counts as hung; a second keeps well within.
    static constexpr DWORD kLookAtQueueMs = 1000;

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
    ULONGLONG Instant() override;
    LockWait WaitForSendLock(DWORD milliseconds) override;
    void ReleaseSendLock() override;
    ConversationMark ReadMark(HWND conversation) override;
    DWORD WriteMark(HWND conversation, const ConversationMark& mark) override;
    void DropInput() override;
    void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style) override;
    AnsiCode ToAnsi(wchar_t unit) override;

  private:
    HANDLE OpenSendLock(DWORD& error);

    const std::wstring m_sendLockName;
    const std::wstring m_markName;
    const std::wstring m_reportedLowName;
    const std::wstring m_reportedHighName;
    std::mutex m_opening;
    common::UniqueHandle m_sendLock;
    // What a wait for time alone waits on, in an apartment whose waits need a handle.
    const common::UniqueHandle m_neverSignalled;
};

// The name of the send lock: one per desktop session.
constexpr const wchar_t* kSendLockName = L"Local\\Talbrook.Class1.SendText";

// The one system desktop the shipped class works with.
Desktop& TheSystemDesktop();

} // namespace kestrow
