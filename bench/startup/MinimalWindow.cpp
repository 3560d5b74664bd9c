// The floors of the start-up benchmark: a program that opens one empty window, centred, and waits for input.
// Built with FLOOR_DECODES_PICTURES it is the second floor, which first reads and decodes the 79 emoticon
// files beside it, one after the other, with the program's own decoder.
#include <windows.h>

#ifdef FLOOR_DECODES_PICTURES
#include "GifDecoder.h"

#include <array>
#define FLOOR_NAME L"Pictures"
#else
#define FLOOR_NAME L"Minimal"
#endif

namespace
{

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
    {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
#ifdef FLOOR_DECODES_PICTURES
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    std::array<common::UniqueBitmap, 79> pictures;
    {
        vestrel::GifDecoder decoder;
        const std::wstring folder = vestrel::ProgramFolder();
        for (int n = 1; n <= 79; ++n)
            if (FAILED(decoder.Load(vestrel::EmoticonPath(folder, n), pictures[n - 1])))
                return 2;
    }
#endif

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = FLOOR_NAME L"Floor";
    if (!::RegisterClassExW(&wc))
        return 1;
    const int width = 310;
    const int height = 217;
    HWND hwnd = ::CreateWindowExW(
        WS_EX_DLGMODALFRAME, wc.lpszClassName, FLOOR_NAME, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
        (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
        height, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ::ShowWindow(hwnd, SW_SHOW);
    ::UpdateWindow(hwnd);
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
