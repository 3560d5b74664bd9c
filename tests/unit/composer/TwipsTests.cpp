/*
 * Checks twip conversion against a fixed table, then MonitorDpi against what the system itself
 * reports. The table needs no screen; the later tests read their expected values from the machine
 * they run on, so they hold at whatever DPI it has.
 */
#include "window/MonitorDpi.h"
#include "window/Twips.h"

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

// An inch is 1440 twips, so pixels are twips * dpi / 1440: 4650 * 96 / 1440 = 310. Two cases end
// on a half, 3255 at 144 (325.5) and 7050 at 120 (587.5); they expect 326 and 588, so truncation
// would fail.
INSTANTIATE_TEST_SUITE_P(Twips, TwipsConvert,
                         ::testing::Values(TwipsCase{4650, 96, 310}, TwipsCase{3255, 96, 217},
                                           TwipsCase{4650, 144, 465}, TwipsCase{3255, 144, 326},
                                           TwipsCase{15, 96, 1}, TwipsCase{255, 96, 17},
                                           TwipsCase{240, 96, 16}, TwipsCase{0, 96, 0},
                                           TwipsCase{-120, 96, -8}, TwipsCase{7050, 120, 588}));

TEST(MonitorDpi, TheSystemDpiIsTheScreens)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(MonitorDpi::System(), dpi);
    EXPECT_EQ(Twips::ToPixelsX(1440, MonitorDpi::System()), dpi);
}

// A window's DPI is what the system says of it where it can, and the system's DPI where it cannot.
TEST(MonitorDpi, AWindowsDpiIsTheOneTheSystemGivesIt)
{
    HWND window =
        ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up at run time, since a Windows without this function gives null here and the system
    // DPI is expected instead.
    const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const int expected = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : MonitorDpi::System();
    EXPECT_EQ(MonitorDpi::OfWindow(window), expected);
    EXPECT_GT(MonitorDpi::OfWindow(window), 0);
    ::DestroyWindow(window);
}

// The tooltips' font at a DPI: the same face, its height in proportion.
TEST(MonitorDpi, TheTooltipFontScalesWithTheDpi)
{
    const LOGFONTW atSystem = MonitorDpi::TooltipFont(MonitorDpi::System());
    const LOGFONTW atDouble = MonitorDpi::TooltipFont(2 * MonitorDpi::System());
    EXPECT_STREQ(atSystem.lfFaceName, atDouble.lfFaceName);
    // A height of zero would pass the doubling check below for nothing.
    EXPECT_NE(atSystem.lfHeight, 0);
    // Heights are whole numbers, so rounding may put the double one off.
    EXPECT_NEAR(atDouble.lfHeight, 2 * atSystem.lfHeight, 1);
}

} // namespace vestrel
