/*
 * Finds a window's DPI, and the system's fonts and metrics at a given DPI. A question goes first
 * to a newer system function, if one was found at run time; otherwise an older call answers, and
 * fonts and metrics are then scaled from the system's DPI. The function pointers and the system's
 * DPI are each fetched at first use and kept for the rest of the process, so callers need no
 * set-up call.
 */
#include "window/MonitorDpi.h"

namespace vestrel
{
namespace
{

// What a screen without scaling has, and the monitor's effective DPI as GetDpiForMonitor (shcore.dll) names
// it.
constexpr int kUnscaledDpi = 96;
constexpr int kEffectiveDpi = 0;

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);

// A null module gives nullptr too, so callers test one pointer whether the library or only the
// function is absent.
template <class Function> Function Find(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                  : nullptr;
}

// The functions of newer systems, looked up once; each is nullptr where the system lacks it.
struct NewerFunctions
{
    GetDpiForWindowFunction getDpiForWindow = nullptr;
    // Also nullptr when getDpiForWindow was found, because shcore.dll is then not loaded at all.
    GetDpiForMonitorFunction getDpiForMonitor = nullptr;
    SystemParametersInfoForDpiFunction systemParametersInfoForDpi = nullptr;
    GetSystemMetricsForDpiFunction getSystemMetricsForDpi = nullptr;

    static const NewerFunctions& Get()
    {
        static const NewerFunctions functions = [] {
            NewerFunctions found;
            // user32.dll is already in the process, so its handle is taken without loading it or
            // adding a reference.
            const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
            found.getDpiForWindow = Find<GetDpiForWindowFunction>(user32, "GetDpiForWindow");
            found.systemParametersInfoForDpi =
                Find<SystemParametersInfoForDpiFunction>(user32, "SystemParametersInfoForDpi");
            found.getSystemMetricsForDpi =
                Find<GetSystemMetricsForDpiFunction>(user32, "GetSystemMetricsForDpi");
            // Windows 8.1 has the monitor's DPI in shcore.dll, which older systems lack; it stays loaded.
            if (!found.getDpiForWindow)
                found.getDpiForMonitor = Find<GetDpiForMonitorFunction>(
                    ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32),
                    "GetDpiForMonitor");
            return found;
        }();
        return functions;
    }
};

// One of the fonts of the non-client metrics at a DPI.
LOGFONTW NonClientFont(LOGFONTW NONCLIENTMETRICSW::*font, int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    const NewerFunctions& functions = NewerFunctions::Get();
    // If the function exists but fails, control falls through to the scaled metrics below.
    if (functions.systemParametersInfoForDpi &&
        functions.systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                             static_cast<UINT>(dpi)))
        return metrics.*font;
    // On failure the stock font is written into the same member, so the scaling that follows
    // serves both sources. The sign of the height survives: -12 at a system DPI of 96 becomes -18
    // at 144.
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONTW), &(metrics.*font));
    (metrics.*font).lfHeight = ::MulDiv((metrics.*font).lfHeight, dpi, MonitorDpi::System());
    return metrics.*font;
}

} // namespace

int MonitorDpi::System()
{
    static const int dpi = [] {
        // Stays at this value if no screen device context is to be had, so the fallbacks that
        // divide by System() still have a divisor.
        int value = kUnscaledDpi;
        if (HDC screen = ::GetDC(nullptr))
        {
            value = ::GetDeviceCaps(screen, LOGPIXELSY);
            ::ReleaseDC(nullptr, screen);
        }
        return value;
    }();
    return dpi;
}

int MonitorDpi::OfWindow(HWND hwnd)
{
    const NewerFunctions& functions = NewerFunctions::Get();
    // A DPI of zero means the call failed, and the next source is tried.
    if (functions.getDpiForWindow && hwnd)
        if (const UINT dpi = functions.getDpiForWindow(hwnd))
            return static_cast<int>(dpi);
    // The answer depends on the program's awareness: the monitor's own DPI only for a per-monitor aware one.
    if (functions.getDpiForMonitor && hwnd)
    {
        // Both are filled by the call, but the vertical one is returned, matching the LOGPIXELSY
        // that System() reads.
        UINT x = 0;
        UINT y = 0;
        if (SUCCEEDED(functions.getDpiForMonitor(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST),
                                                 kEffectiveDpi, &x, &y)) &&
            y)
            return static_cast<int>(y);
    }
    // A null window ends up here as well, since both lookups above require one.
    return System();
}

LOGFONTW MonitorDpi::TooltipFont(int dpi)
{
    return NonClientFont(&NONCLIENTMETRICSW::lfStatusFont, dpi);
}

LOGFONTW MonitorDpi::MenuFont(int dpi)
{
    return NonClientFont(&NONCLIENTMETRICSW::lfMenuFont, dpi);
}

// index should name a size in pixels: the fallback scales whatever it gets, so a count or a flag
// would be multiplied too.
int MonitorDpi::Metric(int index, int dpi)
{
    const NewerFunctions& functions = NewerFunctions::Get();
    if (functions.getSystemMetricsForDpi)
        return functions.getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    // With a system DPI of 96, a metric of 20 becomes 30 at 144; MulDiv rounds to the nearest
    // pixel.
    return ::MulDiv(::GetSystemMetrics(index), dpi, System());
}

} // namespace vestrel
