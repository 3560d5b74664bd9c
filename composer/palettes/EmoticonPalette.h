// The emoticon palette: Image1(0) ... Image1(78), the grid of pictures fIcons draws, and its scrolling.
#pragma once

#include "palettes/EmoticonGrid.h"
#include "palettes/ImageControl.h"
#include "palettes/ItemTips.h"
#include "GifDecoder.h"
#include "access/WindowlessContent.h"

#include <wtypes.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace vestrel
{

// The 79 pictures as windowless items of their frame: their Tops, the visible band, currentRow and
// ScrollIcons, the decoded pictures, the tooltip that names their shortcuts, and press and release. A click,
// or the default action "Insert", calls the form's Image1_Click with the picture's index.
class EmoticonPalette final : public WindowlessContent
{
  public:
    // Starts decoding the pictures of folder + "\emoticons" on a worker at once, so the decoding overlaps the
    // building of the window; every image stands visible at its design place until the load decides.
    EmoticonPalette(const std::wstring& folder, std::function<void(short index)> click);
    EmoticonPalette(const EmoticonPalette&) = delete;
    EmoticonPalette& operator=(const EmoticonPalette&) = delete;
    // The tooltip belongs to the frame's top-level window and goes with it.
    ~EmoticonPalette() = default;

    // The frame that holds the pictures: they are drawn on it and their tooltip belongs to it.
    void SetFrame(HWND frame) { m_frame = frame; }
    // Lays the cells out at the frame's DPI, moving their tips with them; the pictures keep their own size.
    void SetDpi(int dpi);

    // Waits for the decoding and gives each image its picture, in file order; when all loaded, runs the
    // visibility pass. Returns the failure of the first file that did not load (S_OK when all did): the
    // images before it keep their pictures, and all keep their design places.
    HRESULT TakePictures();
    // True only after a complete load; while false a click inserts nothing and the pictures are unavailable.
    VARIANT_BOOL emoticonsEnabled() const { return m_emoticonsEnabled; }
    void SetEmoticonsEnabled(VARIANT_BOOL enabled) { m_emoticonsEnabled = enabled; }

    // The grid's top row, counted from 1.
    short currentRow() const { return m_currentRow; }
    void SetCurrentRow(short row) { m_currentRow = row; }
    // Moves the grid one row when newRow is one away from currentRow, within the first and last top rows.
    void ScrollIcons(const short& newRow);
    // Shows the images whose Top lies in the band and hides the others.
    void VisibilityPass();
    // Repaints the band of the grid at once.
    void RedrawImage1() const;

    // The Top of Image1(k) in twips of the frame, and whether it is visible and has a picture.
    float Top(int k) const { return m_top[static_cast<size_t>(k)]; }
    bool Visible(int k) const { return m_visible[static_cast<size_t>(k)]; }
    bool HasPicture(int k) const { return m_image1[static_cast<size_t>(k)].HasPicture(); }
    // The picture of Image1(k), which the image keeps; nullptr when it has none.
    HBITMAP Picture(int k) const
    {
        return k >= 0 && k < EmoticonGrid::kImageCount ? m_image1[static_cast<size_t>(k)].Picture() : nullptr;
    }
    // The pixel rectangle of Image1(k) in the frame, at the frame's DPI.
    RECT Place(int k) const;

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG& mouse) override;
    int ItemCount() const override { return EmoticonGrid::kImageCount; }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int index) override;

  private:
    std::function<void(short index)> m_click;
    std::unique_ptr<PictureBatch<EmoticonGrid::kImageCount>> m_loading;
    std::wstring m_folder;
    HWND m_frame = nullptr;
    short m_currentRow = 0;
    VARIANT_BOOL m_emoticonsEnabled = VARIANT_FALSE;
    std::array<ImageControl, EmoticonGrid::kImageCount> m_image1;
    std::array<float, EmoticonGrid::kImageCount> m_top{};
    std::array<bool, EmoticonGrid::kImageCount> m_visible{};
    // Each picture's tip names what it shows and its shortcut ("Smile  :)").
    ItemTips m_tips;
    int m_pressed = -1;
    int m_dpi = 96; // until the form gives its own
};

} // namespace vestrel
