#include "window/ControlFactory.h"

#include "NameRenderer.h"
#include "access/AccessibleAnnotation.h"
#include "window/Frame.h"
#include "window/Twips.h"

#include <oleacc.h>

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

// A visible child window of a system class at a pixel rectangle of parent, in font unless that is nullptr.
HWND CreateChild(const wchar_t* className, DWORD style, HWND parent, int id, const RECT& place, HFONT font)
{
    HWND hwnd = ::CreateWindowExW(
        0, className, L"", WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.right - place.left,
        place.bottom - place.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    // FALSE asks for no redraw. A system control keeps the font handle without owning it, so the
    // font must outlive its use there.
    if (hwnd && font)
        ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

} // namespace

common::UniqueFont MakeFont(int dpi, const wchar_t* face, int hundredthsOfPoint, int weight, bool italic,
                            bool underline, bool strikeOut)
{
    LOGFONTW font{};
    // Negative, so the font mapper matches character height and not cell height. 800 hundredths of
    // a point make 800 * 20 / 100 = 160 twips, about 10.7 pixels at 96 DPI before rounding.
    font.lfHeight = -Twips::ToPixelsY(hundredthsOfPoint * kTwipsPerPoint / 100.0, dpi);
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // A face name longer than the 31 characters that fit is cut short; without _TRUNCATE it would
    // be a runtime error.
    wcsncpy_s(font.lfFaceName, face, _TRUNCATE);
    return common::UniqueFont(::CreateFontIndirectW(&font));
}

ControlFonts ControlFonts::Make(int dpi)
{
    ControlFonts fonts;
    fonts.defaultFont = MakeFont(dpi, kDefaultFontFace, kDefaultFontHundredthsOfPoint);
    for (size_t i = 0; i < kStyleButtons.size(); ++i)
    {
        const StyleButton& button = kStyleButtons[i];
        // Entry i belongs to kStyleButtons[i]; For relies on this when it turns a button's address
        // into an index.
        fonts.styleButtons[i] = MakeFont(dpi, kStyleFontFace, kStyleFontHundredthsOfPoint, button.weight,
                                         button.italic, button.underline, button.strikeOut);
    }
    fonts.credit = MakeFont(dpi, kCreditFontFace, kCreditFontHundredthsOfPoint);
    return fonts;
}

HFONT ControlFonts::For(const ControlRow& row) const
{
    if (row.kind == ControlKind::ScrollBar)
        return nullptr;
    // The returned pointer points into kStyleButtons, so its distance from the start is the index
    // of the matching font. A row that is not a style button falls through to the default font.
    if (const StyleButton* style = FindStyleButton(row.id))
        return styleButtons[static_cast<size_t>(style - kStyleButtons.data())].get();
    return defaultFont.get();
}

POINT Label18TopLeft(int dpi)
{
    return POINT{Twips::ToPixelsX(kLabel18Left, dpi), Twips::ToPixelsY(kLabel18Top, dpi)};
}

RECT PreviewPlace(int dpi)
{
    return Twips::ToPixelsRect(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, dpi);
}

int PreviewFontHeight(int dpi)
{
    return HistoryNameFontHeight(dpi);
}

RECT ControlPlace(const ControlRow& row, int dpi)
{
    return Twips::ToPixelsRect(row.left, row.top, row.width, row.height, dpi);
}

HWND CreateTextFieldWindow(HWND parent, int id, const RECT& place, HFONT font)
{
    return CreateChild(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, parent, id, place, font);
}

// The caller owns fonts, which must live as long as the window uses them. Returns nullptr when the
// window could not be made or the kind has no case here.
HWND CreateControl(const ControlRow& row, HWND parent, const ControlFonts& fonts, int dpi)
{
    const RECT place = ControlPlace(row, dpi);
    auto child = [&](const wchar_t* className, DWORD style, HFONT font) {
        return CreateChild(className, style, parent, row.id, place, font);
    };

    switch (row.kind)
    {
    case ControlKind::TextField: return CreateTextFieldWindow(parent, row.id, place, fonts.For(row));
    case ControlKind::Frame: return Frame::Create(parent, row.id, place, fonts.For(row), dpi);
    case ControlKind::Button:
        // Set is the window's default push button, drawn as such: Enter outside the other buttons presses it.
        return child(L"BUTTON", WS_TABSTOP | (row.id == kCmdSetId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                     fonts.For(row));
    case ControlKind::ScrollBar: {
        HWND hwnd = child(L"SCROLLBAR", WS_TABSTOP | SBS_VERT, fonts.For(row));
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // SIF_PAGE is set with nPage left at 0, so no page size shortens the range and the thumb
        // can reach nMax.
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nMin = kVScroll1Minimum;
        info.nMax = kVScroll1Maximum;
        info.nPos = kVScroll1Minimum;
        ::SetScrollInfo(hwnd, SB_CTL, &info, FALSE);
        return hwnd;
    }
    }
    return nullptr;
}

// Does nothing for a window that was not made. The scroll bar has no font, so it is only moved and
// resized.
void PlaceControl(const ControlRow& row, HWND control, const ControlFonts& fonts, int dpi)
{
    if (!control)
        return;
    if (const HFONT font = fonts.For(row))
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (row.kind == ControlKind::Frame)
        Frame::SetDpi(control, dpi);
    // The order among siblings is left alone, because the tab order follows it.
    const RECT place = ControlPlace(row, dpi);
    ::SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ControlWindows::Create(HWND form, const ControlFonts& fonts, int dpi,
                            const std::function<void(const MSG&)>& styleButtonMouse,
                            const std::wstring& scrollBarName)
{
    m_form = form;
    for (size_t i = 0; i < kControls.size(); ++i)
    {
        const ControlRow& row = kControls[i];
        m_windows[i] = CreateControl(row, ContainerWindow(row.container), fonts, dpi);
        if (!m_windows[i])
            return false;
    }
    // The style buttons read as their tooltips name them, not by their one-letter captions, with the code
    // each inserts as its description, as the swatches and the pictures have theirs; the same subclass hands
    // their tips the mouse messages.
    for (const StyleButton& button : kStyleButtons)
    {
        const StyleCode& code = StyleCodeOf(button.style);
        Annotation annotation{code.name, false, ROLE_SYSTEM_PUSHBUTTON};
        annotation.description = code.code;
        if (!Annotate(Of(button.id), annotation, styleButtonMouse))
            return false;
    }
    // The system's object of a button reads as a plain client object on some systems: Set reads as the push
    // button it is, by its caption.
    if (!Annotate(Of(kCmdSetId), Annotation{L"", true, ROLE_SYSTEM_PUSHBUTTON}))
        return false;
    // The scroll bar is named by what it moves, and its value is its position: the grid's top row.
    Annotation rows{scrollBarName, false, ROLE_SYSTEM_SCROLLBAR};
    rows.valueOf = [](HWND bar) { return std::to_wstring(::GetScrollPos(bar, SB_CTL)); };
    return Annotate(Of(kVScroll1Id), rows);
}

void ControlWindows::Place(const ControlFonts& fonts, int dpi) const
{
    // The new fonts must be set in the controls here before the old ControlFonts are destroyed, or
    // the controls would draw with deleted handles.
    for (size_t i = 0; i < kControls.size(); ++i)
        PlaceControl(kControls[i], m_windows[i], fonts, dpi);
}

HWND ControlWindows::Of(int id) const
{
    for (size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].id == id)
            return m_windows[i];
    return nullptr;
}

HWND ControlWindows::ContainerWindow(Container container) const
{
    // Identifier 0 stands for the form itself; any other is looked up like an ordinary control and
    // gives nullptr until that window exists.
    const int id = ContainerId(container);
    return id == 0 ? m_form : Of(id);
}

} // namespace vestrel
