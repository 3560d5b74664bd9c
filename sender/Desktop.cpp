#include "Desktop.h"

#include <cstdint>
#include <string>

namespace kestrow
{

namespace
{

// What the send lock's shared record holds: whether its holder has begun posting and not yet posted its last
// key (1) or not (0). Every holder writes it; the section is zeroed when the first process of the session
// makes it.
struct SendRecord
{
    volatile LONG postingBegun;
};

// A failed post always reports an error, even when the system left none behind.
DWORD PostError()
{
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

} // namespace

// The platform's standard conversion of the one code unit, then a conversion back to see whether the code
// page really holds the character. Two bytes count only under a double-byte code page; anything longer
// (a UTF-8 code page) has no code in the form a posted character message carries.
AnsiCode AnsiCodeOf(UINT codePage, wchar_t unit)
{
    char bytes[8] = {};
    const int count = ::WideCharToMultiByte(codePage, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const auto trail = static_cast<unsigned char>(bytes[1]);

    AnsiCode result;
    if (count == 1)
        result.code = lead;
    else if (count == 2)
        result.code = static_cast<std::int16_t>(static_cast<std::uint16_t>(lead << 8 | trail));
    else
        return result;
    result.bytes = count;

    if (count == 2 && !::IsDBCSLeadByteEx(codePage, lead))
        return result;
    wchar_t back[2] = {};
    result.exact =
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, count, back, 2) == 1 && back[0] == unit;
    return result;
}

SystemDesktop::SystemDesktop(const wchar_t* sendLockName)
    : m_sendLock(::CreateMutexW(nullptr, FALSE, sendLockName))
{
    if (!m_sendLock)
    {
        m_sendLockError = ::GetLastError();
        return;
    }
    // Without its record the lock cannot tell a holder that died while typing from one that died before, so a
    // record that cannot be had makes the lock unusable too.
    const std::wstring recordName = std::wstring(sendLockName) + L".Record";
    m_sendRecord.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            sizeof(SendRecord), recordName.c_str()));
    if (m_sendRecord)
        m_sendRecordView.reset(
            ::MapViewOfFile(m_sendRecord.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(SendRecord)));
    if (!m_sendRecordView)
    {
        m_sendLockError = ::GetLastError();
        if (m_sendLockError == ERROR_SUCCESS)
            m_sendLockError = ERROR_GEN_FAILURE;
        m_sendLock.reset();
    }
}

HWND SystemDesktop::FindTopLevel(const char* className)
{
    return ::FindWindowA(className, nullptr);
}

HWND SystemDesktop::FindChild(HWND parent, const char* className)
{
    return ::FindWindowExA(parent, nullptr, className, nullptr);
}

// The desktop window in front means that no window is: nothing can be given the foreground back, and a
// move of the foreground in progress may pass through it.
HWND SystemDesktop::Foreground()
{
    const HWND foreground = ::GetForegroundWindow();
    return foreground == ::GetDesktopWindow() ? nullptr : foreground;
}

void SystemDesktop::SetForeground(HWND hwnd)
{
    ::SetForegroundWindow(hwnd);
}

HWND SystemDesktop::TopLevelOf(HWND hwnd)
{
    return ::GetAncestor(hwnd, GA_ROOT);
}

bool SystemDesktop::IsWindow(HWND hwnd)
{
    return ::IsWindow(hwnd) != FALSE;
}

HWND SystemDesktop::ActiveWindow()
{
    return ::GetActiveWindow();
}

DWORD SystemDesktop::PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (::PostMessageA(hwnd, message, wParam, lParam))
        return ERROR_SUCCESS;
    return PostError();
}

DWORD SystemDesktop::PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (::PostMessageW(hwnd, message, wParam, lParam))
        return ERROR_SUCCESS;
    return PostError();
}

ULONGLONG SystemDesktop::Milliseconds()
{
    return ::GetTickCount64();
}

// Waits on the thread's own queue instead of sleeping: while the foreground moves, the system sends this
// thread the activation changes of the caller's window, and they have to be handled before the move
// settles. Sent messages are handled here; posted ones and input stay queued for the caller's own loop, so
// no click or key reaches the caller's handlers inside the call.
void SystemDesktop::Wait(DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    for (;;)
    {
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end)
            return;
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT, 0);
    }
}

// Another thread may send this one a message while it waits (the caller's window being activated or
// deactivated by a send on another thread, a cross-thread query); answering it keeps that thread, and so
// the lock's holder, from waiting on this one. Posted messages and input stay queued for the caller.
LockWait SystemDesktop::WaitForSendLock(DWORD milliseconds)
{
    if (!m_sendLock)
        return {LockWait::Failed, m_sendLockError};
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const HANDLE lock = m_sendLock.get();
    switch (::MsgWaitForMultipleObjectsEx(1, &lock, milliseconds, QS_SENDMESSAGE, 0))
    {
    case WAIT_OBJECT_0: return {LockWait::Acquired};
    case WAIT_ABANDONED_0: return {LockWait::TakenOver};
    case WAIT_OBJECT_0 + 1:
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        return {LockWait::NotYet};
    case WAIT_TIMEOUT: return {LockWait::NotYet};
    default: {
        const DWORD error = ::GetLastError();
        return {LockWait::Failed, error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE};
    }
    }
}

void SystemDesktop::ReleaseSendLock()
{
    ::ReleaseMutex(m_sendLock.get());
}

// Read and written with full barriers: the next holder may run in another process on another processor.
bool SystemDesktop::PostingBegun()
{
    auto* record = static_cast<SendRecord*>(m_sendRecordView.get());
    return record && ::InterlockedCompareExchange(&record->postingBegun, 0, 0) != 0;
}

void SystemDesktop::SetPostingBegun(bool begun)
{
    if (auto* record = static_cast<SendRecord*>(m_sendRecordView.get()))
        ::InterlockedExchange(&record->postingBegun, begun ? 1 : 0);
}

void SystemDesktop::ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style)
{
    ::MessageBoxW(owner, text, title, style);
}

AnsiCode SystemDesktop::ToAnsi(wchar_t unit)
{
    return AnsiCodeOf(CP_ACP, unit);
}

Desktop& TheSystemDesktop()
{
    static SystemDesktop desktop(kSendLockName);
    return desktop;
}

} // namespace kestrow
