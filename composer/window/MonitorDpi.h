// The DPI the system gives a window, and its fonts at a DPI, through the functions of newer systems where
// they exist.
#pragma once

#include <windows.h>

namespace vestrel
{

// What the system says of DPI. Windows 10 (1607 on) and 8.1 know a DPI per monitor; their functions are
// looked up at run time, and without them the system's one DPI holds, as on Windows 7.
class MonitorDpi
{
  public:
    // WM_GETDPISCALEDSIZE, which Windows 10 sends from version 1703 on before WM_DPICHANGED to ask a window
    // its size at the new DPI; the headers for Windows 7 lack it.
    static constexpr UINT kGetDpiScaledSize = 0x02E4;

    // The DPI of the whole system: that of the screen's device context.
    static int System();
    // The DPI a window is drawn at: its monitor's for a per-monitor aware program (GetDpiForWindow, else the
    // monitor's effective DPI), else the system's.
    static int OfWindow(HWND hwnd);
    // The font the system gives tooltips (the status font of the non-client metrics), at a DPI: the
    // system's metrics for that DPI, or else its own scaled from the system's DPI.
    static LOGFONTW TooltipFont(int dpi);
    // The font the system gives menus, at a DPI, as the tooltip font is found.
    static LOGFONTW MenuFont(int dpi);
    // A system metric (SM_CYMENU, ...) at a DPI: the system's for that DPI (GetSystemMetricsForDpi), or else
    // its own scaled from the system's DPI.
    static int Metric(int index, int dpi);
};

} // namespace vestrel
