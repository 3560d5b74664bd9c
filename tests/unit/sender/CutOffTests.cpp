// A line cut off by a sender that ended while it posted, on the system's own desktop: threads of this test as
// the sender that ends and the callers after it, and a conversation window of this test as the one typed
// into.

#include "Class1.h"
#include "Desktop.h"
#include "OnTheSystem.h"
#include "Talbrook.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using kestrow::ConversationMark;
using kestrow::LockWait;
using kestrow::SystemDesktop;
using kestrow::testing::NewEvent;
using kestrow::testing::PropertiesNamedAfter;
using kestrow::testing::TestLockName;

namespace
{

void RegisterClassOnce(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    ::RegisterClassW(&wc);
}

LRESULT CALLBACK AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_APP ? 1 : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Calls SendText on the given desktop as a caller of its own does, with a new object; the text is left unsent
// and the conversation window in front.
HRESULT CallOn(SystemDesktop& desktop, const wchar_t* text)
{
    common::ComPtr<_Class1> sender;
    const HRESULT made = kestrow::Class1::Create(desktop, IID__Class1, sender.put_void());
    if (FAILED(made))
        return made;
    common::Bstr command{std::wstring(text)};
    BSTR argument = command.get();
    VARIANT_BOOL send = VARIANT_FALSE;
    VARIANT_BOOL keepFocus = VARIANT_TRUE;
    return sender->SendText(&argument, &send, &keepFocus);
}

} // namespace

// The messaging client's two window classes, owned by this test's thread: whatever is posted to the pane
// waits in this thread's queue, where the test reads it.
class CutOffOnTheSystem : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(com.result()));
        RegisterClassOnce(L"IMWindowClass", ::DefWindowProcW);
        RegisterClassOnce(L"DirectUIHWND", ::DefWindowProcW);
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        conversation.reset(::CreateWindowExW(0, L"IMWindowClass", L"conversation",
                                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200, nullptr,
                                             nullptr, instance, nullptr));
        ASSERT_TRUE(conversation);
        pane = ::CreateWindowExW(0, L"DirectUIHWND", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                 conversation.get(), nullptr, instance, nullptr);
        ASSERT_TRUE(pane);
        ASSERT_EQ(conversation.get(), ::FindWindowA("imwindowclass", nullptr));
        Typed();
    }

    void TearDown() override
    {
        conversation.reset();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }

    // The characters posted to the pane since the last look, taken from the queue.
    std::wstring Typed()
    {
        std::wstring typed;
        MSG msg;
        while (::PeekMessageW(&msg, pane, WM_CHAR, WM_CHAR, PM_REMOVE))
            typed += static_cast<wchar_t>(msg.wParam);
        return typed;
    }

    // Starts a sender that takes the lock, marks the conversation window as it does before its first post,
    // runs beforeEnding and ends holding the lock, as one killed in the middle of its text does. Returns once
    // it holds the lock.
    std::thread StartSenderEndingMidText(const std::wstring& lockName, std::function<void()> beforeEnding)
    {
        const common::UniqueHandle holding = NewEvent();
        std::thread ending([this, &lockName, &holding, beforeEnding] {
            SystemDesktop holder(lockName.c_str());
            if (holder.WaitForSendLock(5000).outcome != LockWait::Acquired)
                return;
            ConversationMark posting;
            posting.state = ConversationMark::Posting;
            holder.WriteMark(conversation.get(), posting);
            ::SetEvent(holding.get());
            beforeEnding();
        });
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(holding.get(), 30000));
        return ending;
    }

    common::ComApartment com{COINIT_APARTMENTTHREADED};
    common::UniqueWindow conversation;
    HWND pane = nullptr;
};

// Nobody waits when the sender ends: its lock goes with its last handle, and the first caller to come after
// is told instead; the caller after that types.
TEST_F(CutOffOnTheSystem, WithNobodyWaitingTheFirstCallerAfterIsToldAndTheNextTypes)
{
    const std::wstring name = TestLockName();
    StartSenderEndingMidText(name, [] {}).join();
    SystemDesktop callers(name.c_str());

    EXPECT_EQ(TALBROOK_E_SENDER_ENDED_MID_TEXT, CallOn(callers, L"/nick W"));
    EXPECT_EQ(L"", Typed());

    EXPECT_EQ(S_OK, CallOn(callers, L"/nick W"));
    EXPECT_EQ(L"/nick W", Typed());
    // Nothing is left on the window once a sender has ended normally.
    EXPECT_EQ(0, PropertiesNamedAfter(conversation.get(), name));
}

// Two callers wait for the lock when the sender ends: both are told, neither types; the caller after them
// types. The sender ends only once each caller's window has answered a message, which its thread does only
// inside its wait for the lock.
TEST_F(CutOffOnTheSystem, EveryCallerWaitingWhenTheSenderEndsIsToldAndNoneTypes)
{
    const std::wstring name = TestLockName();
    SystemDesktop callers(name.c_str());
    constexpr int kCallers = 2;
    RegisterClassOnce(L"KestrowTestsWaitingCaller", AnsweringProc);
    std::vector<HWND> windows(kCallers);
    std::vector<common::UniqueHandle> made;
    for (int i = 0; i < kCallers; ++i)
        made.push_back(NewEvent());
    std::vector<HRESULT> results(kCallers, E_FAIL);
    std::vector<LRESULT> answered(kCallers, 0);

    std::thread sender = StartSenderEndingMidText(name, [&] {
        for (int i = 0; i < kCallers; ++i)
        {
            ::WaitForSingleObject(made[i].get(), 30000);
            DWORD_PTR answer = 0;
            answered[i] = ::SendMessageTimeoutW(windows[i], WM_APP, 0, 0, SMTO_NORMAL, 30000, &answer);
        }
    });
    std::vector<std::thread> waiting;
    for (int i = 0; i < kCallers; ++i)
        waiting.emplace_back([&, i] {
            const common::ComApartment apartment(COINIT_APARTMENTTHREADED);
            const common::UniqueWindow window(::CreateWindowExW(0, L"KestrowTestsWaitingCaller", L"", 0, 0, 0,
                                                                0, 0, HWND_MESSAGE, nullptr,
                                                                ::GetModuleHandleW(nullptr), nullptr));
            windows[i] = window.get();
            ::SetEvent(made[i].get());
            results[i] = CallOn(callers, L"/nick W");
        });
    sender.join();
    for (std::thread& thread : waiting)
        thread.join();

    EXPECT_EQ(std::vector<LRESULT>(kCallers, 1), answered);
    EXPECT_EQ(std::vector<HRESULT>(kCallers, TALBROOK_E_SENDER_ENDED_MID_TEXT), results);
    EXPECT_EQ(L"", Typed());

    EXPECT_EQ(S_OK, CallOn(callers, L"/nick W"));
    EXPECT_EQ(L"/nick W", Typed());
    EXPECT_EQ(0, PropertiesNamedAfter(conversation.get(), name));
}
