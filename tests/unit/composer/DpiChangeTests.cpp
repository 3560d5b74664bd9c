// The window at another DPI: a change of DPI lays everything out as a window made at that DPI, keeps what the
// user has done, and leaves no GDI object behind. Real windows of real Form1s, told of the change as the
// system tells them (WM_DPICHANGED with the suggested rectangle).
#include "ComposerFixture.h"
#include "PixelBitmap.h"
#include "window/Layout.h"
#include "window/Twips.h"

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vestrel::testing
{
namespace
{

constexpr int kStartDpi = 96;
constexpr const wchar_t* kName = L"(!FB)Sam\u00B7$4 :) (!FI)and (co) a longer name that wraps";

// The font a window draws its text in, as it would be made again.
LOGFONTW FontOf(HWND hwnd)
{
    LOGFONTW font{};
    if (const auto handle = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)))
        ::GetObjectW(handle, sizeof font, &font);
    return font;
}

// The tooltip that the window's tips share: an owned pop-up of the tooltip class.
struct TooltipSearch
{
    HWND owner;
    HWND found;

    static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam)
    {
        auto& search = *reinterpret_cast<TooltipSearch*>(lParam);
        wchar_t name[64] = {};
        ::GetClassNameW(hwnd, name, 64);
        if (::GetWindow(hwnd, GW_OWNER) != search.owner || ::lstrcmpiW(name, TOOLTIPS_CLASSW) != 0)
            return TRUE;
        search.found = hwnd;
        return FALSE;
    }
};

HWND SharedTooltipOf(HWND form)
{
    TooltipSearch search{form, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), TooltipSearch::Visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pointer over the window and one of its palettes: the tooltip takes its look when the pointer first
// comes over the window, and the palettes' tips come just after the first mouse move over a palette.
void PointAt(const Form1& form)
{
    ::SendMessageW(form.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form.hwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    ::SendMessageW(form.fColour(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    PumpUntil([&] { return SharedTooltipOf(form.hwnd()) != nullptr; });
}

// Everything of a window that its DPI decides: the outer size, each control's place and font, the places of
// the windowless items, the preview's place, the tooltip's font and wrap width, and what the frames, the form
// and the preview draw.
struct Look
{
    SIZE outer{};
    std::vector<RECT> controls;
    std::vector<LOGFONTW> fonts;
    std::vector<RECT> swatches;
    std::vector<RECT> cells;
    RECT credit{};
    RECT preview{};
    LONG tooltipFontHeight = 0;
    LRESULT tooltipWidth = 0;
    std::vector<std::vector<std::uint32_t>> pictures;
};

Look LookOf(const Form1& form)
{
    Look look;
    RECT outer{};
    ::GetWindowRect(form.hwnd(), &outer);
    look.outer = SIZE{outer.right - outer.left, outer.bottom - outer.top};
    for (const ControlRow& row : kControls)
    {
        HWND control = form.Control(row.id);
        look.controls.push_back(RectIn(control, ::GetParent(control)));
        look.fonts.push_back(FontOf(control));
    }
    const AccessibleReader swatches(form.fColour());
    for (LONG i = 1; i <= swatches.Count(); ++i)
        look.swatches.push_back(swatches.PlaceOf(i));
    const AccessibleReader cells(form.fIcons());
    for (LONG i = 1; i <= cells.Count(); ++i)
        look.cells.push_back(cells.PlaceOf(i));
    look.credit = AccessibleReader(form.hwnd()).PlaceOf(1);
    HWND preview = ::GetDlgItem(form.hwnd(), kPreviewId);
    look.preview = RectIn(preview, form.hwnd());
    PointAt(form);
    HWND tips = SharedTooltipOf(form.hwnd());
    look.tooltipFontHeight = FontOf(tips).lfHeight;
    look.tooltipWidth = ::SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0);
    for (HWND drawn : {form.hwnd(), form.Control(kFFontStylesId), form.fColour(), form.fIcons(), preview})
        look.pictures.push_back(PrintedPixels(drawn));
    return look;
}

void ExpectSameLook(const Look& changed, const Look& fresh)
{
    EXPECT_EQ(changed.outer.cx, fresh.outer.cx);
    EXPECT_EQ(changed.outer.cy, fresh.outer.cy);
    ASSERT_EQ(changed.controls.size(), fresh.controls.size());
    for (size_t i = 0; i < changed.controls.size(); ++i)
    {
        EXPECT_TRUE(::EqualRect(&changed.controls[i], &fresh.controls[i])) << "control " << kControls[i].id;
        EXPECT_EQ(changed.fonts[i].lfHeight, fresh.fonts[i].lfHeight) << "control " << kControls[i].id;
        EXPECT_EQ(changed.fonts[i].lfWeight, fresh.fonts[i].lfWeight) << "control " << kControls[i].id;
        EXPECT_STREQ(changed.fonts[i].lfFaceName, fresh.fonts[i].lfFaceName) << "control " << kControls[i].id;
    }
    ASSERT_EQ(changed.swatches.size(), fresh.swatches.size());
    for (size_t i = 0; i < changed.swatches.size(); ++i)
        EXPECT_TRUE(::EqualRect(&changed.swatches[i], &fresh.swatches[i])) << "Label" << i + 1;
    ASSERT_EQ(changed.cells.size(), fresh.cells.size());
    for (size_t i = 0; i < changed.cells.size(); ++i)
        EXPECT_TRUE(::EqualRect(&changed.cells[i], &fresh.cells[i])) << "Image1(" << i << ")";
    EXPECT_TRUE(::EqualRect(&changed.credit, &fresh.credit));
    EXPECT_TRUE(::EqualRect(&changed.preview, &fresh.preview));
    EXPECT_EQ(changed.tooltipFontHeight, fresh.tooltipFontHeight);
    EXPECT_EQ(changed.tooltipWidth, fresh.tooltipWidth);
    const char* drawn[] = {"the form", "fFS", "fColour", "fIcons", "the preview"};
    ASSERT_EQ(changed.pictures.size(), fresh.pictures.size());
    for (size_t i = 0; i < changed.pictures.size(); ++i)
        EXPECT_TRUE(changed.pictures[i] == fresh.pictures[i]) << drawn[i] << " draws otherwise";
}

// A window that starts at 96 DPI with a name typed, part of it selected, and the grid a row down.
class DpiChange : public ComposerFixture, public ::testing::WithParamInterface<int>
{
  protected:
    DpiChange() { dpi = kStartDpi; }

    void SetUp() override
    {
        ComposerFixture::SetUp();
        Prepare(*form);
    }

    void TearDown() override
    {
        fresh.reset();
        ComposerFixture::TearDown();
    }

    // What a user leaves in a window: the pointer has been over it, the name, a selection in it, the grid one
    // row down.
    static void Prepare(const Form1& window)
    {
        PointAt(window);
        window.txtNickName().SetText(kName);
        ::SendMessageW(window.txtNickName().hwnd(), EM_SETSEL, 5, 8);
        ::SendMessageW(window.hwnd(), WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(window.VScroll1()));
    }

    // A second window, made at a DPI, with the same done in it.
    const Form1& FreshAt(int freshDpi)
    {
        fresh = MakeAt(freshDpi);
        Prepare(*fresh);
        return *fresh;
    }

    std::unique_ptr<Form1> fresh;
};

TEST_P(DpiChange, LaysTheWindowOutAsAWindowMadeAtTheNewDpi)
{
    ChangeDpi(form->hwnd(), kStartDpi, GetParam());
    ExpectSameLook(LookOf(*form), LookOf(FreshAt(GetParam())));
}

TEST_P(DpiChange, AndBackLaysTheWindowOutAsItWas)
{
    const Look before = LookOf(*form);
    ChangeDpi(form->hwnd(), kStartDpi, GetParam());
    ChangeDpi(form->hwnd(), GetParam(), kStartDpi);
    ExpectSameLook(LookOf(*form), before);
}

TEST_P(DpiChange, KeepsTheNameItsSelectionAndTheGridRow)
{
    const int row = ::GetScrollPos(form->VScroll1(), SB_CTL);
    const AccessibleReader cells(form->fIcons());
    ASSERT_TRUE(cells.Child(1).Invisible()) << "the grid is a row down";
    ChangeDpi(form->hwnd(), kStartDpi, GetParam());
    EXPECT_EQ(form->txtNickName().Text(), kName);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(form->txtNickName().hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, 8u);
    EXPECT_EQ(::GetScrollPos(form->VScroll1(), SB_CTL), row);
    EXPECT_TRUE(cells.Child(1).Invisible());
    EXPECT_FALSE(cells.Child(4).Invisible());
    EXPECT_TRUE(cells.Child(13).Invisible());
}

TEST_P(DpiChange, TakesThePlaceTheSystemSuggests)
{
    RECT suggested{200, 150, 200 + 10, 150 + 10}; // a size the system would not give: the table's holds
    ::SendMessageW(form->hwnd(), WM_DPICHANGED, MAKEWPARAM(GetParam(), GetParam()),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    ::GetWindowRect(form->hwnd(), &outer);
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(outer.top, 150);
    EXPECT_EQ(outer.right - outer.left, Twips::ToPixelsX(4650, GetParam()));
    EXPECT_EQ(outer.bottom - outer.top, Twips::ToPixelsY(3255, GetParam()));
}

// Windows 10 asks for the outer size before it suggests a place; the answer is the table's at the new DPI.
TEST_P(DpiChange, NamesItsOuterSizeAtTheNewDpiWhenAsked)
{
    SIZE size{1, 1};
    EXPECT_TRUE(::SendMessageW(form->hwnd(), MonitorDpi::kGetDpiScaledSize, static_cast<WPARAM>(GetParam()),
                               reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, Twips::ToPixelsX(4650, GetParam()));
    EXPECT_EQ(size.cy, Twips::ToPixelsY(3255, GetParam()));
}

TEST_P(DpiChange, LeavesNoGdiObjectBehindAfterTenChanges)
{
    // Each change is followed by everything drawn: the preview through its own buffered paint, the rest
    // printed. The window stays hidden, so the system's own objects for a shown window (its surfaces, the
    // device contexts of its repaints) do not come and go with the changes.
    HWND preview = ::GetDlgItem(form->hwnd(), kPreviewId);
    EXPECT_EQ(GdiObjectsLeftByDpiRoundTrips(form->hwnd(), kStartDpi, GetParam(),
                                            [&] {
                                                ::InvalidateRect(preview, nullptr, FALSE);
                                                ::SendMessageW(preview, WM_PAINT, 0, 0);
                                                LookOf(*form);
                                            }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Dpis, DpiChange, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

// The window starts at the DPI of the monitor it starts on, whatever the system's.
class StartDpi : public ComposerFixture, public ::testing::WithParamInterface<int>
{
  protected:
    StartDpi() { dpi = GetParam(); }
};

TEST_P(StartDpi, LaysTheWindowOutAtItsMonitorsDpi)
{
    RECT outer{};
    ::GetWindowRect(form->hwnd(), &outer);
    EXPECT_EQ(outer.right - outer.left, Twips::ToPixelsX(4650, dpi));
    EXPECT_EQ(outer.bottom - outer.top, Twips::ToPixelsY(3255, dpi));
    for (const ControlRow& row : kControls)
    {
        HWND control = form->Control(row.id);
        const RECT place = RectIn(control, ::GetParent(control));
        const RECT expected = Twips::ToPixelsRect(row.left, row.top, row.width, row.height, dpi);
        EXPECT_TRUE(::EqualRect(&place, &expected)) << "control " << row.id;
    }
    EXPECT_EQ(FontOf(form->txtNickName().hwnd()).lfHeight, -Twips::ToPixelsY(160, dpi));
    EXPECT_EQ(FontOf(form->Control(kCmdBoldId)).lfHeight, -Twips::ToPixelsY(165, dpi));
}

INSTANTIATE_TEST_SUITE_P(Dpis, StartDpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
} // namespace vestrel::testing
