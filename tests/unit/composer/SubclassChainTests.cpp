// The program's own chain of subclasses over a system control: order, passing on, removal, living beside the
// system's own subclasses, and the contract at its edges (one handling per message, the window's own thread,
// a chain left by a thread that has ended).
#include "Subclass.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{

// What the handlers saw, in the order they saw it.
std::vector<std::wstring> g_seen;

// Notes its name at WM_USER, then passes it on; WM_USER + 1 removes the subclass from inside its own handler
// first.
template <int N> LRESULT Note(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message == WM_USER)
        g_seen.push_back(L"subclass " + std::to_wstring(N));
    if (message == WM_USER + 1)
        common::Unsubclass<&Note<N>>(hwnd, 1);
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SystemSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == WM_USER)
        g_seen.push_back(L"system's");
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

// Answers WM_GETTEXTLENGTH itself, and counts how often the edit control's own answer was asked for.
LRESULT Answer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR calls)
{
    if (message == WM_GETTEXTLENGTH)
    {
        ++*reinterpret_cast<int*>(calls);
        return 42;
    }
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

// Passes every message on, then throws at EM_REPLACESEL, as a handler does whose work after passing on fails.
LRESULT PassOnThenThrow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    const LRESULT result = common::DefSubclass(hwnd, message, wParam, lParam);
    if (message == EM_REPLACESEL || message == WM_GETTEXTLENGTH)
        throw std::bad_alloc();
    return result;
}

// Throws at EM_REPLACESEL before passing it on.
LRESULT ThrowBeforePassingOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message == EM_REPLACESEL)
        throw std::bad_alloc();
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

// Counts the EM_REPLACESEL messages that reach it.
LRESULT CountReplacements(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR count)
{
    if (message == EM_REPLACESEL)
        ++*reinterpret_cast<int*>(count);
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

class SubclassChain : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_seen.clear();
        field.reset(::CreateWindowExW(0, L"EDIT", L"text", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(field);
        own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(field.get(), GWLP_WNDPROC));
    }
    WNDPROC Procedure() const
    {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(field.get(), GWLP_WNDPROC));
    }
    void Send(UINT message) const { ::SendMessageW(field.get(), message, 0, 0); }
    std::wstring Text() const
    {
        wchar_t text[64] = {};
        ::GetWindowTextW(field.get(), text, 64);
        return text;
    }
    void Replace(const wchar_t* text) const
    {
        ::SendMessageW(field.get(), EM_SETSEL, 0, -1);
        ::SendMessageW(field.get(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }

    common::UniqueWindow field;
    WNDPROC own = nullptr;
};

TEST_F(SubclassChain, TheLastInstalledHearsFirstAndEachPassesOnDown)
{
    ASSERT_TRUE(common::Subclass<&Note<1>>(field.get(), 1, 0));
    ASSERT_TRUE(common::Subclass<&Note<2>>(field.get(), 1, 0));
    ASSERT_TRUE(::SetWindowSubclass(field.get(), SystemSubclass, 1, 0));
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"system's", L"subclass 2", L"subclass 1"}));
    EXPECT_EQ(::GetWindowTextLengthW(field.get()), 4)
        << "the edit control's own answer at the end of the chain";
    ::RemoveWindowSubclass(field.get(), SystemSubclass, 1);
}

TEST_F(SubclassChain, PassingOnOutsideAMessageReachesTheControlItself)
{
    int calls = 0;
    ASSERT_TRUE(common::Subclass<&Answer>(field.get(), 1, reinterpret_cast<DWORD_PTR>(&calls)));
    EXPECT_EQ(::GetWindowTextLengthW(field.get()), 42);
    EXPECT_EQ(common::DefSubclass(field.get(), WM_GETTEXTLENGTH, 0, 0), 4);
    EXPECT_EQ(calls, 1);
}

TEST_F(SubclassChain, ASubclassRemovedInsideItsOwnHandlerHearsNoMoreAndTheLastGivesTheProcedureBack)
{
    ASSERT_TRUE(common::Subclass<&Note<1>>(field.get(), 1, 0));
    ASSERT_TRUE(common::Subclass<&Note<2>>(field.get(), 1, 0));
    EXPECT_NE(Procedure(), own);
    Send(WM_USER + 1); // both remove themselves, the upper one first
    Send(WM_USER);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_FALSE(common::IsSubclassed<&Note<1>>(field.get(), 1));
    EXPECT_EQ(Procedure(), own);
    // A new subclass after all that chains again.
    ASSERT_TRUE(common::Subclass<&Note<3>>(field.get(), 1, 0));
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"subclass 3"}));
}

TEST_F(SubclassChain, RemovedBelowTheSystemsSubclassTheChainPassesEverythingOnUntilTheWindowGoes)
{
    ASSERT_TRUE(common::Subclass<&Note<1>>(field.get(), 1, 0));
    ASSERT_TRUE(::SetWindowSubclass(field.get(), SystemSubclass, 1, 0));
    common::Unsubclass<&Note<1>>(field.get(), 1);
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"system's"}));
    EXPECT_EQ(::GetWindowTextLengthW(field.get()), 4);
    // A subclass installed again below the system's, then the window gone: the handle is forgotten with it,
    // so that a new window given the same handle is not taken for it.
    ASSERT_TRUE(common::Subclass<&Note<2>>(field.get(), 1, 0));
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"system's", L"system's", L"subclass 2"}));
    HWND gone = field.release();
    ::DestroyWindow(gone);
    EXPECT_FALSE(common::IsSubclassed<&Note<2>>(gone, 1));
}

// A handler that throws after passing its message on leaves the answer from below: the text typed once. One
// that throws before passing it on has it handled below all the same, once.
TEST_F(SubclassChain, AHandlerThatThrowsLeavesItsMessageHandledBelowOnce)
{
    const struct
    {
        const char* handler;
        bool (*install)(HWND);
    } cases[] = {
        {"throws first", [](HWND hwnd) { return common::Subclass<&ThrowBeforePassingOn>(hwnd, 1, 0); }},
        {"passes on, then throws", [](HWND hwnd) { return common::Subclass<&PassOnThenThrow>(hwnd, 1, 0); }},
    };
    for (const auto& c : cases)
    {
        SetUp();
        int reached = 0;
        ASSERT_TRUE(
            common::Subclass<&CountReplacements>(field.get(), 1, reinterpret_cast<DWORD_PTR>(&reached)));
        ASSERT_TRUE(c.install(field.get())) << c.handler;
        Replace(L"ab");
        EXPECT_EQ(Text(), L"ab") << c.handler;
        EXPECT_EQ(reached, 1) << c.handler << ": the level below heard the message once";
    }
    // The answer from below stands for a message whose handler threw after passing it on (the last case's).
    EXPECT_EQ(::GetWindowTextLengthW(field.get()), 2);
}

// Installing and removing belong to the window's own thread, as with the system's subclass functions.
TEST_F(SubclassChain, AnotherThreadCanNeitherInstallNorRemove)
{
    HWND hwnd = field.get();
    bool installed = true;
    std::thread([&] { installed = common::Subclass<&Note<1>>(hwnd, 1, 0); }).join();
    EXPECT_FALSE(installed);
    EXPECT_EQ(Procedure(), own) << "the window's procedure is its own still";
    Send(WM_USER);
    EXPECT_TRUE(g_seen.empty());

    ASSERT_TRUE(common::Subclass<&Note<2>>(field.get(), 1, 0));
    bool removed = true;
    std::thread([&] { removed = common::Unsubclass<&Note<2>>(hwnd, 1); }).join();
    EXPECT_FALSE(removed);
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"subclass 2"}));
    EXPECT_TRUE(common::Unsubclass<&Note<2>>(field.get(), 1)) << "the window's own thread removes it";
    EXPECT_EQ(Procedure(), own);
}

// A chain left in the table by a window whose thread ended without the window's last message passing through
// it (a thread's windows go with it, unasked): when the handle comes back as a window of a live thread, that
// window is subclassed afresh, its own procedure kept, and none of the old links hears it.
TEST_F(SubclassChain, AChainWhoseWindowsThreadEndedIsDroppedWhenTheHandleComesBack)
{
    DWORD ended = 0;
    std::thread([&] { ended = ::GetCurrentThreadId(); }).join();
    ASSERT_NE(ended, ::GetCurrentThreadId());
    // The handle come back: the table still holds a chain for it, of the ended thread, whose window procedure
    // was never ours.
    common::subclass_detail::Chain* stale = common::subclass_detail::Table::Instance().Add(field.get());
    stale->thread = ended;
    stale->links.push_back(common::subclass_detail::Link{&Note<9>, 1, 0});

    ASSERT_TRUE(common::Subclass<&Note<1>>(field.get(), 1, 0));
    EXPECT_NE(Procedure(), own) << "the chain stands in front of the window's own procedure";
    EXPECT_FALSE(common::IsSubclassed<&Note<9>>(field.get(), 1));
    Send(WM_USER);
    EXPECT_EQ(g_seen, (std::vector<std::wstring>{L"subclass 1"}));
    EXPECT_EQ(::GetWindowTextLengthW(field.get()), 4) << "the messages end in the window's own procedure";
    ASSERT_TRUE(common::Unsubclass<&Note<1>>(field.get(), 1));
    EXPECT_EQ(Procedure(), own);
}

} // namespace
