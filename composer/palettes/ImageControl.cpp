#include "palettes/ImageControl.h"

namespace vestrel
{

void ImageControl::SetPicture(common::UniqueBitmap picture)
{
    m_picture = std::move(picture);
    m_pictureSize = SIZE{};
    BITMAP info{};
    if (m_picture && ::GetObjectW(m_picture.get(), sizeof(info), &info))
        m_pictureSize = SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

void ImageControl::Paint(HDC dc, const RECT& cell, HBRUSH background) const
{
    // Without a picture the control is transparent: what lies beneath (the frame's border where a cell
    // reaches over it) stays as it is.
    if (!m_picture)
        return;
    ::FillRect(dc, &cell, background ? background : ::GetSysColorBrush(COLOR_WINDOW));
    common::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    if (!source)
        return;
    common::SelectScope keepPicture(source.get(), m_picture.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::GdiAlphaBlend(dc, cell.left, cell.top, m_pictureSize.cx, m_pictureSize.cy, source.get(), 0, 0,
                    m_pictureSize.cx, m_pictureSize.cy, blend);
}

} // namespace vestrel
