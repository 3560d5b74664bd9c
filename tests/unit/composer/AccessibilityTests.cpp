// What assistive technology reads of windowless content: the accessible object of a container, the palettes'
// items, and the form's controls read through it in-process, as a screen reader would read them.
#include "ComposerFixture.h"
#include "access/AccessibleObject.h"
#include "palettes/CreditLabel.h"
#include "palettes/EmoticonPalette.h"
#include "window/Frame.h"
#include "palettes/SwatchPalette.h"
#include "window/Twips.h"
#include "ThreeItems.h"

#include <vector>

namespace vestrel::testing
{
namespace
{

// A hidden top-level window holding one frame with the three items and a real button beside them.
class ContentAccessibleTest : public ::testing::Test
{
  protected:
    // Runs before each test in the order the parts depend on one another: the top-level window,
    // the frame inside it, the button inside the frame, and the content last. A failed ASSERT here
    // keeps the test body from running on null handles.
    void SetUp() override
    {
        // The window lacks WS_VISIBLE, so nothing appears on screen. The tests still expect items
        // to read as visible, which means an item's invisible state must come from the item and
        // not from a hidden parent window.
        m_top.reset(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(m_top);
        frame = Frame::Create(m_top.get(), 1, RECT{0, 0, 200, 100}, nullptr);
        ASSERT_TRUE(frame);
        // The button covers x 120 to 169 and y 40 to 59 of the frame, clear of the three items, so
        // a hit there can only mean the real window.
        button = ::CreateWindowExW(0, L"BUTTON", L"Real", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 40, 50,
                                   20, frame, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        Frame::SetContent(frame, &items);
    }

    // Declared before m_top because members are destroyed in reverse order: the frame, which was
    // handed a pointer to the items, goes while they still exist.
    ThreeItems items;
    common::UniqueWindow m_top;
    // Both handles belong to windows below m_top and end with it, so nothing here destroys them
    // separately.
    HWND frame = nullptr;
    HWND button = nullptr;
};

} // namespace

TEST_F(ContentAccessibleTest, ItemsComeFirstAsSimpleChildrenThenTheRealChildWindows)
{
    const AccessibleReader reader(frame);
    ASSERT_EQ(reader.result(), S_OK);
    // Three items and one button. The items take ids 1 to 3, and the child windows are numbered
    // after them, which gives the button id 4.
    EXPECT_EQ(reader.Count(), 4);
    for (LONG id = 1; id <= 3; ++id)
    {
        IDispatch* child = nullptr;
        // S_FALSE with a null pointer marks a simple child: it has no object of its own, and a
        // client goes on asking the container with the child's id.
        EXPECT_EQ(reader.object()->get_accChild(AccessibleReader::Id(id), &child), S_FALSE) << id;
        EXPECT_EQ(child, nullptr);
    }
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(reader.object()->get_accChild(AccessibleReader::Id(4), &dispatch), S_OK);
    common::ComPtr<IAccessible> own;
    // QueryInterface adds a reference for the pointer it hands out, so the one received from
    // get_accChild has to be released separately.
    ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, own.put_void()), S_OK);
    dispatch->Release();
    HWND window = nullptr;
    EXPECT_EQ(::WindowFromAccessibleObject(own.get(), &window), S_OK);
    EXPECT_EQ(window, button);
}

TEST_F(ContentAccessibleTest, ReportsEachItemsNameDescriptionRoleStateActionAndScreenPlace)
{
    // Hiding the second item must change only that item's state: it keeps id 2, and the third is
    // still read as id 3.
    items.middleHidden = true;
    const AccessibleReader reader(frame);
    const AccessibleChild first = reader.Child(1);
    EXPECT_EQ(first.name, L"Item 1");
    EXPECT_EQ(first.description, L"d1");
    EXPECT_EQ(first.defaultAction, L"Press");
    EXPECT_EQ(first.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_TRUE(first.Unavailable());
    EXPECT_FALSE(first.Invisible());
    EXPECT_TRUE(reader.Child(2).Invisible());
    EXPECT_EQ(reader.Child(3).role, ROLE_SYSTEM_LINK);
    EXPECT_TRUE(reader.Child(3).state & STATE_SYSTEM_LINKED);
    // Screen pixels: the frame's client origin plus the item's place.
    POINT origin{0, 0};
    ::ClientToScreen(frame, &origin);
    // Item 3 lies at 70, 40 in the frame and is 20 pixels wide and high. The origin is asked of
    // the frame rather than computed, so the check holds wherever the top-level window ends up.
    const RECT place = reader.Child(3).screen;
    EXPECT_EQ(place.left, origin.x + 70);
    EXPECT_EQ(place.top, origin.y + 40);
    EXPECT_EQ(place.right - place.left, 20);
    EXPECT_EQ(place.bottom - place.top, 20);
}

TEST_F(ContentAccessibleTest, HitTestFindsTheItemTheRealWindowOrTheContainerItself)
{
    const AccessibleReader reader(frame);
    // The points are in the frame's client coordinates, and the answer is a child id counted from
    // 1, so the second item answers 2.
    EXPECT_EQ(reader.HitTest(POINT{45, 50}), 2);
    EXPECT_EQ(reader.HitTest(POINT{12, 42}), 1);
    EXPECT_EQ(reader.HitTest(POINT{5, 90}), CHILDID_SELF) << "the frame's own ground";
    EXPECT_EQ(reader.HitTest(POINT{130, 45}), -1) << "the button: an object of its own";
    // A hidden item is not hit.
    items.middleHidden = true;
    // The same reader sees the change, so the object looks at the items on each call and keeps no
    // copy of their state. With the item hidden, the point belongs to the container.
    EXPECT_EQ(reader.HitTest(POINT{45, 50}), CHILDID_SELF);
}

TEST_F(ContentAccessibleTest, NavigatesInOrderAndByDirectionPastHiddenItems)
{
    const AccessibleReader reader(frame);
    EXPECT_EQ(reader.Navigate(CHILDID_SELF, NAVDIR_FIRSTCHILD), 1);
    // The last child is the button, not the last item, because ids run on from the items into the
    // windows.
    EXPECT_EQ(reader.Navigate(CHILDID_SELF, NAVDIR_LASTCHILD), 4);
    EXPECT_EQ(reader.Navigate(1, NAVDIR_NEXT), 2);
    EXPECT_EQ(reader.Navigate(3, NAVDIR_NEXT), 4) << "after the items come the windows";
    EXPECT_EQ(reader.Navigate(4, NAVDIR_PREVIOUS), 3);
    // 0 means there is no neighbour on that side; navigation does not wrap round to the last
    // child.
    EXPECT_EQ(reader.Navigate(1, NAVDIR_PREVIOUS), 0);
    EXPECT_EQ(reader.Navigate(1, NAVDIR_RIGHT), 2);
    EXPECT_EQ(reader.Navigate(3, NAVDIR_LEFT), 2);
    // The items stand side by side, so there is nothing below the first one. Left and right go by
    // position, unlike next and previous, which go by id.
    EXPECT_EQ(reader.Navigate(1, NAVDIR_DOWN), 0);
    items.middleHidden = true;
    // With the middle item hidden, the step to the right of 1 passes over 2 and lands on 3.
    EXPECT_EQ(reader.Navigate(1, NAVDIR_RIGHT), 3);
}

TEST_F(ContentAccessibleTest, DefaultActionArrivesThroughTheQueueAsAClickDoes)
{
    const AccessibleReader reader(frame);
    // The call only queues the action and returns. Pump then delivers it, and that order is what
    // the two checks around it separate.
    EXPECT_EQ(reader.DoDefaultAction(3), S_OK);
    EXPECT_TRUE(items.actions.empty()) << "the caller does not wait for what the action opens";
    Pump();
    // Child id 3 arrives as index 2: ids start at 1 because 0 is the object itself, while the
    // content counts its items from 0.
    EXPECT_EQ(items.actions, std::vector<int>{2});
}

TEST_F(ContentAccessibleTest, RefusesChildrenThatAreNotThere)
{
    const AccessibleReader reader(frame);
    common::Bstr name;
    // The frame has four children, so 5 is the first id past the end. Negative ids are refused in
    // the same way.
    EXPECT_EQ(reader.object()->get_accName(AccessibleReader::Id(5), name.put()), E_INVALIDARG);
    EXPECT_EQ(reader.object()->get_accName(AccessibleReader::Id(-1), name.put()), E_INVALIDARG);
    EXPECT_EQ(reader.DoDefaultAction(9), E_INVALIDARG);
    // The string pointer stays null. The type alone must be enough for refusal, before anything
    // tries to read the text.
    VARIANT text{};
    text.vt = VT_BSTR;
    EXPECT_EQ(reader.object()->get_accName(text, name.put()), E_INVALIDARG);
}

TEST_F(ContentAccessibleTest, AnObjectThatOutlivesItsWindowAnswersNothing)
{
    // The reader holds its reference across the destruction of the window, as a client in another
    // program may.
    const AccessibleReader reader(frame);
    ::DestroyWindow(frame);
    LONG count = -1;
    EXPECT_EQ(reader.object()->get_accChildCount(&count), kWindowGone);
    EXPECT_EQ(reader.DoDefaultAction(1), kWindowGone);
    // Pumping shows that the refused action left nothing in the queue that could still reach the
    // items.
    Pump();
    EXPECT_TRUE(items.actions.empty());
}

TEST_F(ContentAccessibleTest, AFrameWithoutContentKeepsTheSystemsObject)
{
    // No SetContent follows, so the count must come to the one real button, with no items put
    // before it.
    HWND plain = Frame::Create(m_top.get(), 2, RECT{0, 110, 200, 190}, nullptr);
    ::CreateWindowExW(0, L"BUTTON", L"A", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, plain, nullptr,
                      ::GetModuleHandleW(nullptr), nullptr);
    const AccessibleReader reader(plain);
    ASSERT_EQ(reader.result(), S_OK);
    EXPECT_EQ(reader.Count(), 1);
}

// --- the palettes through their own classes ---

TEST(SwatchPaletteItems, NameTheirColoursDescribeTheirCodesAndInsert)
{
    std::vector<int> clicked;
    SwatchPalette palette([&](int index) { clicked.push_back(index); });
    // Laid out at a DPI of its frame's, not the system's.
    const int dpi = 144;
    // 144 DPI is one and a half times the usual 96. Item must report places scaled by the DPI set
    // here, or they would differ from what Place gives for the same value.
    palette.SetDpi(dpi);
    ASSERT_EQ(palette.ItemCount(), 16);
    // In index order, so names[0] belongs to Label1; a failure prints the label's number, which is
    // the index plus one.
    const wchar_t* names[] = {L"White",      L"Black",      L"Blue",         L"Yellow", L"Red",    L"Brown",
                              L"Navy",       L"Dark green", L"Bright green", L"Orange", L"Purple", L"Magenta",
                              L"Light pink", L"Light rose", L"Cyan",         L"Teal"};
    for (int i = 0; i < 16; ++i)
    {
        const ContentItem item = palette.Item(i);
        EXPECT_EQ(item.name, names[i]) << "Label" << i + 1;
        EXPECT_EQ(item.description, kColourCodes[static_cast<size_t>(i)].code);
        EXPECT_EQ(item.defaultAction, L"Insert");
        EXPECT_EQ(item.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_FALSE(item.invisible || item.unavailable);
        const RECT place = SwatchPalette::Place(i, dpi);
        EXPECT_TRUE(::EqualRect(&item.place, &place) != FALSE);
    }
    // Index 4 reaches the handler unchanged. 16 is one past the last index, 15, and must be
    // ignored without a call.
    palette.DoDefaultAction(4);
    palette.DoDefaultAction(16); // none
    EXPECT_EQ(clicked, std::vector<int>{4});
}

TEST(SwatchPaletteItems, AClickAnywhereOnASwatchCallsItsHandlerAndTheSharedLineBelongsToTheLater)
{
    std::vector<int> clicked;
    SwatchPalette palette([&](int index) { clicked.push_back(index); });
    const int dpi = 120;
    palette.SetDpi(dpi);
    const RECT label1 = SwatchPalette::Place(0, dpi);
    // The message goes straight to the palette with no window behind it, so the coordinates are
    // the palette's own and the handler runs before press returns.
    const auto press = [&](int x, int y) {
        palette.Mouse(MSG{nullptr, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y), 0, {}});
    };
    press(label1.left + 2, label1.top + 2);
    // A RECT's right edge is exclusive, so right - 1 is still inside Label1's rectangle. The
    // neighbours overlap there, and the later swatch wins: index 1 is reported, not 0.
    press(label1.right - 1, label1.top + 5); // the line Label1 shares with Label2
    press(label1.left - 3, label1.top + 5);  // beside the swatches
    EXPECT_EQ(clicked, (std::vector<int>{0, 1}));
}

TEST(EmoticonPaletteItems, NameWhatThePicturesShowAndAreUnavailableUntilEnabled)
{
    std::vector<short> clicked;
    EmoticonPalette palette(L"Z:\\no-such-folder", [&](short index) { clicked.push_back(index); });
    // Names, descriptions and the count of 79 must hold even when no picture could be loaded, so
    // the checks below do not depend on files.
    EXPECT_TRUE(FAILED(palette.TakePictures()));
    ASSERT_EQ(palette.ItemCount(), 79);
    EXPECT_EQ(palette.Item(0).name, L"Smile");
    EXPECT_EQ(palette.Item(6).name, L"Sunglasses");
    EXPECT_EQ(palette.Item(71).description, L"(bah)");
    EXPECT_EQ(palette.Item(8).defaultAction, L"Insert");
    EXPECT_TRUE(palette.Item(0).unavailable);
    palette.SetEmoticonsEnabled(VARIANT_TRUE);
    EXPECT_FALSE(palette.Item(0).unavailable);
    for (int k = 0; k < 79; ++k)
        EXPECT_TRUE(EmoticonName(k) && *EmoticonName(k)) << "picture " << k;
    // Comes after enabling, since a disabled picture is unavailable. The index is passed on from
    // 0, so 8 comes back as 8.
    palette.DoDefaultAction(8);
    EXPECT_EQ(clicked, std::vector<short>{8});
}

TEST(EmoticonPaletteItems, PicturesOutsideTheBandAreInvisibleAndNotHit)
{
    EmoticonPalette palette(VESTREL_COMPOSER_DIR, nullptr);
    ASSERT_EQ(palette.TakePictures(), S_OK);
    // With row 1 current, the edge of the visible band runs between pictures 8 and 9. Scrolling to
    // 2 brings 9 in and takes 0 out.
    palette.SetCurrentRow(1);
    EXPECT_FALSE(palette.Item(8).invisible);
    EXPECT_TRUE(palette.Item(9).invisible);
    // Place gives a rectangle even for a picture outside the band, so ItemAt has to check the band
    // as well; the rectangle alone would report a hit.
    const RECT hidden = palette.Place(9);
    EXPECT_EQ(palette.ItemAt(POINT{hidden.left + 5, hidden.bottom - 3}), -1);
    palette.ScrollIcons(2);
    EXPECT_TRUE(palette.Item(0).invisible);
    EXPECT_FALSE(palette.Item(9).invisible);
    // Place is asked again after the scroll instead of reusing the earlier rectangle, which was
    // taken at another scroll position.
    EXPECT_EQ(palette.ItemAt(POINT{palette.Place(9).left + 5, palette.Place(9).top + 5}), 9);
}

TEST(CreditLabelItem, IsALinkNamedByItsCaptionWhoseActionIsAbout)
{
    int clicks = 0;
    CreditLabel label([&] { ++clicks; });
    common::UniqueWindow host(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                                ::GetModuleHandleW(nullptr), nullptr));
    label.Place(host.get(), static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), POINT{10, 20});
    label.SetCaption(host.get(), L"Credit");
    ASSERT_EQ(label.ItemCount(), 1);
    const ContentItem item = label.Item(0);
    EXPECT_EQ(item.name, L"Credit");
    EXPECT_EQ(item.role, ROLE_SYSTEM_LINK);
    EXPECT_EQ(item.defaultAction, L"About");
    EXPECT_EQ(item.place.left, 10);
    EXPECT_EQ(item.place.top, 20);
    // The width depends on the font and the caption, so the test asks only that the label has some
    // extent.
    EXPECT_GT(item.place.right, 10);
    EXPECT_EQ(label.ItemAt(POINT{12, 22}), 0);
    EXPECT_EQ(label.ItemAt(POINT{8, 22}), -1);
    label.Mouse(MSG{host.get(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 22), 0, {}});
    label.DoDefaultAction(0);
    // One click came from the mouse and one from the default action. Both run the callback
    // directly, so no Pump is needed at this level.
    EXPECT_EQ(clicks, 2);
}

// --- the form, read as a screen reader reads it ---

TEST_F(ComposerFixture, FormsClientObjectHoldsLabel18AndKeepsItsRealControls)
{
    const AccessibleReader reader(form->hwnd());
    ASSERT_EQ(reader.result(), S_OK);
    int windows = 0;
    // Walks the form's direct children only; controls nested inside its frames belong to the
    // counts of those frames.
    for (HWND child = ::GetWindow(form->hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ++windows;
    // The 1 is Label18, the form's only windowless item, which takes id 1 ahead of the real
    // controls.
    EXPECT_EQ(reader.Count(), 1 + windows);
    EXPECT_EQ(Label18().role, ROLE_SYSTEM_LINK);
    EXPECT_EQ(Label18().defaultAction, L"About");
    // The frame of the emoticons holds the 79 pictures and then its scroll bar.
    const AccessibleReader icons(form->fIcons());
    EXPECT_EQ(icons.Count(), 80);
}

TEST_F(ComposerFixture, DefaultActionOfASwatchInsertsWhatAClickInsertsAndLeavesTheFocus)
{
    form->Show();
    Type(L"Sam", 3);
    ::SetFocus(form->txtHidden2());
    const AccessibleReader colours(form->fColour());
    // Id 5 is index 4, the swatch named Red, whose code is then expected after the typed name.
    EXPECT_EQ(colours.DoDefaultAction(5), S_OK); // Label5, red
    Pump();
    EXPECT_EQ(form->txtNickName().Text(), L"Sam\u00B7$4");
    // A default action must not move the focus, so the field that had it before the call still has
    // it.
    EXPECT_EQ(::GetFocus(), form->txtHidden2());
}

TEST_F(ComposerFixture, DefaultActionOfAPictureInsertsItsShortcut)
{
    // Starts from an empty field, so that the shortcut is the whole text afterwards.
    Type(L"", 0);
    const AccessibleReader icons(form->fIcons());
    EXPECT_EQ(icons.Child(9).name, L"Party");
    EXPECT_EQ(icons.DoDefaultAction(9), S_OK);
    Pump();
    EXPECT_EQ(form->txtNickName().Text(), L"<:o)");
}

TEST_F(ComposerFixture, DefaultActionOfLabel18ShowsTheAboutBox)
{
    const AccessibleReader reader(form->hwnd());
    EXPECT_EQ(reader.DoDefaultAction(1), S_OK);
    Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, L"About:");
    EXPECT_EQ(messages[0].text, AboutText(ResString(IDS_CREDIT)));
}

TEST_F(ComposerFixture, HitTestOverASwatchAndOverLabel18FindsThem)
{
    // Place takes the index 4, while the hit test answers with the id 5 for the same swatch.
    const RECT red = SwatchPalette::Place(4, dpi);
    EXPECT_EQ(AccessibleReader(form->fColour()).HitTest(POINT{red.left + 4, red.top + 4}), 5);
    const RECT credit = Label18Rect();
    EXPECT_EQ(AccessibleReader(form->hwnd()).HitTest(POINT{credit.left + 2, credit.top + 2}), 1);
}

} // namespace vestrel::testing
