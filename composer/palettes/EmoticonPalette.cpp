#include "palettes/EmoticonPalette.h"

#include "TipText.h"
#include "window/Twips.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

namespace vestrel
{

using Grid = EmoticonGrid;

EmoticonPalette::EmoticonPalette(const std::wstring& folder, std::function<void(short index)> click)
    : m_click(std::move(click)), m_folder(folder),
      m_tips(
          Grid::kImageCount, [](int k) { return TipText(EmoticonName(k), EmoticonShortcut(k)); },
          [this](int k) { return m_visible[static_cast<size_t>(k)] ? Place(k) : RECT{}; })
{
    // Reading and decoding the pictures takes about as long as building the rest of the window, so a worker
    // does it meanwhile; TakePictures takes them over in file order.
    try
    {
        m_loading = std::make_unique<PictureBatch<Grid::kImageCount>>(m_folder);
    }
    catch (...)
    {
        m_loading.reset(); // no worker: TakePictures decodes the files itself
    }
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        m_top[static_cast<size_t>(k)] = static_cast<float>(Grid::DesignTop(k));
        m_visible[static_cast<size_t>(k)] = true;
    }
}

HRESULT EmoticonPalette::TakePictures()
{
    // Any failure abandons the rest: the pictures before the failing file stay, the others stay empty.
    HRESULT hr = S_OK;
    try
    {
        std::array<common::UniqueBitmap, Grid::kImageCount> pictures;
        if (m_loading)
        {
            hr = m_loading->Finish(pictures);
            m_loading.reset();
        }
        else
        {
            GifDecoder decoder;
            for (int n = 1; n <= Grid::kImageCount && SUCCEEDED(hr); ++n)
                hr = decoder.Load(EmoticonPath(m_folder, n), pictures[static_cast<size_t>(n - 1)]);
        }
        for (size_t k = 0; k < pictures.size() && pictures[k]; ++k)
            m_image1[k].SetPicture(std::move(pictures[k]));
        if (SUCCEEDED(hr))
            VisibilityPass();
    }
    catch (...)
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
        RedrawImage1();
    return hr;
}

RECT EmoticonPalette::Place(int k) const
{
    if (k < 0 || k >= Grid::kImageCount)
        return RECT{};
    return Twips::ToPixelsRect(Grid::Left(k), m_top[static_cast<size_t>(k)], Grid::kCellSize, Grid::kCellSize,
                               m_dpi);
}

void EmoticonPalette::SetDpi(int dpi)
{
    m_dpi = dpi;
    m_tips.Update();
}

void EmoticonPalette::ScrollIcons(const short& newRow)
{
    const Grid::Step step = Grid::Decide(m_currentRow, newRow);
    if (step == Grid::Step::None)
        return;
    const float shift = static_cast<float>(Grid::Shift(step));
    for (int i = 1; i <= Grid::kImageCount; ++i)
        m_top[static_cast<size_t>(i - 1)] += shift;
    VisibilityPass();
    m_currentRow = newRow;
}

void EmoticonPalette::VisibilityPass()
{
    for (int i = 1; i <= Grid::kImageCount; ++i)
    {
        const size_t k = static_cast<size_t>(i - 1);
        m_visible[k] = Grid::InBand(m_top[k]);
    }
    m_tips.Update();
    RedrawImage1();
}

// Repaints the grid once: the band, where every picture that moved or changed its visibility lies before
// and after the step.
void EmoticonPalette::RedrawImage1() const
{
    if (!m_frame || !::IsWindowVisible(m_frame))
        return;
    const int left = Twips::ToPixelsX(Grid::kFirstLeft, m_dpi);
    const int top = Twips::ToPixelsY(Grid::kFirstTop, m_dpi);
    const int right = Twips::ToPixelsX(Grid::Left(Grid::kColumns - 1) + Grid::kCellSize, m_dpi);
    const int bottom =
        Twips::ToPixelsY(Grid::kFirstTop + Grid::kRowPitch * (Grid::kRowsShown - 1) + Grid::kCellSize, m_dpi);
    const RECT band{left, top, right, bottom};
    ::InvalidateRect(m_frame, &band, FALSE);
    ::UpdateWindow(m_frame);
}

// Draws the visible images over the frame, each on the frame's background, in index order, so that where
// cells overlap the higher index lies on top.
void EmoticonPalette::Paint(HDC dc, const RECT& dirty) const
{
    const HBRUSH background = ::GetSysColorBrush(COLOR_WINDOW);
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        if (!m_visible[static_cast<size_t>(k)])
            continue;
        const RECT cell = Place(k);
        RECT overlap{};
        if (::IntersectRect(&overlap, &cell, &dirty))
            m_image1[static_cast<size_t>(k)].Paint(dc, cell, background);
    }
}

ContentItem EmoticonPalette::Item(int index) const
{
    ContentItem item;
    if (index < 0 || index >= Grid::kImageCount)
        return item;
    item.name = EmoticonName(index);
    item.description = EmoticonShortcut(index);
    item.defaultAction = L"Insert";
    item.role = ROLE_SYSTEM_PUSHBUTTON;
    item.invisible = !m_visible[static_cast<size_t>(index)];
    item.unavailable = m_emoticonsEnabled == VARIANT_FALSE;
    item.place = Place(index);
    return item;
}

void EmoticonPalette::DoDefaultAction(int index)
{
    if (m_click && index >= 0 && index < Grid::kImageCount)
        m_click(static_cast<short>(index));
}

// A click is reported on release over the image it was pressed on, as a button does; the focus stays where
// it was, since the frame never takes it.
void EmoticonPalette::Mouse(const MSG& mouse)
{
    // The tips come with a complete load only.
    if (m_emoticonsEnabled != VARIANT_FALSE || m_tips.hwnd())
        m_tips.Relay(mouse);
    const POINT at{GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam)};
    switch (mouse.message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_pressed = ItemAt(at);
        if (m_pressed >= 0)
            ::SetCapture(mouse.hwnd);
        break;
    case WM_LBUTTONUP: {
        const int pressed = m_pressed;
        m_pressed = -1;
        if (::GetCapture() == mouse.hwnd)
            ::ReleaseCapture();
        if (pressed < 0 || !m_visible[static_cast<size_t>(pressed)])
            break;
        const RECT cell = Place(pressed);
        if (::PtInRect(&cell, at))
            DoDefaultAction(pressed);
        break;
    }
    case WM_CAPTURECHANGED: m_pressed = -1; break;
    default: break;
    }
}

} // namespace vestrel
