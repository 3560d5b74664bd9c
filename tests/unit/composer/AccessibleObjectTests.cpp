// The one contract of every accessible object of the program, read as a screen reader reads it: child ids of
// every type the system's objects take, and one answer from every method once the window is gone, with
// empty out-parameters on every failure.
#include "ComposerFixture.h"
#include "access/AccessibleAnnotation.h"
#include "access/AccessibleObject.h"
#include "access/ContentAccessible.h"
#include "namefield/NameFieldMenu.h"
#include "palettes/Preview.h"
#include "window/Frame.h"
#include "ThreeItems.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vestrel::testing
{
namespace
{

// The plain form of a child id. What it reads is the measure that ids of the other types are
// compared with.
VARIANT I4(LONG id)
{
    return ChildVariant(id);
}

// Takes a SHORT, so a caller holding a LONG count casts it, and the count has to fit in 16 bits.
// The VARIANT owns nothing and needs no clearing.
VARIANT I2(SHORT id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = id;
    return v;
}

// VariantInit alone gives VT_EMPTY, so no value is set.
VARIANT Empty()
{
    VARIANT v;
    ::VariantInit(&v);
    return v;
}

// What a reader reads of one child: the answers and what they hold.
struct ChildRead
{
    // Both results start as failures and the role type as VT_ILLEGAL, so a default ChildRead
    // cannot pass for a successful read.
    HRESULT nameResult = E_FAIL;
    std::wstring name;
    bool nameEmpty = true; // no string left behind
    HRESULT roleResult = E_FAIL;
    VARTYPE roleType = VT_ILLEGAL;
    LONG role = 0;

    // Leaves out nameEmpty: a null string and an empty one both give an empty name and compare
    // equal if their results match. The checks on refused ids look at nameEmpty by itself.
    bool operator==(const ChildRead& other) const
    {
        return nameResult == other.nameResult && name == other.name && roleResult == other.roleResult &&
               roleType == other.roleType && role == other.role;
    }
};

// GoogleTest prints a failed comparison through this; it finds the operator because it stands in
// the namespace of ChildRead. Results come out in hex, E_INVALIDARG as 0x80070057, and std::dec
// switches back before the type and role. Each character of the name is narrowed to a char, which
// affects the message only.
std::ostream& operator<<(std::ostream& out, const ChildRead& read)
{
    return out << "name 0x" << std::hex << read.nameResult << " \""
               << std::string(read.name.begin(), read.name.end()) << "\" role 0x" << read.roleResult << " vt "
               << std::dec << read.roleType << " " << read.role;
}

// Reads name and role with both out-parameters filled beforehand, so that a method which returns
// without touching them can be told from one which empties them. The strings it is given are freed
// here, so the ChildRead owns plain copies.
ChildRead ReadChild(IAccessible* object, const VARIANT& child)
{
    ChildRead read;
    // An address that is neither null nor a real string. If get_accName leaves it in place,
    // nameEmpty stays false.
    BSTR name = reinterpret_cast<BSTR>(static_cast<INT_PTR>(-1));
    read.nameResult = object->get_accName(child, &name);
    read.nameEmpty = name == nullptr;
    // The marker must be kept away from SysStringLen and SysFreeString, which would read memory in
    // front of it.
    if (name && name != reinterpret_cast<BSTR>(static_cast<INT_PTR>(-1)))
    {
        // The length comes from the BSTR itself, so a null character inside the name does not cut
        // it short.
        read.name.assign(name, ::SysStringLen(name));
        ::SysFreeString(name);
    }
    VARIANT role;
    role.vt = VT_ILLEGAL;
    read.roleResult = object->get_accRole(child, &role);
    read.roleType = role.vt;
    // lVal has a meaning only under VT_I4. Any other type gives 0 here, and roleType keeps it
    // apart from a real role 0.
    read.role = role.vt == VT_I4 ? role.lVal : 0;
    ::VariantClear(&role);
    return read;
}

// Starts from -1, so a method that writes nothing does not look like an object without children.
// EXPECT_EQ is used because the ASSERT macros return without a value and do not compile in a
// function that returns one.
LONG CountOf(IAccessible* object)
{
    LONG count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    return count;
}

// Every way of naming a child against one object: the object itself as VT_I4 0, VT_I2 0 and VT_EMPTY reads
// alike, a child as VT_I4 n and VT_I2 n alike, and a VT_BSTR or an id beyond the children is E_INVALIDARG
// with nothing left in the out-parameters.
void ExpectChildIdsReadAsTheSystemReadsThem(IAccessible* object, const std::string& what)
{
    // Many objects go through this one function; the trace adds the object's description to each
    // failure in it.
    SCOPED_TRACE(what);
    ASSERT_NE(object, nullptr);
    const ChildRead self = ReadChild(object, I4(CHILDID_SELF));
    // Only the role has to succeed. The result for the name is not fixed, just compared between
    // the types of id, so an object without a name can still pass.
    EXPECT_EQ(self.roleResult, S_OK);
    EXPECT_EQ(self.roleType, VT_I4);
    EXPECT_EQ(ReadChild(object, I2(CHILDID_SELF)), self);
    EXPECT_EQ(ReadChild(object, Empty()), self);

    const LONG count = CountOf(object);
    // Without children there is no id 1 to ask for, and the reads of first and last are skipped.
    // With one child both read the same item.
    if (count > 0)
    {
        // What a child answers is the object's own (the system's client object under Wine answers for
        // itself alone); the same whatever the id's type.
        const ChildRead first = ReadChild(object, I4(1));
        EXPECT_EQ(ReadChild(object, I2(1)), first);
        const ChildRead last = ReadChild(object, I4(count));
        EXPECT_EQ(ReadChild(object, I2(static_cast<SHORT>(count))), last);
    }

    VARIANT text;
    ::VariantInit(&text);
    text.vt = VT_BSTR;
    // The text is a number that would name the first child if it were converted, so a refusal
    // shows that the type itself is turned down.
    text.bstrVal = ::SysAllocString(L"1");
    // The list copies the VARIANTs bit by bit, so its first element shares the string with text.
    // The string is therefore freed once, through text after the loop, and not through wrong. For
    // an object of four children the ids tried are "1", 5 and -1 as VT_I4, and 5 as VT_I2.
    for (const VARIANT& wrong : {text, I4(count + 1), I4(-1), I2(static_cast<SHORT>(count + 1))})
    {
        const ChildRead read = ReadChild(object, wrong);
        EXPECT_EQ(read.nameResult, E_INVALIDARG) << "vt " << wrong.vt;
        EXPECT_TRUE(read.nameEmpty) << "vt " << wrong.vt;
        EXPECT_EQ(read.roleResult, E_INVALIDARG) << "vt " << wrong.vt;
        EXPECT_EQ(read.roleType, VT_EMPTY) << "vt " << wrong.vt;
        // All four start at 1, and their bitwise OR is 0 only if each was set to 0; one value left
        // alone is enough to fail the check.
        LONG x = 1, y = 1, cx = 1, cy = 1;
        EXPECT_EQ(object->accLocation(&x, &y, &cx, &cy, wrong), E_INVALIDARG);
        EXPECT_EQ(x | y | cx | cy, 0);
        VARIANT end;
        end.vt = VT_ILLEGAL;
        EXPECT_EQ(object->accNavigate(NAVDIR_NEXT, wrong, &end), E_INVALIDARG);
        EXPECT_EQ(end.vt, VT_EMPTY);
        EXPECT_EQ(object->accDoDefaultAction(wrong), E_INVALIDARG);
    }
    ::VariantClear(&text);
}

// Every method of an object, with every out-parameter filled with something to see whether it was emptied:
// each answers `expected`, and each out-parameter is empty after.
void ExpectEveryMethodAnswers(IAccessible* object, HRESULT expected, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_NE(object, nullptr);
    // Neither marker is ever followed or freed, only compared. A method that leaves one in place
    // shows up as a failed check, not as a crash.
    const BSTR junkText = reinterpret_cast<BSTR>(static_cast<INT_PTR>(-1));
    auto* const junkObject = reinterpret_cast<IDispatch*>(static_cast<INT_PTR>(-1));
    const VARIANT self = I4(CHILDID_SELF);
    // One helper for each kind of out-parameter: fill it, make the call, compare the result, then
    // see that it was emptied. The method's name goes into the message because the failing line is
    // the same for every call through the helper.
    const auto text = [&](const char* method, const std::function<HRESULT(BSTR*)>& call) {
        BSTR out = junkText;
        EXPECT_EQ(call(&out), expected) << method;
        EXPECT_EQ(out, nullptr) << method;
    };
    const auto variant = [&](const char* method, const std::function<HRESULT(VARIANT*)>& call) {
        VARIANT out;
        out.vt = VT_ILLEGAL;
        EXPECT_EQ(call(&out), expected) << method;
        EXPECT_EQ(out.vt, VT_EMPTY) << method;
    };
    const auto dispatch = [&](const char* method, const std::function<HRESULT(IDispatch**)>& call) {
        IDispatch* out = junkObject;
        EXPECT_EQ(call(&out), expected) << method;
        EXPECT_EQ(out, nullptr) << method;
    };
    text("get_accName", [&](BSTR* out) { return object->get_accName(self, out); });
    text("get_accValue", [&](BSTR* out) { return object->get_accValue(self, out); });
    text("get_accDescription", [&](BSTR* out) { return object->get_accDescription(self, out); });
    text("get_accHelp", [&](BSTR* out) { return object->get_accHelp(self, out); });
    text("get_accKeyboardShortcut", [&](BSTR* out) { return object->get_accKeyboardShortcut(self, out); });
    text("get_accDefaultAction", [&](BSTR* out) { return object->get_accDefaultAction(self, out); });
    variant("get_accRole", [&](VARIANT* out) { return object->get_accRole(self, out); });
    variant("get_accState", [&](VARIANT* out) { return object->get_accState(self, out); });
    variant("get_accFocus", [&](VARIANT* out) { return object->get_accFocus(out); });
    variant("get_accSelection", [&](VARIANT* out) { return object->get_accSelection(out); });
    // NAVDIR_FIRSTCHILD is asked from the object itself, the only start that direction allows, so
    // the start gives no other reason to refuse.
    variant("accNavigate", [&](VARIANT* out) { return object->accNavigate(NAVDIR_FIRSTCHILD, self, out); });
    variant("accHitTest", [&](VARIANT* out) { return object->accHitTest(1, 1, out); });
    dispatch("get_accParent", [&](IDispatch** out) { return object->get_accParent(out); });
    dispatch("get_accChild", [&](IDispatch** out) { return object->get_accChild(I4(1), out); });
    LONG count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), expected) << "get_accChildCount";
    EXPECT_EQ(count, 0);
    // Two out-parameters of different types fit none of the helpers, so this method is checked by
    // hand, as are the count and the location below.
    BSTR file = junkText;
    LONG topic = -1;
    EXPECT_EQ(object->get_accHelpTopic(&file, self, &topic), expected) << "get_accHelpTopic";
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(topic, 0);
    LONG x = 1, y = 1, cx = 1, cy = 1;
    EXPECT_EQ(object->accLocation(&x, &y, &cx, &cy, self), expected) << "accLocation";
    EXPECT_EQ(x | y | cx | cy, 0);
    // From here on the methods have no out-parameters, and the result is all there is to check.
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, self), expected) << "accSelect";
    EXPECT_EQ(object->accDoDefaultAction(self), expected) << "accDoDefaultAction";
    EXPECT_EQ(object->put_accName(self, nullptr), expected) << "put_accName";
    EXPECT_EQ(object->put_accValue(self, nullptr), expected) << "put_accValue";
}

// AccessibleObjectFromWindow sends the window WM_GETOBJECT, so the object comes by the way a
// screen reader gets it. On failure the pointer returned may be null; the two contract checks
// assert against that before they use it.
common::ComPtr<IAccessible> ClientObject(HWND hwnd)
{
    common::ComPtr<IAccessible> object;
    EXPECT_EQ(::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           object.put_void()),
              S_OK);
    return object;
}

// A container that answers for its items with the content's own object alone, as the form does; a frame's
// object is that one annotated. Its content is the one its user data holds, let go of as it goes.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_GETOBJECT: return AnswerGetObject(hwnd, wParam, lParam);
    case kDefaultActionMessage: return RunDefaultAction(hwnd, wParam);
    // Hands out the content's address as the message's result. The window does not own the
    // content, which has to live as long as the address is stored here.
    case WindowlessContent::kContentMessage: return ::GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    // Once the window is being destroyed, a late request for the content gets null instead of an
    // address that may soon be stale.
    case WM_DESTROY: ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0); break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A hidden top-level window holding a container of three items with a button after them, a frame of three
// items, and an annotated edit control.
class AccessibleObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        // Registration runs again for every test of the fixture. After the first it fails because
        // the class exists, and the windows use the one already there, so its result is not
        // checked.
        WNDCLASSW wc{};
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = instance;
        wc.lpszClassName = L"AccessibleObjectTestContainer";
        ::RegisterClassW(&wc);
        // Created without WS_VISIBLE, so nothing below it shows on the screen. It is the parent of
        // the container, the frame and the edit control, and destroying it destroys them too.
        m_top.reset(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 400, 300, nullptr, nullptr,
                                      instance, nullptr));
        ASSERT_TRUE(m_top);
        container = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                      m_top.get(), nullptr, instance, nullptr);
        ASSERT_TRUE(container);
        ::CreateWindowExW(0, L"BUTTON", L"Real", WS_CHILD | WS_VISIBLE, 100, 10, 50, 20, container, nullptr,
                          instance, nullptr);
        ::SetWindowLongPtrW(container, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&containerItems));
        frame = Frame::Create(m_top.get(), 1, RECT{0, 110, 200, 200}, nullptr);
        ASSERT_TRUE(frame);
        ::SetWindowTextW(frame, L"Group");
        Frame::SetContent(frame, &frameItems);
        edit = ::CreateWindowExW(0, L"EDIT", L"text", WS_CHILD | WS_VISIBLE, 210, 10, 100, 20, m_top.get(),
                                 nullptr, instance, nullptr);
        // The annotated name differs from the control's text, "text", so a test can tell which of
        // the two it read.
        ASSERT_TRUE(Annotate(edit, Annotation{L"Field"}));
    }

    // Both contents are declared before m_top. Members are destroyed in reverse order, so the
    // windows go first and never hold the address of a content that has ended.
    ThreeItems containerItems;
    ThreeItems frameItems;
    common::UniqueWindow m_top;
    HWND container = nullptr;
    HWND frame = nullptr;
    HWND edit = nullptr;
};

} // namespace

TEST_F(AccessibleObjectTest, EveryObjectTakesChildIdsAsTheSystemsObjectsDo)
{
    // The temporary ComPtr lives to the end of the full expression, so the bare pointer stays
    // valid throughout the call.
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(container).get(), "content alone");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(frame).get(), "a frame");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(edit).get(), "an annotated system object");
}

TEST_F(AccessibleObjectTest, TheObjectItselfAsVtEmptyOrVtI2ReadsTheAnnotatedName)
{
    for (const VARIANT& self : {I4(CHILDID_SELF), I2(CHILDID_SELF), Empty()})
    {
        EXPECT_EQ(ReadChild(ClientObject(edit).get(), self).name, L"Field") << "vt " << self.vt;
        EXPECT_EQ(ReadChild(ClientObject(frame).get(), self).name, L"Group") << "vt " << self.vt;
        EXPECT_EQ(ReadChild(ClientObject(frame).get(), self).role, ROLE_SYSTEM_GROUPING) << "vt " << self.vt;
    }
}

TEST_F(AccessibleObjectTest, AChildReadByAVtI2IdIsTheItemOfThatNumber)
{
    const common::ComPtr<IAccessible> object = ClientObject(container);
    EXPECT_EQ(ReadChild(object.get(), I2(2)).name, L"Item 2");
    // S_OK comes back before the action is looked for; Pump then lets the window handle its
    // messages. Child ids count from 1 and the recorded actions from 0, so id 1 is recorded as 0.
    EXPECT_EQ(object->accDoDefaultAction(I2(1)), S_OK);
    Pump();
    EXPECT_EQ(containerItems.actions, std::vector<int>{0});
}

TEST_F(AccessibleObjectTest, AChildWindowsObjectReadsAsTheChildReadByItsId)
{
    // The container's fourth child is its button.
    const common::ComPtr<IAccessible> content = ClientObject(container);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(content->get_accChild(I4(4), &dispatch), S_OK);
    common::ComPtr<IAccessible> button;
    ASSERT_EQ(dispatch->QueryInterface(IID_IAccessible, button.put_void()), S_OK);
    // get_accChild handed over a reference of its own, given back here; button keeps the object
    // alive through the one QueryInterface added.
    dispatch->Release();
    EXPECT_EQ(ReadChild(button.get(), I4(CHILDID_SELF)), ReadChild(content.get(), I4(4)));
}

TEST_F(AccessibleObjectTest, EveryMethodGivesTheOneAnswerOnceTheWindowIsGone)
{
    // The objects have to be fetched while the windows exist. The ComPtrs then hold them past the
    // reset of m_top, as a client that is slow to let go would.
    const common::ComPtr<IAccessible> content = ClientObject(container);
    const common::ComPtr<IAccessible> framed = ClientObject(frame);
    const common::ComPtr<IAccessible> annotated = ClientObject(edit);
    m_top.reset();
    ExpectEveryMethodAnswers(content.get(), kWindowGone, "content alone");
    ExpectEveryMethodAnswers(framed.get(), kWindowGone, "a frame");
    ExpectEveryMethodAnswers(annotated.get(), kWindowGone, "an annotated system object");
    // Handles whatever messages the calls may have left behind, so that the empty lists show that
    // no default action ran, not merely that none had run yet.
    Pump();
    EXPECT_TRUE(containerItems.actions.empty());
    EXPECT_TRUE(frameItems.actions.empty());
}

// --- the preview and the open menus, in a real Form1 ---

HWND PreviewOf(HWND form)
{
    // Looks among the form's direct children by window class and gives null if there is none,
    // which is why the tests assert on it before reading.
    return ::FindWindowExW(form, nullptr, Preview::kClassName, nullptr);
}

TEST_F(ComposerFixture, EveryObjectOfTheFormTakesChildIdsAsTheSystemsObjectsDo)
{
    Type(L"Sam", 3);
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->hwnd()).get(), "the form");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->fColour()).get(), "the colours");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->fIcons()).get(), "the emoticons");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->Control(kFFontStylesId)).get(),
                                           "the font styles");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->txtNickName().hwnd()).get(), "the name field");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->txtHidden()).get(), "an unseen field");
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(form->Control(kCmdBoldId)).get(), "a style button");
    ASSERT_TRUE(PreviewOf(form->hwnd()));
    ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(PreviewOf(form->hwnd())).get(), "the preview");
}

TEST_F(ComposerFixture, TheObjectsOfTheFormGiveTheOneAnswerOnceItIsGone)
{
    Type(L"Sam", 3);
    ASSERT_TRUE(PreviewOf(form->hwnd()));
    // Each object is stored with its description, since the form can no longer be asked for
    // anything when the checks run.
    std::vector<std::pair<std::string, common::ComPtr<IAccessible>>> objects;
    objects.emplace_back("the form", ClientObject(form->hwnd()));
    objects.emplace_back("the colours", ClientObject(form->fColour()));
    objects.emplace_back("the name field", ClientObject(form->txtNickName().hwnd()));
    objects.emplace_back("a style button", ClientObject(form->Control(kCmdBoldId)));
    objects.emplace_back("the preview", ClientObject(PreviewOf(form->hwnd())));
    // Destroys the form with its windows, while the vector still holds references to their
    // objects.
    form.reset();
    for (const auto& [what, object] : objects)
        ExpectEveryMethodAnswers(object.get(), kWindowGone, what);
}

using OpenMenuContract = ShownComposerFixture;

TEST_F(OpenMenuContract, TheMenuObjectTakesChildIdsAsTheSystemsObjectsDo)
{
    // The checks run in a callback, and only if a menu window is found. Without this flag a menu
    // that never opened would let the test pass with nothing read.
    bool read = false;
    WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
        // #32768 is the system's window class for menus.
        if (HWND menu = ::FindWindowW(L"#32768", nullptr))
        {
            ExpectChildIdsReadAsTheSystemReadsThem(ClientObject(menu).get(), "the name field's menu");
            read = true;
        }
    });
    EXPECT_TRUE(read);
}

TEST_F(OpenMenuContract, TheMenuObjectGivesTheOneAnswerOnceTheMenuIsClosed)
{
    // Declared outside the callback, so that the reference outlasts the menu it was taken from.
    common::ComPtr<IAccessible> kept;
    HWND menu = nullptr;
    WithContextMenuOpen(form->txtNickName().hwnd(), [&] {
        menu = ::FindWindowW(L"#32768", nullptr);
        if (menu)
            kept = ClientObject(menu);
    });
    // Also shows that the menu window was found. Without it a null handle would satisfy the
    // IsWindow check below, and the test would say nothing about a closed menu.
    ASSERT_TRUE(kept);
    // The menu's window ends with the menu's loop, and a client may hold its object longer.
    ASSERT_FALSE(::IsWindow(menu));
    ExpectEveryMethodAnswers(kept.get(), kWindowGone, "the name field's menu");
}

} // namespace vestrel::testing
