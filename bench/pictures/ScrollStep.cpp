// Times one step of the emoticon grid in a shown main window and counts the repaints it causes: the frame's
// paints, and the cells of the band's pictures that lie in what they repaint. Usage: ScrollStep [folder
// holding the emoticons folder] (default: this program's folder).
#include "palettes/EmoticonGrid.h"
#include "BenchClock.h"
#include "BenchMessages.h"
#include "Form1.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vestrel;

namespace
{

using bench::Drain;
using bench::NowMs;

long g_framePaints = 0;
long g_picturePaints = 0;

// The cells of the band, where the nine pictures in view stand, in pixels of the frame.
RECT BandCell(int row, int column)
{
    using Grid = EmoticonGrid;
    // The benchmark's window starts on the one monitor, at the system's DPI.
    const int dpi = MonitorDpi::System();
    const int left = Twips::ToPixelsX(Grid::kFirstLeft + Grid::kColumnPitch * column, dpi);
    const int top = Twips::ToPixelsY(Grid::kFirstTop + Grid::kRowPitch * row, dpi);
    return RECT{left, top, left + Twips::ToPixelsX(Grid::kCellSize, dpi),
                top + Twips::ToPixelsY(Grid::kCellSize, dpi)};
}

LRESULT CALLBACK CountFramePaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    RECT area{};
    if (message == WM_PAINT && ::GetUpdateRect(hwnd, &area, FALSE))
    {
        ++g_framePaints;
        for (int row = 0; row < EmoticonGrid::kRowsShown; ++row)
            for (int column = 0; column < EmoticonGrid::kColumns; ++column)
            {
                const RECT cell = BandCell(row, column);
                RECT overlap{};
                g_picturePaints += ::IntersectRect(&overlap, &cell, &area) ? 1 : 0;
            }
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    Form1Services services = Form1Services::Shipped(::GetModuleHandleW(nullptr));
    bool told = false;
    services.messageBox = [&told](HWND, const std::wstring& text, const std::wstring&, UINT) {
        std::fwprintf(stderr, L"message: %ls\n", text.c_str());
        told = true;
        return IDOK;
    };
    services.closed = nullptr;
    if (argc > 1)
        services.emoticonsParent = argv[1];
    Form1 form(std::move(services));
    if (!form.Create())
        return 1;
    if (told)
        return 2; // the pictures did not load
    form.Show();
    Drain();
    ::SetWindowSubclass(form.fIcons(), CountFramePaints, 1, 0);

    std::vector<double> steps;
    long picturePaints = 0;
    long framePaints = 0;
    for (WORD code : {WORD(SB_LINEDOWN), WORD(SB_LINEUP)})
    {
        for (int i = 0; i < 24; ++i)
        {
            Drain();
            const long picturesBefore = g_picturePaints;
            const long frameBefore = g_framePaints;
            const double start = NowMs();
            ::SendMessageW(form.hwnd(), WM_VSCROLL, MAKEWPARAM(code, 0),
                           reinterpret_cast<LPARAM>(form.VScroll1()));
            Drain(); // anything the step left for later counts too
            steps.push_back(NowMs() - start);
            picturePaints += g_picturePaints - picturesBefore;
            framePaints += g_framePaints - frameBefore;
        }
    }
    ::RemoveWindowSubclass(form.fIcons(), CountFramePaints, 1);
    std::sort(steps.begin(), steps.end());
    const double count = static_cast<double>(steps.size());
    std::printf("one scroll step: median %.2f ms, fastest %.2f ms, slowest %.2f ms over %zu steps\n",
                steps[steps.size() / 2], steps.front(), steps.back(), steps.size());
    std::printf("repaints per step: %.1f picture paints (9 pictures in view), %.1f frame paints\n",
                picturePaints / count, framePaints / count);
    return 0;
}
