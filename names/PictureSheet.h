// The pictures a name renderer draws, copied once each into one bitmap that stays in its own DC.
#pragma once

#include "Unique.h"

#include <unordered_map>

namespace vestrel
{

// One 32-bit sheet holding a copy of each picture drawn so far, one under the other, selected into a DC
// of its own for its whole life: selecting each picture into a DC for each drawing costs more than
// drawing it. The pictures stay their owners'; the sheet only reads them.
class PictureSheet
{
  public:
    // A picture's size, as its bitmap tells it (zero for none).
    static SIZE SizeOf(HBITMAP picture);
    // Blends picture, with its premultiplied alpha, into dc at (x, y) at its own size; copies it into the
    // sheet the first time.
    void Draw(HDC dc, int x, int y, HBITMAP picture);

  private:
    struct Place
    {
        int top = 0;
        SIZE size{};
    };
    const Place* PlaceOf(HBITMAP picture);
    bool Grow(int width, int height);

    std::unordered_map<HBITMAP, Place> m_places;
    common::UniqueBitmap m_sheet;
    common::UniqueMemoryDc m_dc;
    UINT32* m_bits = nullptr;
    SIZE m_size{};
    int m_used = 0; // rows taken, from the top
};

} // namespace vestrel
