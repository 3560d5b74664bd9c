/*
 * Tests that ImageControl holds a bitmap it is given and paints it at its own size over a
 * background brush. FacePicture turns a generated GIF into a bitmap, the control takes that over,
 * and Surface supplies the memory DC whose pixels are read back. Decoding happens in the test
 * bodies, while the fixture's COM apartment is alive.
 */
#include "GifFixture.h"
#include "palettes/ImageControl.h"
#include "GifDecoder.h"

#include <gtest/gtest.h>

#include <vector>

using common::UniqueBitmap;
using common::UniqueWindow;
using vestrel::ImageControl;

namespace
{

common::UniqueBitmap FacePicture()
{
    // The folder and its file are removed on return, so the bitmap has to stand on its own. The
    // result of Load is dropped, and a failed load shows up as an empty bitmap in the caller.
    vestrel::testing::EmoticonFolder folder;
    folder.WritePictures(1, 1);
    vestrel::GifDecoder decoder;
    common::UniqueBitmap picture;
    decoder.Load(folder.File(1), picture);
    return picture;
}

class ImageControlTest : public ::testing::Test
{
  protected:
    common::ComApartment m_com{COINIT_APARTMENTTHREADED};
};

// A 25 x 25 memory surface that a cell is drawn on.
class Surface
{
  public:
    Surface() : m_screen(nullptr), m_dc(::CreateCompatibleDC(m_screen.get()))
    {
        // Made from the screen DC because a new memory DC holds a 1 x 1 monochrome bitmap, and a
        // bitmap compatible with that would lose the colours.
        m_bitmap.reset(::CreateCompatibleBitmap(m_screen.get(), 25, 25));
        m_old = ::SelectObject(m_dc, m_bitmap.get());
    }
    // The old bitmap goes back first, so m_bitmap is no longer selected when its own destructor
    // runs after this body.
    ~Surface()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

  private:
    common::WindowDc m_screen;
    HDC m_dc;
    common::UniqueBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

} // namespace

TEST_F(ImageControlTest, StartsWithoutAPictureAndKeepsTheOneItIsGiven)
{
    ImageControl image;
    EXPECT_FALSE(image.HasPicture());
    common::UniqueBitmap picture = FacePicture();
    ASSERT_TRUE(picture);
    image.SetPicture(std::move(picture));
    EXPECT_TRUE(image.HasPicture());
    image.SetPicture(common::UniqueBitmap());
    EXPECT_FALSE(image.HasPicture());
}

TEST_F(ImageControlTest, PaintsThePictureUnscaledOnItsContainersBackground)
{
    ImageControl image;
    image.SetPicture(FacePicture());
    Surface surface;
    common::UniqueBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
    image.Paint(surface.dc(), RECT{0, 0, 25, 25}, red.get());

    EXPECT_EQ(surface.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(9, 9), RGB(0xF0, 0xC0, 0x20));
    // This eye pins scale and origin: stretched to 25 pixels the spot would show about source
    // pixel (4, 5), and centred (3, 4), both plain face.
    EXPECT_EQ(surface.At(6, 7), RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(surface.At(22, 22), RGB(255, 0, 0)); // beyond the 19-pixel picture: not stretched over
}

// An empty image is transparent: what was drawn beneath it (a frame's border, say) stays whole.
TEST_F(ImageControlTest, WithoutAPictureDrawsNothing)
{
    ImageControl image;
    Surface surface;
    common::UniqueBrush blue(::CreateSolidBrush(RGB(0, 0, 255)));
    const RECT cell{0, 0, 25, 25};
    ::FillRect(surface.dc(), &cell, blue.get());
    const RECT border{0, 24, 25, 25};
    common::UniqueBrush black(::CreateSolidBrush(RGB(0, 0, 0)));
    ::FillRect(surface.dc(), &border, black.get());
    common::UniqueBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
    image.Paint(surface.dc(), cell, red.get());
    EXPECT_EQ(surface.At(9, 9), RGB(0, 0, 255));
    for (int x = 0; x < 25; ++x)
        EXPECT_EQ(surface.At(x, 24), RGB(0, 0, 0)) << x;
}
