// 32-bit top-down bitmaps whose pixels a test writes and reads directly.
#pragma once

#include "TopDownBitmap.h"

#include <cstdint>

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

} // namespace vestrel::testing
