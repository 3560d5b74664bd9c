// Running the thread's messages, as the program's loop does: those that wait, or until something a timer or
// a posted message brings has come.
#pragma once

#include <windows.h>

namespace vestrel::testing
{

// Runs the messages that wait in the thread's queue.
inline void Pump()
{
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Runs the thread's messages, waiting for more, until done() holds or timeoutMs have passed; whether it held.
template <class Done> bool PumpUntil(Done done, DWORD timeoutMs = 2000)
{
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;)
    {
        Pump();
        if (done())
            return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT);
    }
}

// Runs the thread's messages for ms milliseconds.
inline void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

} // namespace vestrel::testing
