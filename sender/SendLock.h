// One send at a time on the desktop session.
#pragma once

#include "Desktop.h"

namespace kestrow
{

// Holds the desktop session's send lock for one call of SendText. Two callers posting at once, from two
// processes or two threads, would mix their keys in the pane's queue; with the lock, the second waits until
// the first has posted its last key and given the foreground back. The holder keeps the lock's record of
// whether it has begun posting, so that a caller taking the lock over from a holder that died can tell
// whether part of that holder's text may be in the input line.
class SendLock
{
  public:
    // How long a caller waits for another's send to end before it gives up.
    static constexpr DWORD kWaitMs = 60000;

    explicit SendLock(Desktop& desktop) : m_desktop(desktop) {}
    ~SendLock() { Release(); }
    SendLock(const SendLock&) = delete;
    SendLock& operator=(const SendLock&) = delete;

    // Waits for the lock, at most kWaitMs, handling the messages other threads send meanwhile. A lock whose
    // holder ended without letting it go is taken over; when that holder had begun posting, the lock is let
    // go again and the call fails with TALBROOK_E_SENDER_ENDED_MID_TEXT, since anything typed now would
    // follow the rest of that holder's text. Fails with HRESULT_FROM_WIN32(ERROR_TIMEOUT) at the bound, or
    // with the system's error when there is no lock to be had.
    HRESULT Acquire();
    // Records that the holder begins posting, and that it has posted its last key.
    void BeginPosting();
    void EndPosting();
    // Lets the lock go, if it is held, with its record showing no posting.
    void Release();

  private:
    Desktop& m_desktop;
    bool m_held = false;
};

} // namespace kestrow
