#include "ComposerFixture.h"
#include "window/Twips.h"
#include "Errors.h"
#include "SenderFolder.h"
#include "StartupFailure.h"

#include <commctrl.h>
#include <olectl.h>

namespace vestrel::testing
{

namespace
{

// Gives the window's outer rectangle in the container's client coordinates. GetWindowRect answers
// in screen coordinates, and MapWindowPoints then converts the RECT as two points, its top left
// and bottom right corners.
RECT WindowRectIn(HWND hwnd, HWND container)
{
    RECT place{};
    ::GetWindowRect(hwnd, &place);
    ::MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// What a frame shows: its client area, drawn into a memory surface as it paints itself.
class FramePicture
{
  public:
    // The picture is taken once, here. What the frame draws later does not show in it, so a test
    // makes a new one after each change. The frame paints on request through WM_PRINTCLIENT, which
    // works while the form is still hidden.
    explicit FramePicture(HWND frame) : m_screen(frame)
    {
        RECT client{};
        ::GetClientRect(frame, &client);
        m_dc = ::CreateCompatibleDC(m_screen.get());
        // The bitmap is made from the window's DC and not from m_dc: a fresh memory DC holds a
        // one-pixel monochrome bitmap, and a bitmap compatible with that would lose the colours.
        m_bitmap = ::CreateCompatibleBitmap(m_screen.get(), client.right, client.bottom);
        // The former bitmap is kept because a bitmap cannot be deleted while it is selected; the
        // destructor puts this one back before it deletes m_bitmap and m_dc.
        m_old = ::SelectObject(m_dc, m_bitmap);
        ::SendMessageW(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc), PRF_CLIENT);
    }
    // A copy would delete the same bitmap and DC a second time.
    FramePicture(const FramePicture&) = delete;
    FramePicture& operator=(const FramePicture&) = delete;
    ~FramePicture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    // Coordinates are the frame's client coordinates, the ones SwatchPalette::Place uses. A point
    // outside the bitmap gives CLR_INVALID, which equals no real colour.
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

  private:
    // Stays the first member: the constructor's body makes both the memory DC and the bitmap from
    // it.
    common::WindowDc m_screen;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

// --- the load sequence ---

TEST_F(ComposerFixture, LoadSetsEveryCaptionFromTheStringTable)
{
    EXPECT_EQ(WindowText(form->hwnd()), L"Vestrel");
    EXPECT_EQ(form->txtNickName().Text(), L"Enter your Nick Name here.");
    EXPECT_EQ(WindowText(form->Control(kFFontStylesId)), L"Font Styles");
    EXPECT_EQ(WindowText(form->Control(kCmdBoldId)), L"B");
    EXPECT_EQ(WindowText(form->Control(kCmdItalicId)), L"I");
    EXPECT_EQ(WindowText(form->Control(kCmdUnderlineId)), L"U");
    EXPECT_EQ(WindowText(form->Control(kCmdStrikeId)), L"S");
    EXPECT_EQ(WindowText(form->fColour()), L"Colours");
    EXPECT_EQ(WindowText(form->Control(kCmdSetId)), L"Set");
    EXPECT_EQ(WindowText(form->fIcons()), L"Emoticons");
    EXPECT_EQ(Label18().name, ResString(IDS_CREDIT));
    EXPECT_FALSE(ResString(IDS_CREDIT).empty());
}

TEST_F(ComposerFixture, LoadCreatesTheSenderFirstAndOnce)
{
    EXPECT_EQ(senderCreations, 1);
    // The title was still empty when the sender was made, so the sender comes before the captions
    // are set.
    EXPECT_EQ(titleWhenSenderCreated, L"");
    EXPECT_GT(sender.count(), 0u) << "the window holds the sender";
}

TEST_F(ComposerFixture, LoadSetsTheOuterSizeFromTheStringTable)
{
    RECT outer{};
    ::GetWindowRect(form->hwnd(), &outer);
    // A twip is 1/1440 inch, so at 96 dpi a pixel is 15 twips: 4650 / 15 = 310 wide and 3255 / 15
    // = 217 high.
    EXPECT_EQ(outer.right - outer.left, Twips::ToPixelsX(4650, dpi));
    EXPECT_EQ(outer.bottom - outer.top, Twips::ToPixelsY(3255, dpi));
    // The plain pixel numbers hold at this scaling only. They check the conversion itself, which
    // stands on both sides of the comparisons above.
    if (dpi == 96)
    {
        EXPECT_EQ(outer.right - outer.left, 310);
        EXPECT_EQ(outer.bottom - outer.top, 217);
    }
}

TEST_F(ComposerFixture, LoadSetsTheFirstGridRow)
{
    // The band shows grid rows 1 to 3: the first picture is the first visible one.
    const AccessibleReader icons(form->fIcons());
    // Children count from 1. Rows 1 to 3 hold the pictures 1 to 9, so the ninth is the last one
    // visible and the tenth the first one scrolled out.
    EXPECT_FALSE(icons.Child(1).Invisible());
    EXPECT_FALSE(icons.Child(9).Invisible());
    EXPECT_TRUE(icons.Child(10).Invisible());
}

TEST_F(ComposerFixture, LoadLeavesTheWindowHidden)
{
    // Loading and showing are separate steps: a test that needs the window on screen calls Show
    // itself.
    EXPECT_FALSE(::IsWindowVisible(form->hwnd()));
}

TEST_F(ComposerFixture, WindowHasAFixedDialogBorderWithACloseBoxOnly)
{
    const LONG_PTR style = ::GetWindowLongPtrW(form->hwnd(), GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(form->hwnd(), GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    // Without WS_THICKFRAME the border cannot be dragged to another size, which the fixed places
    // of the controls rely on.
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
}

TEST_F(ComposerFixture, Label18SizesItselfToItsTextWithItsLeftEdgeKept)
{
    const RECT place = Label18Rect();
    EXPECT_EQ(place.left, Twips::ToPixelsX(3240, dpi));
    EXPECT_EQ(place.top, Twips::ToPixelsY(2610, dpi));
    EXPECT_GT(place.right - place.left, Twips::ToPixelsX(60, dpi));
    // Exactly the extent of the caption in the credit font: Verdana, 8.25 points, regular.
    LOGFONTW credit{};
    // A negative height asks for the character height without internal leading, as point sizes are
    // meant. 8.25 points at 20 twips each are 165 twips, or 11 pixels at 96 dpi.
    credit.lfHeight = -Twips::ToPixelsY(165, dpi);
    credit.lfWeight = FW_NORMAL;
    credit.lfCharSet = DEFAULT_CHARSET;
    credit.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    wcscpy_s(credit.lfFaceName, L"Verdana");
    const common::UniqueFont font(::CreateFontIndirectW(&credit));
    const std::wstring caption = ResString(IDS_CREDIT);
    common::WindowDc screen(form->hwnd());
    // The extent depends on the font selected at the time of measuring, so the credit font goes in
    // first and the former one comes back before the font is let go.
    HGDIOBJ old = ::SelectObject(screen.get(), font.get());
    SIZE extent{};
    TEXTMETRICW metrics{};
    ::GetTextExtentPoint32W(screen.get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    ::GetTextMetricsW(screen.get(), &metrics);
    ::SelectObject(screen.get(), old);
    EXPECT_EQ(place.right - place.left, extent.cx);
    // The height is that of a single text line: the caption must not wrap.
    EXPECT_EQ(place.bottom - place.top, metrics.tmHeight);
}

TEST_F(ComposerFixture, Label18IsDrawnByTheFormInTheCreditFontOnWhite)
{
    const RECT place = Label18Rect();
    common::WindowDc screen(form->hwnd());
    RECT client{};
    ::GetClientRect(form->hwnd(), &client);
    HDC memory = ::CreateCompatibleDC(screen.get());
    HBITMAP canvas = ::CreateCompatibleBitmap(screen.get(), client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, canvas);
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SendMessageW(form->hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // Counts only pixels of exactly the button text colour. Smoothed letter edges have other
    // shades and the number varies with the rendering, hence a low threshold and no exact count.
    int dark = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x)
            dark += ::GetPixel(memory, x, y) == ::GetSysColor(COLOR_BTNTEXT);
    // Two pixels beyond the label's right edge, so no letter can reach the sample.
    const COLORREF beside = ::GetPixel(memory, place.right + 2, place.top + 2);
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);
    EXPECT_GT(dark, 10) << "the caption's letters";
    EXPECT_EQ(beside, RGB(255, 255, 255));
}

// A start-up whose sender creation fails with this error, the sender's folder holding its file or not: the
// boxes shown, after checking that the window was never made and closing it ended nothing.
std::vector<Message> FailedStartUp(HRESULT error, bool withSenderFile, std::wstring* folderPath = nullptr)
{
    std::vector<Message> messages;
    Form1Services services;
    services.instance = ::GetModuleHandleW(nullptr);
    // Fails at once with the given error and leaves the out pointer untouched, as a failing
    // creation would.
    services.createSender = [error](_Class1**) { return error; };
    // Lives until this function returns, so the folder is there during Create. The caller gets the
    // path as a copy, for comparing with the text only.
    const SenderFolder folder(withSenderFile);
    services.senderFolder = folder.path();
    if (folderPath)
        *folderPath = folder.path();
    // Records the box and answers OK at once; a real one would stop the test run until somebody
    // closed it.
    services.messageBox = [&](HWND owner, const std::wstring& text, const std::wstring& title, UINT style) {
        messages.push_back({owner, text, title, style});
        return IDOK;
    };
    bool closed = false;
    services.closed = [&] { closed = true; };
    // Declared after everything the callbacks capture by reference, and so destroyed before it: a
    // callback made while the form goes away still finds closed and messages alive.
    Form1 form(services);
    EXPECT_FALSE(form.Create());
    EXPECT_EQ(form.hwnd(), nullptr);
    EXPECT_FALSE(closed);
    return messages;
}

TEST(Form1Load, SenderThatCannotBeCreatedEndsStartUpWithItsErrorShown)
{
    const std::vector<Message> messages = FailedStartUp(REGDB_E_CLASSNOTREG, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(L"conversation sender could not be created"), std::wstring::npos);
    // The value of REGDB_E_CLASSNOTREG in hexadecimal.
    EXPECT_NE(messages[0].text.find(L"0x80040154"), std::wstring::npos);
    // The first and the last occurrence are the same, so the number stands in the text exactly
    // once, even if the system's description could bring it in again.
    EXPECT_EQ(messages[0].text.find(L"0x80040154"), messages[0].text.rfind(L"0x80040154"));
    EXPECT_EQ(messages[0].title, L"Error:");
    EXPECT_EQ(messages[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    // No owner can be given, as the box comes up before there is a window.
    EXPECT_EQ(messages[0].owner, nullptr);
}

TEST(Form1Load, SenderThatCannotBeCreatedForWantOfItsFileNamesTheFileAndTheFolder)
{
    std::wstring folder;
    // With the file missing, the text names the file and its folder and leaves out the error
    // number: 0x80070005, the value of E_ACCESSDENIED, must not appear.
    const std::vector<Message> messages = FailedStartUp(E_ACCESSDENIED, false, &folder);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(L"Kestrow.dll is not in Vestrel's folder, " + folder), std::wstring::npos)
        << messages[0].text;
    EXPECT_EQ(messages[0].text.find(L"0x80070005"), std::wstring::npos);
}

TEST(Form1Load, SenderCreationFailureTextGivesTheNumberAndTheSystemsDescription)
{
    const std::wstring text = SenderCreationFailureText(E_OUTOFMEMORY, L"C:\\Vestrel", SenderFile::Present);
    EXPECT_NE(text.find(L"0x8007000E"), std::wstring::npos);
    const std::wstring description = common::DescribeHresult(E_OUTOFMEMORY);
    // Searching for an empty string succeeds in every text, so an empty description would make the
    // next check worthless.
    ASSERT_FALSE(description.empty());
    EXPECT_NE(text.find(description), std::wstring::npos);
}

// --- the layout ---

TEST_F(ComposerFixture, FramesHoldTheirControlsAtPlacesRelativeToThemselves)
{
    EXPECT_EQ(::GetParent(form->Control(kCmdBoldId)), form->Control(kFFontStylesId));
    EXPECT_EQ(::GetParent(form->VScroll1()), form->fIcons());
    const RECT bold = WindowRectIn(form->Control(kCmdBoldId), form->Control(kFFontStylesId));
    EXPECT_EQ(bold.left, Twips::ToPixelsX(120, dpi));
    EXPECT_EQ(bold.top, Twips::ToPixelsY(240, dpi));
    EXPECT_EQ(bold.right - bold.left, Twips::ToPixelsX(375, dpi));
    const LONG_PTR style = ::GetWindowLongPtrW(form->Control(kFFontStylesId), GWL_STYLE);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    EXPECT_TRUE(::GetWindowLongPtrW(form->Control(kFFontStylesId), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

TEST_F(ComposerFixture, EveryTableControlSitsAtItsTwipsPlace)
{
    for (const ControlRow& row : kControls)
    {
        SCOPED_TRACE(::testing::Message() << "control id " << row.id);
        HWND control = form->Control(row.id);
        // Ends the test here when a control is missing, as the checks below need a real window.
        ASSERT_TRUE(control);
        // Measured against the direct parent, since a row for a control inside a frame counts from
        // that frame and not from the form.
        const RECT place = WindowRectIn(control, ::GetParent(control));
        EXPECT_EQ(place.left, Twips::ToPixelsX(row.left, dpi));
        EXPECT_EQ(place.top, Twips::ToPixelsY(row.top, dpi));
        EXPECT_EQ(place.right - place.left, Twips::ToPixelsX(row.width, dpi));
        EXPECT_EQ(place.bottom - place.top, Twips::ToPixelsY(row.height, dpi));
        // Reads the control's own style bit. IsWindowVisible would answer no for each of them,
        // because the form around them is still hidden.
        EXPECT_TRUE(::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE);
        EXPECT_TRUE(::IsWindowEnabled(control));
    }
    // A swatch has no window: its frame draws it at its place, which assistive technology reads.
    const AccessibleReader colours(form->fColour());
    // The table counts from 0 and accessible children from 1, so swatch i is child i + 1. A side
    // of 255 twips is 17 pixels at 96 dpi.
    for (size_t i = 0; i < kSwatches.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "swatch " << i + 1);
        const RECT place = colours.PlaceOf(static_cast<LONG>(i + 1));
        EXPECT_EQ(place.left, Twips::ToPixelsX(kSwatches[i].left, dpi));
        EXPECT_EQ(place.top, Twips::ToPixelsY(kSwatches[i].top, dpi));
        EXPECT_EQ(place.right - place.left, Twips::ToPixelsX(255, dpi));
        EXPECT_EQ(place.bottom - place.top, Twips::ToPixelsY(255, dpi));
    }
    // Nor has Label18: the form draws it at its place.
    EXPECT_EQ(Label18Rect().left, Twips::ToPixelsX(3240, dpi));
    EXPECT_EQ(Label18Rect().top, Twips::ToPixelsY(2610, dpi));
}

TEST_F(ComposerFixture, NeighbouringSwatchesShareOneBorderLine)
{
    // Places count from 0: index 0 is Label1, 1 is Label2 to its right and 14 is Label15 below it.
    const RECT label1 = SwatchPalette::Place(0, dpi);
    const RECT label2 = SwatchPalette::Place(1, dpi);
    const RECT label15 = SwatchPalette::Place(14, dpi);
    // A RECT's right edge lies just outside it, so right - 1 is Label1's last column, and Label2
    // starts on that column. At 96 dpi a swatch is 17 pixels wide and its neighbour begins 16
    // further on.
    EXPECT_EQ(label2.left, label1.right - 1);
    EXPECT_EQ(label15.top, label1.bottom - 1);
    // One line in the window-frame colour runs round each swatch, and the shared one between neighbours.
    const FramePicture frame(form->fColour());
    const COLORREF line = ::GetSysColor(COLOR_WINDOWFRAME);
    // Sampled 5 pixels down or along, clear of the corners where lines of several swatches meet.
    EXPECT_EQ(frame.At(label1.left, label1.top + 5), line);
    EXPECT_EQ(frame.At(label2.left, label2.top + 5), line);
    EXPECT_EQ(frame.At(label2.left + 5, label2.bottom - 1), line);
    // One pixel to either side of the shared line the fill begins, which shows that the line is
    // just one pixel thick.
    EXPECT_EQ(frame.At(label2.left + 1, label2.top + 5), kColourCodes[1].rgb);
    EXPECT_EQ(frame.At(label2.left - 1, label2.top + 5), ::GetSysColor(COLOR_WINDOW)); // Label1 inside
}

TEST_F(ComposerFixture, ScratchFieldsLieBelowTheClientAreaYetCanHoldTheFocus)
{
    RECT client{};
    ::GetClientRect(form->hwnd(), &client);
    for (HWND field : {form->txtHidden(), form->txtHidden2()})
    {
        const RECT place = WindowRectIn(field, form->hwnd());
        // Below the client area the user does not see the field, yet it stays visible and enabled
        // to the system. Hiding or disabling it would take it out of the tab walk and keep it from
        // holding the focus.
        EXPECT_GE(place.top, client.bottom);
        EXPECT_TRUE(::GetWindowLongPtrW(field, GWL_STYLE) & WS_VISIBLE);
        EXPECT_TRUE(::GetWindowLongPtrW(field, GWL_STYLE) & WS_TABSTOP);
        EXPECT_TRUE(::IsWindowEnabled(field));
    }
}

TEST_F(ComposerFixture, StyleButtonsDrawTheirCaptionsInTheirStyle)
{
    // One button's font: weight 700 is bold and 400 regular, and each button has just one of the
    // four traits set.
    struct Expected
    {
        int id;
        LONG weight;
        BYTE italic, underline, strikeOut;
    };
    for (const Expected& e : {Expected{kCmdBoldId, 700, 0, 0, 0}, Expected{kCmdItalicId, 400, 1, 0, 0},
                              Expected{kCmdUnderlineId, 400, 0, 1, 0}, Expected{kCmdStrikeId, 400, 0, 0, 1}})
    {
        // The control only lends this font handle, so the test must not delete it.
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(form->Control(e.id), WM_GETFONT, 0, 0));
        LOGFONTW info{};
        ASSERT_TRUE(::GetObjectW(font, sizeof info, &info));
        EXPECT_STREQ(info.lfFaceName, L"MS Sans Serif");
        EXPECT_EQ(info.lfHeight, -Twips::ToPixelsY(165, dpi));
        EXPECT_EQ(info.lfWeight, e.weight);
        EXPECT_EQ(info.lfItalic, e.italic);
        EXPECT_EQ(info.lfUnderline, e.underline);
        EXPECT_EQ(info.lfStrikeOut, e.strikeOut);
    }
}

TEST_F(ComposerFixture, SwatchesShowTheirColoursAndLabel1TheSystemWindowColour)
{
    const FramePicture frame(form->fColour());
    for (size_t i = 0; i < kSwatches.size(); ++i)
    {
        const RECT place = SwatchPalette::Place(static_cast<int>(i), dpi);
        // The middle of the swatch, well away from its border lines.
        const COLORREF shown = frame.At((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        // Such a swatch follows the system's window colour, so it is compared with the current
        // setting and not with the table's rgb.
        if (kColourCodes[i].systemWindowColour)
            EXPECT_EQ(shown, ::GetSysColor(COLOR_WINDOW));
        else
            EXPECT_EQ(shown, kColourCodes[i].rgb) << "swatch " << i + 1;
    }
}

TEST(Swatches, HaveTheColourNumbersOfTheirPlaces)
{
    const std::wstring dot = L"\u00B7$";
    const std::pair<const wchar_t*, COLORREF> expected[] = {
        {L"0", RGB(255, 255, 255)},  {L"1", RGB(0, 0, 0)},        {L"12", RGB(0, 0, 255)},
        {L"8", RGB(255, 255, 0)},    {L"4", RGB(255, 0, 0)},      {L"5", RGB(128, 64, 0)},
        {L"2", RGB(0, 0, 128)},      {L"3", RGB(0, 128, 0)},      {L"9", RGB(0, 255, 0)},
        {L"7", RGB(255, 128, 0)},    {L"6", RGB(128, 0, 128)},    {L"13", RGB(255, 0, 255)},
        {L"20", RGB(255, 192, 255)}, {L"19", RGB(255, 192, 192)}, {L"11", RGB(0, 255, 255)},
        {L"10", RGB(0, 128, 128)},
    };
    for (size_t i = 0; i < kSwatches.size(); ++i)
    {
        EXPECT_EQ(kColourCodes[i].code, dot + expected[i].first) << "Label" << i + 1;
        // For a swatch in the system's window colour the rgb is not compared, as the colour shown
        // comes from the system.
        if (!kColourCodes[i].systemWindowColour)
        {
            EXPECT_EQ(kColourCodes[i].rgb, expected[i].second) << "Label" << i + 1;
        }
    }
    EXPECT_TRUE(kColourCodes[0].systemWindowColour);
}

// --- the tab order ---

TEST_F(ComposerFixture, TabWalksTheFocusableControlsInTabOrderAcrossTheFrames)
{
    // The order Tab must follow, starting after txtHidden and ending on it again, so the list also
    // proves that the walk closes into a ring. The style buttons come last to first, from Strike
    // to Bold.
    const HWND expected[] = {form->txtNickName().hwnd(),
                             form->txtHidden2(),
                             form->Control(kCmdStrikeId),
                             form->Control(kCmdUnderlineId),
                             form->Control(kCmdItalicId),
                             form->Control(kCmdBoldId),
                             form->Control(kCmdSetId),
                             form->VScroll1(),
                             form->txtHidden()};
    HWND at = form->txtHidden();
    for (HWND next : expected)
    {
        // Goes on from the control found last, not from the focus, so the walk needs neither a
        // shown window nor any key press.
        at = ::GetNextDlgTabItem(form->hwnd(), at, FALSE);
        EXPECT_EQ(at, next);
    }
    // Shift+Tab walks back the same way.
    at = form->txtHidden();
    // The last entry is where the walk starts, so the way back begins one before it: with nine
    // entries i runs from 7, the scroll bar, down to 0, the name field.
    for (int i = static_cast<int>(std::size(expected)) - 2; i >= 0; --i)
    {
        at = ::GetNextDlgTabItem(form->hwnd(), at, TRUE);
        EXPECT_EQ(at, expected[i]);
    }
}

TEST_F(ComposerFixture, DisabledScrollBarIsLeftOutOfTheTabWalk)
{
    ::EnableWindow(form->VScroll1(), FALSE);
    // From Set the next stop is normally the scroll bar. Once that is disabled, the walk goes
    // straight on to txtHidden.
    EXPECT_EQ(::GetNextDlgTabItem(form->hwnd(), form->Control(kCmdSetId), FALSE), form->txtHidden());
}

// --- the palettes ---

TEST_F(ComposerFixture, StyleButtonsInsertTheirCodeAndGiveTheFocusBack)
{
    const std::pair<int, const wchar_t*> buttons[] = {{kCmdBoldId, L"(!FB)"},
                                                      {kCmdItalicId, L"(!FI)"},
                                                      {kCmdUnderlineId, L"(!FU)"},
                                                      {kCmdStrikeId, L"(!FS)"}};
    for (const auto& [id, code] : buttons)
    {
        // Puts the text back for each button, with the caret after the S, so codes do not pile up
        // from one round to the next.
        Type(L"Sam", 1);
        ::SetFocus(form->Control(id));
        ::SendMessageW(form->Control(id), BM_CLICK, 0, 0);
        EXPECT_EQ(form->txtNickName().Text(), std::wstring(L"S") + code + L"am");
        // The caret ends behind the inserted code: 1 + 5 characters = 6.
        EXPECT_EQ(form->txtNickName().SelStart(), 6);
        EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
    }
}

TEST_F(ComposerFixture, BoldTwiceInAnEmptyFieldDoesNotToggle)
{
    Type(L"", 0);
    form->cmdBold_Click();
    // The second click inserts the code again instead of taking the first one out, so the caret
    // stands at 2 * 5 = 10.
    form->cmdBold_Click();
    EXPECT_EQ(form->txtNickName().Text(), L"(!FB)(!FB)");
    EXPECT_EQ(form->txtNickName().SelStart(), 10);
}

TEST_F(ComposerFixture, BoldOnTheNeverFocusedPlaceholderGivesJustTheCode)
{
    form->cmdBold_Click();
    // The placeholder counts as no text: it gives way to the code, although the field never had
    // the focus.
    EXPECT_EQ(form->txtNickName().Text(), L"(!FB)");
    EXPECT_EQ(form->txtNickName().SelStart(), 5);
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}

TEST_F(ComposerFixture, EverySwatchClickInsertsItsCodeAndLeavesTheFocus)
{
    for (size_t i = 0; i < kSwatches.size(); ++i)
    {
        const Swatch& swatch = kSwatches[i];
        Type(L"Sam", 3);
        ::SetFocus(form->txtHidden());
        ClickSwatch(*form, dpi, static_cast<int>(i));
        EXPECT_EQ(form->txtNickName().Text(), std::wstring(L"Sam") + kColourCodes[i].code) << swatch.control;
        EXPECT_EQ(::GetFocus(), form->txtHidden()) << swatch.control;
    }
}

TEST_F(ComposerFixture, Label1OnTheNeverFocusedPlaceholderGivesJustTheCodeAndLeavesTheFocus)
{
    ::SetFocus(form->txtHidden());
    ClickSwatch(*form, dpi, 0);
    EXPECT_EQ(form->txtNickName().Text(), L"\u00B7$0");
    // Three characters: the dot, the dollar sign and the digit.
    EXPECT_EQ(form->txtNickName().SelStart(), 3);
    EXPECT_EQ(::GetFocus(), form->txtHidden());
}

TEST_F(ComposerFixture, SwatchesAndFramesNeverTakeTheFocus)
{
    for (HWND hwnd : {form->Control(kFFontStylesId), form->fColour(), form->fIcons()})
        EXPECT_FALSE(::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_TABSTOP);
    // The swatches have no windows: a click on one leaves the focus where it was.
    form->Show();
    ::SetFocus(form->txtNickName().hwnd());
    ClickSwatch(*form, dpi, 15);
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}

TEST_F(ComposerFixture, ClickOnTheSharedLineOrBesideTheSwatchesHitsTheRightOneOrNone)
{
    form->txtNickName().SetText(L"");
    const RECT label1 = SwatchPalette::Place(0, dpi);
    // The line Label1 and Label2 share belongs to Label2, the later of the two.
    ClickSwatch(*form, dpi, 0, label1.right - 1 - label1.left, 5);
    // The offset passed is the last column of Label1, 16 of its 17 pixels at 96 dpi. That column
    // is also the first one of Label2, whose code must appear.
    EXPECT_EQ(form->txtNickName().Text(), kColourCodes[1].code);
    // Emptied again, so that any text found after the next click could only come from that click.
    form->txtNickName().SetText(L"");
    ClickSwatch(*form, dpi, 0, -3, 5); // left of the swatches, on the frame
    EXPECT_EQ(form->txtNickName().Text(), L"");
}

// --- the about box ---

TEST_F(ComposerFixture, Label18ClickShowsTheAboutBox)
{
    // The label has no window of its own, so the form itself gets the press and the release, at a
    // point just inside the label.
    const RECT place = Label18Rect();
    ::SendMessageW(form->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(place.left + 2, place.top + 2));
    ::SendMessageW(form->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(place.left + 2, place.top + 2));
    ASSERT_EQ(messages.size(), 1u);
    const std::wstring stars(37, L'*');
    // Seven lines: two of 37 stars, a lone star, the credit after a star and 16 spaces, a lone
    // star, and two more of stars.
    EXPECT_EQ(messages[0].text, stars + L"\r\n" + stars + L"\r\n*\r\n*                " +
                                    ResString(IDS_CREDIT) + L"\r\n*\r\n" + stars + L"\r\n" + stars);
    EXPECT_EQ(messages[0].title, L"About:");
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(ComposerFixture, ClickBesideLabel18ShowsNothing)
{
    const RECT place = Label18Rect();
    // One point to the left of the label, one past its right edge and one above it, each only a
    // few pixels off, so the clickable area must match the label's rectangle closely.
    for (const POINT at : {POINT{place.left - 3, place.top + 2}, POINT{place.right + 1, place.top + 2},
                           POINT{place.left + 2, place.top - 2}})
    {
        ::SendMessageW(form->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageW(form->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    EXPECT_TRUE(messages.empty());
}

TEST(AboutText, HasSevenLinesAndNoLineBreakAfterTheLast)
{
    const std::wstring text = AboutText(L"credit");
    size_t breaks = 0;
    // Goes on 2 characters after each find, past the whole line break. Seven lines have six breaks
    // between them.
    for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2))
        ++breaks;
    EXPECT_EQ(breaks, 6u);
    EXPECT_NE(text.substr(text.size() - 2), L"\r\n");
    // The first 39 characters are the 37 stars and the two of the line break.
    EXPECT_EQ(text.substr(0, 39), std::wstring(37, L'*') + L"\r\n");
}

// --- Set ---

TEST_F(ComposerFixture, SetWithThePlaceholderIsRefusedAsBlank)
{
    ::SendMessageW(form->Control(kCmdSetId), BM_CLICK, 0, 0);
    EXPECT_TRUE(sender.calls.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Your nickname cannot be blank.");
    EXPECT_EQ(messages[0].title, L"Error:");
    // 16 is MB_ICONSTOP with a plain OK button, whose own value is 0.
    EXPECT_EQ(messages[0].style, 16u);
    EXPECT_EQ(form->txtNickName().Text(), L"Enter your Nick Name here.");
}

TEST_F(ComposerFixture, SetWithAnEmptyFieldIsRefusedAsBlank)
{
    form->txtNickName().SetText(L"");
    form->cmdSet_Click();
    EXPECT_TRUE(sender.calls.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Your nickname cannot be blank.");
    EXPECT_EQ(messages[0].style, 16u);
}

struct SetCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const wchar_t* name;
    const wchar_t* text;
};

class SetSends : public ComposerFixture, public ::testing::WithParamInterface<SetCase>
{
};

// Only the exact placeholder and the empty field are refused. Anything else is sent as it stands,
// be it the placeholder in another case, with a trailing space or with a code in front, or nothing
// but spaces.
TEST_P(SetSends, NickAndTheWholeTextWithBothFlagsTrue)
{
    form->txtNickName().SetText(GetParam().text);
    form->cmdSet_Click();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(sender.calls.size(), 1u);
    const std::wstring command = std::wstring(L"/nick ") + GetParam().text;
    EXPECT_EQ(sender.calls[0].text, command);
    // The length is checked apart from the text, so that a string cut short or carrying extra
    // characters shows up.
    EXPECT_EQ(sender.calls[0].bstrLength, command.size());
    EXPECT_EQ(sender.calls[0].bSend, VARIANT_TRUE);
    EXPECT_EQ(sender.calls[0].bKeepFocus, VARIANT_TRUE);
    // An automation True has all 16 bits set. A plain 1 would be wrong for a receiver that
    // compares with VARIANT_TRUE.
    EXPECT_EQ(static_cast<unsigned short>(sender.calls[0].bSend), 0xFFFFu);
    EXPECT_EQ(form->txtNickName().Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    cmdSet_Click, SetSends,
    ::testing::Values(SetCase{L"PlaceholderInOtherCase", L"enter your nick name here."},
                      SetCase{L"PlaceholderWithASpace", L"Enter your Nick Name here. "},
                      SetCase{L"PlaceholderWithACodeInFront", L"(!FB)Enter your Nick Name here."},
                      SetCase{L"SpacesOnly", L"   "}, SetCase{L"CodedName", L"(!FB)Sam\u00B7$4"},
                      SetCase{L"Emoticons", L"Sam(brb):)"}),
    [](const ::testing::TestParamInfo<SetCase>& info) {
        // Copies the wide name character by character into a narrow string, which works because
        // the names are plain ASCII.
        return std::string(info.param.name, info.param.name + wcslen(info.param.name));
    });

TEST_F(ComposerFixture, SetTwiceSendsTwice)
{
    form->txtNickName().SetText(L"Sam");
    form->cmdSet_Click();
    form->cmdSet_Click();
    // Sending the same name again is not suppressed.
    ASSERT_EQ(sender.calls.size(), 2u);
    EXPECT_EQ(sender.calls[1].text, L"/nick Sam");
}

TEST_F(ComposerFixture, SetReportsANameTooLongAndKeepsIt)
{
    const std::wstring name(32762, L'a');
    form->txtNickName().SetText(name);
    sender.result = CTL_E_OVERFLOW;
    form->cmdSet_Click();
    ASSERT_EQ(sender.calls.size(), 1u);
    EXPECT_EQ(sender.calls[0].bstrLength, 32768u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, L"Error:");
    EXPECT_EQ(messages[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_NE(messages[0].text.find(L"too long"), std::wstring::npos);
    EXPECT_NE(messages[0].text.find(L"32,761"), std::wstring::npos);
    EXPECT_EQ(form->txtNickName().Text(), name);
}

TEST_F(ComposerFixture, SetReportsAnyOtherFailureWithItsNumber)
{
    form->txtNickName().SetText(L"Sam");
    // E_FAIL is 0x80004005, the number the box must show.
    sender.result = E_FAIL;
    form->cmdSet_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, L"Error:");
    EXPECT_NE(messages[0].text.find(L"0x80004005"), std::wstring::npos);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    // The program goes on: the next Set is sent.
    sender.result = S_OK;
    form->cmdSet_Click();
    EXPECT_EQ(sender.calls.size(), 2u);
}

// The sender words its own failures; the box shows those words after what was being done.
TEST_F(ComposerFixture, SetShowsTheSendersOwnDescriptionOfItsFailure)
{
    form->txtNickName().SetText(L"Sam");
    sender.result = TALBROOK_E_CALLED_WHILE_TYPING;
    sender.errorDescription = L"The sender was called again while it was typing. Nothing was typed.";
    form->cmdSet_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"The nickname could not be set.\r\n" + sender.errorDescription);
}

TEST_F(ComposerFixture, ClosingTheWindowReleasesTheSender)
{
    ASSERT_GT(sender.count(), 0u);
    ::DestroyWindow(form->hwnd());
    // The count falls to zero while the form object still exists, so destroying the window is what
    // lets the sender go, not the form's destructor.
    EXPECT_EQ(sender.count(), 0u);
}

} // namespace vestrel::testing

namespace vestrel::testing
{

// A colour-scheme change: Label1 and the frames take the new system window colour.
TEST_F(ComposerFixture, Label1AndTheFramesFollowAColourSchemeChange)
{
    const int element = COLOR_WINDOW;
    const COLORREF before = ::GetSysColor(COLOR_WINDOW);
    const COLORREF changed = RGB(10, 200, 30);
    ASSERT_TRUE(::SetSysColors(1, &element, &changed));
    ::SendMessageW(form->hwnd(), WM_SYSCOLORCHANGE, 0, 0);

    COLORREF label1Colour = 0;
    {
        const RECT label1 = SwatchPalette::Place(0, dpi);
        const FramePicture colours(form->fColour());
        label1Colour = colours.At(label1.left + 5, label1.top + 5);
    }
    common::WindowDc screen(form->hwnd());

    RECT frame{};
    ::GetClientRect(form->Control(kFFontStylesId), &frame);
    HDC memory = ::CreateCompatibleDC(screen.get());
    HBITMAP canvas = ::CreateCompatibleBitmap(screen.get(), frame.right, frame.bottom);
    HGDIOBJ old = ::SelectObject(memory, canvas);
    ::SendMessageW(form->Control(kFFontStylesId), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                   PRF_CLIENT);
    const COLORREF inside = ::GetPixel(memory, 3, frame.bottom - 3);
    ::SelectObject(memory, old);
    ::DeleteObject(canvas);
    ::DeleteDC(memory);

    ::SetSysColors(1, &element, &before);
    EXPECT_EQ(label1Colour, changed);
    EXPECT_EQ(inside, changed);
}

TEST_F(ComposerFixture, EnterOnAFocusedButtonClicksIt)
{
    form->txtNickName().SetText(L"Sam");
    ::SetFocus(form->Control(kCmdSetId));
    // Enter in a dialog goes to the button this message names. It must follow the focus from
    // button to button, or Enter would run Set while another button has the focus.
    EXPECT_EQ(::SendMessageW(form->hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(kCmdSetId, DC_HASDEFID));
    ::SetFocus(form->Control(kCmdItalicId));
    EXPECT_EQ(::SendMessageW(form->hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(kCmdItalicId, DC_HASDEFID));
}

TEST_F(ComposerFixture, SetIsTheDefaultPushButtonDrawnAsSuch)
{
    // The button type is a number in the low bits of the style and not a flag, so it is masked out
    // and compared whole.
    EXPECT_EQ(::GetWindowLongPtrW(form->Control(kCmdSetId), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    for (const StyleButton& button : kStyleButtons)
        EXPECT_EQ(::GetWindowLongPtrW(form->Control(button.id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    ::SetFocus(form->txtNickName().hwnd());
    // With the focus in a field that is no button, the default goes back to Set.
    EXPECT_EQ(::SendMessageW(form->hwnd(), DM_GETDEFID, 0, 0), MAKELRESULT(kCmdSetId, DC_HASDEFID));
}

// Enter as the program's message loop passes it on: through the dialog manager.
TEST_F(ComposerFixture, EnterInTheNameFieldRunsSet)
{
    form->Show();
    Type(L"Sam", 3);
    ::SetFocus(form->txtNickName().hwnd());
    // One key press as the message queue delivers it. All three messages are passed on, because a
    // second command could also come from the character or the release.
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP})
    {
        MSG key{form->txtNickName().hwnd(), message, message == WM_CHAR ? L'\r' : VK_RETURN, 1, 0, {}};
        // A message the dialog manager does not take goes on to the field itself, as in a message
        // loop.
        if (!::IsDialogMessageW(form->hwnd(), &key))
            ::DispatchMessageW(&key);
    }
    // Exactly one command for the whole key press.
    ASSERT_EQ(sender.calls.size(), 1u);
    EXPECT_EQ(sender.calls[0].text, L"/nick Sam");
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
}

TEST_F(ComposerFixture, EnterOnAStyleButtonStillClicksThatButton)
{
    form->Show();
    Type(L"Sam", 3);
    ::SetFocus(form->Control(kCmdBoldId));
    MSG key{form->Control(kCmdBoldId), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    // The key press alone is enough: the dialog manager clicks the focused button on WM_KEYDOWN.
    // Bold's code lands after Sam, and Set, though drawn as the default button, sends nothing.
    EXPECT_TRUE(::IsDialogMessageW(form->hwnd(), &key));
    EXPECT_EQ(form->txtNickName().Text(), L"Sam(!FB)");
    EXPECT_TRUE(sender.calls.empty());
}

} // namespace vestrel::testing
