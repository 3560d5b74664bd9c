// Times one step of the emoticon grid in a shown main window and counts the repaints it causes: the pictures
// that paint and the frame's own paints. Usage: ScrollStep [folder holding the emoticons folder]
// (default: this program's folder).
#include "Form1.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vestrel;

namespace
{

double NowMs()
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER counter{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

long g_framePaints = 0;

LRESULT CALLBACK CountFramePaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_PAINT)
        ++g_framePaints;
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

void Drain()
{
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    Form1Services services = Form1Services::Shipped(::GetModuleHandleW(nullptr));
    services.messageBox = [](HWND, const std::wstring& text, const std::wstring&, UINT) {
        std::fwprintf(stderr, L"message: %ls\n", text.c_str());
        return IDOK;
    };
    services.closed = nullptr;
    Form1 form(std::move(services));
    if (argc > 1)
        form.programFolder = argv[1];
    if (!form.Create())
        return 1;
    if (form.emoticonsEnabled != VARIANT_TRUE)
        return 2;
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
            const long picturesBefore = form.image1Paints;
            const long frameBefore = g_framePaints;
            const double start = NowMs();
            form.VScroll1_Message(code);
            Drain(); // anything the step left for later counts too
            steps.push_back(NowMs() - start);
            picturePaints += form.image1Paints - picturesBefore;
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
