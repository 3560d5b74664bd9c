// The third floor of the start-up benchmark: a plain program that does the work Vestrel must do at start-up,
// without the program's structure. One window procedure for the form and one for the frames, globals, no
// tables of controls, no palettes or accessible objects: the same real child windows of the same classes and
// styles at the same places, the same fonts, the common-controls manifest (PlainFloor.rc), the sender created
// through COM, the same 79 pictures decoded on a worker with the program's decoder while the window is built,
// and the swatches, the nine pictures of the band and the credit line painted. Its pictures come from the
// "emoticons" folder beside it.
#include "window/ControlFactory.h"
#include "GifDecoder.h"

#include <Talbrook.h>
#include <commctrl.h>

#include <memory>

namespace
{

// These stay at 96 only if no screen DC can be had. wWinMain sets them before the first font or
// window is made, since X and Y read them on each call.
int g_dpiX = 96;
int g_dpiY = 96;
HWND g_txtHidden = nullptr;
HWND g_colours = nullptr;
HWND g_icons = nullptr;
// Borrowed handles: wWinMain's UniqueFont locals own both fonts, and the window procedures only
// select them.
HFONT g_dialogFont = nullptr;
HFONT g_creditFont = nullptr;
// Filled by the batch's Finish before the form is first shown. Painting runs on the window's
// thread after that, so it takes no lock.
std::array<common::UniqueBitmap, 79> g_pictures;

// Adding 0.5 before the cast rounds to the nearest pixel for the non-negative values passed here:
// 255 twips are 17 pixels at 96 DPI, and 21.25, so 21, at 120 DPI.
int X(double twips)
{
    return static_cast<int>(twips * g_dpiX / 1440 + 0.5);
}
int Y(double twips)
{
    return static_cast<int>(twips * g_dpiY / 1440 + 0.5);
}

// Takes place and size in twips, relative to the parent's client area. The font is only lent to
// the control, so it must outlive the window; a null font leaves the system's default.
HWND Child(const wchar_t* cls, DWORD style, DWORD exStyle, HWND parent, int id, int left, int top, int width,
           int height, HFONT font)
{
    // For a child window the menu argument carries the control's id; the step through INT_PTR
    // widens it to pointer size first.
    HWND hwnd = ::CreateWindowExW(exStyle, cls, L"", WS_CHILD | WS_VISIBLE | style, X(left), Y(top), X(width),
                                  Y(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

void PaintSwatches(HDC dc)
{
    const COLORREF colours[16] = {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 255),   RGB(255, 255, 0),
                                  RGB(255, 0, 0),     RGB(128, 64, 0),    RGB(0, 0, 128),   RGB(0, 128, 0),
                                  RGB(0, 255, 0),     RGB(255, 128, 0),   RGB(128, 0, 128), RGB(255, 0, 255),
                                  RGB(255, 192, 255), RGB(255, 192, 192), RGB(0, 255, 255), RGB(0, 128, 128)};
    for (int i = 0; i < 16; ++i)
    {
        // Eight swatches to a row, 240 twips apart but 255 wide, so neighbours share a border
        // line. At 96 DPI swatch 9 (column 1, row 1) starts at 24, 32 and ends before 41, while
        // the next one starts at 40.
        const int left = 120 + 240 * (i % 8);
        const int top = 240 + 240 * (i / 8);
        // Both edges are converted from twips, rather than a width added to the left edge, so
        // rounding cannot build up along the row.
        RECT place{X(left), Y(top), X(left + 255), Y(top + 255)};
        ::FrameRect(dc, &place, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&place, -1, -1);
        common::UniqueBrush brush(::CreateSolidBrush(colours[i]));
        ::FillRect(dc, &place, brush.get());
    }
}

void PaintPictures(HDC dc)
{
    common::UniqueMemoryDc source(::CreateCompatibleDC(dc));
    for (int k = 0; k < 9; ++k)
    {
        BITMAP info{};
        // An empty slot or a handle that gives no bitmap details leaves its cell blank, and the
        // other pictures are still drawn.
        if (!g_pictures[k] || !::GetObjectW(g_pictures[k].get(), sizeof info, &info))
            continue;
        // Declared inside the loop so that each bitmap leaves the DC before the next goes in, and
        // the last one before the DC itself is destroyed.
        common::SelectScope keep(source.get(), g_pictures[k].get());
        // AC_SRC_ALPHA takes each pixel's own alpha and expects 32-bit pixels with premultiplied
        // colours; 255 adds no further fading. Places scale with the DPI but pictures keep their
        // own pixel size: at 96 DPI picture 5 (column 2, row 1) goes to 80, 40.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::GdiAlphaBlend(dc, X(240 + 480 * (k % 3)), Y(240 + 360 * (k / 3)), info.bmWidth, info.bmHeight,
                        source.get(), 0, 0, info.bmWidth, info.bmHeight, blend);
    }
}

// Serves all three frames and tells them apart by handle. The style frame matches neither global,
// so it gets only its background, border and caption.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // The class has no background brush, so this fill is the only thing that clears the frame.
    // WS_CLIPCHILDREN keeps it off the buttons and the scroll bar.
    case WM_PAINT: {
        common::PaintScope paint(hwnd);
        RECT area{};
        ::GetClientRect(hwnd, &area);
        ::FillRect(paint.dc(), &area, ::GetSysColorBrush(COLOR_WINDOW));
        ::FrameRect(paint.dc(), &area, ::GetSysColorBrush(COLOR_WINDOWTEXT));
        common::SelectScope keep(paint.dc(), g_dialogFont);
        // The frames have no title bar, so their window text is merely stored and is drawn here by
        // hand. Longer captions are cut to 63 characters and the terminator.
        wchar_t caption[64] = {};
        ::GetWindowTextW(hwnd, caption, 64);
        ::TextOutW(paint.dc(), 8, 0, caption, static_cast<int>(wcslen(caption)));
        if (hwnd == g_colours)
            PaintSwatches(paint.dc());
        else if (hwnd == g_icons)
            PaintPictures(paint.dc());
        return 0;
    }
    // Controls notify their direct parent, which is the frame, so these go on to the form. The
    // result must be returned as well: for the WM_CTLCOLOR messages it is the brush the control
    // paints with.
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: {
        common::PaintScope paint(hwnd);
        common::SelectScope keep(paint.dc(), g_creditFont);
        ::SetBkMode(paint.dc(), TRANSPARENT);
        ::TextOutW(paint.dc(), X(3240), Y(2610), L"Vestrel team", 12);
        return 0;
    }
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A null background means the window procedure must paint the whole client area itself, as
// FrameProc does; the form passes a stock brush, which needs no freeing.
bool Register(const wchar_t* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return ::RegisterClassExW(&wc) != 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Declared first so that it is destroyed last: the sender's reference is released while COM is
    // still initialised on this thread.
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    // Created and held until exit, but never called: only the cost of loading it belongs to the
    // start-up work.
    common::ComPtr<_Class1> sender;
    if (FAILED(
            ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1, sender.put_void())))
        return 1;
    // Started before any window exists, so that decoding overlaps the building of the form; Finish
    // below collects the result.
    auto pictures = std::make_unique<vestrel::PictureBatch<79>>(vestrel::ProgramFolder());

    if (HDC screen = ::GetDC(nullptr))
    {
        g_dpiX = ::GetDeviceCaps(screen, LOGPIXELSX);
        g_dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    if (!Register(L"PlainForm", FormProc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))) ||
        !Register(L"PlainFrame", FrameProc, nullptr))
        return 1;
    // The program's fonts, made the same way: the dialog font, the credit font and the four caption styles.
    const common::UniqueFont dialog = vestrel::MakeFont(g_dpiY, L"MS Shell Dlg", 800);
    const common::UniqueFont credit = vestrel::MakeFont(g_dpiY, L"Verdana", 825);
    // In the order bold, then the three flags of MakeFont one at a time; the buttons below index
    // this array backwards.
    const common::UniqueFont styles[4] = {
        vestrel::MakeFont(g_dpiY, L"MS Sans Serif", 825, FW_BOLD),
        vestrel::MakeFont(g_dpiY, L"MS Sans Serif", 825, FW_NORMAL, true),
        vestrel::MakeFont(g_dpiY, L"MS Sans Serif", 825, FW_NORMAL, false, true),
        vestrel::MakeFont(g_dpiY, L"MS Sans Serif", 825, FW_NORMAL, false, false, true)};
    g_dialogFont = dialog.get();
    g_creditFont = credit.get();

    // The size is that of the whole window, 310 x 217 pixels at 96 DPI, the same as the minimal
    // floor's. It is created hidden and centred later, so no move is seen.
    HWND form = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"PlainForm", L"Vestrel",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, X(4650), Y(3255), nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    if (!form)
        return 1;
    const DWORD edit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    const DWORD frame = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    const DWORD button = WS_TABSTOP | BS_PUSHBUTTON;
    // At 7050 twips this field lies far below the form's 3255, so it is clipped from view, yet it
    // is a visible window to the system and can take the focus.
    g_txtHidden = Child(L"EDIT", edit, 0, form, 110, 120, 7050, 4215, 285, g_dialogFont);
    HWND name = Child(L"EDIT", edit, 0, form, 100, 120, 120, 4215, 285, g_dialogFont);
    HWND hidden2 = Child(L"EDIT", edit, 0, form, 111, 120, 7320, 4215, 285, g_dialogFont);
    // A limit of zero does not forbid text: it lifts the edit control's default limit of 32,767
    // characters.
    for (HWND field : {g_txtHidden, name, hidden2})
        ::SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
    HWND styleFrame =
        Child(L"PlainFrame", frame, WS_EX_CONTROLPARENT, form, 101, 120, 480, 2055, 735, g_dialogFont);
    const wchar_t* letters[4] = {L"S", L"U", L"I", L"B"};
    // Runs from right to left: i = 0 is S with id 105 at 1560 and styles[3], i = 3 is B with id
    // 102 at 120 and the bold styles[0]. Creation order is also the Tab order.
    for (int i = 0; i < 4; ++i)
        ::SetWindowTextW(Child(L"BUTTON", button, 0, styleFrame, 105 - i, 1560 - 480 * i, 240, 375, 375,
                               styles[3 - i].get()),
                         letters[i]);
    g_colours =
        Child(L"PlainFrame", frame, WS_EX_CONTROLPARENT, form, 106, 2280, 480, 2175, 855, g_dialogFont);
    ::SetWindowTextW(Child(L"BUTTON", button, 0, form, 107, 3480, 1440, 975, 255, g_dialogFont), L"Set");
    g_icons =
        Child(L"PlainFrame", frame, WS_EX_CONTROLPARENT, form, 108, 120, 1320, 2055, 1455, g_dialogFont);
    HWND bar = Child(L"SCROLLBAR", WS_TABSTOP | SBS_VERT, 0, g_icons, 109, 1680, 240, 255, 375, nullptr);
    // The page size stays zero from the initialiser, so the thumb can reach the full maximum of
    // 27.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 1;
    info.nMax = 27;
    info.nPos = 1;
    ::SetScrollInfo(bar, SB_CTL, &info, FALSE);
    ::SetWindowTextW(styleFrame, L"Font Styles");
    ::SetWindowTextW(g_colours, L"Colours");
    ::SetWindowTextW(g_icons, L"Emoticons");
    ::SetWindowTextW(name, L"Enter your Nick Name here.");

    // Must come before the form is shown, because the first paint reads g_pictures. A failure here
    // exits with 2, every other failed step with 1.
    if (FAILED(pictures->Finish(g_pictures)))
        return 2;
    // Frees the batch now rather than at exit; the bitmaps live on in g_pictures.
    pictures.reset();

    RECT outer{};
    ::GetWindowRect(form, &outer);
    ::SetWindowPos(form, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(form, SW_SHOW);
    ::UpdateWindow(form);
    ::SetFocus(g_txtHidden);
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        // Handles Tab and the other dialog keys, entering the frames through WS_EX_CONTROLPARENT.
        // A message it has processed must not be dispatched a second time.
        if (::IsDialogMessageW(form, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
