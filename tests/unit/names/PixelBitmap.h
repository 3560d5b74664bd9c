// 32-bit top-down bitmaps whose pixels a test writes and reads directly.
#pragma once

#include "Unique.h"

#include <cstdint>

namespace vestrel::testing
{

// A DIB section of the size; pixels receives its first pixel, rows follow one another without padding.
inline common::UniqueBitmap MakePixelBitmap(int width, int height, std::uint32_t** pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    common::UniqueBitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    *pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

} // namespace vestrel::testing
