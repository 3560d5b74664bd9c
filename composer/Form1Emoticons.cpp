// The emoticon palette of Form1: the 79 pictures, their loading at start-up, clicks, and the scrolling grid.
#include "Form1.h"

#include "EmoticonGrid.h"
#include "ImageControl.h"
#include "Pictures.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace vestrel
{
namespace
{

using Grid = EmoticonGrid;

// Every grid move places and shows or hides the pictures without painting; one redraw follows.
constexpr UINT kQuietPlacement =
    SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS;

void DeleteRegion(HRGN region)
{
    ::DeleteObject(region);
}
using UniqueRegion = Unique<HRGN, DeleteRegion>;

// The folder the message names and the pictures are read from: the program's own unless a test gave another.
std::wstring EmoticonFolderOf(const std::wstring& programFolder)
{
    return programFolder.empty() ? ProgramFolder() : programFolder;
}

} // namespace

void Form1::CreateImage1()
{
    // Reading and decoding the pictures takes about as long as creating the windows below, so a worker does
    // it meanwhile; the load sequence takes the pictures over in file order (Form1::LoadEmoticons).
    try
    {
        auto batch = std::make_shared<PictureBatch<kImage1Count>>(EmoticonFolderOf(programFolder));
        TakeImage1Pictures = [batch](std::array<UniqueBitmap, kImage1Count>& pictures) {
            return batch->Finish(pictures);
        };
    }
    catch (...)
    {
        TakeImage1Pictures = nullptr; // no worker: the load sequence decodes the files itself
    }

    // Every image is visible by design. Its window shows once the load sequence has decided (the visibility
    // pass shows the band, a failed load shows them all); the main window is hidden until then, so nothing
    // can tell the difference, and showing 9 windows costs far less than hiding 70.
    const int width = Twips::ToPixelsX(Grid::kCellSize);
    const int height = Twips::ToPixelsY(Grid::kCellSize);
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        image1Top[k] = static_cast<float>(Grid::DesignTop(k));
        const int x = Twips::ToPixelsX(Grid::Left(k));
        const int y = Twips::ToPixelsY(image1Top[k]);
        Image1[k] =
            ImageControl::Create(m_fIcons, kImage1FirstId + k, RECT{x, y, x + width, y + height}, false);
    }
}

void Form1::LoadEmoticons()
{
    const std::wstring folder = EmoticonFolderOf(programFolder);

    // Any failure abandons the rest: the pictures before the failing file stay, the others stay empty.
    HRESULT hr = S_OK;
    try
    {
        std::array<UniqueBitmap, kImage1Count> pictures;
        if (TakeImage1Pictures)
        {
            hr = TakeImage1Pictures(pictures);
            TakeImage1Pictures = nullptr;
        }
        else
        {
            PictureDecoder decoder;
            for (int n = 1; n <= Grid::kImageCount && SUCCEEDED(hr); ++n)
                hr = decoder.Load(EmoticonPath(folder, n), pictures[n - 1]);
        }
        for (int k = 0; k < Grid::kImageCount && pictures[k]; ++k)
        {
            if (!Image1[k])
            {
                hr = E_HANDLE;
                break;
            }
            ImageControl::SetPicture(Image1[k], std::move(pictures[k]));
        }
        if (SUCCEEDED(hr))
            VisibilityPass();
    }
    catch (...)
    {
        hr = E_FAIL;
    }

    if (FAILED(hr))
    {
        // The visibility pass has not run: every image keeps its design place and its visibility.
        for (HWND image : Image1)
            ::SetWindowPos(image, nullptr, 0, 0, 0, 0,
                           kQuietPlacement | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ShowMessage(L"Emoticons were not found.\r\nLocation should be: " + folder + L"\\Emoticons", L"Error:",
                    0);
        emoticonsEnabled = VARIANT_FALSE;
        ::EnableWindow(m_VScroll1, FALSE);
        return;
    }
    AddImage1Tips();
    emoticonsEnabled = VARIANT_TRUE;
}

// One tooltip for the grid names the shortcut of the picture under the pointer; hidden pictures get no mouse,
// so only the visible ones show theirs.
void Form1::AddImage1Tips()
{
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&classes);
    image1Tips = ::CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr, m_services.instance, nullptr);
    if (!image1Tips)
        return;
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT; // a click on a shown tip reaches the picture beneath
        tool.hwnd = m_fIcons;
        tool.uId = reinterpret_cast<UINT_PTR>(Image1[k]);
        tool.lpszText = const_cast<wchar_t*>(Grid::Shortcut(k));
        ::SendMessageW(image1Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        ImageControl::SetTooltip(Image1[k], image1Tips);
    }
}

void Form1::VisibilityPass()
{
    for (int i = 1; i <= Grid::kImageCount; ++i)
    {
        const int k = i - 1;
        const bool visible = Grid::InBand(image1Top[k]);
        // Only a change is passed on: telling a shown window to show costs as much as showing it.
        if (visible == ((::GetWindowLongW(Image1[k], GWL_STYLE) & WS_VISIBLE) != 0))
            continue;
        ::SetWindowPos(Image1[k], nullptr, 0, 0, 0, 0,
                       kQuietPlacement | SWP_NOMOVE | SWP_NOSIZE |
                           (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    RedrawImage1();
}

// Repaints the grid once: each visible picture paints its whole cell, and the frame paints only what lies
// between them (gaps, and the empty cells beside the last picture), so nothing is painted twice.
void Form1::RedrawImage1()
{
    if (!::IsWindowVisible(m_fIcons))
        return;
    // The band: every picture that moved or changed its visibility lies inside it, before or after the step.
    const int left = Twips::ToPixelsX(Grid::kFirstLeft);
    const int top = Twips::ToPixelsY(Grid::kFirstTop);
    const int right = Twips::ToPixelsX(Grid::Left(Grid::kColumns - 1) + Grid::kCellSize);
    const int bottom =
        Twips::ToPixelsY(Grid::kFirstTop + Grid::kRowPitch * (Grid::kRowsShown - 1) + Grid::kCellSize);
    UniqueRegion uncovered(::CreateRectRgn(left, top, right, bottom));
    for (HWND image : Image1)
    {
        if (!image || !::IsWindowVisible(image))
            continue;
        RECT cell{};
        ::GetWindowRect(image, &cell);
        ::MapWindowPoints(HWND_DESKTOP, m_fIcons, reinterpret_cast<POINT*>(&cell), 2);
        UniqueRegion covered(::CreateRectRgnIndirect(&cell));
        ::CombineRgn(uncovered.get(), uncovered.get(), covered.get(), RGN_DIFF);
        ::InvalidateRect(image, nullptr, FALSE);
    }
    ::RedrawWindow(m_fIcons, nullptr, uncovered.get(), RDW_INVALIDATE | RDW_NOCHILDREN);
    ::RedrawWindow(m_fIcons, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Form1::ScrollIcons(const short& newRow)
{
    const Grid::Step step = Grid::Decide(currentRow, newRow);
    if (step == Grid::Step::None)
        return;
    const float shift = static_cast<float>(Grid::Shift(step));
    for (int i = 1; i <= Grid::kImageCount; ++i)
    {
        const int k = i - 1;
        image1Top[k] += shift;
        ::SetWindowPos(Image1[k], nullptr, Twips::ToPixelsX(Grid::Left(k)), Twips::ToPixelsY(image1Top[k]), 0,
                       0, kQuietPlacement | SWP_NOSIZE);
    }
    VisibilityPass();
    currentRow = newRow;
}

void Form1::Image1_Click(short index)
{
    if (emoticonsEnabled == VARIANT_FALSE)
        return;
    const wchar_t* shortcut = Grid::Shortcut(index);
    if (!shortcut)
        return;
    InsertAtCursor(shortcut);
}

void Form1::VScroll1_Change()
{
    const short value = static_cast<short>(::GetScrollPos(m_VScroll1, SB_CTL));
    ScrollIcons(value);
    ::SetFocus(txtHidden());
}

void Form1::VScroll1_Scroll()
{
    const short value = static_cast<short>(::GetScrollPos(m_VScroll1, SB_CTL));
    ScrollIcons(value);
    ::SetFocus(txtHidden());
}

// Turns the scroll bar's raw notifications into its two events: an arrow or page click changes the value by
// one row and raises Change (nothing happens at either end), dragging the thumb raises Scroll at each
// position it passes, and releasing it raises Change at the final position.
void Form1::VScroll1_Message(WORD code)
{
    if (!::IsWindowEnabled(m_VScroll1))
        return;
    SCROLLINFO info{sizeof(info), SIF_ALL};
    if (!::GetScrollInfo(m_VScroll1, SB_CTL, &info))
        return;
    const int value = info.nPos;
    const auto setValue = [this](int next) { ::SetScrollPos(m_VScroll1, SB_CTL, next, TRUE); };
    const auto change = [&](int next) {
        next = std::clamp(next, info.nMin, info.nMax);
        if (next == value)
            return;
        setValue(next);
        VScroll1_Change();
    };
    switch (code)
    {
    case SB_LINEDOWN:
    case SB_PAGEDOWN: change(value + Grid::kScrollStep); break;
    case SB_LINEUP:
    case SB_PAGEUP: change(value - Grid::kScrollStep); break;
    case SB_TOP: change(info.nMin); break;
    case SB_BOTTOM: change(info.nMax); break;
    case SB_THUMBTRACK:
        setValue(std::clamp(info.nTrackPos, info.nMin, info.nMax));
        VScroll1_Scroll();
        break;
    case SB_THUMBPOSITION:
        setValue(std::clamp(info.nTrackPos, info.nMin, info.nMax));
        VScroll1_Change();
        break;
    case SB_ENDSCROLL:
        // A click at either end changes nothing and raises no event; the bar still gives the focus away.
        if (::GetFocus() == m_VScroll1)
            ::SetFocus(txtHidden());
        break;
    default: break;
    }
}

} // namespace vestrel
