// The name field's context menu: its items, their order, access keys and enabled states, the Insert
// submenus made from the code tables, what choosing an item does, and the emoticon columns fitting the
// screen. Real menus of a real Form1, opened, read and chosen from while they are tracked.
#include "Clipboard.h"
#include "ComposerFixture.h"
#include "Codes.h"
#include "TipText.h"
#include "namefield/MenuColumns.h"
#include "namefield/NameFieldMenu.h"
#include "palettes/SwatchPalette.h"
#include "TrackedMenu.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

namespace vestrel::testing
{
namespace
{

// The position counts separators too. The buffer starts zeroed, so a lookup that fails gives back
// an empty string, and text beyond 127 characters is cut off.
std::wstring ItemText(HMENU menu, int position)
{
    wchar_t text[128] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = text;
    // The size is in characters and includes the terminating null, so it must match the array
    // above. The call writes the length it found back into this field, which is why the struct is
    // built anew for each lookup.
    item.cch = 128;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
    return text;
}

// Reads the properties that tell a plain item from a separator, a submenu or an item with its own
// bitmap. On a failed lookup the zeroed struct reads as a plain item with command 0 and no
// submenu.
MENUITEMINFOW ItemInfo(HMENU menu, int position)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item);
    return item;
}

bool IsEnabled(HMENU menu, UINT command)
{
    // GetMenuState answers -1 for a command the menu does not hold. That sets both tested bits, so
    // an absent item counts as disabled instead of passing as available.
    return !(::GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
}

// Gives the tests the menu as the field builds it on opening, and asks the field's own window for
// sizes and drawing, since that window receives the messages a menu sends to its owner.
class NameFieldMenuTest : public ShownComposerFixture
{
  protected:
    // The menu as it shows when it opens, and a submenu as it shows when it opens.
    HMENU Menu() const { return OpenedMenu(Name()); }
    HMENU Opened(int position) const { return OpenedSubmenu(Name(), position); }
    // A result below zero stands for a command in the top menu itself. Callers must test for that
    // before they use the result as a position.
    static int SubmenuOf(UINT command) { return SubmenuOfCommand(command); }
    // The item command chosen from the menu that target opens (the name field's own by default), from the
    // submenu its family's items stand in.
    void Choose(UINT command, HWND target = nullptr) const
    {
        // Passing an unseen field as the target tests the route by which its context menu ends up
        // acting on the name field.
        ChooseItem(target ? target : Name(), command, SubmenuOf(command));
    }
    // What the menu's owner answers for an item drawn beside its text.
    bool Measure(MEASUREITEMSTRUCT& item) const
    {
        // A nonzero answer means the field handled the message. The size comes back in the
        // caller's struct, so the struct must carry the item's command and start with width and
        // height at zero.
        return ::SendMessageW(Name(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&item)) != 0;
    }
    bool Draw(DRAWITEMSTRUCT& item) const
    {
        // The caller must supply a device context and a rectangle, because the field paints
        // straight into them.
        return ::SendMessageW(Name(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)) != 0;
    }
};

// Every item of the menu in its order: its menu string, or a separator, or a submenu.
struct TopItem
{
    const wchar_t* text; // nullptr: a separator
    UINT command;        // 0 for a submenu
};

// Walks the real menu beside the expected list, so an item added, dropped or moved shows up at its
// index. The ampersands are part of the comparison, which fixes the access keys as well as the
// words.
TEST_F(NameFieldMenuTest, HoldsTheEditingItemsThenTheThreeInsertSubmenusThenTheChangesToAStretch)
{
    const std::vector<TopItem> expected = {
        {L"&Undo", NameFieldMenu::kUndo},
        {L"&Redo", NameFieldMenu::kRedo},
        {nullptr, 0},
        {L"Cu&t", NameFieldMenu::kCut},
        {L"&Copy", NameFieldMenu::kCopy},
        {L"&Paste", NameFieldMenu::kPaste},
        {L"&Delete", NameFieldMenu::kDelete},
        {nullptr, 0},
        {L"Select &All", NameFieldMenu::kSelectAll},
        {nullptr, 0},
        {L"Insert st&yle", 0},
        {L"Insert c&olour", 0},
        {L"Insert &emoticon", 0},
        {nullptr, 0},
        {L"Rainbo&w letters", NameFieldMenu::kRainbowLetters},
        {L"Colour &gradient", 0},
        {L"&Frame", 0},
        {L"&Letters", 0},
        {L"Re&move codes", NameFieldMenu::kRemoveCodes},
    };
    HMENU menu = Menu();
    // A fatal check, as the loop below indexes the menu by the expected list and a different
    // length would only bury the cause under further failures.
    ASSERT_EQ(::GetMenuItemCount(menu), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const MENUITEMINFOW item = ItemInfo(menu, static_cast<int>(i));
        SCOPED_TRACE(i);
        if (!expected[i].text)
        {
            // A separator has neither text nor a command to compare, so the rest of the loop body
            // is skipped for it.
            EXPECT_TRUE(item.fType & MFT_SEPARATOR);
            continue;
        }
        EXPECT_EQ(ItemText(menu, static_cast<int>(i)), expected[i].text);
        // Submenu entries have 0 in the expected list, so they are recognised by their submenu
        // handle and their identifier is left unchecked.
        if (expected[i].command)
            EXPECT_EQ(item.wID, expected[i].command);
        else
            EXPECT_NE(item.hSubMenu, nullptr);
    }
    // The position constants count separators: Undo is 0, the separators stand at 2, 7 and 9, and
    // the style submenu comes at 10. A new item above them moves these places, and the tests that
    // open a submenu by position would then open the wrong one.
    EXPECT_EQ(::GetSubMenu(menu, NameFieldMenu::kStylePosition), ItemInfo(menu, 10).hSubMenu);
    EXPECT_EQ(::GetSubMenu(menu, NameFieldMenu::kEmoticonPosition), ItemInfo(menu, 12).hSubMenu);
}

// GetMenuItemCount gives -1 for an invalid handle, so a count of 0 proves both that the submenu
// exists already and that nothing has filled it yet.
TEST_F(NameFieldMenuTest, TheSubmenusAreMadeWhenTheyFirstOpen)
{
    HMENU menu = Menu();
    for (int position :
         {NameFieldMenu::kStylePosition, NameFieldMenu::kColourPosition, NameFieldMenu::kEmoticonPosition})
        EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(menu, position)), 0) << position;
    EXPECT_EQ(::GetMenuItemCount(Opened(NameFieldMenu::kEmoticonPosition)), kEmoticonCount);
    // Opening it again adds nothing.
    EXPECT_EQ(::GetMenuItemCount(Opened(NameFieldMenu::kEmoticonPosition)), kEmoticonCount);
}

// The editing items' states for a text, a selection, the clipboard and the field's undo.
struct StateCase
{
    const wchar_t* text;
    int selStart;
    int selLength;
    bool clipboardText;
    // Chooses how the text gets in: true puts it in as an edit that Undo can take back, false sets
    // it up with nothing to undo.
    bool undoable;
    // The expected states, in the order the test checks them.
    bool undo, cut, copy, paste, del, selectAll;
};

class EditItemStates : public NameFieldMenuTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(EditItemStates, FollowTheFieldAsItsOwnMenuDoes)
{
    const StateCase& c = GetParam();
    // The undoable case starts from an empty field and inserts its text with EM_REPLACESEL, whose
    // TRUE argument makes the edit undoable. The other cases type the text directly, and their
    // rows expect Undo to be disabled.
    Type(c.undoable ? L"" : c.text, 0);
    if (c.undoable)
        ::SendMessageW(Name(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.text));
    ::SendMessageW(form->txtNickName().hwnd(), EM_SETSEL, c.selStart, (c.selStart) + (c.selLength));
    if (c.clipboardText)
        PutOnClipboard(form->hwnd(), L"pasted");
    else
        EmptyTheClipboard(form->hwnd());
    // The menu is opened only after the text, selection and clipboard are in place, because the
    // item states are those of the moment it opens.
    HMENU menu = Menu();
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kUndo), c.undo);
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kCut), c.cut);
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kCopy), c.copy);
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kPaste), c.paste);
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kDelete), c.del);
    EXPECT_EQ(IsEnabled(menu, NameFieldMenu::kSelectAll), c.selectAll);
    // The submenus are always there to open, the emoticons while their pictures loaded.
    for (int position :
         {NameFieldMenu::kStylePosition, NameFieldMenu::kColourPosition, NameFieldMenu::kEmoticonPosition})
        EXPECT_FALSE(::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_GRAYED);
}

// Cut, Copy and Delete need a selection, and Paste depends on the clipboard alone. Select All
// needs text that is not wholly selected yet: with "Sam" it is enabled for a selection of 2
// characters and disabled for one of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditItemStates,
    ::testing::Values(StateCase{L"", 0, 0, false, false, false, false, false, false, false, false},
                      StateCase{L"Sam", 1, 0, false, false, false, false, false, false, false, true},
                      StateCase{L"Sam", 1, 2, true, false, false, true, true, true, true, true},
                      StateCase{L"Sam", 0, 3, true, false, false, true, true, true, true, false},
                      StateCase{L"Sam", 3, 0, true, true, true, false, false, true, false, true}));

TEST_F(NameFieldMenuTest, TheStyleSubmenuShowsEachCodeAndTheFirstThreeShortcuts)
{
    HMENU styles = Opened(NameFieldMenu::kStylePosition);
    ASSERT_EQ(::GetMenuItemCount(styles), static_cast<int>(kStyleCodes.size()));
    // Indexed by the style's place in the code table, so it needs an entry for each style. The
    // empty fourth one is for strike-through, which has no shortcut. The tab is what makes a menu
    // set the shortcut apart in its own column.
    const wchar_t* shortcuts[] = {L"\tCtrl+B", L"\tCtrl+I", L"\tCtrl+U", L""};
    for (size_t i = 0; i < kStyleCodes.size(); ++i)
    {
        EXPECT_EQ(ItemText(styles, static_cast<int>(i)),
                  TipText(kStyleCodes[i].name, kStyleCodes[i].code) + shortcuts[i]);
        // Identifiers run on from kFirstStyle in table order, which lets other tests name the
        // italic item as kFirstStyle + 1.
        EXPECT_EQ(ItemInfo(styles, static_cast<int>(i)).wID, NameFieldMenu::kFirstStyle + i);
    }
    // Literal strings pin the wording itself, since the loop above would still pass if TipText
    // changed its format for menu and test alike.
    EXPECT_EQ(ItemText(styles, 0), L"Bold  (!FB)\tCtrl+B");
    EXPECT_EQ(ItemText(styles, 3), L"Strike-through  (!FS)");
}

// The swatches of the palette read row by row, left to right, by their places.
std::vector<size_t> PaletteReadingOrder()
{
    // Starts as table indices 0, 1, 2 and so on. After the sort, entry i holds the table index of
    // the swatch that is i-th on the palette.
    std::vector<size_t> order;
    for (size_t i = 0; i < kSwatches.size(); ++i)
        order.push_back(i);
    // Only the relative places matter, so one fixed DPI serves. Comparing the top edge first keeps
    // a row together, and the left edge decides within the row.
    std::sort(order.begin(), order.end(), [](size_t a, size_t b) {
        const RECT pa = SwatchPalette::Place(static_cast<int>(a), 96);
        const RECT pb = SwatchPalette::Place(static_cast<int>(b), 96);
        return pa.top != pb.top ? pa.top < pb.top : pa.left < pb.left;
    });
    return order;
}

TEST_F(NameFieldMenuTest, TheColourSubmenuShowsEachSwatchWithItsNameAndCodeInThePalettesOrder)
{
    HMENU colours = Opened(NameFieldMenu::kColourPosition);
    ASSERT_EQ(::GetMenuItemCount(colours), static_cast<int>(kColourCodes.size()));
    // The order is built from kSwatches but used to index kColourCodes, so the two tables must
    // have the same length and list the colours in the same sequence.
    const std::vector<size_t> order = PaletteReadingOrder();
    for (size_t i = 0; i < kColourCodes.size(); ++i)
    {
        const MENUITEMINFOW item = ItemInfo(colours, static_cast<int>(i));
        const ColourCode& colour = kColourCodes[order[i]];
        EXPECT_EQ(ItemText(colours, static_cast<int>(i)), TipText(colour.name, colour.code));
        // HBMMENU_CALLBACK leaves the picture to the menu's owner, which is then asked for its
        // size and drawing by WM_MEASUREITEM and WM_DRAWITEM. The text is still an ordinary menu
        // string.
        EXPECT_EQ(item.hbmpItem, HBMMENU_CALLBACK) << i;
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.wID, 0, 0, 0};
        EXPECT_TRUE(Measure(measure));
        EXPECT_GT(measure.itemHeight, 4u);
        // The swatch is square; the width beyond it is the gap before the text.
        EXPECT_GE(measure.itemWidth, measure.itemHeight + 4) << i;
    }
    // Position and code number agree only for a while: position 4 shows code 4, but position 7
    // shows code 10 and position 15 shows code 19.
    EXPECT_EQ(ItemText(colours, 4), L"Red  \u00B7$4");
    // Teal ends the first row of swatches, Cyan starts the second.
    EXPECT_EQ(ItemText(colours, 7), L"Teal  \u00B7$10");
    EXPECT_EQ(ItemText(colours, 8), L"Cyan  \u00B7$11");
    EXPECT_EQ(ItemText(colours, 15), L"Light rose  \u00B7$19");
}

// Paints the Red item into a bitmap in memory and reads a pixel back, so the test needs no menu on
// the screen.
TEST_F(NameFieldMenuTest, ASwatchIsDrawnInItsColour)
{
    HMENU colours = Opened(NameFieldMenu::kColourPosition);
    common::WindowDc screen(nullptr);
    common::UniqueMemoryDc dc(::CreateCompatibleDC(screen.get()));
    // Made from the screen's context, because a new memory context holds only a monochrome bitmap
    // of one pixel, in which no colour could be read.
    common::UniqueBitmap surface(::CreateCompatibleBitmap(screen.get(), 40, 40));
    // Declared last and so destroyed first, as a bitmap must not be deleted while it is still
    // selected into a context.
    common::SelectScope keep(dc.get(), surface.get());
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = ItemInfo(colours, 4).wID;
    draw.hDC = dc.get();
    draw.rcItem = RECT{0, 0, 40, 40};
    ASSERT_TRUE(Draw(draw));
    // The point lies near the left edge at half height, where the swatch stands. A swatch made
    // narrower or moved to the right could miss it.
    EXPECT_EQ(::GetPixel(dc.get(), 6, 20), RGB(255, 0, 0));
}

TEST_F(NameFieldMenuTest, TheEmoticonSubmenuShowsEachPictureWithItsNameAndShortcut)
{
    HMENU emoticons = Opened(NameFieldMenu::kEmoticonPosition);
    ASSERT_EQ(::GetMenuItemCount(emoticons), kEmoticonCount);
    for (size_t i = 0; i < kEmoticonCodes.size(); ++i)
    {
        const MENUITEMINFOW item = ItemInfo(emoticons, static_cast<int>(i));
        // For "Dog face  (&)" the loop finds the ampersand at 11, inserts a second one there and
        // goes on from 13. Stepping on by one instead of two would find the same ampersand again
        // and never end.
        std::wstring expected = TipText(kEmoticonCodes[i].name, kEmoticonCodes[i].shortcut);
        // A menu string doubles an ampersand that is no access key.
        for (size_t at = expected.find(L'&'); at != std::wstring::npos; at = expected.find(L'&', at + 2))
            expected.insert(at, 1, L'&');
        EXPECT_EQ(ItemText(emoticons, static_cast<int>(i)), expected);
        EXPECT_EQ(item.hbmpItem, HBMMENU_CALLBACK) << i;
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.wID, 0, 0, 0};
        EXPECT_TRUE(Measure(measure));
        EXPECT_EQ(measure.itemHeight, 19u) << "the picture at its own size";
        EXPECT_GE(measure.itemWidth, 19u + 4u) << "the picture and the gap before the text";
    }
    EXPECT_EQ(ItemText(emoticons, 0), L"Smile  :)");
    EXPECT_EQ(ItemText(emoticons, 54), L"Dog face  (&&)");
}

// The columns as the menu's breaks make them.
std::vector<int> ColumnLengths(HMENU menu)
{
    std::vector<int> lengths;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        // The first item opens a column without any break flag. Both kinds of break count, with or
        // without a dividing line. With 79 items and breaks at 27 and 54 the result is 27, 27 and
        // 25.
        if (lengths.empty() || (ItemInfo(menu, i).fType & (MFT_MENUBARBREAK | MFT_MENUBREAK)))
            lengths.push_back(0);
        ++lengths.back();
    }
    return lengths;
}

TEST_F(NameFieldMenuTest, TheEmoticonsStandInColumnsOfEqualLengthThatFitTheScreen)
{
    const std::vector<int> lengths = ColumnLengths(Opened(NameFieldMenu::kEmoticonPosition));
    ASSERT_FALSE(lengths.empty());
    // Stops before the last column, which takes what is left over and may be shorter. It may not
    // be longer, as the check after the loop demands.
    for (size_t c = 0; c + 1 < lengths.size(); ++c)
        EXPECT_EQ(lengths[c], lengths[0]);
    EXPECT_LE(lengths.back(), lengths[0]);
    // The arguments are the picture's side, the height of the menu text and the system's menu
    // height, as in the small-screen test further down.
    const int itemHeight = EmoticonItemHeight(19, 13, ::GetSystemMetrics(SM_CYMENU));
    EXPECT_LE(lengths[0] * itemHeight, ::GetSystemMetrics(SM_CYSCREEN));
}

// The heights are pixels. The test fits 79 items and sets aside 10 pixels for the menu's frame.
struct FitCase
{
    int itemHeight;
    int available;
    int columns;
    int rows;
};

class MenuColumnsFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(MenuColumnsFit, TakesAsFewEvenColumnsAsTheHeightAllows)
{
    const MenuColumns layout = MenuColumns::Fit(79, GetParam().itemHeight, 10, GetParam().available);
    EXPECT_EQ(layout.columns, GetParam().columns);
    EXPECT_EQ(layout.rows, GetParam().rows);
    // When not even one item fits, a single row is still allowed, so the limit is never less than
    // one item plus the frame.
    EXPECT_LE(layout.rows * GetParam().itemHeight + 10,
              std::max(GetParam().available, GetParam().itemHeight + 10));
    // The grid must have a cell for each item. It may have spare ones: 3 columns of 27 make 81
    // cells for 79 items.
    EXPECT_GE(layout.rows * layout.columns, 79);
}

// With items of 23 in a height of 1024, 1014 pixels remain after the frame, room for 44 rows. That
// needs 2 columns, evened out to 40 rows. Items of 28 in 768 leave room for exactly the 27 rows
// that 3 columns need, while items of 32 leave room for 23 and so need a fourth column. A height
// of 5 fits nothing and falls back to one row of 79 columns.
INSTANTIATE_TEST_SUITE_P(Heights, MenuColumnsFit,
                         ::testing::Values(FitCase{23, 2000, 1, 79}, FitCase{23, 1024, 2, 40},
                                           FitCase{23, 768, 3, 27}, FitCase{28, 768, 3, 27},
                                           FitCase{32, 768, 4, 20}, FitCase{23, 5, 79, 1}));

TEST(MenuColumns, BreaksBeforeTheFirstItemOfEachColumnButTheFirst)
{
    // Columns start at 0, 27 and 54. Item 0 needs no break because the menu itself begins there,
    // and 78 is the last of the 79 items, inside the third column.
    const MenuColumns layout{3, 27};
    EXPECT_FALSE(layout.StartsColumn(0));
    EXPECT_FALSE(layout.StartsColumn(26));
    EXPECT_TRUE(layout.StartsColumn(27));
    EXPECT_TRUE(layout.StartsColumn(54));
    EXPECT_FALSE(layout.StartsColumn(78));
}

// The emoticon submenu on a 1024 x 768 screen, measured with the menu font and item heights as the system
// scales them at a resolution: the columns' height and their summed width stay on the screen.
class EmoticonMenuOnASmallScreen : public ::testing::TestWithParam<int>
{
};

// Works the layout out from system metrics instead of opening a menu, so it can check a resolution
// and a screen size that the machine running the test does not have.
TEST_P(EmoticonMenuOnASmallScreen, FitsAt1024By768)
{
    const int dpi = GetParam();
    NONCLIENTMETRICSW metrics{};
    // The system checks this size and refuses the call if it is not set.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    LOGFONTW font = metrics.lfMenuFont;
    // Takes the system's own font height as that of 96 DPI. A negative height, which means
    // character height without the internal leading, keeps its sign through MulDiv.
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, 96);
    common::UniqueFont menuFont(::CreateFontIndirectW(&font));
    common::WindowDc dc(nullptr);
    // The font has to be selected before the metrics and text widths are read, or they would
    // describe the context's default font.
    common::SelectScope keep(dc.get(), menuFont.get());
    TEXTMETRICW text{};
    ::GetTextMetricsW(dc.get(), &text);
    const int pictureSide = 19; // the pictures show at their own size
    const int itemHeight =
        EmoticonItemHeight(pictureSide, text.tmHeight, ::MulDiv(::GetSystemMetrics(SM_CYMENU), dpi, 96));
    // Doubled for the top and bottom edges. Fit gets the same value that the height check adds
    // back, so both reckon with one frame.
    const int frame = ::MulDiv(2 * ::GetSystemMetrics(SM_CYFIXEDFRAME), dpi, 96);
    const MenuColumns layout = MenuColumns::Fit(kEmoticonCount, itemHeight, frame, 768);
    EXPECT_LE(layout.rows * itemHeight + frame, 768);
    // Each column is as wide as its widest text, with the picture, the submenu-arrow margin the system keeps,
    // and the gaps around the text.
    const int margins = pictureSide + ::MulDiv(60, dpi, 96);
    int width = 0;
    for (int c = 0; c < layout.columns; ++c)
    {
        int widest = 0;
        for (int r = 0; r < layout.rows; ++r)
        {
            // Items run down a column before the next one begins: with 27 rows, row 2 of column 1
            // is item 29.
            const size_t i = static_cast<size_t>(c * layout.rows + r);
            // The last column can have fewer items than rows, so the index may pass the end of the
            // table there.
            if (i >= kEmoticonCodes.size())
                break;
            const std::wstring item = TipText(kEmoticonCodes[i].name, kEmoticonCodes[i].shortcut);
            SIZE size{};
            ::GetTextExtentPoint32W(dc.get(), item.c_str(), static_cast<int>(item.size()), &size);
            // The type is given explicitly because the measured width is a LONG and the running
            // value an int, which std::max would not deduce to one type.
            widest = std::max<int>(widest, size.cx);
        }
        width += widest + margins;
    }
    // Printing the column count on failure tells a layout with too many columns from one whose
    // texts are too wide.
    EXPECT_LE(width, 1024) << layout.columns << " columns";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, EmoticonMenuOnASmallScreen, ::testing::Values(96, 144));

// Each family's items, chosen: the code at the caret, the caret after it, the focus in the name field.
struct ChoiceCase
{
    UINT command;
    const wchar_t* text;
    int caret;
};

// Runs each case through a real opening of the menu, with the choice made from the submenu its
// command belongs to.
class ChoosingAnItem : public NameFieldMenuTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ChoosingAnItem, PutsItsCodeAtTheCaretWithTheFocusInTheNameField)
{
    // The caret stands after the S, so a code appended at the end or put at the start would give a
    // different text.
    Type(L"Sam", 1);
    Choose(GetParam().command);
    EXPECT_EQ(form->txtNickName().Text(), GetParam().text);
    EXPECT_EQ(form->txtNickName().SelStart(), GetParam().caret);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 0);
    EXPECT_EQ(::GetFocus(), Name());
}

// The caret is 1 plus the length of the code: 6 after the five characters of a style code, 5 after
// the four of a two-digit colour code. Colour commands count places in the submenu, which is why
// kFirstColour + 7 inserts code 10 and not code 7.
INSTANTIATE_TEST_SUITE_P(EachFamily, ChoosingAnItem,
                         ::testing::Values(ChoiceCase{NameFieldMenu::kFirstStyle, L"S(!FB)am", 6},
                                           ChoiceCase{NameFieldMenu::kFirstStyle + 3, L"S(!FS)am", 6},
                                           ChoiceCase{NameFieldMenu::kFirstColour + 4, L"S\u00B7$4am", 4},
                                           ChoiceCase{NameFieldMenu::kFirstColour + 7, L"S\u00B7$10am", 5},
                                           ChoiceCase{NameFieldMenu::kFirstColour + 15, L"S\u00B7$19am", 5},
                                           ChoiceCase{NameFieldMenu::kFirstEmoticon, L"S:)am", 3},
                                           ChoiceCase{NameFieldMenu::kFirstEmoticon + 71, L"S(bah)am", 6}));

TEST_F(NameFieldMenuTest, AnItemChosenOverThePlaceholderEmptiesItFirst)
{
    ::SetFocus(form->txtHidden());
    Type(ResString(IDS_PLACEHOLDER), 0);
    // Opens the menu from the unseen field, so the case covers the passing on of the menu, the
    // emptying of the placeholder and the move of the focus together.
    Choose(NameFieldMenu::kFirstColour + 1, form->txtHidden());
    EXPECT_EQ(form->txtNickName().Text(), L"\u00B7$1");
    EXPECT_EQ(::GetFocus(), Name());
}

// The editing items act on the field as its own menu's do.
TEST_F(NameFieldMenuTest, TheEditingItemsCutCopyPasteDeleteAndSelectAll)
{
    // The steps form a chain, each starting from the text, caret and clipboard the one before
    // left. Cutting "am" leaves the caret after the S, so the paste that follows restores the name
    // without moving it.
    Type(L"Samuel", 1, 2);
    Choose(NameFieldMenu::kCut);
    EXPECT_EQ(form->txtNickName().Text(), L"Suel");
    Choose(NameFieldMenu::kPaste);
    EXPECT_EQ(form->txtNickName().Text(), L"Samuel");
    ::SendMessageW(form->txtNickName().hwnd(), EM_SETSEL, 0, (0) + (1));
    Choose(NameFieldMenu::kCopy);
    // The caret goes to the end first, since pasting over the still selected S would replace it
    // with itself and prove nothing.
    form->txtNickName().SetSelStart(6);
    Choose(NameFieldMenu::kPaste);
    EXPECT_EQ(form->txtNickName().Text(), L"SamuelS");
    ::SendMessageW(form->txtNickName().hwnd(), EM_SETSEL, 1, (1) + (5));
    // Deletes "amuel", the five characters from 1 to 6, and leaves the S at the start and the
    // pasted one at the end.
    Choose(NameFieldMenu::kDelete);
    EXPECT_EQ(form->txtNickName().Text(), L"SS");
    Choose(NameFieldMenu::kSelectAll);
    EXPECT_EQ(form->txtNickName().SelStart(), 0);
    EXPECT_EQ(SelectionLength(form->txtNickName().hwnd()), 2);
}

// The changes to a stretch: a name, a selection, the item, the name it makes and the selection after it.
struct StretchCase
{
    const char* what;
    const wchar_t* text;
    // With a length of 0 the change applies to the whole name, wherever the caret stands.
    int selStart;
    int selLength;
    UINT command;
    const wchar_t* changed; // nullptr: the item is unavailable, as there is nothing for it to change
    // After a change to the whole name the caret is at its end with nothing selected. After a
    // change to a selection, the changed stretch stays selected. Both values go unused where the
    // item is unavailable.
    int changedStart;
    int changedLength;
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// StretchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StretchCase& c, std::ostream* os)
{
    *os << c.what;
}

class ChangingAStretch : public NameFieldMenuTest, public ::testing::WithParamInterface<StretchCase>
{
};

TEST_P(ChangingAStretch, IsOneStepThatUndoTakesBackAndRedoPutsBack)
{
    const StretchCase& c = GetParam();
    Type(c.text, c.selStart, c.selLength);
    const int submenu = SubmenuOf(c.command);
    // The state is read from the menu that holds the command, opened after the text and selection
    // are set, as availability depends on both.
    const bool available = IsEnabled(submenu < 0 ? Menu() : Opened(submenu), c.command);
    EXPECT_EQ(available, c.changed != nullptr);
    // Nothing can be chosen from a disabled item, so such a case ends with the check of its state.
    if (!available)
        return;
    Choose(c.command);
    EXPECT_EQ(form->txtNickName().Text(), c.changed);
    EXPECT_EQ(form->txtNickName().SelStart(), c.changedStart);
    EXPECT_EQ(SelectionLength(Name()), c.changedLength);
    EXPECT_EQ(::GetFocus(), Name());
    ::SendMessageW(Name(), WM_UNDO, 0, 0);
    // A single undo must bring back the whole original text, however many codes were inserted,
    // which proves that the change went in as one edit.
    EXPECT_EQ(form->txtNickName().Text(), c.text);
    ::SendMessageW(Name(), EM_REDO, 0, 0);
    EXPECT_EQ(form->txtNickName().Text(), c.changed);
    EXPECT_TRUE(messages.empty());
}

// In the second case the selection is "am Sk". The space takes no code, and code 3 is put in
// before the y so that it keeps its old colour. The new selection is 4 + 5 + 4 + 4 = 17 characters
// and leaves that restored code out. A gradient shares its colours among the letters: five letters
// over three colours go 2, 2 and 1. Removing codes keeps emoticon shortcuts such as ":)". An item
// is unavailable when the result would equal the text, as with a name already in the rainbow.
INSTANTIATE_TEST_SUITE_P(
    EveryItem, ChangingAStretch,
    ::testing::Values(
        StretchCase{"the whole name in the rainbow", L"abc", 1, 0, NameFieldMenu::kRainbowLetters,
                    L"\u00B7$4a\u00B7$7b\u00B7$8c", 12, 0},
        StretchCase{"a selection inside a coloured name", L"\u00B7$3Sam Sky\u00B7$12x", 4, 5,
                    NameFieldMenu::kRainbowLetters,
                    L"\u00B7$3S\u00B7$4a\u00B7$7m \u00B7$8S\u00B7$9k\u00B7$3y\u00B7$12x", 4, 17},
        StretchCase{"the text after a selection gets its colour back", L"\u00B7$3abc", 3, 2,
                    NameFieldMenu::kRainbowLetters, L"\u00B7$3\u00B7$4a\u00B7$7b\u00B7$3c", 3, 8},
        StretchCase{"already in the rainbow", L"\u00B7$4a\u00B7$7b", 0, 0, NameFieldMenu::kRainbowLetters,
                    nullptr, 0, 0},
        StretchCase{"only spaces selected", L"a  b", 1, 2, NameFieldMenu::kRainbowLetters, nullptr, 0, 0},
        StretchCase{"every code of the name", L"(!FB)a\u00B7$4b:)", 0, 0, NameFieldMenu::kRemoveCodes,
                    L"ab:)", 4, 0},
        StretchCase{"the codes of a selection", L"(!FB)a(!FI)b\u00B7$4c", 6, 6, NameFieldMenu::kRemoveCodes,
                    L"(!FB)ab\u00B7$4c", 6, 1},
        StretchCase{"no codes", L"a:)b", 0, 0, NameFieldMenu::kRemoveCodes, nullptr, 0, 0},
        StretchCase{"an empty name", L"", 0, 0, NameFieldMenu::kRemoveCodes, nullptr, 0, 0},
        StretchCase{"an empty name has no letters", L"", 0, 0, NameFieldMenu::kRainbowLetters, nullptr, 0, 0},
        StretchCase{"Sunset over the whole name", L"Sammy", 0, 0, NameFieldMenu::kFirstGradient,
                    L"\u00B7$4Sa\u00B7$7mm\u00B7$8y", 14, 0},
        StretchCase{"Night over a selection", L"Sam Sky", 4, 3, NameFieldMenu::kFirstGradient + 5,
                    L"Sam \u00B7$1S\u00B7$2k\u00B7$12y", 4, 13},
        StretchCase{"the seventh frame around the whole name", L"Sam", 0, 0, NameFieldMenu::kFirstFrame + 6,
                    L"-=[ Sam ]=-", 11, 0},
        StretchCase{"the last frame around a selection", L"Sam Sky", 0, 3, NameFieldMenu::kFirstFrame + 7,
                    L"~*~ Sam ~*~ Sky", 0, 11},
        StretchCase{"upper case", L"Sam", 0, 0, NameFieldMenu::kFirstLetters, L"SAM", 3, 0},
        StretchCase{"lower case", L"SAM", 0, 0, NameFieldMenu::kFirstLetters + 1, L"sam", 3, 0},
        StretchCase{"alternating", L"Sammy", 0, 0, NameFieldMenu::kFirstLetters + 2, L"sAmMy", 5, 0},
        StretchCase{"spaced", L"Sam", 0, 0, NameFieldMenu::kFirstLetters + 3, L"S a m", 5, 0}));

} // namespace
} // namespace vestrel::testing
