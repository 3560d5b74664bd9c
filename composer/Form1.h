// The program's one window: the name field, the palettes, Set and the credit line.
#pragma once

#include "ImageControl.h"
#include "Layout.h"
#include "TextField.h"
#include "Twips.h"
#include "Unique.h"
#include "resource.h"

#include <Talbrook.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vestrel
{

// What the window needs from outside, so a test can put a recording sender and a silent message box in.
struct Form1Services
{
    HINSTANCE instance = nullptr;
    // Creates the conversation sender; the program asks COM for Class1 by its class identifier.
    std::function<HRESULT(_Class1** sender)> createSender;
    // Shows a modal message box and returns the answer; every box of the window goes through it.
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& title, UINT style)>
        messageBox;
    // Runs when the window has been closed; the program ends its message loop there.
    std::function<void()> closed;

    // The program's own: COM, the system's message box, and the end of the program on closing.
    static Form1Services Shipped(HINSTANCE instance);
};

// The main window. Create() builds it hidden with all its controls and runs the load sequence; Show() then
// shows it centred with the focus in txtHidden. The handlers carry the names of their control and event.
class Form1
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelForm1";

    explicit Form1(Form1Services services);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Creates the window and runs the load sequence. False when start-up ended there (no sender): the user
    // has been told and the window is gone.
    bool Create();
    // Shows the window centred on the screen, with the focus in txtHidden.
    void Show();

    HWND hwnd() const { return m_hwnd; }

    // Load handler: the load sequence, run once before the window is first shown.
    bool Form_Load();

    // Event handlers.
    void cmdSet_Click();
    void txtNickName_GotFocus();
    void cmdBold_Click() { StyleButton_Click(kCmdBoldId); }
    void cmdItalic_Click() { StyleButton_Click(kCmdItalicId); }
    void cmdUnderline_Click() { StyleButton_Click(kCmdUnderlineId); }
    void cmdStrike_Click() { StyleButton_Click(kCmdStrikeId); }
    // A style button: its code at the caret, then the focus back to the name field.
    void StyleButton_Click(int id);
    // A colour swatch (Label1 ... Label16): its code at the caret; the focus stays where it is.
    void Swatch_Click(int id);
    // The swatches are lightweight labels without windows of their own: fColour draws them and passes their
    // clicks on. The pixel rectangle of a swatch in fColour (empty for any other id), and the swatch under a
    // point of fColour (0: none).
    RECT SwatchRect(int id) const;
    int SwatchAt(POINT at) const;
    // What a test outside the process reads of a label without a window through this registered message
    // sent to the form with the label's id: for lParam 0 its left and top edges, for 1 its right and bottom
    // edges, as the low and high words, in pixels of its container (fColour for a swatch, the form for
    // Label18).
    static constexpr const wchar_t* kLabelRectMessage = L"VestrelLabelRect";
    void Label18_Click();

    // Puts code at the caret of txtNickName and leaves the caret directly after it.
    void InsertAtCursor(const std::wstring& code);

    // The controls, for the palettes and for tests.
    const TextField& txtNickName() const { return m_txtNickName; }
    HWND txtHidden() const { return m_txtHidden.hwnd(); }
    HWND txtHidden2() const { return m_txtHidden2.hwnd(); }
    const TextField& txtHiddenField() const { return m_txtHidden; }
    const TextField& txtHidden2Field() const { return m_txtHidden2; }
    HWND fFS() const { return m_fFS; }
    HWND fColour() const { return m_fColour; }
    HWND fIcons() const { return m_fIcons; }
    HWND VScroll1() const { return m_VScroll1; }
    HWND cmdSet() const { return m_cmdSet; }
    // Label18 is a lightweight label without a window of its own: the form draws it and hit-tests its clicks.
    // Its caption, its pixel rectangle in the form's client area (sized to the caption) and its font.
    const std::wstring& Label18Caption() const { return m_label18Caption; }
    RECT Label18Rect() const { return m_label18Rect; }
    HFONT Label18Font() const { return m_creditFont.get(); }
    // What a test outside the process reads of Label18 through this registered message sent to the form:
    // for wParam 0 to n - 1 the code unit of its caption at that index, beyond the caption -1.
    static constexpr const wchar_t* kLabel18TextMessage = L"VestrelLabel18Text";
    // A control of the table by identifier (buttons, swatches, frames, fields).
    HWND Control(int id) const { return ::GetDlgItem(ContainerOf(id), id); }

    // Shows a modal message box through the window's services; before the window is shown it has no owner.
    int ShowMessage(const std::wstring& text, const std::wstring& title, UINT style);
    // A string of the program's string table.
    std::wstring LoadResString(UINT id) const;

    // Window-level variables.
    std::int32_t cursorPos = 0;
    common::ComPtr<_Class1> sender;

    // clang-format off
    // --- emoticon palette (Form1Emoticons.cpp) ---
    void CreateImage1();                  // creates Image1(0..78) inside fIcons, at their design places; called
                                          // when the form creates its controls (before the load sequence)
    void LoadEmoticons();                 // the end of the load sequence: pictures, visibility pass, emoticonsEnabled;
                                          // on failure the message box, emoticonsEnabled false, VScroll1 disabled
    void ScrollIcons(const short& newRow);
    void VisibilityPass();
    void Image1_Click(short index);
    void VScroll1_Change();
    void VScroll1_Scroll();
    void VScroll1_Message(WORD code);     // raw WM_VSCROLL code for VScroll1, forwarded by the form
    short currentRow = 0;
    VARIANT_BOOL emoticonsEnabled = VARIANT_FALSE;
    // Image1(k): lightweight image controls without windows of their own, drawn by fIcons, which passes their
    // clicks on. The Top of each in twips of fIcons (a single-precision value, as the band compares it), its
    // visibility, and the tooltip that names the shortcut of the picture under the pointer.
    std::array<ImageControl, kImage1Count> Image1;
    std::array<float, kImage1Count> image1Top{};
    std::array<bool, kImage1Count> image1Visible{};
    HWND image1Tips = nullptr;
    // The pixel rectangle of Image1(k) in fIcons, and the visible image under a point of fIcons (-1: none).
    RECT Image1Rect(int k) const;
    int Image1At(POINT at) const;
    // The pictures the grid has drawn over the window's life.
    long image1Paints = 0;
    // The folder that holds the "emoticons" folder; empty means the program's own folder. A test points it
    // at a folder of its own before Create().
    std::wstring programFolder;
    // The pictures being decoded while the window builds itself: waits for them, hands over those before the
    // first file that failed, and returns that failure (S_OK when all loaded).
    std::function<HRESULT(std::array<common::UniqueBitmap, kImage1Count>& pictures)> TakeImage1Pictures;
    void AddImage1Tips();
    void PlaceImage1Tips();
    void RedrawImage1();
    void PaintImage1(HDC dc);
    void Image1_Mouse(const MSG& mouse);
    int image1Pressed = -1;
    std::array<RECT, kImage1Count> image1TipRects{};
    // What a test outside the process reads of Image1(k) through the registered message kImage1StateMessage
    // sent to the form: the low word holds 1 when visible, 2 when it has a picture, and its left edge in
    // pixels of fIcons shifted left by 2; the high word its top edge in pixels of fIcons, signed.
    static constexpr const wchar_t* kImage1StateMessage = L"VestrelImage1State";
    LRESULT Image1State(int k) const;
    // --- end of emoticon palette ---
    // clang-format on

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnCreate();
    LRESULT OnCommand(int id, int code, HWND control);
    LRESULT OnVScroll(WORD code, HWND control);
    LRESULT OnPaintContent(HDC dc, HWND frame);
    LRESULT OnMouseContent(const MSG& mouse, HWND frame);
    void PaintSwatches(HDC dc);
    LRESULT OnCtlColor(UINT message, HDC dc, HWND control);
    LRESULT OnActivate(WORD state);
    LRESULT OnSetFocus();
    LRESULT OnGetDefId();
    LRESULT OnSysColorChange();
    LRESULT OnPaint();
    void PaintLabel18(HDC dc);
    LRESULT OnLButtonDown(POINT at);
    LRESULT OnDestroy();

    void CreateFonts();
    bool CreateControls();
    HWND CreateControl(const ControlRow& row);
    HWND ContainerWindow(Container container) const;
    HWND ContainerOf(int id) const;
    RECT PixelRect(int left, int top, int width, int height) const;
    void SetOuterHeight(double twips);
    void SetOuterWidth(double twips);
    void AutoSizeLabel18();
    void ReportSendFailure(HRESULT hr);

    Form1Services m_services;
    HWND m_hwnd = nullptr;
    bool m_shown = false;
    HWND m_lastFocus = nullptr;

    TextField m_txtNickName;
    TextField m_txtHidden;
    TextField m_txtHidden2;
    HWND m_fFS = nullptr;
    HWND m_fColour = nullptr;
    HWND m_fIcons = nullptr;
    HWND m_VScroll1 = nullptr;
    HWND m_cmdSet = nullptr;
    std::wstring m_label18Caption;
    RECT m_label18Rect{};

    common::UniqueFont m_defaultFont;
    std::array<common::UniqueFont, kStyleButtons.size()> m_styleFonts;
    common::UniqueFont m_creditFont;
    common::UniqueBrush m_white;
    std::array<common::UniqueBrush, kSwatches.size()> m_swatchBrushes;
};

// The about box's text: two lines of 37 asterisks, a star, the credit after a star and sixteen spaces, a star
// and two more lines of asterisks, joined by CR LF with none after the last.
std::wstring AboutText(const std::wstring& credit);

// The message for a failure SendText returned, and the one for a sender that could not be created.
std::wstring SendFailureText(HRESULT hr);
std::wstring SenderCreationFailureText(HRESULT hr);

// The longest name the sender accepts: its limit of 32,767 code units less the six of "/nick ".
constexpr int kLongestName = 32761;

} // namespace vestrel
