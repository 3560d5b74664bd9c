// The image control of the emoticon grid.
#pragma once

#include "Unique.h"

namespace vestrel
{

// A lightweight image control: it has no window of its own. It holds one picture (a 32-bit premultiplied
// bitmap) and frees it when it goes; its container places it, draws it and hit-tests clicks on it.
class ImageControl
{
  public:
    // Gives the control its picture; the control frees any picture it held before.
    void SetPicture(common::UniqueBitmap picture);
    bool HasPicture() const { return static_cast<bool>(m_picture); }
    HBITMAP Picture() const { return m_picture.get(); }
    // Draws the cell at a pixel rectangle of dc: with a picture, the container's background brush over the
    // whole cell, then the picture at its own size from the cell's top-left corner, its transparent parts
    // showing the brush; without one, nothing.
    void Paint(HDC dc, const RECT& cell, HBRUSH background) const;

  private:
    common::UniqueBitmap m_picture;
    SIZE m_pictureSize{};
};

} // namespace vestrel
