// The live preview: a real window beside a real parent, shown on the screen so that it paints.
#include "PixelBitmap.h"
#include "Pump.h"
#include "palettes/Preview.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vestrel
{
namespace
{

using testing::Pump;

// Drives a real Preview inside a visible parent and checks its pixels, its repaints, and the text
// it gives to its tooltip, to GetWindowText and to accessibility clients. The fixture builds a
// fresh parent and preview for each test. Open shows a first name, drains the queue and only then
// puts CountPaints in front of the window's own procedure, so the first paint is not counted.
// Tests then change the name, pump so that a pending WM_PAINT arrives, and check the count, or
// render off-screen through Drawn and compare pixels. The two maps are globals because a window
// procedure has no fixture pointer, and TearDown empties them.
constexpr int kPreviewId = 4242;
constexpr RECT kPlace{10, 10, 155, 60};

// How many times each window has painted: the fixture's window procedure counts them before passing on.
std::map<HWND, int> g_paints;
// The procedure each window had before CountPaints replaced it, kept so that messages can be
// passed on.
std::map<HWND, WNDPROC> g_procedures;

LRESULT CALLBACK CountPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++g_paints[hwnd];
    // The entry has to exist before a message arrives, since operator[] would insert a null
    // procedure for an unknown handle. Open replaces and records the procedure in one statement,
    // with no pumping in between.
    return ::CallWindowProcW(g_procedures[hwnd], hwnd, message, wParam, lParam);
}

BOOL CALLBACK FindTooltip(HWND hwnd, LPARAM found)
{
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (std::wstring(name) == TOOLTIPS_CLASSW)
        *reinterpret_cast<HWND*>(found) = hwnd;
    // TRUE keeps the enumeration going, so with several tooltips on the thread the last one found
    // is kept.
    return TRUE;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A parent window shown on the screen without taking the activation, and a preview in it whose paints are
// counted.
class PreviewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"PreviewTestParent";
        ::RegisterClassW(&wc);
        // The popup has no border, so its client area is the full 200 by 80 and holds all of
        // kPlace. WS_CLIPCHILDREN keeps the parent's white background from being drawn over the
        // preview.
        parent = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"PreviewTestParent", L"",
                                   WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 80, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        ::ShowWindow(parent, SW_SHOWNOACTIVATE);
        ::UpdateWindow(parent);
        std::uint32_t* bits = nullptr;
        picture = testing::MakePixelBitmap(19, 19, &bits);
        // The low 24 bits are 0x0000FF, not the 0xFFFFFF of white, so InkedPixels can tell the
        // picture from the background.
        std::fill_n(bits, 19 * 19, 0xFF0000FFu);
        // The callback ignores its index and lends out one bitmap, which the fixture goes on
        // owning, so picture has to outlive the preview.
        preview = std::make_unique<Preview>(parent, kPreviewId, kPlace, L"Tahoma", -11,
                                            [this](int) { return picture.get(); });
    }

    void TearDown() override
    {
        // The preview goes while its parent still exists; destroying the parent first would take
        // the child window away beneath it.
        preview.reset();
        ::DestroyWindow(parent);
        // Windows can reuse a handle value, so an entry left here could give a later test's window
        // an old count or procedure.
        g_paints.clear();
        g_procedures.clear();
    }

    // Shows a first name, so the window exists, and counts its paints from then on.
    void Open(const std::wstring& name)
    {
        preview->SetName(name);
        // A failed ASSERT leaves only Open, not the test that called it.
        ASSERT_NE(preview->hwnd(), nullptr);
        // Delivers the paint of the new window before the counting starts; without it the first
        // paint would be added to the count of the test's own changes.
        Pump();
        g_procedures[preview->hwnd()] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(preview->hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPaints)));
    }

    // A window that has not painted yet has no entry, and operator[] makes one holding 0.
    int Paints() const { return g_paints[preview->hwnd()]; }

    // The pixels draw(dc, box) leaves in a bitmap of the preview's size.
    static std::vector<std::uint32_t> Drawn(const std::function<void(HDC, const RECT&)>& draw)
    {
        // The place moved to the origin: 155 - 10 by 60 - 10, so 145 by 50 pixels.
        const RECT box{0, 0, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top};
        std::uint32_t* pixels = nullptr;
        common::UniqueBitmap bitmap = testing::MakePixelBitmap(box.right, box.bottom, &pixels);
        common::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        // Declared last so that it ends first, ahead of the device context and the bitmap it was
        // given.
        common::SelectScope keep(dc.get(), bitmap.get());
        draw(dc.get(), box);
        ::GdiFlush();
        // GDI may batch its drawing, so the pixel memory is copied only after the flush. The copy
        // is needed because the bitmap ends with this call.
        return std::vector<std::uint32_t>(pixels, pixels + box.right * box.bottom);
    }

    // What the preview shows: its client area printed.
    std::vector<std::uint32_t> Shown() const
    {
        // Printing sends no WM_PAINT through CountPaints, so looking at the pixels leaves the
        // paint count alone.
        return Drawn([this](HDC dc, const RECT&) {
            ::SendMessageW(preview->hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        });
    }

    // What a renderer of the preview's kind draws of the whole name, read at once, on white.
    std::vector<std::uint32_t> DrawnWhole(const std::wstring& name) const
    {
        return Drawn([&](HDC dc, const RECT& box) {
            ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            // A new renderer for each call carries nothing over from an earlier name. Font,
            // height, picture and line count have to match the preview's own, or the comparison
            // would fail for reasons other than the name.
            NameRenderer renderer(L"Tahoma", -11, [this](int) { return picture.get(); });
            renderer.Draw(dc, box, ParseName(name), Preview::kLines);
        });
    }

    // What the preview shows, as the count of non-white pixels.
    int InkedPixels() const
    {
        const std::vector<std::uint32_t> pixels = Shown();
        // The mask drops the top byte, which GDI drawing does not set reliably: 0x00FFFFFF and
        // 0xFFFFFFFF both count as white.
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                              [](std::uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
    }

    std::wstring TooltipText() const
    {
        HWND tooltip = nullptr;
        ::EnumThreadWindows(::GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
        // A text of its own for a missing tooltip, so that a test expecting an empty tooltip
        // cannot pass when there is none.
        if (!tooltip)
            return L"(no tooltip)";
        wchar_t text[512] = {};
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tooltip control finds a tool by hwnd and uId together, so both have to match what
        // the preview registered.
        tool.hwnd = parent;
        tool.uId = reinterpret_cast<UINT_PTR>(preview->hwnd());
        tool.lpszText = text;
        ::SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
        return text;
    }

    common::ComPtr<IAccessible> Accessible() const
    {
        // The result of the call below is not checked; the pointer stays empty on failure, which
        // is why callers assert it first.
        common::ComPtr<IAccessible> accessible;
        ::AccessibleObjectFromWindow(preview->hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     accessible.put_void());
        return accessible;
    }

    HWND parent = nullptr;
    common::UniqueBitmap picture;
    std::unique_ptr<Preview> preview;
};

TEST_F(PreviewTest, AnEmptyPreviewHasNoWindowYet)
{
    preview->SetName(L"");
    // Codes with no character to show count as empty too, so neither call makes a window.
    preview->SetName(L"(!FB)\u00B7$4");
    EXPECT_EQ(preview->hwnd(), nullptr);
    EXPECT_EQ(::GetWindow(parent, GW_CHILD), nullptr);
}

TEST_F(PreviewTest, TheFirstNameMakesTheWindowAtItsPlace)
{
    Open(L"Sam");
    // GetWindowRect answers in screen coordinates; mapping the rectangle as two points brings both
    // corners into the parent's, in which kPlace is given.
    RECT place{};
    ::GetWindowRect(preview->hwnd(), &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, kPlace.left);
    EXPECT_EQ(place.top, kPlace.top);
    EXPECT_EQ(place.right, kPlace.right);
    EXPECT_EQ(place.bottom, kPlace.bottom);
    EXPECT_TRUE(::IsWindowVisible(preview->hwnd()));
    EXPECT_GT(InkedPixels(), 0);
}

TEST_F(PreviewTest, EveryChangePaintsOnce)
{
    Open(L"S");
    preview->SetName(L"Sa");
    // Pumping after each change matters: invalid areas merge, so three changes before one pump
    // could give a single paint.
    Pump();
    EXPECT_EQ(Paints(), 1);
    preview->SetName(L"Sam");
    Pump();
    EXPECT_EQ(Paints(), 2);
    // The plain name is still Sam, but the code stands before the letters and changes how they
    // look, so a paint is due.
    preview->SetName(L"(!FB)Sam");
    Pump();
    EXPECT_EQ(Paints(), 3);
}

TEST_F(PreviewTest, ANameThatReadsTheSameDoesNotPaintAgain)
{
    Open(L"Sam");
    // These codes follow the last letter and so have nothing to act on.
    preview->SetName(L"Sam(!FB)");
    preview->SetName(L"Sam\u00B7$4");
    Pump();
    EXPECT_EQ(Paints(), 0);
}

TEST_F(PreviewTest, ACharacterPastTheEllipsisPaintsNothingButReachesTheTooltip)
{
    const std::wstring longName(120, L'm');
    Open(longName);
    preview->SetName(longName + L"x");
    Pump();
    EXPECT_EQ(Paints(), 0);
    // The 120 letters and the x: the tooltip gets the full name, although the preview cuts it.
    EXPECT_EQ(TooltipText().size(), 121u);
    EXPECT_EQ(preview->PlainName(), longName + L"x");
}

// Long names, each shown as though the whole of it had been read and laid out.
TEST_F(PreviewTest, ALongNameShowsWhatTheWholeNameDrawnShows)
{
    std::wstring decorated;
    while (decorated.size() < 30000)
        decorated += L"(!FB)\u00B7$4Sam the Great :) \u00B7$12of the Far Fields (!FI)and the Long Roads ";
    std::wstring codesFirst;
    // Each round adds 8 characters, so 125 rounds give exactly 1000 characters of codes before the
    // first letter.
    while (codesFirst.size() < 1000)
        codesFirst += L"(!FB)\u00B7$4";
    std::wstring narrow;
    // Each round adds 9 characters for one visible i: 334 rounds give 3006 characters and only 334
    // letters.
    while (narrow.size() < 3000)
        narrow += L"(!FU)\u00B7$3i";
    const std::wstring names[] = {
        decorated,
        // The only picture lies far past the ellipsis, yet the lines make room for it.
        std::wstring(5000, L'm') + L" :) " + std::wstring(5000, L'm'),
        // Nothing to show in the first stretch read.
        codesFirst + L"Sam of the Far Fields and the Long Roads, who rides at night :)",
        // Many codes about few narrow characters: two lines hold more than the first stretch read.
        narrow,
        narrow.substr(0, 700),
    };
    Open(L"Sam");
    for (const std::wstring& name : names)
    {
        SCOPED_TRACE(::testing::Message() << "a name of " << name.size());
        preview->SetName(name);
        EXPECT_EQ(Shown(), DrawnWhole(name));
        // One letter in front shifts every later position, so anything wrongly kept from the
        // previous name would show in the pixels.
        preview->SetName(L"x" + name);
        EXPECT_EQ(Shown(), DrawnWhole(L"x" + name));
        EXPECT_EQ(preview->PlainName(), PlainName(ParseName(L"x" + name)));
    }
}

TEST_F(PreviewTest, TheTextOfTheWindowIsThePlainName)
{
    Open(L"(!FB)Sam\u00B7$4 :)");
    wchar_t text[64] = {};
    EXPECT_EQ(::GetWindowTextLengthW(preview->hwnd()), 6);
    EXPECT_EQ(::GetWindowTextW(preview->hwnd(), text, 64), 6);
    EXPECT_EQ(std::wstring(text), L"Sam :)");
    // The size of 4 includes the terminating null, so three characters fit.
    EXPECT_EQ(::GetWindowTextW(preview->hwnd(), text, 4), 3);
    EXPECT_EQ(std::wstring(text), L"Sam");
    preview->SetName(L"Max(!FU)");
    EXPECT_EQ(::GetWindowTextW(preview->hwnd(), text, 64), 3);
    EXPECT_EQ(std::wstring(text), L"Max");
}

std::vector<HWND> g_nameChanges;

void CALLBACK RecordNameChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    // Lets through only events about the client area itself, not about other objects or children.
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        g_nameChanges.push_back(hwnd);
}

// Assistive technology that read the plain name hears of its next change; a change of codes alone is none.
TEST_F(PreviewTest, AReaderOfThePlainNameHearsOfItsNextChange)
{
    Open(L"Sam");
    // Out-of-context events reach this thread through its message loop, so each check below needs
    // a Pump before it.
    const HWINEVENTHOOK hook =
        ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, RecordNameChange,
                          ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    g_nameChanges.clear();
    common::ComPtr<IAccessible> accessible = Accessible();
    ASSERT_TRUE(accessible);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto read = [&] {
        common::Bstr name;
        EXPECT_EQ(accessible->get_accName(self, name.put()), S_OK);
        return std::wstring(name.get(), name.size());
    };
    // This read comes before the changes on purpose: the test is about a reader that already has
    // the name.
    EXPECT_EQ(read(), L"Sam");
    preview->SetName(L"Sam(!FB)");
    Pump();
    EXPECT_TRUE(g_nameChanges.empty());
    preview->SetName(L"Sam(!FB)x");
    Pump();
    EXPECT_EQ(g_nameChanges, std::vector<HWND>{preview->hwnd()});
    EXPECT_EQ(read(), L"Samx");
    // Only codes change here, so the two calls together add one event, the one for Max, and the
    // total is 2.
    preview->SetName(L"(!FI)Samx");
    preview->SetName(L"Max");
    Pump();
    EXPECT_EQ(g_nameChanges.size(), 2u);
    EXPECT_EQ(read(), L"Max");
    ::UnhookWinEvent(hook);
}

TEST_F(PreviewTest, EmptyingTheNameEmptiesThePreview)
{
    Open(L"Sam :)");
    EXPECT_GT(InkedPixels(), 0);
    preview->SetName(L"");
    Pump();
    // The window stays when the name is emptied, and paints once to clear itself.
    EXPECT_EQ(Paints(), 1);
    EXPECT_EQ(InkedPixels(), 0);
    EXPECT_EQ(preview->PlainName(), L"");
    EXPECT_EQ(TooltipText(), L"");
}

TEST_F(PreviewTest, TheTooltipHoldsThePlainName)
{
    Open(L"(!FB)Sam\u00B7$4 :)");
    EXPECT_EQ(TooltipText(), L"Sam :)");
    preview->SetName(L"(!FI)Samuel");
    EXPECT_EQ(TooltipText(), L"Samuel");
}

TEST_F(PreviewTest, AccessibilityReadsAStaticTextNamedByThePlainName)
{
    Open(L"(!FB)Sam\u00B7$4 :)");
    common::ComPtr<IAccessible> accessible = Accessible();
    ASSERT_TRUE(accessible);
    // CHILDID_SELF in a VT_I4 asks about the object itself rather than a child of it.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    common::Bstr name;
    ASSERT_EQ(accessible->get_accName(self, name.put()), S_OK);
    EXPECT_EQ(std::wstring(name.get(), name.size()), L"Sam :)");
    VARIANT role{};
    ASSERT_EQ(accessible->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_STATICTEXT);
    VARIANT state{};
    ASSERT_EQ(accessible->get_accState(self, &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    // Compared whole rather than by bit, so an added flag such as focusable would fail as well.
    EXPECT_EQ(state.lVal, STATE_SYSTEM_READONLY) << "a text that takes no focus";
    // Starts at -1 so that the 0 expected below must have been written by the call.
    long count = -1;
    EXPECT_EQ(accessible->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(accessible->accLocation(&left, &top, &width, &height, self), S_OK);
    RECT place{};
    ::GetWindowRect(preview->hwnd(), &place);
    EXPECT_EQ(left, place.left);
    EXPECT_EQ(top, place.top);
    EXPECT_EQ(width, place.right - place.left);
    EXPECT_EQ(height, place.bottom - place.top);

    // The same object is asked again, so it has to read the current name and not one stored when
    // it was made.
    preview->SetName(L"Max");
    ASSERT_EQ(accessible->get_accName(self, name.put()), S_OK);
    EXPECT_EQ(std::wstring(name.get(), name.size()), L"Max");
}

TEST_F(PreviewTest, AnAccessibleObjectKeptPastTheWindowFailsCleanly)
{
    Open(L"Sam");
    common::ComPtr<IAccessible> accessible = Accessible();
    ASSERT_TRUE(accessible);
    // Ends the preview while the test still holds a reference to the accessible object, which
    // therefore has to answer without its window.
    preview.reset();
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    common::Bstr name;
    EXPECT_EQ(accessible->get_accName(self, name.put()), CO_E_OBJNOTCONNECTED);
}

} // namespace
} // namespace vestrel
