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
        const LockWait wait = m_desktop.WaitForSendLock(static_cast<DWORD>(kWaitMs - waited));
        switch (wait.outcome)
        {
        case LockWait::Acquired: m_held = true; return S_OK;
        case LockWait::TakenOver:
            m_held = true;
            if (!m_desktop.PostingBegun())
                return S_OK;
            // The caller after this one finds the record clear and goes on as usual: by then this caller's
            // user has been told to clear the input line.
            Release();
            return TALBROOK_E_SENDER_ENDED_MID_TEXT;
        case LockWait::Failed: return HRESULT_FROM_WIN32(wait.error);
        case LockWait::NotYet: break;
        }
    }
}

void SendLock::BeginPosting()
{
    if (m_held)
        m_desktop.SetPostingBegun(true);
}

void SendLock::EndPosting()
{
    if (m_held)
        m_desktop.SetPostingBegun(false);
}

void SendLock::Release()
{
    if (!m_held)
        return;
    m_held = false;
    m_desktop.SetPostingBegun(false);
    m_desktop.ReleaseSendLock();
}

} // namespace kestrow
