// The desktop as the system provides it: the ANSI code of a character under the code pages the library meets,
// the send lock between threads of one process, the conversation window's mark, and what the waiting thread
// does with its own queue.

#include "Desktop.h"
#include "OnTheSystem.h"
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
using kestrow::testing::NewEvent;
using kestrow::testing::PropertiesNamedAfter;
using kestrow::testing::TestLockName;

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

// Another program holds the lock's name with an object of another kind when the first caller comes: the call
// says so, and once that object has gone the next wait opens the lock.
TEST(SendLockOnTheSystem, ALockWhoseNameAnEventHoldsIsOpenedOnceTheEventIsGone)
{
    const std::wstring name = TestLockName();
    common::UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(event);
    SystemDesktop desktop(name.c_str());

    {
        SendLock lock(desktop);
        EXPECT_EQ(TALBROOK_E_LOCK_NAME_TAKEN, lock.Acquire());
    }
    EXPECT_EQ(LockWait::NameTaken, desktop.WaitForSendLock(1000).outcome);

    event.reset();
    SendLock lock(desktop);
    EXPECT_EQ(S_OK, lock.Acquire());
}

// A thread that has not looked at its queue for five seconds counts as hung: one wait lasts a second at most,
// whatever time it is given.
TEST(SendLockOnTheSystem, AWaitLooksAtTheQueueAtLeastEverySecond)
{
    SystemDesktop desktop(TestLockName().c_str());
    const common::UniqueHandle held = NewEvent();
    const common::UniqueHandle letGo = NewEvent();
    std::thread holder([&] {
        SendLock lock(desktop);
        if (FAILED(lock.Acquire()))
            return;
        ::SetEvent(held.get());
        ::WaitForSingleObject(letGo.get(), 30000);
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held.get(), 30000));

    const ULONGLONG start = ::GetTickCount64();
    const LockWait wait = desktop.WaitForSendLock(20000);
    const ULONGLONG waited = ::GetTickCount64() - start;
    ::SetEvent(letGo.get());
    holder.join();

    EXPECT_EQ(LockWait::NotYet, wait.outcome);
    EXPECT_GE(waited, SystemDesktop::kLookAtQueueMs - 50);
    EXPECT_LT(waited, SystemDesktop::kLookAtQueueMs + 1000);
}

// ---- the conversation window's mark ----

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

common::UniqueWindow NewPlainWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KestrowTestsMarked";
    ::RegisterClassW(&wc);
    return common::UniqueWindow(::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                                  nullptr, wc.hInstance, nullptr));
}

// The mark lives with the window: every desktop of the same lock (another program's) reads what one wrote,
// after the one that wrote it has gone too; a desktop of another lock sees nothing.
TEST(ConversationMarkOnTheSystem, IsReadAlikeByEveryDesktopOfTheLockAndOutlivesTheOneThatWroteIt)
{
    const std::wstring name = TestLockName();
    const common::UniqueWindow window = NewPlainWindow();
    ASSERT_TRUE(window);
    {
        SystemDesktop writer(name.c_str());
        kestrow::ConversationMark posting;
        posting.state = kestrow::ConversationMark::Posting;
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), writer.WriteMark(window.get(), posting));
    }
    SystemDesktop reader(name.c_str());
    SystemDesktop unrelated(TestLockName().c_str());

    EXPECT_EQ(kestrow::ConversationMark::Posting, reader.ReadMark(window.get()).state);
    EXPECT_EQ(kestrow::ConversationMark::None, unrelated.ReadMark(window.get()).state);
    const common::UniqueWindow other = NewPlainWindow();
    EXPECT_EQ(kestrow::ConversationMark::None, reader.ReadMark(other.get()).state);
}

TEST(ConversationMarkOnTheSystem, KeepsTheInstantOfTheReportWhole)
{
    SystemDesktop desktop(TestLockName().c_str());
    const common::UniqueWindow window = NewPlainWindow();
    ASSERT_TRUE(window);
    kestrow::ConversationMark reported;
    reported.state = kestrow::ConversationMark::CutOffReported;
    reported.reportedAt = 0x89ABCDEF01234567ull;

    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), desktop.WriteMark(window.get(), reported));
    const kestrow::ConversationMark read = desktop.ReadMark(window.get());

    EXPECT_EQ(kestrow::ConversationMark::CutOffReported, read.state);
    EXPECT_EQ(reported.reportedAt, read.reportedAt);
    const ULONGLONG first = desktop.Instant();
    const ULONGLONG second = desktop.Instant();
    EXPECT_LE(first, second);
}

// Taken away, from whatever state, the mark leaves nothing on the window.
TEST(ConversationMarkOnTheSystem, TakenAwayLeavesNothingOnTheWindow)
{
    const std::wstring name = TestLockName();
    SystemDesktop desktop(name.c_str());
    const common::UniqueWindow window = NewPlainWindow();
    ASSERT_TRUE(window);
    for (const auto state : {kestrow::ConversationMark::Posting, kestrow::ConversationMark::CutOffReported})
    {
        kestrow::ConversationMark mark;
        mark.state = state;
        mark.reportedAt = 5;
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), desktop.WriteMark(window.get(), mark));
        EXPECT_GT(PropertiesNamedAfter(window.get(), name), 0);

        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), desktop.WriteMark(window.get(), {}));

        EXPECT_EQ(0, PropertiesNamedAfter(window.get(), name));
        EXPECT_EQ(kestrow::ConversationMark::None, desktop.ReadMark(window.get()).state);
    }
}

// ---- the conversation window ----

// The topmost visible window of the class, whatever lies above it hidden; a minimised window is visible, and
// a class with hidden windows only has none to type into. The class name matches without regard to letter
// case.
TEST(FindTopLevelOnTheSystem, FindsTheTopmostVisibleWindowOfTheClassOnly)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KestrowTestsConversation";
    ::RegisterClassW(&wc);
    const auto make = [&](DWORD style) {
        return common::UniqueWindow(::CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"",
                                                      WS_OVERLAPPEDWINDOW | style, 0, 0, 100, 100, nullptr,
                                                      nullptr, wc.hInstance, nullptr));
    };
    SystemDesktop desktop(TestLockName().c_str());

    common::UniqueWindow hiddenBelow = make(0);
    EXPECT_EQ(nullptr, desktop.FindTopLevel("kestrowtestsconversation"));

    common::UniqueWindow shown = make(WS_VISIBLE);
    common::UniqueWindow hiddenAbove = make(0);
    ASSERT_EQ(hiddenAbove.get(), ::FindWindowA("kestrowtestsconversation", nullptr));
    EXPECT_EQ(shown.get(), desktop.FindTopLevel("kestrowtestsconversation"));

    common::UniqueWindow minimised = make(WS_VISIBLE | WS_MINIMIZE);
    ::SetWindowPos(hiddenAbove.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(minimised.get(), desktop.FindTopLevel("KESTROWTESTSCONVERSATION"));
}

// ---- calls into the waiting apartment ----

// An object of the waiting thread's apartment that another apartment calls through COM's proxy: it tells
// which thread answered.
class AnsweringObject final : public IDispatch
{
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
        if (!*ppv)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        answeredOn = ::GetCurrentThreadId();
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    std::atomic<DWORD> answeredOn{0};

  private:
    std::atomic<ULONG> m_refs{1};
};

// A thread of a single-threaded apartment waits for the lock as an apartment must: a call from another
// apartment into one of its objects (a screen reader's into the caller's window) is answered inside the wait,
// not once the wait is over. The holder lets go only after the call has returned, or after ten seconds.
TEST(SendLockOnTheSystem, AWaiterInAnApartmentAnswersCallsIntoItsObjects)
{
    const std::wstring name = TestLockName();
    const common::UniqueHandle held = NewEvent();
    const common::UniqueHandle called = NewEvent();
    const common::UniqueHandle marshalled = NewEvent();
    std::thread holder([&] {
        SystemDesktop desktop(name.c_str());
        if (desktop.WaitForSendLock(5000).outcome != LockWait::Acquired)
            return;
        ::SetEvent(held.get());
        ::WaitForSingleObject(called.get(), 10000);
        desktop.ReleaseSendLock();
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held.get(), 30000));

    AnsweringObject object;
    IStream* stream = nullptr;
    DWORD waiterId = 0;
    std::atomic<bool> acquired{false};
    std::thread waiter([&] {
        const common::ComApartment apartment(COINIT_APARTMENTTHREADED);
        waiterId = ::GetCurrentThreadId();
        ::CoMarshalInterThreadInterfaceInStream(IID_IDispatch, &object, &stream);
        ::SetEvent(marshalled.get());
        SystemDesktop desktop(name.c_str());
        SendLock lock(desktop);
        acquired = SUCCEEDED(lock.Acquire());
        // A call held until now is answered here, so that the caller ends either way.
        DWORD index = 0;
        HANDLE done = called.get();
        ::CoWaitForMultipleHandles(0, 10000, 1, &done, &index);
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(marshalled.get(), 30000));
    ASSERT_TRUE(stream);

    bool answeredWhileWaiting = false;
    std::thread caller([&] {
        const common::ComApartment apartment(COINIT_MULTITHREADED);
        IDispatch* proxy = nullptr;
        if (FAILED(::CoGetInterfaceAndReleaseStream(stream, IID_IDispatch, reinterpret_cast<void**>(&proxy))))
            return;
        UINT count = 1;
        const HRESULT hr = proxy->GetTypeInfoCount(&count);
        answeredWhileWaiting = SUCCEEDED(hr) && !acquired;
        ::SetEvent(called.get());
        proxy->Release();
    });
    caller.join();
    holder.join();
    waiter.join();

    EXPECT_TRUE(answeredWhileWaiting);
    EXPECT_EQ(waiterId, object.answeredOn.load());
    EXPECT_TRUE(acquired);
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

// ---- what the waiting thread does with its own queue ----

// What a window of the waiting thread was given, and when it was painted.
struct Handled
{
    std::atomic<int> paints{0};
    std::atomic<int> posted{0};
    std::atomic<int> input{0};
};

Handled g_handled;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(hwnd, &paint);
        ::EndPaint(hwnd, &paint);
        ++g_handled.paints;
        return 0;
    }
    case WM_APP: ++g_handled.posted; return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_NCMOUSEMOVE: ++g_handled.input; return 0;
    default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

common::UniqueWindow NewRecordingWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"KestrowTestsCaller";
    ::RegisterClassW(&wc);
    return common::UniqueWindow(::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"caller",
                                                  WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr,
                                                  wc.hInstance, nullptr));
}

// Whether a message of the range is queued for the window.
bool Queued(HWND hwnd, UINT message)
{
    MSG queued;
    return ::PeekMessageW(&queued, hwnd, message, message, PM_NOREMOVE) != FALSE;
}

// Uncovered or changed, the caller's window is drawn while it waits: the holder invalidates it and lets the
// lock go only once it has been painted. The messages posted to it meanwhile and its input stay queued.
TEST(SendLockOnTheSystem, AWaiterDrawsItsWindowsAndLeavesTheirPostedMessagesAndInputQueued)
{
    const common::UniqueWindow window = NewRecordingWindow();
    ASSERT_TRUE(window);
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&pending);
    ::ValidateRect(window.get(), nullptr);
    g_handled.paints = 0;
    g_handled.posted = 0;
    g_handled.input = 0;
    SystemDesktop desktop(TestLockName().c_str());
    const common::UniqueHandle held = NewEvent();
    bool paintedWhileHeld = false;

    std::thread holder([&] {
        SendLock lock(desktop);
        if (FAILED(lock.Acquire()))
            return;
        ::SetEvent(held.get());
        ::PostMessageW(window.get(), WM_APP, 0, 0);
        ::PostMessageW(window.get(), WM_KEYDOWN, 'Q', 1);
        ::PostMessageW(window.get(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        ::InvalidateRect(window.get(), nullptr, TRUE);
        for (int i = 0; i < 1000 && g_handled.paints == 0; ++i)
            ::Sleep(10);
        paintedWhileHeld = g_handled.paints > 0;
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held.get(), 30000));
    SendLock lock(desktop);
    const HRESULT hr = lock.Acquire();
    holder.join();

    EXPECT_EQ(S_OK, hr);
    EXPECT_TRUE(paintedWhileHeld);
    EXPECT_EQ(0, g_handled.posted.load());
    EXPECT_EQ(0, g_handled.input.load());
    EXPECT_TRUE(Queued(window.get(), WM_APP));
    EXPECT_TRUE(Queued(window.get(), WM_KEYDOWN));
    EXPECT_TRUE(Queued(window.get(), WM_LBUTTONDOWN));
    desktop.DropInput();
}

// The caller's clicks and keys go; everything else stays queued for its own loop.
TEST(DropInputOnTheSystem, RemovesTheKeyboardAndMouseMessagesOnly)
{
    const common::UniqueWindow window = NewRecordingWindow();
    ASSERT_TRUE(window);
    SystemDesktop desktop(TestLockName().c_str());
    const UINT input[] = {WM_KEYDOWN,    WM_CHAR,        WM_KEYUP,        WM_SYSKEYDOWN,
                          WM_MOUSEMOVE,  WM_LBUTTONDOWN, WM_LBUTTONUP,    WM_RBUTTONDOWN,
                          WM_MOUSEWHEEL, WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN};
    for (const UINT message : input)
        ::PostMessageW(window.get(), message, 0, 0);
    ::PostMessageW(window.get(), WM_APP, 0, 0);
    ::PostMessageW(window.get(), WM_COMMAND, 0, 0);

    desktop.DropInput();

    for (const UINT message : input)
        EXPECT_FALSE(Queued(window.get(), message)) << "message 0x" << std::hex << message;
    EXPECT_TRUE(Queued(window.get(), WM_APP));
    EXPECT_TRUE(Queued(window.get(), WM_COMMAND));
    MSG pending;
    while (::PeekMessageW(&pending, window.get(), 0, 0, PM_REMOVE))
        ::DispatchMessageW(&pending);
}

} // namespace
