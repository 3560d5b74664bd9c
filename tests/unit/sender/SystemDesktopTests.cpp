// The desktop as the system provides it: the ANSI code of a character under the code pages the library meets,
// and the send lock between threads of one process.

#include "Desktop.h"
#include "SendLock.h"
#include "Talbrook.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using kestrow::AnsiCode;
using kestrow::AnsiCodeOf;
using kestrow::LockWait;
using kestrow::SendLock;
using kestrow::SystemDesktop;

namespace
{

// ---- the ANSI code of a character ----

struct AnsiCase
{
    const char* name;
    UINT codePage;
    wchar_t unit;
    LONG code;
    int bytes;
    bool exact;
};

class AnsiCodeOfUnit : public ::testing::TestWithParam<AnsiCase>
{
};

TEST_P(AnsiCodeOfUnit, IsItsBytesAndWhetherTheyConvertBack)
{
    const AnsiCase& c = GetParam();

    const AnsiCode ansi = AnsiCodeOf(c.codePage, c.unit);

    EXPECT_EQ(c.bytes, ansi.bytes);
    EXPECT_EQ(c.exact, ansi.exact);
    if (c.exact)
    {
        EXPECT_EQ(c.code, ansi.code);
    }
}

const AnsiCase kAnsiCases[] = {
    {"AsciiLetter", 1252, L'a', 97, 1, true},
    {"MiddleDotUnder1252", 1252, L'\u00B7', 183, 1, true},
    {"EuroSignUnder1252", 1252, L'\u20AC', 128, 1, true},
    {"LetterThe1252PageLacks", 1252, L'\u0100', 0, 1, false},
    {"HiraganaIsLeadTimes256PlusTrailSignWidened", 932, L'\u3042', static_cast<SHORT>(0x82A0), 2, true},
    {"CyrillicZheUnder932", 932, L'\u0416', static_cast<SHORT>(0x8447), 2, true},
    {"HalfWidthKatakanaIsOneByte", 932, L'\uFF71', 0xB1, 1, true},
    {"HangulUnder949", 949, L'\uAC00', static_cast<SHORT>(0xB0A1), 2, true},
    {"LoneSurrogateHasNoCode", 1252, L'\xD83D', 0, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnsiCodeOfUnit, ::testing::ValuesIn(kAnsiCases),
                         [](const ::testing::TestParamInfo<AnsiCase>& info) { return info.param.name; });

// ---- the send lock ----

// A lock of this test's own, so that no other program's send meets it.
std::wstring TestLockName()
{
    static int count = 0;
    return L"Local\\KestrowTests.SendLock." + std::to_wstring(::GetCurrentProcessId()) + L"." +
           std::to_wstring(++count);
}

common::UniqueHandle NewEvent()
{
    return common::UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

TEST(SendLockOnTheSystem, ThreadsOfOneProcessTakeTurns)
{
    SystemDesktop desktop(TestLockName().c_str());
    const common::UniqueHandle held = NewEvent();
    const common::UniqueHandle letGo = NewEvent();
    const common::UniqueHandle secondHasIt = NewEvent();
    std::atomic<bool> firstLetGo{false};
    HRESULT first = E_FAIL;
    HRESULT second = E_FAIL;
    bool firstHadLetGoWhenSecondGotIt = false;

    std::thread holder([&] {
        SendLock lock(desktop);
        first = lock.Acquire();
        ::SetEvent(held.get());
        ::WaitForSingleObject(letGo.get(), 30000);
        firstLetGo = true;
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held.get(), 30000));
    std::thread waiter([&] {
        SendLock lock(desktop);
        second = lock.Acquire();
        firstHadLetGoWhenSecondGotIt = firstLetGo;
        ::SetEvent(secondHasIt.get());
    });
    // While the first thread holds the lock the second has to wait.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), ::WaitForSingleObject(secondHasIt.get(), 300));
    ::SetEvent(letGo.get());
    holder.join();
    waiter.join();

    EXPECT_EQ(S_OK, first);
    EXPECT_EQ(S_OK, second);
    EXPECT_TRUE(firstHadLetGoWhenSecondGotIt);
}

TEST(SendLockOnTheSystem, ALockWhoseHolderEndedWithoutLettingGoIsTakenOver)
{
    SystemDesktop desktop(TestLockName().c_str());
    LockWait firstWait;
    std::thread ended([&] { firstWait = desktop.WaitForSendLock(5000); });
    ended.join();
    ASSERT_EQ(LockWait::Acquired, firstWait.outcome);

    EXPECT_EQ(LockWait::TakenOver, desktop.WaitForSendLock(5000).outcome);
    desktop.ReleaseSendLock();
    SendLock lock(desktop);
    EXPECT_EQ(S_OK, lock.Acquire());
}

// The record lives beside the lock, for every process of the session: a second desktop of the same name (as
// another program has) reads what a holder that ended left in it.
struct EndedHolderCase
{
    const char* name;
    bool hadBegunPosting;
    HRESULT firstCallerAfter;
};

class SendLockAfterAnEndedHolder : public ::testing::TestWithParam<EndedHolderCase>
{
};

TEST_P(SendLockAfterAnEndedHolder, FailsTheNextCallerOnlyWhenTheHolderHadBegunPosting)
{
    const EndedHolderCase& c = GetParam();
    const std::wstring name = TestLockName();
    SystemDesktop holderDesktop(name.c_str());
    SystemDesktop callerDesktop(name.c_str());
    std::thread ended([&] {
        if (holderDesktop.WaitForSendLock(5000).outcome != LockWait::Acquired)
            return;
        holderDesktop.SetPostingBegun(c.hadBegunPosting);
        // The thread ends holding the lock, as a caller killed in the middle of its call does.
    });
    ended.join();

    SendLock first(callerDesktop);
    EXPECT_EQ(c.firstCallerAfter, first.Acquire());
    first.Release();
    SendLock second(callerDesktop);
    EXPECT_EQ(S_OK, second.Acquire());
    EXPECT_FALSE(holderDesktop.PostingBegun());
}

const EndedHolderCase kEndedHolderCases[] = {
    {"BeforePosting", false, S_OK},
    {"WhilePosting", true, TALBROOK_E_SENDER_ENDED_MID_TEXT},
};

INSTANTIATE_TEST_SUITE_P(Cases, SendLockAfterAnEndedHolder, ::testing::ValuesIn(kEndedHolderCases),
                         [](const ::testing::TestParamInfo<EndedHolderCase>& info) {
                             return info.param.name;
                         });

TEST(SendLockOnTheSystem, TheRecordIsSharedByEveryDesktopOfTheSameLock)
{
    const std::wstring name = TestLockName();
    SystemDesktop one(name.c_str());
    SystemDesktop other(name.c_str());
    SystemDesktop unrelated(TestLockName().c_str());

    one.SetPostingBegun(true);
    EXPECT_TRUE(other.PostingBegun());
    EXPECT_FALSE(unrelated.PostingBegun());
    other.SetPostingBegun(false);
    EXPECT_FALSE(one.PostingBegun());
}

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        return 42;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The holder sends the waiting thread a message before it lets go (as a send to the caller's window does);
// a waiter that did not answer would hold up the holder, and so itself.
TEST(SendLockOnTheSystem, AWaiterAnswersTheMessagesSentToIt)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KestrowTestsLockWaiter";
    ::RegisterClassW(&wc);
    const common::UniqueWindow window(::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                                        nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    SystemDesktop desktop(TestLockName().c_str());
    const common::UniqueHandle held = NewEvent();
    DWORD_PTR answer = 0;
    LRESULT answered = 0;
    DWORD sentFor = 0;

    std::thread holder([&] {
        SendLock lock(desktop);
        if (FAILED(lock.Acquire()))
            return;
        ::SetEvent(held.get());
        const DWORD start = ::GetTickCount();
        answered = ::SendMessageTimeoutW(window.get(), WM_APP, 0, 0, SMTO_NORMAL, 10000, &answer);
        sentFor = ::GetTickCount() - start;
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held.get(), 30000));
    SendLock lock(desktop);
    const HRESULT hr = lock.Acquire();
    holder.join();

    EXPECT_EQ(S_OK, hr);
    EXPECT_NE(0, answered);
    EXPECT_EQ(42u, answer);
    EXPECT_LT(sentFor, 5000u);
}

} // namespace
