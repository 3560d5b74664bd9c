// 32-bit top-down bitmaps whose pixels a test writes and reads directly.
#pragma once

#include "TopDownBitmap.h"

#include <cstdint>
#include <vector>

namespace vestrel::testing
{

// A DIB section of the size; pixels receives its first pixel, rows follow one another without padding.
inline common::UniqueBitmap MakePixelBitmap(int width, int height, std::uint32_t** pixels)
{
    void* bits = nullptr;
    common::UniqueBitmap bitmap = common::CreateTopDownBitmap(width, height, &bits);
    *pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

// The pixels a window draws of its client area (WM_PRINTCLIENT) on a white surface, row by row, and last the
// width, so that pictures of another size differ.
inline std::vector<std::uint32_t> PrintedPixels(HWND hwnd)
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    std::uint32_t* pixels = nullptr;
    common::UniqueBitmap surface = MakePixelBitmap(client.right, client.bottom, &pixels);
    common::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!surface || !dc || !pixels)
        return {};
    std::vector<std::uint32_t> printed;
    {
        common::SelectScope keep(dc.get(), surface.get());
        ::FillRect(dc.get(), &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        ::GdiFlush();
        printed.assign(pixels,
                       pixels + static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom));
    }
    printed.push_back(static_cast<std::uint32_t>(client.right));
    return printed;
}

} // namespace vestrel::testing
