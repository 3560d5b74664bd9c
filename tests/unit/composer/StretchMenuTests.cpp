// The name field menu's changes to a stretch that have submenus: Colour gradient, Frame and Letters. Their
// items, when they are offered, a result the field cannot hold refused with a message (for every kind of
// change), and each item drawn as the preview's renderer draws its result, at 96 and at 192 DPI; what
// choosing each makes of the name is in the table of NameFieldMenuTests. Real menus of a real Form1, chosen
// from with the keys.
#include "ComposerFixture.h"
#include "Decorations.h"
#include "NameRenderer.h"
#include "NameRuns.h"
#include "namefield/MenuDrawing.h"
#include "namefield/NameFieldMenu.h"
#include "TopDownBitmap.h"
#include "TrackedMenu.h"

#include <richedit.h>

#include <cstring>
#include <vector>

namespace vestrel::testing
{
namespace
{

// The rows of the changes' table, in the menu's order.
constexpr size_t kGradientRow = 1;
constexpr size_t kFrameRow = 2;
constexpr size_t kLettersRow = 3;

std::wstring ItemString(HMENU menu, int position)
{
    wchar_t text[128] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
    return text;
}

bool PositionEnabled(HMENU menu, int position)
{
    return !(::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
}

class StretchMenuTest : public ShownComposerFixture
{
  protected:
    static int PositionOf(UINT command) { return SubmenuOfCommand(command); }
    void Choose(UINT command) const { ChooseItem(Name(), command, PositionOf(command)); }
    HMENU Opened(size_t row) const { return OpenedSubmenu(Name(), NameFieldMenu::StretchPosition(row)); }
    bool ItemEnabled(UINT command) const
    {
        HMENU submenu = OpenedSubmenu(Name(), PositionOf(command));
        return !(::GetMenuState(submenu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(StretchMenuTest, TheGradientsAreTheSixPresetsThenChooseColours)
{
    Type(L"Sam", 0);
    HMENU gradients = Opened(kGradientRow);
    const std::vector<std::wstring> captions = {L"&Sunset", L"&Ocean", L"&Forest", L"&Berry",
                                                L"F&ire",   L"&Night", L"",        L"&Choose colours\u2026"};
    ASSERT_EQ(::GetMenuItemCount(gradients), static_cast<int>(captions.size()));
    for (int i = 0; i < ::GetMenuItemCount(gradients); ++i)
        EXPECT_EQ(ItemString(gradients, i), captions[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(::GetMenuState(gradients, 6, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(::GetMenuItemID(gradients, 7), NameFieldMenu::kChooseColours);
}

TEST_F(StretchMenuTest, EachFrameIsOfferedNumberedAndShownAroundAnEllipsis)
{
    Type(L"Sam", 0);
    HMENU frames = Opened(kFrameRow);
    ASSERT_EQ(::GetMenuItemCount(frames), static_cast<int>(kFrameCount)) << "every frame fits code page 1252";
    for (size_t i = 0; i < kFrameCount; ++i)
    {
        const std::wstring expected =
            L"&" + std::to_wstring(i + 1) + L"  " + kFrames[i].left + L" \u2026 " + kFrames[i].right;
        EXPECT_EQ(ItemString(frames, static_cast<int>(i)), expected);
        EXPECT_EQ(::GetMenuItemID(frames, static_cast<int>(i)), NameFieldMenu::kFirstFrame + i);
    }
}

TEST_F(StretchMenuTest, TheLetterStylesInTheirOrder)
{
    Type(L"Sam", 0);
    HMENU letters = Opened(kLettersRow);
    const std::vector<std::wstring> captions = {L"&UPPER CASE", L"&lower case", L"&aLtErNaTiNg",
                                                L"&S p a c e d"};
    ASSERT_EQ(::GetMenuItemCount(letters), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ItemString(letters, i), captions[static_cast<size_t>(i)]);
}

// When an item, or a whole submenu, is offered: only while it would change something.
struct EnablingCase
{
    const char* what;
    const wchar_t* text;
    int selStart;
    int selLength;
    UINT command; // an item; 0 for the submenus themselves
    bool enabled;
};

void PrintTo(const EnablingCase& c, std::ostream* os)
{
    *os << c.what;
}

class EnablingAChange : public StretchMenuTest, public ::testing::WithParamInterface<EnablingCase>
{
};

TEST_P(EnablingAChange, OnlyWhileItWouldChangeSomething)
{
    const EnablingCase& c = GetParam();
    Type(c.text, c.selStart, c.selLength);
    if (c.command)
    {
        EXPECT_EQ(ItemEnabled(c.command), c.enabled);
        return;
    }
    HMENU menu = OpenedMenu(Name());
    for (size_t row : {kGradientRow, kLettersRow})
        EXPECT_EQ(PositionEnabled(menu, NameFieldMenu::StretchPosition(row)), c.enabled) << row;
}

INSTANTIATE_TEST_SUITE_P(
    Items, EnablingAChange,
    ::testing::Values(
        EnablingCase{"a name has letters to colour and case", L"Sam", 0, 0, 0, true},
        EnablingCase{"an empty name has none", L"", 0, 0, 0, false},
        EnablingCase{"a selection of spaces has none", L"a  b", 1, 2, 0, false},
        EnablingCase{"upper case over a name in upper case", L"SAM", 0, 0, NameFieldMenu::kFirstLetters,
                     false},
        EnablingCase{"lower case over it", L"SAM", 0, 0, NameFieldMenu::kFirstLetters + 1, true},
        EnablingCase{"upper case over a selection in upper case", L"SAm", 0, 2, NameFieldMenu::kFirstLetters,
                     false},
        EnablingCase{"spaced over a spaced name", L"S a m", 0, 0, NameFieldMenu::kFirstLetters + 3, false},
        EnablingCase{"Sunset over a name in Sunset", L"\u00B7$4Sa\u00B7$7mm\u00B7$8y", 0, 0,
                     NameFieldMenu::kFirstGradient, false},
        EnablingCase{"Ocean over it", L"\u00B7$4Sa\u00B7$7mm\u00B7$8y", 0, 0,
                     NameFieldMenu::kFirstGradient + 1, true},
        EnablingCase{"a run of one's own over a name that has letters", L"Sam", 0, 0,
                     NameFieldMenu::kChooseColours, true},
        EnablingCase{"a frame around a name", L"Sam", 0, 0, NameFieldMenu::kFirstFrame + 6, true}));

// A result longer than the field holds is not made: nothing changes, and a box owned by the window says how
// long the name would be and how much the field holds.
struct OverLongCase
{
    const char* what;
    UINT command;
    size_t resultLength;
};

void PrintTo(const OverLongCase& c, std::ostream* os)
{
    *os << c.what;
}

class RefusingAnOverLongResult : public StretchMenuTest, public ::testing::WithParamInterface<OverLongCase>
{
};

TEST_P(RefusingAnOverLongResult, LeavesTheFieldAsItWasAndSaysWhy)
{
    const OverLongCase& c = GetParam();
    Type(L"Sam", 0, 3);
    // Another program lowered the field's limit below what the change would make.
    ::SendMessageW(Name(), EM_SETLIMITTEXT, 4, 0);
    if (PositionOf(c.command) < 0)
        ChooseItem(Name(), c.command);
    else
        Choose(c.command);
    EXPECT_EQ(form->txtNickName().Text(), L"Sam");
    EXPECT_EQ(form->txtNickName().SelStart(), 0);
    EXPECT_EQ(SelectionLength(Name()), 3);
    EXPECT_FALSE(::SendMessageW(Name(), EM_CANUNDO, 0, 0)) << "no step was taken";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].owner, form->hwnd());
    EXPECT_EQ(messages[0].title, L"Error:");
    EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(messages[0].text, L"The name would be " + std::to_wstring(c.resultLength) +
                                    L" characters long, and the field holds 4.");
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, RefusingAnOverLongResult,
    ::testing::Values(OverLongCase{"rainbow letters", NameFieldMenu::kRainbowLetters, 12},
                      OverLongCase{"a gradient", NameFieldMenu::kFirstGradient, 12},
                      OverLongCase{"a frame", NameFieldMenu::kFirstFrame + 7, 11},
                      OverLongCase{"spaced letters", NameFieldMenu::kFirstLetters + 3, 5}));

// A 32-bit picture of a size, white, to draw into.
struct Canvas
{
    Canvas(int width, int height) : width(width), height(height)
    {
        bitmap = common::CreateTopDownBitmap(width, height, &bits);
        dc.reset(::CreateCompatibleDC(nullptr));
        old = ::SelectObject(dc.get(), bitmap.get());
        std::memset(bits, 0xFF, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    }
    ~Canvas() { ::SelectObject(dc.get(), old); }
    bool Same(const Canvas& other) const
    {
        return width == other.width && height == other.height &&
               std::memcmp(bits, other.bits, static_cast<size_t>(width) * static_cast<size_t>(height) * 4) ==
                   0;
    }
    bool Blank() const
    {
        const auto* pixel = static_cast<const unsigned char*>(bits);
        for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height) * 4; ++i)
            if (pixel[i] != 0xFF)
                return false;
        return true;
    }

    int width;
    int height;
    void* bits = nullptr;
    common::UniqueBitmap bitmap;
    common::UniqueMemoryDc dc;
    HGDIOBJ old = nullptr;
};

class DrawingAChangeAtDpi : public ComposerFixture, public ::testing::WithParamInterface<int>
{
};

// Every gradient's item draws its result, cut with "…" at the item's width, exactly as the preview's renderer
// draws that result on one line of the same width.
TEST_P(DrawingAChangeAtDpi, EachItemIsTheRenderersDrawingOfItsResult)
{
    const int itemDpi = GetParam();
    const std::unique_ptr<Form1> made = MakeAt(itemDpi);
    const std::wstring name = L"Sammy sails the seven seas in a small boat";
    made->txtNickName().SetText(name);
    HWND field = made->txtNickName().hwnd();
    HMENU menu = OpenedMenu(field);
    ::SendMessageW(field, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    HMENU gradients = ::GetSubMenu(menu, NameFieldMenu::StretchPosition(kGradientRow));
    ::SendMessageW(field, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(gradients), 0);
    NameRenderer renderer(kHistoryNameFace, HistoryNameFontHeight(itemDpi), [](int) { return HBITMAP{}; });
    for (size_t i = 0; i < kGradientPresetCount; ++i)
    {
        SCOPED_TRACE(i);
        const UINT command = NameFieldMenu::kFirstGradient + static_cast<UINT>(i);
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, command, 0, 0, 0};
        ASSERT_TRUE(::SendMessageW(field, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
        EXPECT_EQ(static_cast<int>(measure.itemWidth), ::MulDiv(160, itemDpi, 96) + TextGap(itemDpi));
        const int width = static_cast<int>(measure.itemWidth);
        const int height = static_cast<int>(measure.itemHeight);
        Canvas item(width, height);
        DRAWITEMSTRUCT draw{ODT_MENU,
                            0,
                            command,
                            ODA_DRAWENTIRE,
                            0,
                            reinterpret_cast<HWND>(gradients),
                            item.dc.get(),
                            RECT{0, 0, width, height},
                            0};
        ASSERT_TRUE(::SendMessageW(field, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));

        const NameChange change = ColourGradient(name, 0, name.size(), ColoursOf(kGradientPresets[i]));
        const std::vector<NameRun> runs =
            ParseName(change.name.substr(change.start, change.end - change.start));
        Canvas expected(width, height);
        const int lineHeight = renderer.LineHeight(expected.dc.get(), runs);
        const int top = (height - lineHeight) / 2;
        renderer.Draw(expected.dc.get(), RECT{0, top, width - TextGap(itemDpi), top + lineHeight}, runs, 1);
        EXPECT_FALSE(expected.Blank());
        EXPECT_TRUE(item.Same(expected));
        const std::vector<NamePiece> pieces =
            renderer.Lay(expected.dc.get(), width - TextGap(itemDpi), runs, 1);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().kind, NamePiece::Kind::Ellipsis) << "the name is longer than the item";
    }
}

INSTANTIATE_TEST_SUITE_P(Dpis, DrawingAChangeAtDpi, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
} // namespace vestrel::testing
