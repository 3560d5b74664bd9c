// The 32-bit bitmaps the pictures are kept and drawn in.
#pragma once

#include "Unique.h"

namespace common
{

// The description of a 32-bit top-down bitmap of the given size, its first row at the top, for premultiplied
// BGRA pixels: for making one and for reading another's pixels in that form.
inline BITMAPINFO TopDownBitmapInfo(LONG width, LONG height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A DIB section of that description; bits receives its pixels. Empty when the system cannot make it.
inline UniqueBitmap CreateTopDownBitmap(LONG width, LONG height, void** bits)
{
    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    return UniqueBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

} // namespace common
