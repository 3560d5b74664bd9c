// Running the thread's messages between and after the measured steps.
#pragma once

#include <windows.h>

namespace bench
{

// Runs the messages that wait in the thread's queue, as the program's loop would.
inline void Drain()
{
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace bench
