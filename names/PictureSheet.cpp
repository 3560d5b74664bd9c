/*
 * Keeps a copy of each drawn picture in one bitmap, stacked downwards, and blends from there. Draw
 * asks PlaceOf for the picture's rows; the first time, PlaceOf has Grow make room, copies the
 * pixels in at row m_used and remembers the place by bitmap handle. m_bits and m_size must
 * describe the same sheet, since a row's address is counted from both.
 */
#include "PictureSheet.h"

#include "TopDownBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vestrel
{
SIZE PictureSheet::SizeOf(HBITMAP picture)
{
    BITMAP info{};
    if (!picture || !::GetObjectW(picture, sizeof(info), &info))
        return SIZE{};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// A sheet at least width x height, with what the old one held in its place.
bool PictureSheet::Grow(int width, int height)
{
    if (width <= m_size.cx && height <= m_size.cy)
        return true;
    // The height at least doubles, so moving the old rows stays rare: with pictures 19 pixels high
    // the first sheet has 64 rows, and the fourth picture, needing 76, makes it 128.
    const SIZE size{std::max<LONG>(width, m_size.cx),
                    std::max<LONG>(height, std::max<LONG>(64, m_size.cy * 2))};
    void* bits = nullptr;
    common::UniqueBitmap sheet = common::CreateTopDownBitmap(size.cx, size.cy, &bits);
    if (!sheet || !bits)
        return false;
    if (!m_dc)
    {
        m_dc.reset(::CreateCompatibleDC(nullptr));
        if (!m_dc)
            return false;
    }
    auto* rows = static_cast<UINT32*>(bits);
    std::fill_n(rows, static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0u);
    ::GdiFlush();
    // Copied row by row because the new sheet may be wider than the old.
    for (int y = 0; y < m_used; ++y)
        std::memcpy(rows + static_cast<size_t>(y) * static_cast<size_t>(size.cx),
                    m_bits + static_cast<size_t>(y) * static_cast<size_t>(m_size.cx),
                    static_cast<size_t>(m_size.cx) * sizeof(UINT32));
    ::SelectObject(m_dc.get(), sheet.get());
    // The DC already holds the new sheet here; a bitmap still selected into a DC cannot be
    // deleted.
    m_sheet = std::move(sheet);
    m_bits = rows;
    m_size = size;
    return true;
}

const PictureSheet::Place* PictureSheet::PlaceOf(HBITMAP picture)
{
    const auto found = m_places.find(picture);
    if (found != m_places.end())
        return &found->second;
    const SIZE size = SizeOf(picture);
    if (size.cx <= 0 || size.cy <= 0 || !Grow(size.cx, m_used + size.cy))
        return nullptr;
    std::vector<UINT32> copy(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    BITMAPINFO info = common::TopDownBitmapInfo(size.cx, size.cy);
    if (::GetDIBits(m_dc.get(), picture, 0, static_cast<UINT>(size.cy), copy.data(), &info, DIB_RGB_COLORS) !=
        size.cy)
        return nullptr;
    ::GdiFlush();
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(m_bits + static_cast<size_t>(m_used + y) * static_cast<size_t>(m_size.cx),
                    copy.data() + static_cast<size_t>(y) * static_cast<size_t>(size.cx),
                    static_cast<size_t>(size.cx) * sizeof(UINT32));
    // Only a finished copy takes rows and is remembered, so a picture that failed is tried again
    // at its next drawing.
    const Place place{m_used, size};
    m_used += size.cy;
    return &m_places.emplace(picture, place).first->second;
}

void PictureSheet::Draw(HDC dc, int x, int y, HBITMAP picture)
{
    const Place* place = PlaceOf(picture);
    if (!place)
        return;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, x, y, place->size.cx, place->size.cy, m_dc.get(), 0, place->top, place->size.cx,
                    place->size.cy, blend);
}

} // namespace vestrel
