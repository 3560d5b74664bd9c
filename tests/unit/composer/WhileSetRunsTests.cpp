// What reaches the window while Set's call to the sender is on the stack. The sender's waits handle the
// messages other threads send to the window's thread, so the window's procedures run inside the call: a
// press of Set, an insertion, the name field's menu or keys, a close. The recording sender sends them from
// inside its call, as another program's messages arrive there.
#include "ComposerFixture.h"
#include "TrackedMenu.h"
#include "Unique.h"

#include <oleacc.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace vestrel::testing
{
namespace
{

int g_menusSeen = 0;

// Ends a menu that opened (and counts it), so a menu opened by mistake cannot hold the test.
void CALLBACK EndAnyMenu(HWND, UINT, UINT_PTR, DWORD)
{
    if (!MenuWindows().empty())
    {
        ++g_menusSeen;
        ::EndMenu();
    }
}

class WhileSetRuns : public ComposerFixture
{
  protected:
    HWND Field() const { return form->txtNickName().hwnd(); }

    // Presses Set with "Sam" in the name field; inside the call, sends what the case sends.
    void SetWith(const std::function<void()>& inside)
    {
        Type(L"Sam", 3);
        hwnd = form->hwnd();
        sender.during = [&] {
            inside();
            textDuring = form->txtNickName().Text();
            aliveDuring = ::IsWindow(hwnd) != FALSE;
        };
        ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kCmdSetId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(form->Control(kCmdSetId)));
        sender.during = nullptr;
    }

    HWND hwnd = nullptr;
    std::wstring textDuring;
    bool aliveDuring = false;
};

struct InsideCase
{
    const char* name;
    std::function<void(Form1& form, int dpi, HWND field)> send;
};

// What another program may send while Set runs; none of it starts anything, and the name is set once.
TEST_F(WhileSetRuns, TheWindowStartsNoCommandOfItsOwn)
{
    const InsideCase cases[] = {
        {"a press of Set", [](Form1& f, int, HWND) { ::SendMessageW(f.Control(kCmdSetId), BM_CLICK, 0, 0); }},
        {"a press of Bold",
         [](Form1& f, int, HWND) { ::SendMessageW(f.Control(kCmdBoldId), BM_CLICK, 0, 0); }},
        {"a click on a swatch", [](Form1& f, int dpi, HWND) { ClickSwatch(f, dpi, 3); }},
        {"a picture's click", [](Form1& f, int, HWND) { f.Image1_Click(0); }},
        {"a typed character", [](Form1&, int, HWND field) { ::SendMessageW(field, WM_CHAR, L'x', 1); }},
        {"a cut",
         [](Form1&, int, HWND field) {
             ::SendMessageW(field, EM_SETSEL, 0, -1);
             ::SendMessageW(field, WM_CUT, 0, 0);
         }},
        {"the name field's menu",
         [](Form1&, int, HWND field) {
             const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, EndAnyMenu);
             ::SendMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field), MAKELPARAM(-1, -1));
             ::KillTimer(nullptr, timer);
         }},
        {"the about box from the system menu",
         [](Form1& f, int, HWND) { ::SendMessageW(f.hwnd(), WM_SYSCOMMAND, kAboutCommand, 0); }},
    };
    for (const InsideCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sender.calls.clear();
        messages.clear();
        g_menusSeen = 0;
        SetWith([&] { c.send(*form, dpi, Field()); });
        EXPECT_EQ(1u, sender.calls.size());
        EXPECT_EQ(L"Sam", textDuring);
        EXPECT_EQ(L"Sam", form->txtNickName().Text());
        EXPECT_EQ(0, g_menusSeen);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(::IsWindow(hwnd));
        Pump();
    }
}

// A close asked for during the call takes effect once the call has returned, whichever way it is asked.
TEST_F(WhileSetRuns, ACloseAskedForDuringTheCallClosesTheWindowAfterIt)
{
    const std::pair<const char*, std::function<void(HWND)>> closes[] = {
        {"WM_CLOSE", [](HWND form) { ::SendMessageW(form, WM_CLOSE, 0, 0); }},
        {"the system menu's Close", [](HWND form) { ::SendMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the end of the session", [](HWND form) { ::SendMessageW(form, WM_ENDSESSION, TRUE, 0); }},
    };
    for (const auto& [name, close] : closes)
    {
        SCOPED_TRACE(name);
        form = std::make_unique<Form1>(Services());
        ASSERT_TRUE(form->Create());
        sender.calls.clear();
        SetWith([&] { close(hwnd); });
        EXPECT_TRUE(aliveDuring);
        EXPECT_EQ(1u, sender.calls.size());
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_TRUE(messages.empty());
    }
}

// What another program sends to the name field to change it, or posts to press Set: refused while Set runs,
// and a press queued meanwhile is dropped once the call returns, so the name is set once and stays as it was.
TEST_F(WhileSetRuns, NothingChangesTheNameOrPressesSetAgainFromTheQueue)
{
    const InsideCase cases[] = {
        {"WM_SETTEXT sent to the field",
         [](Form1&, int, HWND field) {
             ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Other"));
         }},
        {"EM_REPLACESEL sent to the field",
         [](Form1&, int, HWND field) {
             ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Extra"));
         }},
        {"a press of Set posted to the button",
         [](Form1& f, int, HWND) { ::PostMessageW(f.Control(kCmdSetId), BM_CLICK, 0, 0); }},
        {"a press of Set posted to the form",
         [](Form1& f, int, HWND) {
             ::PostMessageW(f.hwnd(), WM_COMMAND, MAKEWPARAM(kCmdSetId, BN_CLICKED),
                            reinterpret_cast<LPARAM>(f.Control(kCmdSetId)));
         }},
    };
    for (const InsideCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        sender.calls.clear();
        messages.clear();
        SetWith([&] { c.send(*form, dpi, Field()); });
        Pump();
        EXPECT_EQ(1u, sender.calls.size());
        EXPECT_EQ(L"Sam", textDuring);
        EXPECT_EQ(L"Sam", form->txtNickName().Text());
        EXPECT_TRUE(messages.empty());
        // A press made after the call is the user's own, and sets the name again.
        ::SendMessageW(form->Control(kCmdSetId), BM_CLICK, 0, 0);
        EXPECT_EQ(2u, sender.calls.size());
        Pump();
    }
}

// A screen reader is answered from inside the call, and its actions are refused as busy and never run.
TEST_F(WhileSetRuns, AssistiveTechnologyReadsButCannotActWhileTheCallRuns)
{
    const auto clientOf = [](HWND hwnd) {
        common::ComPtr<IAccessible> object;
        ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                     object.put_void());
        return object;
    };
    const auto nameOf = [](IAccessible* object, VARIANT child, std::wstring& name) {
        BSTR text = nullptr;
        const HRESULT hr = object->get_accName(child, &text);
        name = text ? text : L"";
        ::SysFreeString(text);
        return hr;
    };
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = 4;
    std::wstring before;
    ASSERT_EQ(S_OK, nameOf(clientOf(form->fColour()).get(), child, before));
    HRESULT swatchAction = S_OK, pictureAction = S_OK, selection = S_OK, named = E_FAIL;
    std::wstring name;
    SetWith([&] {
        const common::ComPtr<IAccessible> swatches = clientOf(form->fColour());
        const common::ComPtr<IAccessible> pictures = clientOf(form->fIcons());
        ASSERT_TRUE(swatches && pictures);
        child.lVal = 4;
        named = nameOf(swatches.get(), child, name);
        swatchAction = swatches->accDoDefaultAction(child);
        selection = swatches->accSelect(SELFLAG_TAKEFOCUS, child);
        child.lVal = 1;
        pictureAction = pictures->accDoDefaultAction(child);
    });
    Pump();
    EXPECT_EQ(S_OK, named);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, name);
    EXPECT_EQ(RPC_E_SERVERCALL_RETRYLATER, swatchAction);
    EXPECT_EQ(RPC_E_SERVERCALL_RETRYLATER, pictureAction);
    EXPECT_EQ(RPC_E_SERVERCALL_RETRYLATER, selection);
    EXPECT_EQ(L"Sam", form->txtNickName().Text());
    EXPECT_EQ(1u, sender.calls.size());
}

// The apartment's message filter while the call runs takes the accessible objects' calls (IAccessible, and
// the remote IUnknown COM reaches them through) and rejects every other; the one from before comes back.
TEST_F(WhileSetRuns, OnlyTheAccessibleObjectsCallsComeInDuringTheCall)
{
    constexpr IID kRemUnknown = {
        0x00000131, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    constexpr IID kRemUnknown2 = {
        0x00000143, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    const std::pair<const IID*, DWORD> calls[] = {
        {&IID_IAccessible, SERVERCALL_ISHANDLED}, {&kRemUnknown, SERVERCALL_ISHANDLED},
        {&kRemUnknown2, SERVERCALL_ISHANDLED},    {&IID_IDispatch, SERVERCALL_REJECTED},
        {&IID__Class1, SERVERCALL_REJECTED},      {&IID_IMessageFilter, SERVERCALL_REJECTED},
    };
    std::vector<DWORD> answers;
    bool filtered = false;
    SetWith([&] {
        common::ComPtr<IMessageFilter> filter;
        ASSERT_EQ(S_OK, ::CoRegisterMessageFilter(nullptr, filter.put()));
        filtered = filter.get() != nullptr;
        if (!filter)
            return;
        for (const auto& call : calls)
        {
            INTERFACEINFO info{nullptr, *call.first, 10};
            answers.push_back(filter->HandleInComingCall(CALLTYPE_TOPLEVEL, nullptr, 0, &info));
        }
        common::ComPtr<IMessageFilter> none;
        ::CoRegisterMessageFilter(filter.get(), none.put());
    });
    ASSERT_TRUE(filtered);
    ASSERT_EQ(std::size(calls), answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(calls[i].second, answers[i]) << i;
    common::ComPtr<IMessageFilter> after;
    EXPECT_EQ(S_OK, ::CoRegisterMessageFilter(nullptr, after.put()));
    EXPECT_EQ(nullptr, after.get());
}

// Once the call has returned, the window answers again.
TEST_F(WhileSetRuns, AfterTheCallTheWindowAnswersAgain)
{
    SetWith([] {});
    form->Label_Click(3);
    EXPECT_EQ(L"Sam" + std::wstring(kColourCodes[3].code), form->txtNickName().Text());
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
}

} // namespace
} // namespace vestrel::testing
