// The emoticon palette of Form1: the 79 pictures, their loading at start-up, clicks, and the scrolling grid.
#include "Form1.h"

#include "EmoticonGrid.h"
#include "Pictures.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>

namespace vestrel
{
namespace
{

using Grid = EmoticonGrid;

// The folder the message names and the pictures are read from: the program's own unless a test gave another.
std::wstring EmoticonFolderOf(const std::wstring& programFolder)
{
    return programFolder.empty() ? ProgramFolder() : programFolder;
}

} // namespace

void Form1::CreateImage1()
{
    // Reading and decoding the pictures takes about as long as building the rest of the window, so a worker
    // does it meanwhile; the load sequence takes the pictures over in file order (Form1::LoadEmoticons).
    try
    {
        auto batch = std::make_shared<PictureBatch<kImage1Count>>(EmoticonFolderOf(programFolder));
        TakeImage1Pictures = [batch](std::array<common::UniqueBitmap, kImage1Count>& pictures) {
            return batch->Finish(pictures);
        };
    }
    catch (...)
    {
        TakeImage1Pictures = nullptr; // no worker: the load sequence decodes the files itself
    }

    // Every image is visible at its design place until the load sequence has decided.
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        image1Top[k] = static_cast<float>(Grid::DesignTop(k));
        image1Visible[k] = true;
    }
}

RECT Form1::Image1Rect(int k) const
{
    if (k < 0 || k >= Grid::kImageCount)
        return RECT{};
    const int x = Twips::ToPixelsX(Grid::Left(k));
    const int y = Twips::ToPixelsY(image1Top[k]);
    return RECT{x, y, x + Twips::ToPixelsX(Grid::kCellSize), y + Twips::ToPixelsY(Grid::kCellSize)};
}

// Where cells overlap by their one-pixel edge, the image of the higher index lies on top, as the later of
// two sibling windows would.
int Form1::Image1At(POINT at) const
{
    for (int k = Grid::kImageCount - 1; k >= 0; --k)
    {
        if (!image1Visible[k])
            continue;
        const RECT cell = Image1Rect(k);
        if (::PtInRect(&cell, at))
            return k;
    }
    return -1;
}

LRESULT Form1::Image1State(int k) const
{
    if (k < 0 || k >= Grid::kImageCount)
        return 0;
    const RECT cell = Image1Rect(k);
    const int flags = (image1Visible[k] ? 1 : 0) | (Image1[k].HasPicture() ? 2 : 0);
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(flags | (cell.left << 2)),
                                         static_cast<WORD>(static_cast<short>(cell.top))));
}

void Form1::LoadEmoticons()
{
    const std::wstring folder = EmoticonFolderOf(programFolder);

    // Any failure abandons the rest: the pictures before the failing file stay, the others stay empty.
    HRESULT hr = S_OK;
    try
    {
        std::array<common::UniqueBitmap, kImage1Count> pictures;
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
            Image1[k].SetPicture(std::move(pictures[k]));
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
        RedrawImage1();
        ShowMessage(L"Emoticons were not found.\r\nLocation should be: " + folder + L"\\Emoticons", L"Error:",
                    0);
        emoticonsEnabled = VARIANT_FALSE;
        ::EnableWindow(m_VScroll1, FALSE);
        return;
    }
    emoticonsEnabled = VARIANT_TRUE;
}

// One tooltip for the grid names the shortcut of the picture under the pointer: one tool per image, over its
// cell while it is visible and nowhere while it is hidden. The frame passes the pointer's moves on to it. It
// is made when the pointer first comes over the grid of a complete load, so start-up does not wait for it.
void Form1::AddImage1Tips()
{
    if (image1Tips)
        return;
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
        tool.uFlags = TTF_TRANSPARENT; // a click on a shown tip reaches the picture beneath
        tool.hwnd = m_fIcons;
        tool.uId = static_cast<UINT_PTR>(k);
        image1TipRects[k] = image1Visible[k] ? Image1Rect(k) : RECT{};
        tool.rect = image1TipRects[k];
        tool.lpszText = const_cast<wchar_t*>(Grid::Shortcut(k));
        ::SendMessageW(image1Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Moves the tools of the images that moved, appeared or went.
void Form1::PlaceImage1Tips()
{
    if (!image1Tips)
        return;
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        const RECT place = image1Visible[k] ? Image1Rect(k) : RECT{};
        if (::EqualRect(&place, &image1TipRects[k]))
            continue;
        image1TipRects[k] = place;
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = m_fIcons;
        tool.uId = static_cast<UINT_PTR>(k);
        tool.rect = place;
        ::SendMessageW(image1Tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Form1::VisibilityPass()
{
    for (int i = 1; i <= Grid::kImageCount; ++i)
    {
        const int k = i - 1;
        image1Visible[k] = Grid::InBand(image1Top[k]);
    }
    PlaceImage1Tips();
    RedrawImage1();
}

// Repaints the grid once: the band, where every picture that moved or changed its visibility lies before
// and after the step.
void Form1::RedrawImage1()
{
    if (!::IsWindowVisible(m_fIcons))
        return;
    const int left = Twips::ToPixelsX(Grid::kFirstLeft);
    const int top = Twips::ToPixelsY(Grid::kFirstTop);
    const int right = Twips::ToPixelsX(Grid::Left(Grid::kColumns - 1) + Grid::kCellSize);
    const int bottom =
        Twips::ToPixelsY(Grid::kFirstTop + Grid::kRowPitch * (Grid::kRowsShown - 1) + Grid::kCellSize);
    const RECT band{left, top, right, bottom};
    ::InvalidateRect(m_fIcons, &band, FALSE);
    ::UpdateWindow(m_fIcons);
}

// Draws the visible images over the frame, each on the frame's background, in index order, so that where
// cells overlap the higher index lies on top.
void Form1::PaintImage1(HDC dc)
{
    RECT dirty{};
    if (::GetClipBox(dc, &dirty) == ERROR)
        ::GetClientRect(m_fIcons, &dirty);
    const HBRUSH background = ::GetSysColorBrush(COLOR_WINDOW);
    for (int k = 0; k < Grid::kImageCount; ++k)
    {
        if (!image1Visible[k])
            continue;
        const RECT cell = Image1Rect(k);
        RECT overlap{};
        if (!::IntersectRect(&overlap, &cell, &dirty))
            continue;
        Image1[k].Paint(dc, cell, background);
        ++image1Paints;
    }
}

// A click is reported on release over the image it was pressed on, as a button does; the focus stays where
// it was, since the frame never takes it.
void Form1::Image1_Mouse(const MSG& mouse)
{
    if (!image1Tips && emoticonsEnabled != VARIANT_FALSE && mouse.message == WM_MOUSEMOVE)
        AddImage1Tips();
    if (image1Tips && mouse.message != WM_CAPTURECHANGED)
    {
        MSG relayed = mouse;
        const DWORD at = ::GetMessagePos();
        relayed.pt = POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
        ::SendMessageW(image1Tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    const POINT at{GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam)};
    switch (mouse.message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        image1Pressed = Image1At(at);
        if (image1Pressed >= 0)
            ::SetCapture(m_fIcons);
        break;
    case WM_LBUTTONUP: {
        const int pressed = image1Pressed;
        image1Pressed = -1;
        if (::GetCapture() == m_fIcons)
            ::ReleaseCapture();
        if (pressed < 0 || !image1Visible[pressed])
            break;
        const RECT cell = Image1Rect(pressed);
        if (::PtInRect(&cell, at))
            Image1_Click(static_cast<short>(pressed));
        break;
    }
    case WM_CAPTURECHANGED: image1Pressed = -1; break;
    default: break;
    }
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
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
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
