// The emoticon palette inside a real, hidden main window: loading from folders the tests make, clicking the
// pictures, and scrolling the grid through the scroll bar. What the tests read of the pictures they read as
// assistive technology does.
#include "AccessibleReader.h"
#include "palettes/EmoticonGrid.h"
#include "Form1.h"
#include "GifFixture.h"
#include "Pump.h"
#include "RecordingSender.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using vestrel::EmoticonGrid;
using vestrel::EmoticonName;
using vestrel::EmoticonShortcut;
using vestrel::Form1;
using vestrel::Form1Services;
using vestrel::testing::AccessibleReader;
using vestrel::testing::EmoticonFolder;

namespace
{

// A main window built against a picture folder of the test's making, with every message box recorded.
class EmoticonPalette : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(m_com.result())); }

    void Open(const EmoticonFolder& folder)
    {
        Form1Services services;
        services.instance = ::GetModuleHandleW(nullptr);
        services.createSender = [this](_Class1** created) {
            *created = &sender;
            sender.AddRef();
            return S_OK;
        };
        services.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& title,
                                     UINT style) {
            messages.push_back({owner, text, title, style});
            return IDOK;
        };
        services.emoticonsParent = folder.root();
        form = std::make_unique<Form1>(std::move(services));
        ASSERT_TRUE(form->Create());
    }
    void OpenWithAllPictures()
    {
        m_folder.WritePictures();
        Open(m_folder);
    }

    AccessibleReader Pictures() const { return AccessibleReader(form->fIcons()); }
    // The DPI the window was laid out at: its monitor's, as the system gives it.
    int Dpi() const { return vestrel::MonitorDpi::OfWindow(form->hwnd()); }
    std::vector<int> VisibleImages() const
    {
        const AccessibleReader pictures = Pictures();
        std::vector<int> visible;
        for (int k = 0; k < EmoticonGrid::kImageCount; ++k)
            if (!pictures.Child(k + 1).Invisible())
                visible.push_back(k);
        return visible;
    }
    // The pictures are unavailable until a complete load has set emoticonsEnabled.
    bool EmoticonsEnabled() const { return !Pictures().Child(1).Unavailable(); }
    // The grid row at the top of the band: the row of the first visible picture.
    short CurrentRow() const
    {
        const std::vector<int> visible = VisibleImages();
        return visible.empty() ? short(0) : static_cast<short>(visible.front() / EmoticonGrid::kColumns + 1);
    }
    // Which pictures a palette loading the same folder holds.
    static std::vector<bool> LoadedFrom(const EmoticonFolder& folder)
    {
        vestrel::EmoticonPalette palette(folder.root(), nullptr);
        palette.TakePictures();
        std::vector<bool> loaded;
        for (int k = 0; k < EmoticonGrid::kImageCount; ++k)
            loaded.push_back(palette.HasPicture(k));
        return loaded;
    }
    int LoadedPictures() const { return LoadedPictures(m_folder); }
    static int LoadedPictures(const EmoticonFolder& folder)
    {
        int loaded = 0;
        for (bool has : LoadedFrom(folder))
            loaded += has;
        return loaded;
    }
    // The place of an image inside the frame, in pixels.
    RECT PlaceOf(int k) const { return Pictures().PlaceOf(k + 1); }
    // Whether image k stands at a Top in twips of the frame.
    bool TopIs(int k, int twips) const { return PlaceOf(k).top == vestrel::Twips::ToPixelsY(twips, Dpi()); }
    // The grid's tooltip: the tooltip window the form owns; nullptr before there is one.
    HWND Tips() const
    {
        TipsSearch search{form->hwnd(), nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), FindTips, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    struct TipsSearch
    {
        HWND owner;
        HWND found;
    };
    static BOOL CALLBACK FindTips(HWND hwnd, LPARAM lParam)
    {
        auto* search = reinterpret_cast<TipsSearch*>(lParam);
        wchar_t name[64] = {};
        ::GetClassNameW(hwnd, name, 64);
        if (::GetWindow(hwnd, GW_OWNER) != search->owner || std::wstring(name) != TOOLTIPS_CLASSW)
            return TRUE;
        search->found = hwnd;
        return FALSE;
    }
    // A press and a release of the left button on the frame, at points of its client area.
    void Click(POINT down, POINT up) const
    {
        ::SendMessageW(form->fIcons(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        ::SendMessageW(form->fIcons(), WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }
    // A point inside the cell of image k, this far from its top-left corner.
    POINT InCell(int k, int dx = 5, int dy = 5) const
    {
        const RECT cell = PlaceOf(k);
        return POINT{cell.left + dx, cell.top + dy};
    }
    int ScrollValue() const { return ::GetScrollPos(form->VScroll1(), SB_CTL); }
    // What the scroll bar tells the form when it is clicked.
    void Arrow(WORD code)
    {
        ::SendMessageW(form->hwnd(), WM_VSCROLL, MAKEWPARAM(code, 0),
                       reinterpret_cast<LPARAM>(form->VScroll1()));
    }
    // The bar's value set from outside, then its Change event: ScrollIcons with that value.
    void ChangeTo(int value)
    {
        ::SetScrollPos(form->VScroll1(), SB_CTL, value, FALSE);
        form->VScroll1_Change();
    }
    // The wheel turned with the pointer at a point of the Emoticons frame's client area, as the system tells
    // the focused field, which passes it on to the form.
    void Wheel(int delta, POINT inFrame = POINT{20, 20})
    {
        ::ClientToScreen(form->fIcons(), &inFrame);
        HWND focus = ::GetFocus() ? ::GetFocus() : form->hwnd();
        ::SendMessageW(focus, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                       MAKELPARAM(inFrame.x, inFrame.y));
    }
    void EmptyName()
    {
        form->txtNickName().SetText(L"");
        form->txtNickName().SetSelStart(0);
    }
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> range;
        for (int k = first; k <= last; ++k)
            range.push_back(k);
        return range;
    }

    common::ComApartment m_com{COINIT_APARTMENTTHREADED};
    EmoticonFolder m_folder;
    vestrel::testing::RecordingSender sender;
    std::vector<vestrel::testing::Message> messages;
    std::unique_ptr<Form1> form;
};

std::wstring ExpectedMessage(const EmoticonFolder& folder)
{
    return L"Emoticons were not found.\r\nLocation should be: " + folder.root() + L"\\Emoticons";
}

} // namespace

// --- Loading ---------------------------------------------------------------------------------------------

TEST_F(EmoticonPalette, LoadsAllSeventyNinePicturesAndShowsTheFirstThreeRows)
{
    OpenWithAllPictures();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(EmoticonsEnabled());
    EXPECT_EQ(LoadedPictures(), 79);
    EXPECT_TRUE(::IsWindowEnabled(form->VScroll1()));
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(VisibleImages(), Range(0, 8));
    EXPECT_EQ(ScrollValue(), 1);
}

TEST_F(EmoticonPalette, FindsAFolderThatDiffersOnlyInLetterCase)
{
    EmoticonFolder capital(L"Emoticons");
    capital.WritePictures();
    Open(capital);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(EmoticonsEnabled());
    EXPECT_EQ(LoadedPictures(capital), 79);
}

TEST_F(EmoticonPalette, IgnoresFilesNumberedAboveSeventyNine)
{
    m_folder.WritePictures(1, 81);
    m_folder.Spoil(80);
    Open(m_folder);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(EmoticonsEnabled());
}

struct FailedLoad
{
    const char* name;
    bool makeFolder;
    int missing;    // 0: none
    int notPicture; // 0: none
    int loaded;     // pictures that stay: those before the failing file
};

class EmoticonPaletteFailure : public EmoticonPalette, public ::testing::WithParamInterface<FailedLoad>
{
};

TEST_P(EmoticonPaletteFailure, ReportsTheFolderAndKeepsThePicturesLoadedBefore)
{
    const FailedLoad& load = GetParam();
    EmoticonFolder folder(L"emoticons", load.makeFolder);
    if (load.makeFolder)
        folder.WritePictures();
    if (load.missing)
        folder.Remove(load.missing);
    if (load.notPicture)
        folder.Spoil(load.notPicture);
    Open(folder);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, ExpectedMessage(folder));
    EXPECT_EQ(messages[0].title, L"Error:");
    EXPECT_EQ(messages[0].style, 0u);
    EXPECT_EQ(messages[0].owner, nullptr) << "the message comes before the window";
    EXPECT_FALSE(::IsWindowVisible(form->hwnd()));

    EXPECT_FALSE(EmoticonsEnabled());
    EXPECT_FALSE(::IsWindowEnabled(form->VScroll1()));
    EXPECT_EQ(CurrentRow(), 1);
    const std::vector<bool> loaded = LoadedFrom(folder);
    for (int k = 0; k < EmoticonGrid::kImageCount; ++k)
        EXPECT_EQ(loaded[static_cast<size_t>(k)], k < load.loaded) << "image " << k;
    // The visibility pass never ran: every image keeps its design place and stays visible.
    EXPECT_EQ(VisibleImages(), Range(0, 78));
    EXPECT_TRUE(TopIs(78, 9600));
}

INSTANTIATE_TEST_SUITE_P(Folders, EmoticonPaletteFailure,
                         ::testing::Values(FailedLoad{"FolderMissing", false, 0, 0, 0},
                                           FailedLoad{"FileOneMissing", true, 1, 0, 0},
                                           FailedLoad{"OnlyFileFortyMissing", true, 40, 0, 39},
                                           FailedLoad{"FileFiveNotAPicture", true, 0, 5, 4},
                                           FailedLoad{"LastFileMissing", true, 79, 0, 78}),
                         [](const ::testing::TestParamInfo<FailedLoad>& info) { return info.param.name; });

TEST_F(EmoticonPalette, InsertsNothingAfterAFailedLoad)
{
    m_folder.WritePictures(1, 39);
    Open(m_folder);
    ::SendMessageW(form->fIcons(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    vestrel::testing::PumpFor(100);
    EXPECT_EQ(Tips(), nullptr) << "no tips without working pictures";
    EmptyName();
    for (short k = 0; k < 9; ++k)
        form->Image1_Click(k);
    Click(InCell(8), InCell(8));
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

// --- Clicking --------------------------------------------------------------------------------------------

TEST_F(EmoticonPalette, ClickOnImageEightInsertsItsShortcutAtTheCaret)
{
    OpenWithAllPictures();
    form->txtNickName().SetText(L"Sam");
    form->txtNickName().SetSelStart(1);
    form->Image1_Click(8);
    EXPECT_EQ(form->txtNickName().Text(), L"S<:o)am");
    EXPECT_EQ(form->txtNickName().SelStart(), 5);
}

TEST_F(EmoticonPalette, ClickThroughTheControlReachesTheFormAndLeavesTheFocus)
{
    OpenWithAllPictures();
    form->Show();
    EmptyName();
    ::SetFocus(form->txtHidden2());
    Click(InCell(4), InCell(4));
    EXPECT_EQ(form->txtNickName().Text(), L";)");
    EXPECT_EQ(::GetFocus(), form->txtHidden2());
}

TEST_F(EmoticonPalette, ClickOnEveryVisibleCellInsertsThatImagesShortcut)
{
    OpenWithAllPictures();
    for (int k = 0; k < 9; ++k)
    {
        EmptyName();
        Click(InCell(k, 12, 12), InCell(k, 12, 12));
        EXPECT_EQ(form->txtNickName().Text(), EmoticonShortcut(k)) << "image " << k;
    }
}

TEST_F(EmoticonPalette, ClickReleasedOutsideThePictureInsertsNothing)
{
    OpenWithAllPictures();
    EmptyName();
    Click(InCell(0), InCell(1)); // pressed on image 0, released over image 1
    Click(InCell(4), POINT{InCell(4).x + 40, InCell(4).y});
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

TEST_F(EmoticonPalette, ClickBesideThePicturesOrOnAHiddenOneInsertsNothing)
{
    OpenWithAllPictures();
    EmptyName();
    const RECT last = PlaceOf(2);
    Click(POINT{last.right + 2, last.top + 5}, POINT{last.right + 2, last.top + 5}); // between grid and bar
    Click(InCell(9), InCell(9)); // image 9 lies below the band, hidden
    EXPECT_EQ(form->txtNickName().Text(), L"");
    Arrow(SB_LINEDOWN);
    Click(InCell(3), InCell(3)); // the top row now holds image 3
    EXPECT_EQ(form->txtNickName().Text(), L":P");
}

TEST_F(EmoticonPalette, SecondClickGoesInAtTheCaretTheFirstLeft)
{
    OpenWithAllPictures();
    EmptyName();
    form->Image1_Click(0);
    form->Image1_Click(71);
    EXPECT_EQ(form->txtNickName().Text(), L":)(bah)");
}

TEST_F(EmoticonPalette, ClickBeforeTheFieldHadTheFocusGivesJustTheShortcut)
{
    OpenWithAllPictures();
    form->Image1_Click(21);
    EXPECT_EQ(form->txtNickName().Text(), L":@");
    EXPECT_EQ(form->txtNickName().SelStart(), 2);
}

TEST_F(EmoticonPalette, IgnoresAnIndexOutsideTheGrid)
{
    OpenWithAllPictures();
    EmptyName();
    form->Image1_Click(-1);
    form->Image1_Click(79);
    form->Image1_Click(1000);
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

TEST_F(EmoticonPalette, EveryPictureHasATooltipWithItsNameAndShortcut)
{
    OpenWithAllPictures();
    EXPECT_EQ(Tips(), nullptr) << "made just after the pointer first comes over the grid";
    ::SendMessageW(form->fIcons(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(Tips(), nullptr) << "not before the window has handled what waits for it";
    ASSERT_TRUE(vestrel::testing::PumpUntil([&] { return Tips() != nullptr; }));
    EXPECT_EQ(::SendMessageW(Tips(), TTM_GETTOOLCOUNT, 0, 0), 9) << "a tool for each picture that shows";
    EXPECT_STREQ(EmoticonName(0), L"Smile");
    const auto tipOf = [this](int k) {
        wchar_t text[64] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = form->fIcons();
        tool.uId = static_cast<UINT_PTR>(k);
        tool.lpszText = text;
        ::SendMessageW(Tips(), TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text);
    };
    const auto shows = [this](int k) {
        const std::vector<int> visible = VisibleImages();
        return std::find(visible.begin(), visible.end(), k) != visible.end();
    };
    // Each picture has its tip once the grid has moved it into view, and none while it is out of it.
    for (int k : {0, 8})
        EXPECT_EQ(tipOf(k), std::wstring(EmoticonName(k)) + L"  " + EmoticonShortcut(k)) << "image " << k;
    EXPECT_EQ(tipOf(9), L"");
    Arrow(SB_LINEDOWN);
    ASSERT_TRUE(shows(9) && shows(11) && !shows(0));
    for (int k : {9, 11})
        EXPECT_EQ(tipOf(k), std::wstring(EmoticonName(k)) + L"  " + EmoticonShortcut(k)) << "image " << k;
    EXPECT_EQ(tipOf(0), L"");
    EXPECT_EQ(::SendMessageW(Tips(), TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(VisibleImages().size()));
}

TEST_F(EmoticonPalette, TooltipsFollowThePicturesAsTheGridMoves)
{
    OpenWithAllPictures();
    ::SendMessageW(form->fIcons(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    ASSERT_TRUE(vestrel::testing::PumpUntil([&] { return Tips() != nullptr; }));
    const auto toolRect = [this](int k) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = form->fIcons();
        tool.uId = static_cast<UINT_PTR>(k);
        ::SendMessageW(Tips(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
        return tool.rect;
    };
    const auto same = [](const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; };
    const RECT none{};
    EXPECT_TRUE(same(toolRect(0), PlaceOf(0)));
    EXPECT_TRUE(same(toolRect(9), none)) << "a hidden picture has no tip";
    Arrow(SB_LINEDOWN);
    EXPECT_TRUE(same(toolRect(0), none));
    EXPECT_TRUE(same(toolRect(9), PlaceOf(9)));
    EXPECT_TRUE(same(toolRect(3), PlaceOf(3)));
}

// What the Emoticons frame shows: its client area as it paints itself into a memory surface.
class FramePrint
{
  public:
    explicit FramePrint(HWND frame) : m_screen(nullptr), m_dc(::CreateCompatibleDC(m_screen.get()))
    {
        ::GetClientRect(frame, &m_client);
        m_surface.reset(::CreateCompatibleBitmap(m_screen.get(), m_client.right, m_client.bottom));
        m_old = ::SelectObject(m_dc.get(), m_surface.get());
        ::SendMessageW(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc.get()), PRF_CLIENT);
    }
    FramePrint(const FramePrint&) = delete;
    FramePrint& operator=(const FramePrint&) = delete;
    ~FramePrint() { ::SelectObject(m_dc.get(), m_old); }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc.get(), x, y); }
    const RECT& client() const { return m_client; }

  private:
    common::WindowDc m_screen;
    common::UniqueMemoryDc m_dc;
    common::UniqueBitmap m_surface;
    HGDIOBJ m_old = nullptr;
    RECT m_client{};
};

TEST_F(EmoticonPalette, TheFrameDrawsTheVisiblePicturesOnItsBackground)
{
    OpenWithAllPictures();
    const FramePrint print(form->fIcons());
    const RECT first = PlaceOf(0);
    const RECT hidden = PlaceOf(9); // below the band: at the frame's bottom edge
    EXPECT_EQ(print.At(first.left, first.top), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(print.At(first.left + 9, first.top + 9), RGB(0xF0, 0xC0, 0x20));
    EXPECT_EQ(print.At(first.left + 6, first.top + 7), RGB(0x20, 0x20, 0x20));
    EXPECT_EQ(print.At(hidden.left + 9, hidden.top + 4), ::GetSysColor(COLOR_WINDOW));
}

// Without the folder no image has a picture, and the images of the fourth row, which reach over the frame's
// bottom edge, leave the border as the frame drew it.
TEST_F(EmoticonPalette, WithoutThePicturesTheFramesBottomBorderIsWhole)
{
    const EmoticonFolder noFolder(L"emoticons", false);
    Open(noFolder);
    const FramePrint print(form->fIcons());
    const int border = print.client().bottom - 1;
    const RECT fourthRow = PlaceOf(9);
    ASSERT_LT(fourthRow.top, border);
    ASSERT_GT(fourthRow.bottom, border) << "the fourth row reaches over the border";
    std::vector<int> gaps;
    for (int x = 0; x < print.client().right; ++x)
        if (print.At(x, border) != ::GetSysColor(COLOR_WINDOWTEXT))
            gaps.push_back(x);
    EXPECT_EQ(gaps, std::vector<int>{});
    EXPECT_EQ(print.At(fourthRow.left + 4, fourthRow.top + 4), ::GetSysColor(COLOR_WINDOW));
}

// --- The grid and its scroll bar -------------------------------------------------------------------------

TEST_F(EmoticonPalette, ImagesSitAtTheirDesignPlaces)
{
    OpenWithAllPictures();
    for (int k : {0, 1, 2, 8, 9, 78})
    {
        const RECT place = PlaceOf(k);
        EXPECT_EQ(place.left, vestrel::Twips::ToPixelsX(EmoticonGrid::Left(k), Dpi())) << k;
        EXPECT_EQ(place.top, vestrel::Twips::ToPixelsY(EmoticonGrid::DesignTop(k), Dpi())) << k;
        EXPECT_EQ(place.right - place.left, vestrel::Twips::ToPixelsX(375, Dpi())) << k;
    }
    EXPECT_TRUE(TopIs(0, 240));
    EXPECT_TRUE(TopIs(78, 9600));
}

TEST_F(EmoticonPalette, OneStepDownShowsRowsTwoToFour)
{
    OpenWithAllPictures();
    Arrow(SB_LINEDOWN);
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(ScrollValue(), 2);
    EXPECT_EQ(VisibleImages(), Range(3, 11));
    EXPECT_TRUE(TopIs(0, -120));
    EXPECT_TRUE(TopIs(9, 960));
    EXPECT_EQ(PlaceOf(9).top, vestrel::Twips::ToPixelsY(960, Dpi()));
    EXPECT_EQ(PlaceOf(0).top, vestrel::Twips::ToPixelsY(-120, Dpi()));
}

TEST_F(EmoticonPalette, TwentyFourStepsDownShowTheLastPictureAloneInItsRow)
{
    OpenWithAllPictures();
    for (int i = 0; i < 24; ++i)
        Arrow(SB_LINEDOWN);
    EXPECT_EQ(CurrentRow(), 25);
    EXPECT_EQ(VisibleImages(), Range(72, 78));
    EXPECT_TRUE(TopIs(78, 960));
    EXPECT_TRUE(TopIs(72, 240));
    EXPECT_EQ(PlaceOf(78).left, vestrel::Twips::ToPixelsX(240, Dpi()));
}

// The walk to the bottom and back, one arrow click at a time: value before, row before, row after.
TEST_F(EmoticonPalette, WalkToTheBottomAndBackFollowsTheRowLimits)
{
    OpenWithAllPictures();
    const struct
    {
        WORD arrow;
        int valueAfter;
        short rowAfter;
    } walk[] = {
        {SB_LINEDOWN, 25, 25}, // from 24: the last move down
        {SB_LINEDOWN, 26, 25}, // nothing
        {SB_LINEDOWN, 27, 25}, // nothing
        {SB_LINEDOWN, 27, 25}, // the bar is at its end: no change at all
        {SB_LINEUP, 26, 25},   // nothing
        {SB_LINEUP, 25, 25},   // nothing
        {SB_LINEUP, 24, 24},   // the first move back up
    };
    for (int i = 0; i < 23; ++i)
        Arrow(SB_LINEDOWN);
    ASSERT_EQ(CurrentRow(), 24);
    ASSERT_EQ(ScrollValue(), 24);
    for (const auto& step : walk)
    {
        Arrow(step.arrow);
        EXPECT_EQ(ScrollValue(), step.valueAfter);
        EXPECT_EQ(CurrentRow(), step.rowAfter) << "at value " << step.valueAfter;
    }
    EXPECT_EQ(VisibleImages(), Range(69, 77));
    for (int i = 0; i < 30; ++i)
        Arrow(SB_PAGEUP);
    EXPECT_EQ(ScrollValue(), 1);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(VisibleImages(), Range(0, 8));
    EXPECT_TRUE(TopIs(0, 240));
}

TEST_F(EmoticonPalette, PageClicksMoveOneRowLikeArrows)
{
    OpenWithAllPictures();
    Arrow(SB_PAGEDOWN);
    Arrow(SB_PAGEDOWN);
    EXPECT_EQ(ScrollValue(), 3);
    EXPECT_EQ(CurrentRow(), 3);
    Arrow(SB_PAGEUP);
    EXPECT_EQ(CurrentRow(), 2);
}

TEST_F(EmoticonPalette, RequestTwoOrMoreAwayChangesNothing)
{
    OpenWithAllPictures();
    ChangeTo(3);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(VisibleImages(), Range(0, 8));
    ChangeTo(1);
    EXPECT_EQ(CurrentRow(), 1);

    // The bar's value jumps ahead (a thumb dragged past a position) and stays apart from the grid.
    ChangeTo(5);
    EXPECT_EQ(CurrentRow(), 1);
    Arrow(SB_LINEUP); // 4: still three away
    EXPECT_EQ(CurrentRow(), 1);
    Arrow(SB_LINEUP); // 3
    Arrow(SB_LINEUP); // 2: one away, the grid moves again
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(VisibleImages(), Range(3, 11));
}

TEST_F(EmoticonPalette, StepUpAtTheFirstRowChangesNothing)
{
    OpenWithAllPictures();
    // The bar's minimum is 1, so no event asks for row 0; the palette itself refuses it too.
    vestrel::EmoticonPalette palette(m_folder.root(), nullptr);
    palette.SetCurrentRow(1);
    palette.ScrollIcons(0);
    EXPECT_EQ(palette.currentRow(), 1);
    EXPECT_EQ(palette.Top(0), 240.0f);
    Arrow(SB_LINEUP);
    EXPECT_EQ(ScrollValue(), 1);
    EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(EmoticonPalette, ScrollDuringADragMovesAndTheChangeAtTheSameValueDoesNothing)
{
    OpenWithAllPictures();
    ::SetScrollPos(form->VScroll1(), SB_CTL, 2, FALSE);
    form->VScroll1_Scroll();
    EXPECT_EQ(CurrentRow(), 2);
    form->VScroll1_Change();
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_TRUE(TopIs(0, -120));
}

TEST_F(EmoticonPalette, BandBoundsAreStrictInTheVisibilityPass)
{
    // The fourth row stands exactly at the band's lower bound, 1320, and is hidden; the band's own rule at
    // both bounds is EmoticonGrid::InBand's.
    m_folder.WritePictures();
    vestrel::EmoticonPalette palette(m_folder.root(), nullptr);
    ASSERT_EQ(palette.TakePictures(), S_OK);
    EXPECT_EQ(palette.Top(9), 1320.0f);
    EXPECT_FALSE(palette.Visible(9));
    EXPECT_TRUE(palette.Visible(8));
    palette.SetCurrentRow(1);
    palette.ScrollIcons(2);
    EXPECT_EQ(palette.Top(9), 960.0f);
    EXPECT_TRUE(palette.Visible(9));
    EXPECT_EQ(palette.Top(0), -120.0f);
    EXPECT_FALSE(palette.Visible(0));
}

TEST_F(EmoticonPalette, FocusGoesToTheHiddenFieldAfterEveryScrollBarEvent)
{
    OpenWithAllPictures();
    form->Show();
    for (WORD code : {WORD(SB_LINEDOWN), WORD(SB_LINEUP), WORD(SB_PAGEDOWN)})
    {
        ::SetFocus(form->txtNickName().hwnd());
        Arrow(code);
        EXPECT_EQ(::GetFocus(), form->txtHidden()) << code;
    }
    ::SetFocus(form->VScroll1());
    form->VScroll1_Scroll();
    EXPECT_EQ(::GetFocus(), form->txtHidden());
    // A click at the top end changes nothing; the bar still does not keep the focus.
    while (ScrollValue() > 1)
        Arrow(SB_LINEUP);
    ::SetFocus(form->VScroll1());
    Arrow(SB_LINEUP);
    Arrow(SB_ENDSCROLL);
    EXPECT_EQ(::GetFocus(), form->txtHidden());
}

// Each paint of the frame, and the pictures in view that lie in the part it repaints.
struct FramePaints
{
    std::vector<RECT> areas;
    static LRESULT CALLBACK Count(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data)
    {
        RECT area{};
        if (message == WM_PAINT && ::GetUpdateRect(hwnd, &area, FALSE))
            reinterpret_cast<FramePaints*>(data)->areas.push_back(area);
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
};

TEST_F(EmoticonPalette, OneStepRepaintsEachVisiblePictureOnce)
{
    OpenWithAllPictures();
    form->Show();
    ::UpdateWindow(form->hwnd());
    vestrel::testing::Pump();
    FramePaints paints;
    ::SetWindowSubclass(form->fIcons(), FramePaints::Count, 1, reinterpret_cast<DWORD_PTR>(&paints));
    Arrow(SB_LINEDOWN);
    vestrel::testing::Pump();
    ::RemoveWindowSubclass(form->fIcons(), FramePaints::Count, 1);
    ASSERT_EQ(paints.areas.size(), 1u) << "one paint of the frame";
    int repainted = 0;
    for (int k : VisibleImages())
    {
        const RECT place = PlaceOf(k);
        RECT overlap{};
        repainted += ::IntersectRect(&overlap, &place, &paints.areas[0]) ? 1 : 0;
    }
    EXPECT_EQ(repainted, 9);
}

// --- The mouse wheel -------------------------------------------------------------------------------------

struct WheelCase
{
    const char* name;
    std::vector<int> deltas;
    short row;
};

class WheelOverTheGrid : public EmoticonPalette, public ::testing::WithParamInterface<WheelCase>
{
};

// Each notch moves the grid a row through the scroll bar's value, and the focus goes as for an arrow click.
TEST_P(WheelOverTheGrid, MovesARowANotchThroughTheScrollBar)
{
    OpenWithAllPictures();
    form->Show();
    ::SetFocus(form->txtNickName().hwnd());
    for (int delta : GetParam().deltas)
        Wheel(delta);
    EXPECT_EQ(CurrentRow(), GetParam().row);
    EXPECT_EQ(ScrollValue(), GetParam().row);
    EXPECT_EQ(::GetFocus(), GetParam().row == 1 ? form->txtNickName().hwnd() : form->txtHidden());
}

INSTANTIATE_TEST_SUITE_P(Deltas, WheelOverTheGrid,
                         ::testing::Values(WheelCase{"OneNotchDown", {-120}, 2},
                                           WheelCase{"ThreeFortiesMakeOneNotch", {-40, -40, -40}, 2},
                                           WheelCase{"TwoFortiesMakeNone", {-40, -40}, 1},
                                           WheelCase{"ThreeNotchesAtOnce", {-360}, 4},
                                           WheelCase{"DownThenUp", {-120, -120, 120}, 2},
                                           WheelCase{"UpAtRowOne", {120}, 1}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST_F(EmoticonPalette, WheelFollowsTheScrollBarsLimitsAtTheBottom)
{
    OpenWithAllPictures();
    form->Show();
    for (int i = 0; i < 30; ++i)
        Wheel(-120);
    EXPECT_EQ(CurrentRow(), EmoticonGrid::kLastTopRow);
    EXPECT_EQ(ScrollValue(), 27);
    // The bar's last two values leave the grid at row 25 on the way back, as for its arrows.
    Wheel(120);
    Wheel(120);
    EXPECT_EQ(CurrentRow(), EmoticonGrid::kLastTopRow);
    Wheel(120);
    EXPECT_EQ(CurrentRow(), EmoticonGrid::kLastTopRow - 1);
}

TEST_F(EmoticonPalette, WheelBesideTheGridMovesNothing)
{
    OpenWithAllPictures();
    form->Show();
    ::SetFocus(form->txtNickName().hwnd());
    RECT frame{};
    ::GetClientRect(form->fIcons(), &frame);
    Wheel(-120, POINT{frame.right + 10, 5});
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}

TEST_F(EmoticonPalette, WheelDoesNothingWhenThePicturesDidNotLoad)
{
    m_folder.WritePictures(1, 39);
    Open(m_folder);
    form->Show();
    ::SetFocus(form->txtNickName().hwnd());
    Wheel(-120);
    EXPECT_EQ(ScrollValue(), 1);
    EXPECT_EQ(VisibleImages(), Range(0, 78));
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}
