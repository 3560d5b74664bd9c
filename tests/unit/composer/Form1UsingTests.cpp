// What the main window adds for its users: the live preview, the tooltips, the system menu's about box, and
// text typed into the unseen fields reaching the name field. Real windows of a real Form1.
#include "ComposerFixture.h"
#include "window/Twips.h"

#include <commctrl.h>

#include <map>

namespace vestrel::testing
{
namespace
{

// File-wide because a window procedure gets no pointer to the test. The test sets it to 0 just
// before it begins to count.
int g_previewPaints = 0;
WNDPROC g_previewProcedure = nullptr;

// Counts paint messages and hands every message on to the preview's own procedure. A WM_PAINT held
// back here would leave the window invalid, and Windows would ask for the painting again and
// again.
LRESULT CALLBACK CountPreviewPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_previewPaints;
    return ::CallWindowProcW(g_previewProcedure, hwnd, message, wParam, lParam);
}

// Carries the owner into the enumeration and the tooltip windows found back out, through the
// callback's single parameter.
struct TipsSearch
{
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK FindTips(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<TipsSearch*>(lParam);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (::GetWindow(hwnd, GW_OWNER) == search->owner && std::wstring(name) == TOOLTIPS_CLASSW)
        search->found.push_back(hwnd);
    // TRUE goes on to the next window: the form may own more than one tooltip window, and TipOf
    // asks each of them.
    return TRUE;
}

class Form1Using : public ComposerFixture
{
  protected:
    // Null until the form has made the preview, so tests check it before they use it.
    HWND Preview() const { return ::GetDlgItem(form->hwnd(), kPreviewId); }

    // The tip a tooltip of the form has for a tool (a window, or an item of a container); "" for none.
    std::wstring TipOf(HWND container, UINT_PTR tool) const
    {
        TipsSearch search{form->hwnd(), {}};
        ::EnumThreadWindows(::GetCurrentThreadId(), FindTips, reinterpret_cast<LPARAM>(&search));
        for (HWND tips : search.found)
        {
            wchar_t text[128] = {};
            TTTOOLINFOW info{};
            // The structure's size without its last, later field. Older common controls refuse the
            // full size, and no tool would be found.
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.hwnd = container;
            info.uId = tool;
            info.lpszText = text;
            // Fails when this tooltip does not know the tool, and the search goes on with the next
            // one.
            if (::SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)))
            {
                // The query may have changed the pointer, so it is aimed at the buffer again
                // before the text is fetched.
                info.lpszText = text;
                ::SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
                return text;
            }
        }
        return L"";
    }
};

// --- the live preview ---

TEST_F(Form1Using, ThePreviewIsMadeWithTheFirstNameAndFollowsEveryChange)
{
    EXPECT_EQ(Preview(), nullptr) << "the placeholder shows no preview, and start-up makes none";
    form->txtNickName().SetText(L"(!FB)Sam\u00B7$4 :)");
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(WindowText(Preview()), L"Sam :)");
    Type(L"Sam", 3);
    Insert(L":)");
    EXPECT_EQ(WindowText(Preview()), L"Sam:)");
    form->txtNickName().SetText(ResString(IDS_PLACEHOLDER));
    // Once made, the preview window stays. For the placeholder or an empty field only its text
    // goes.
    EXPECT_EQ(WindowText(Preview()), L"");
    form->txtNickName().SetText(L"");
    EXPECT_EQ(WindowText(Preview()), L"");
}

TEST_F(Form1Using, ThePreviewSitsBelowSetRightOfTheEmoticonsAboveTheCredit)
{
    form->txtNickName().SetText(L"Sam");
    ASSERT_NE(Preview(), nullptr);
    const RECT place = RectIn(Preview(), form->hwnd());
    EXPECT_EQ(place.left, Twips::ToPixelsX(kPreviewLeft, dpi));
    EXPECT_EQ(place.top, Twips::ToPixelsY(kPreviewTop, dpi));
    EXPECT_EQ(place.right - place.left, Twips::ToPixelsX(kPreviewWidth, dpi));
    EXPECT_EQ(place.bottom - place.top, Twips::ToPixelsY(kPreviewHeight, dpi));
    if (dpi == 96)
    {
        EXPECT_EQ(place.right - place.left, 145);
    }
    // Edges may touch but not overlap, as a rectangle's right and bottom already lie outside it.
    EXPECT_GE(place.top, RectIn(form->Control(kCmdSetId), form->hwnd()).bottom);
    EXPECT_GE(place.left, RectIn(form->fIcons(), form->hwnd()).right);
    EXPECT_LE(place.bottom, Label18Rect().top);
    RECT client{};
    ::GetClientRect(form->hwnd(), &client);
    EXPECT_LE(place.right, client.right);
}

TEST_F(Form1Using, TypingInTheShownWindowPaintsThePreviewOncePerCharacter)
{
    form->Show();
    Type(L"S", 1);
    // Works off the paints still waiting from the showing and the first letter, so that they are
    // not counted below.
    Pump();
    ASSERT_NE(Preview(), nullptr);
    g_previewPaints = 0;
    g_previewProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(Preview(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPreviewPaints)));
    ::SetFocus(form->txtNickName().hwnd());
    for (wchar_t c : std::wstring(L"am"))
    {
        ::SendMessageW(form->txtNickName().hwnd(), WM_CHAR, c, 1);
        // Paint requests that wait together merge into one WM_PAINT. Pumping after each letter
        // keeps them apart, so two letters must give exactly 2 paints.
        Pump();
    }
    EXPECT_EQ(g_previewPaints, 2);
    EXPECT_EQ(WindowText(Preview()), L"Sam");
}

// --- tooltips ---

TEST_F(Form1Using, StyleButtonsTellTheirStyleAndCode)
{
    const auto pointerOver = [&](HWND window) {
        ::SendMessageW(form->hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    };
    // Made when the pointer first comes over a style button, not when it only crosses the window.
    for (HWND elsewhere : {form->hwnd(), form->Control(kFFontStylesId), form->Control(kCmdSetId)})
    {
        pointerOver(elsewhere);
        EXPECT_EQ(TipOf(form->hwnd(), reinterpret_cast<UINT_PTR>(form->Control(kCmdBoldId))), L"");
    }
    pointerOver(form->Control(kCmdItalicId));
    const std::map<int, std::wstring> expected = {{kCmdBoldId, L"Bold  (!FB)"},
                                                  {kCmdItalicId, L"Italic  (!FI)"},
                                                  {kCmdUnderlineId, L"Underline  (!FU)"},
                                                  {kCmdStrikeId, L"Strike-through  (!FS)"}};
    for (const auto& [id, tip] : expected)
        EXPECT_EQ(TipOf(form->hwnd(), reinterpret_cast<UINT_PTR>(form->Control(id))), tip);
}

TEST_F(Form1Using, SwatchesTellTheirColourAndCodeFromTheirTable)
{
    ::SendMessageW(form->fColour(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    // The tips need not be there as soon as the mouse message returns, so messages are pumped
    // until the first one appears.
    ASSERT_TRUE(PumpUntil([&] { return !TipOf(form->fColour(), 0).empty(); }));
    for (size_t i = 0; i < kSwatches.size(); ++i)
        EXPECT_EQ(TipOf(form->fColour(), i),
                  std::wstring(kColourCodes[i].name) + L"  " + kColourCodes[i].code);
    EXPECT_EQ(TipOf(form->fColour(), 4), L"Red  \u00B7$4");
}

TEST_F(Form1Using, ThePreviewsTipIsThePlainName)
{
    form->txtNickName().SetText(L"(!FU)Sam\u00B7$12 (brb)");
    ASSERT_NE(Preview(), nullptr);
    EXPECT_EQ(TipOf(form->hwnd(), reinterpret_cast<UINT_PTR>(Preview())), L"Sam (brb)");
}

// --- the system menu ---

TEST_F(Form1Using, TheSystemMenuOpensTheAboutBox)
{
    // FALSE gives the window's own menu as it is; TRUE would reset it and drop the added command.
    HMENU menu = ::GetSystemMenu(form->hwnd(), FALSE);
    wchar_t text[64] = {};
    ASSERT_GT(::GetMenuStringW(menu, kAboutCommand, text, 64, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, L"About Vestrel\u2026");
    ::SendMessageW(form->hwnd(), WM_SYSCOMMAND, kAboutCommand, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, L"About:");
    EXPECT_EQ(messages[0].text, AboutText(ResString(IDS_CREDIT)));
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

// --- text aimed at the unseen fields ---

TEST_F(Form1Using, TypingRightAfterStartGoesToTheNameFieldWithoutThePlaceholder)
{
    form->Show();
    ASSERT_EQ(::GetFocus(), form->txtHidden());
    for (wchar_t c : std::wstring(L"Sam"))
        ::SendMessageW(::GetFocus(), WM_CHAR, c, 1);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    EXPECT_EQ(WindowText(form->txtHidden()), L"");
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}

TEST_F(Form1Using, TypingAfterAScrollBarClickAppendsToTheName)
{
    form->Show();
    Type(L"Sam", 3);
    ::SendMessageW(form->hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                   reinterpret_cast<LPARAM>(form->VScroll1()));
    // The scrolling has moved the focus to the unseen field, which is the situation this test
    // needs.
    ASSERT_EQ(::GetFocus(), form->txtHidden());
    ::SendMessageW(::GetFocus(), WM_CHAR, L'x', 1);
    EXPECT_EQ(form->txtNickName().Text(), L"Samx");
    EXPECT_EQ(::GetFocus(), form->txtNickName().hwnd());
}

TEST_F(Form1Using, InsertAtCursorStillCutsThroughTheScratchFields)
{
    form->Show();
    Type(L"Sam", 1);
    ::SetFocus(form->txtHidden());
    Insert(L"\u00B7$4");
    EXPECT_EQ(form->txtNickName().Text(), L"S\u00B7$4am");
    // The insertion parks the text before the caret in one field and the text after it in the
    // other. These writes must not count as typing, or they would be passed on to the name field
    // as well.
    EXPECT_EQ(WindowText(form->txtHidden()), L"S");
    EXPECT_EQ(WindowText(form->txtHidden2()), L"am");
    EXPECT_EQ(::GetFocus(), form->txtHidden());
}

} // namespace
} // namespace vestrel::testing
