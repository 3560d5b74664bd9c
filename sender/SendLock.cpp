/*
 * Takes the desktop's send lock by waiting in rounds that share one time limit, and gives it back
 * at most once for each acquisition.
 */
#include "SendLock.h"

#include "Talbrook.h"

namespace kestrow
{

HRESULT SendLock::Acquire()
{
    if (m_held)
        return S_OK;
    const ULONGLONG start = m_desktop.Milliseconds();
    for (;;)
    {
        const ULONGLONG waited = m_desktop.Milliseconds() - start;
        if (waited >= kWaitMs)
            return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        // Only the time left is passed: when a round ends with NotYet after 45000 ms, the next one
        // is given 15000 ms.
        const LockWait wait = m_desktop.WaitForSendLock(static_cast<DWORD>(kWaitMs - waited));
        switch (wait.outcome)
        {
        case LockWait::Acquired:
        case LockWait::TakenOver: m_held = true; return S_OK;
        case LockWait::NameTaken: return TALBROOK_E_LOCK_NAME_TAKEN;
        case LockWait::Failed: return HRESULT_FROM_WIN32(wait.error);
        case LockWait::NotYet: break;
        }
    }
}

void SendLock::Release()
{
    if (!m_held)
        return;
    m_held = false;
    m_desktop.ReleaseSendLock();
}

} // namespace kestrow
