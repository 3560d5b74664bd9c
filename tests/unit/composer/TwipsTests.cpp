#include "Twips.h"

#include <gtest/gtest.h>

namespace vestrel
{

struct TwipsCase
{
    double twips;
    int dpi;
    int pixels;
};

class TwipsConvert : public ::testing::TestWithParam<TwipsCase>
{
};

TEST_P(TwipsConvert, GivesThePixelsOfTheScreenDpi)
{
    EXPECT_EQ(Twips::Convert(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Twips, TwipsConvert,
                         ::testing::Values(TwipsCase{4650, 96, 310}, TwipsCase{3255, 96, 217},
                                           TwipsCase{4650, 144, 465}, TwipsCase{3255, 144, 326},
                                           TwipsCase{15, 96, 1}, TwipsCase{255, 96, 17},
                                           TwipsCase{240, 96, 16}, TwipsCase{0, 96, 0},
                                           TwipsCase{-120, 96, -8}, TwipsCase{7050, 120, 588}));

TEST(Twips, ReadsTheScreenDpiOnce)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(Twips::DpiX(), dpi);
    EXPECT_EQ(Twips::ToPixelsX(1440), dpi);
}

} // namespace vestrel
