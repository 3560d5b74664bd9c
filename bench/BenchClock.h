// The benchmarks' one clock: the performance counter in milliseconds.
#pragma once

#include <windows.h>

namespace bench
{

inline double NowMs()
{
    static const double frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / frequency;
}

} // namespace bench
