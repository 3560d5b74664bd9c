// Where the system calls into the program: nothing thrown in a handler unwinds into user32, and the
// properties the program puts on a window are gone before the window is.
#include "ComposerFixture.h"
#include "access/ContentAccessible.h"
#include "window/Frame.h"
#include "Subclass.h"
#include "WindowThunk.h"
#include "access/WindowlessContent.h"

#include <commctrl.h>
#include <oleacc.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace vestrel::testing
{
namespace
{

BOOL CALLBACK AddProgramProperty(HWND, LPWSTR name, HANDLE, ULONG_PTR found)
{
    // A property named by an atom has no string to read.
    if (!IS_INTRESOURCE(name) && std::wstring(name).rfind(L"Vestrel", 0) == 0)
        reinterpret_cast<std::vector<std::wstring>*>(found)->push_back(name);
    return TRUE;
}

// The names of the program's own properties ("Vestrel…") on a window.
std::vector<std::wstring> ProgramProperties(HWND hwnd)
{
    std::vector<std::wstring> names;
    ::EnumPropsExW(hwnd, AddProgramProperty, reinterpret_cast<LPARAM>(&names));
    return names;
}

// Records the program's properties a window still has once its own procedure has handled WM_NCDESTROY, the
// last message of its life, and the windowless content it still answers with: a subclass installed last sees
// the message first and reads after the rest.
class PropertiesAtTheEnd
{
  public:
    explicit PropertiesAtTheEnd(HWND hwnd)
    {
        ::SetWindowSubclass(hwnd, Proc, kId, reinterpret_cast<DWORD_PTR>(this));
        m_before = ProgramProperties(hwnd);
    }

    bool seen = false;
    std::vector<std::wstring> left;
    WindowlessContent* contentLeft = nullptr; // the content the window still answers with
    // What the window had while it lived, so the check cannot pass for a window that never had any.
    const std::vector<std::wstring>& before() const { return m_before; }

  private:
    static constexpr UINT_PTR kId = 0x7E57;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data)
    {
        if (message != WM_NCDESTROY)
            return ::DefSubclassProc(hwnd, message, wParam, lParam);
        ::RemoveWindowSubclass(hwnd, Proc, kId);
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        auto* self = reinterpret_cast<PropertiesAtTheEnd*>(data);
        self->seen = true;
        self->left = ProgramProperties(hwnd);
        self->contentLeft = WindowlessContent::Of(hwnd);
        return result;
    }

    std::vector<std::wstring> m_before;
};

// A window class whose handler throws while handling one message (WM_APP unless told otherwise): what
// bad_alloc looks like at run time.
class Thrower
{
  public:
    explicit Thrower(UINT throwOn = WM_APP) : m_throwOn(throwOn)
    {
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VestrelTestThrower";
        common::RegisterWindowClass(wc);
        ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                          this);
    }
    ~Thrower() { ::DestroyWindow(m_hwnd); }

    HWND m_hwnd = nullptr;
    int handled = 0;

  private:
    UINT m_throwOn;

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        return common::ForwardMessage<Thrower, &Thrower::m_hwnd, &Thrower::HandleMessage>(hwnd, message,
                                                                                          wParam, lParam);
    }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        ++handled;
        if (message == m_throwOn)
            throw std::bad_alloc();
        return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
    }
};

// Throws when the text is set; everything else goes on to the field.
LRESULT ThrowOnSetText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message == WM_SETTEXT)
        throw std::runtime_error("set text");
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

// Installed after the subclass of ThrowOnSetText, so it sees each message first: reads, once the rest of the
// window has handled WM_NCDESTROY, whether that subclass is still installed.
LRESULT ReadSubclassAtTheEnd(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR found)
{
    const LRESULT result = common::DefSubclass(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        *reinterpret_cast<bool*>(found) = common::IsSubclassed<ThrowOnSetText>(hwnd, 1);
    return result;
}

// Content whose every call throws.
class ThrowingContent final : public WindowlessContent
{
  public:
    void Paint(HDC, const RECT&) const override { throw std::runtime_error("paint"); }
    void Mouse(const MSG&) override { throw std::runtime_error("mouse"); }
    int ItemCount() const override { throw std::runtime_error("count"); }
    ContentItem Item(int) const override { throw std::runtime_error("item"); }
    void DoDefaultAction(int) override { throw std::runtime_error("action"); }
};

// One empty item.
class OneItem final : public WindowlessContent
{
  public:
    void Paint(HDC, const RECT&) const override {}
    void Mouse(const MSG&) override {}
    int ItemCount() const override { return 1; }
    ContentItem Item(int) const override { return ContentItem{}; }
    void DoDefaultAction(int) override {}
};

common::UniqueWindow MakeTop()
{
    return common::UniqueWindow(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 100, 300, 200, nullptr,
                                                  nullptr, ::GetModuleHandleW(nullptr), nullptr));
}

} // namespace

TEST(WindowThunk, WhatAHandlerThrowsEndsAtTheWindowProcedureWithTheDefaultAnswer)
{
    Thrower thrower;
    ASSERT_TRUE(thrower.m_hwnd);
    LRESULT result = -1;
    EXPECT_NO_THROW(result = ::SendMessageW(thrower.m_hwnd, WM_APP, 1, 2));
    EXPECT_EQ(result, 0);
    // The window goes on handling messages.
    const int before = thrower.handled;
    ::SendMessageW(thrower.m_hwnd, WM_NULL, 0, 0);
    EXPECT_EQ(thrower.handled, before + 1);
}

// A window is not left half-made.
TEST(WindowThunk, AWindowWhoseCreationThrowsIsNotCreated)
{
    for (UINT message : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)})
    {
        Thrower thrower(message);
        EXPECT_EQ(thrower.m_hwnd, nullptr) << message;
        EXPECT_GT(thrower.handled, 0) << message;
    }
}

TEST(WindowThunk, WhatASubclassThrowsEndsAtTheSubclassWithTheFieldsOwnAnswer)
{
    common::UniqueWindow field(::CreateWindowExW(0, L"EDIT", L"old", WS_POPUP, 0, 0, 100, 20, nullptr,
                                                 nullptr, ::GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(common::Subclass<ThrowOnSetText>(field.get(), 1, 0));
    LRESULT result = FALSE;
    EXPECT_NO_THROW(result = ::SendMessageW(field.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"new")));
    EXPECT_EQ(result, TRUE);
    wchar_t text[16] = {};
    ::GetWindowTextW(field.get(), text, 16);
    EXPECT_EQ(std::wstring(text), L"new");
}

TEST(WindowThunk, ASubclassRemovesItselfWhenItsWindowGoes)
{
    HWND field = ::CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(common::Subclass<ThrowOnSetText>(field, 1, 0));
    bool subclassedAtTheEnd = true;
    ASSERT_TRUE(
        common::Subclass<ReadSubclassAtTheEnd>(field, 2, reinterpret_cast<DWORD_PTR>(&subclassedAtTheEnd)));
    ::DestroyWindow(field);
    EXPECT_FALSE(subclassedAtTheEnd);
}

class FrameBoundary : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_top = MakeTop();
        ASSERT_TRUE(m_top);
        frame = Frame::Create(m_top.get(), 1, RECT{0, 0, 200, 100}, nullptr);
        ASSERT_TRUE(frame);
    }

    common::UniqueWindow m_top;
    HWND frame = nullptr;
};

// Every click on a palette and every request of assistive technology runs inside the frame's procedure.
TEST_F(FrameBoundary, WhatItsContentThrowsNeverLeavesTheFramesProcedure)
{
    ThrowingContent content;
    Frame::SetContent(frame, &content);
    const struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)},
        {WM_MOUSEMOVE, 0, MAKELPARAM(6, 6)},
        {kDefaultActionMessage, 0, 0},
        {WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)},
    };
    for (const auto& c : cases)
        EXPECT_NO_THROW(::SendMessageW(frame, c.message, c.wParam, c.lParam)) << std::hex << c.message;

    HDC screen = ::GetDC(nullptr);
    common::UniqueMemoryDc dc(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    EXPECT_NO_THROW(::SendMessageW(frame, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT));
    Frame::SetContent(frame, nullptr);
}

// A client calls the frame's accessible object directly, in-process; whatever the content throws must come
// back as a failed call, not as an exception in the client.
TEST_F(FrameBoundary, WhatItsContentThrowsComesToAssistiveTechnologyAsAFailure)
{
    ThrowingContent content;
    Frame::SetContent(frame, &content);
    const AccessibleReader reader(frame);
    ASSERT_EQ(reader.result(), S_OK);
    IAccessible* object = reader.object();
    const VARIANT item = AccessibleReader::Id(1);
    POINT inside{5, 5};
    ::ClientToScreen(frame, &inside);
    const struct
    {
        const char* method;
        std::function<HRESULT()> call;
    } cases[] = {
        {"get_accChildCount",
         [&] {
             LONG n = 0;
             return object->get_accChildCount(&n);
         }},
        {"get_accChild",
         [&] {
             IDispatch* d = nullptr;
             return object->get_accChild(item, &d);
         }},
        {"get_accName",
         [&] {
             common::Bstr t;
             return object->get_accName(item, t.put());
         }},
        {"get_accValue",
         [&] {
             common::Bstr t;
             return object->get_accValue(item, t.put());
         }},
        {"get_accDescription",
         [&] {
             common::Bstr t;
             return object->get_accDescription(item, t.put());
         }},
        {"get_accRole",
         [&] {
             VARIANT v;
             return object->get_accRole(item, &v);
         }},
        {"get_accState",
         [&] {
             VARIANT v;
             return object->get_accState(item, &v);
         }},
        {"get_accHelp",
         [&] {
             common::Bstr t;
             return object->get_accHelp(item, t.put());
         }},
        {"get_accHelpTopic",
         [&] {
             common::Bstr t;
             LONG topic = 0;
             return object->get_accHelpTopic(t.put(), item, &topic);
         }},
        {"get_accKeyboardShortcut",
         [&] {
             common::Bstr t;
             return object->get_accKeyboardShortcut(item, t.put());
         }},
        {"get_accDefaultAction",
         [&] {
             common::Bstr t;
             return object->get_accDefaultAction(item, t.put());
         }},
        {"accSelect", [&] { return object->accSelect(SELFLAG_TAKEFOCUS, item); }},
        {"accLocation",
         [&] {
             LONG x = 0, y = 0, w = 0, h = 0;
             return object->accLocation(&x, &y, &w, &h, item);
         }},
        {"accNavigate",
         [&] {
             VARIANT v;
             return object->accNavigate(NAVDIR_NEXT, item, &v);
         }},
        {"accHitTest",
         [&] {
             VARIANT v;
             return object->accHitTest(inside.x, inside.y, &v);
         }},
        {"accDoDefaultAction", [&] { return object->accDoDefaultAction(item); }},
    };
    for (const auto& c : cases)
    {
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = c.call()) << c.method;
        EXPECT_EQ(hr, E_UNEXPECTED) << c.method;
    }
    Frame::SetContent(frame, nullptr);
}

// The frame's object holds its content: no window property to look up at every paint and mouse message, and
// what asks after the window has begun to go finds none.
TEST_F(FrameBoundary, HoldsItsContentWithoutAPropertyAndLetsGoOfItBeforeItsWindowGoes)
{
    OneItem content;
    Frame::SetContent(frame, &content);
    EXPECT_EQ(WindowlessContent::Of(frame), &content);
    EXPECT_TRUE(ProgramProperties(frame).empty());
    PropertiesAtTheEnd end(frame);
    ::DestroyWindow(frame);
    EXPECT_TRUE(end.seen);
    EXPECT_EQ(end.contentLeft, nullptr);
}

TEST_F(FrameBoundary, KeepsTheFontItIsGivenWithoutAProperty)
{
    const HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessageW(frame, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(frame, WM_GETFONT, 0, 0)), font);
    EXPECT_TRUE(ProgramProperties(frame).empty());
}

using Form1Properties = ComposerFixture;

// The look of the tooltip every tip of the window shares, and the credit line, the form's content (which the
// form holds without a property).
TEST_F(Form1Properties, AreGoneBeforeItsWindowIs)
{
    // The pointer over the window makes the tooltip's look.
    ::SendMessageW(form->hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->hwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(WindowlessContent::Of(form->hwnd()), nullptr);
    PropertiesAtTheEnd end(form->hwnd());
    ASSERT_GE(end.before().size(), 2u);
    form.reset();
    EXPECT_TRUE(end.seen);
    EXPECT_TRUE(end.left.empty()) << end.left.front();
    EXPECT_EQ(end.contentLeft, nullptr);
}

} // namespace vestrel::testing
