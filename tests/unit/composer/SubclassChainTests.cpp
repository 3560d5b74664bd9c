// The program's own chain of subclasses over a system control: order, passing on, removal, and living beside
// the system's own subclasses.
#include "Subclass.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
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

} // namespace
