// One send at a time on the desktop session.
#pragma once

#include "Desktop.h"

namespace kestrow
{

// Holds the desktop session's send lock for one call of SendText. Two callers posting at once, from two
// processes or two threads, would mix their keys in the pane's queue; with the lock, the second waits until
// the first has posted its last key and given the foreground back.
class SendLock
{
  public:
    // How long a caller waits for another's send to end before it gives up.
    static constexpr DWORD kWaitMs = 60000;

    explicit SendLock(Desktop& desktop) : m_desktop(desktop) {}
    ~SendLock() { Release(); }
    SendLock(const SendLock&) = delete;
    SendLock& operator=(const SendLock&) = delete;

    // Waits for the lock, at most kWaitMs, handling the messages other threads send meanwhile and drawing the
    // caller's windows. A lock whose holder ended without letting it go is taken over: whether that holder
    // left part of a text behind, the conversation window's mark tells (see CutOff.h). Fails with
    // HRESULT_FROM_WIN32(ERROR_TIMEOUT) at the bound, with TALBROOK_E_LOCK_NAME_TAKEN while another program
    // holds the lock's name with an object of another kind, or with the system's error when there is no lock
    // to be had.
    HRESULT Acquire();
    // Lets the lock go, if it is held.
    void Release();

  private:
    Desktop& m_desktop;
    bool m_held = false;
};

} // namespace kestrow
