/*
 * Turns a row of the form's control table into a child window: the twips place becomes pixels, the
 * kind selects how the window is made, and the font comes from a prepared ControlFonts. That set
 * must outlive the controls, because a window uses the font handle it is given without owning it.
 */
#include "ControlFactory.h"

#include "Frame.h"
#include "TextField.h"
#include "Twips.h"

#include <cwchar>

namespace vestrel
{
namespace
{

// Fonts are given in points; a point is 20 twips.
constexpr int kTwipsPerPoint = 20;
// The controls without a font of their own use the dialog font at 8 points.
constexpr const wchar_t* kDefaultFontFace = L"MS Shell Dlg";
constexpr int kDefaultFontHundredthsOfPoint = 800;

} // namespace

common::UniqueFont MakeFont(const wchar_t* face, int hundredthsOfPoint, int weight, bool italic,
                            bool underline, bool strikeOut)
{
    LOGFONTW font{};
    // The size goes from hundredths of a point to twips: 800 * 20 / 100.0 is 160. Dividing by a
    // double keeps fractions, so 801 gives 160.2. The negative sign asks for a character height,
    // without the internal leading a positive one would include.
    font.lfHeight = -Twips::ToPixelsY(hundredthsOfPoint * kTwipsPerPoint / 100.0);
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // lfFaceName holds 31 characters and a terminator; a longer name is cut to fit.
    wcsncpy_s(font.lfFaceName, face, _TRUNCATE);
    return common::UniqueFont(::CreateFontIndirectW(&font));
}

ControlFonts ControlFonts::Make()
{
    ControlFonts fonts;
    fonts.defaultFont = MakeFont(kDefaultFontFace, kDefaultFontHundredthsOfPoint);
    // styleButtons[i] must belong to kStyleButtons[i], since CreateControl uses a button's
    // position in that table as its font index.
    for (size_t i = 0; i < kStyleButtons.size(); ++i)
    {
        const StyleButton& button = kStyleButtons[i];
        fonts.styleButtons[i] = MakeFont(kStyleFontFace, kStyleFontHundredthsOfPoint, button.weight,
                                         button.italic, button.underline, button.strikeOut);
    }
    fonts.credit = MakeFont(kCreditFontFace, kCreditFontHundredthsOfPoint);
    return fonts;
}

HWND CreateControl(const ControlRow& row, HWND parent, const ControlFonts& fonts)
{
    const RECT place = Twips::ToPixelsRect(row.left, row.top, row.width, row.height);
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    // For a child window the menu argument carries the control's id. The font is set without a
    // redraw.
    auto child = [&](const wchar_t* className, DWORD style, HFONT font) {
        HWND hwnd =
            ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
        if (hwnd && font)
            ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return hwnd;
    };

    switch (row.kind)
    {
    case ControlKind::TextField: return TextField::Create(parent, row.id, place, fonts.defaultFont.get());
    case ControlKind::Frame: return Frame::Create(parent, row.id, place, fonts.defaultFont.get());
    case ControlKind::Button: {
        // The distance from the start of the table is the font's index; a button not in the table
        // gets the default font.
        const StyleButton* style = FindStyleButton(row.id);
        const HFONT font = style ? fonts.styleButtons[static_cast<size_t>(style - kStyleButtons.data())].get()
                                 : fonts.defaultFont.get();
        // Set is the window's default push button, drawn as such: Enter outside the other buttons presses it.
        return child(L"BUTTON", WS_TABSTOP | (row.id == kCmdSetId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), font);
    }
    case ControlKind::ScrollBar: {
        HWND hwnd = child(L"SCROLLBAR", WS_TABSTOP | SBS_VERT, nullptr);
        // nPage stays 0, so the position can reach nMax itself.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nMin = kVScroll1Minimum;
        info.nMax = kVScroll1Maximum;
        info.nPos = kVScroll1Minimum;
        ::SetScrollInfo(hwnd, SB_CTL, &info, FALSE);
        return hwnd;
    }
    }
    // Reached only by a kind the switch does not handle.
    return nullptr;
}

} // namespace vestrel
