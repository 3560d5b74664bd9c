#include "Desktop.h"

#include <objbase.h>

#include <cstdint>
#include <string>

namespace kestrow
{

namespace
{

// The values of the mark's state property. A value the sender does not know counts as posting: a line may be
// cut off, and nothing is typed after it.
constexpr ULONG_PTR kMarkPosting = 1;
constexpr ULONG_PTR kMarkReported = 2;

// The messages of the keyboard, and of the mouse over the client and the non-client area.
constexpr struct
{
    UINT first;
    UINT last;
} kInputRanges[] = {
    {WM_KEYFIRST, WM_KEYLAST},
    {WM_MOUSEFIRST, WM_MOUSELAST},
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
};

// How many paint messages one look at the queue handles at most: a window that never validates itself would
// otherwise keep the look going.
constexpr int kMostPaintsAtOnce = 256;

// The error of a failed call, never ERROR_SUCCESS: a failure always reports one, even when the system left
// none behind.
DWORD LastError()
{
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
}

// Answers the messages other threads sent to this one, then draws this thread's windows that need it; posted
// messages and input stay queued. Any call that looks at the queue also tells the system the thread is alive.
void AnswerAndPaint()
{
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    for (int painted = 0; painted < kMostPaintsAtOnce &&
                          ::PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT);
         ++painted)
        ::DispatchMessageW(&message);
}

// Whether the calling thread is in a single-threaded apartment, whose waits must let COM's calls in.
bool InSingleThreadedApartment()
{
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    if (FAILED(::CoGetApartmentType(&type, &qualifier)))
        return false;
    return type == APTTYPE_STA || type == APTTYPE_MAINSTA;
}

// Waits until the handle (when there is one) is signalled or the time has passed, answering meanwhile the
// messages other threads send to this one: WAIT_OBJECT_0, WAIT_ABANDONED_0, WAIT_TIMEOUT, WAIT_FAILED (with
// the thread's error), or, outside an apartment, WAIT_OBJECT_0 + 1 when the wake mask woke it. In a
// single-threaded apartment the wait is COM's (CoWaitForMultipleHandles): calls into the apartment's objects
// from other apartments and processes come in too, as an apartment that waits must let them (a screen reader
// asking the caller's window what it shows would otherwise be held for the whole wait), and the apartment's
// message filter decides which of them run. Either way posted messages and input stay queued.
DWORD WaitAnswering(HANDLE handle, DWORD milliseconds, DWORD wakeMask)
{
    if (!handle || !InSingleThreadedApartment())
        return ::MsgWaitForMultipleObjectsEx(handle ? 1 : 0, &handle, milliseconds, wakeMask, 0);
    DWORD index = 0;
    const HRESULT hr = ::CoWaitForMultipleHandles(0, milliseconds, 1, &handle, &index);
    if (hr == RPC_S_CALLPENDING)
        return WAIT_TIMEOUT;
    if (FAILED(hr))
    {
        ::SetLastError(static_cast<DWORD>(hr));
        return WAIT_FAILED;
    }
    return index;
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
    : m_sendLockName(sendLockName), m_markName(m_sendLockName + L".Mark"),
      m_reportedLowName(m_sendLockName + L".Reported.Low"),
      m_reportedHighName(m_sendLockName + L".Reported.High"),
      m_neverSignalled(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

// Until the lock has been opened, every wait tries again: another program may hold the name with an object of
// another kind for a while, and once it has gone the lock can be had.
HANDLE SystemDesktop::OpenSendLock(DWORD& error)
{
    std::lock_guard<std::mutex> opening(m_opening);
    if (!m_sendLock)
    {
        m_sendLock.reset(::CreateMutexW(nullptr, FALSE, m_sendLockName.c_str()));
        if (!m_sendLock)
            error = LastError();
    }
    return m_sendLock.get();
}

// The system searches the top-level windows from the top of the Z order. A hidden window of the class (one a
// client keeps unshown, or one another program made) would take the keys where nobody sees them, so the
// search goes on past it.
HWND SystemDesktop::FindTopLevel(const char* className)
{
    HWND found = nullptr;
    do
        found = ::FindWindowExA(nullptr, found, className, nullptr);
    while (found && !::IsWindowVisible(found));
    return found;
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
    return LastError();
}

DWORD SystemDesktop::PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (::PostMessageW(hwnd, message, wParam, lParam))
        return ERROR_SUCCESS;
    return LastError();
}

ULONGLONG SystemDesktop::Milliseconds()
{
    return ::GetTickCount64();
}

// Waits on the thread's own queue instead of sleeping: while the foreground moves, the system sends this
// thread the activation changes of the caller's window, and they have to be handled before the move
// settles. Sent messages are handled here (and, in an apartment, the calls COM lets in: see WaitAnswering);
// posted ones and input stay queued for the caller's own loop, so no click or key reaches the caller's
// handlers inside the call. The event is never signalled: only the time ends the wait.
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
        WaitAnswering(m_neverSignalled.get(), static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

ULONGLONG SystemDesktop::Instant()
{
    LARGE_INTEGER count{};
    ::QueryPerformanceCounter(&count);
    return static_cast<ULONGLONG>(count.QuadPart);
}

// Another thread may send this one a message while it waits (the caller's window being activated or
// deactivated by a send on another thread, a cross-thread query); answering it keeps that thread, and so the
// lock's holder, from waiting on this one. The caller's windows are drawn when they are uncovered or change,
// so they never show a stale picture, and the wait wakes at least every kLookAtQueueMs to look at the queue,
// so they never read as hung. Posted messages and input stay queued for the caller.
LockWait SystemDesktop::WaitForSendLock(DWORD milliseconds)
{
    DWORD error = ERROR_SUCCESS;
    const HANDLE lock = OpenSendLock(error);
    if (!lock)
        return {error == ERROR_INVALID_HANDLE ? LockWait::NameTaken : LockWait::Failed, error};
    AnswerAndPaint();
    const DWORD slice = milliseconds < kLookAtQueueMs ? milliseconds : kLookAtQueueMs;
    switch (WaitAnswering(lock, slice, QS_SENDMESSAGE | QS_PAINT))
    {
    case WAIT_OBJECT_0: return {LockWait::Acquired};
    case WAIT_ABANDONED_0: return {LockWait::TakenOver};
    case WAIT_OBJECT_0 + 1:
    case WAIT_TIMEOUT: AnswerAndPaint(); return {LockWait::NotYet};
    default: return {LockWait::Failed, LastError()};
    }
}

void SystemDesktop::ReleaseSendLock()
{
    ::ReleaseMutex(m_sendLock.get());
}

// The state is one property, the instant of the report two more (a property holds a pointer's width).
ConversationMark SystemDesktop::ReadMark(HWND conversation)
{
    const auto state = reinterpret_cast<ULONG_PTR>(::GetPropW(conversation, m_markName.c_str()));
    ConversationMark mark;
    if (state == 0)
        return mark;
    if (state != kMarkReported)
    {
        mark.state = ConversationMark::Posting;
        return mark;
    }
    const auto low = reinterpret_cast<ULONG_PTR>(::GetPropW(conversation, m_reportedLowName.c_str()));
    const auto high = reinterpret_cast<ULONG_PTR>(::GetPropW(conversation, m_reportedHighName.c_str()));
    mark.state = ConversationMark::CutOffReported;
    mark.reportedAt = static_cast<ULONGLONG>(high & 0xFFFFFFFFu) << 32 | (low & 0xFFFFFFFFu);
    return mark;
}

// The instant is written before the state that says it is there.
DWORD SystemDesktop::WriteMark(HWND conversation, const ConversationMark& mark)
{
    const auto property = [conversation](const std::wstring& name, ULONG_PTR value) {
        return ::SetPropW(conversation, name.c_str(), reinterpret_cast<HANDLE>(value)) != FALSE;
    };
    if (mark.state == ConversationMark::CutOffReported)
    {
        if (!property(m_reportedLowName, static_cast<ULONG_PTR>(mark.reportedAt & 0xFFFFFFFFu)) ||
            !property(m_reportedHighName, static_cast<ULONG_PTR>(mark.reportedAt >> 32)))
            return LastError();
    }
    else
    {
        ::RemovePropW(conversation, m_reportedLowName.c_str());
        ::RemovePropW(conversation, m_reportedHighName.c_str());
    }
    if (mark.state == ConversationMark::None)
    {
        ::RemovePropW(conversation, m_markName.c_str());
        return ERROR_SUCCESS;
    }
    const ULONG_PTR state = mark.state == ConversationMark::Posting ? kMarkPosting : kMarkReported;
    return property(m_markName, state) ? ERROR_SUCCESS : LastError();
}

void SystemDesktop::DropInput()
{
    MSG message;
    for (const auto& range : kInputRanges)
        while (::PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE))
        {
        }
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
