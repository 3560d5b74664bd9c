// SendText against the recording desktop: what is posted, in which order, and which window ends in front.

#include "Class1.h"
#include "Foreground.h"
#include "Module1.h"
#include "SendLock.h"
#include "RecordingDesktop.h"
#include "Unique.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using common::Bstr;
using common::ComPtr;
using kestrow::ApartmentModule;
using kestrow::ConversationMark;
using kestrow::Module1;
using kestrow::testing::ForegroundRule;
using kestrow::testing::PostedMessage;
using kestrow::testing::RecordingDesktop;

namespace
{

// One expected character message: the code and whether it goes through the Unicode function.
struct Code
{
    WPARAM wParam;
    bool wide = false;
};

std::vector<Code> CodesOf(const std::wstring& asciiText)
{
    std::vector<Code> codes;
    for (wchar_t unit : asciiText)
        codes.push_back({static_cast<WPARAM>(unit)});
    return codes;
}

} // namespace

// A desktop with the program's own window in front and, once opened, a conversation window with its pane.
class SendText : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mainWindow = desktop.AddTopLevel("VestrelMainWindow");
        desktop.foreground = mainWindow;
        desktop.active = mainWindow;
        ASSERT_EQ(S_OK, kestrow::Class1::Create(desktop, IID__Class1, sender.put_void()));
    }

    void OpenConversation(bool withPane = true)
    {
        conversation = desktop.AddTopLevel("IMWindowClass");
        desktop.AddChild(conversation, "ConversationToolbar");
        if (withPane)
            pane = desktop.AddChild(conversation, "DirectUIHWND");
    }

    HRESULT Send(const wchar_t* text, VARIANT_BOOL send, VARIANT_BOOL keepFocus)
    {
        common::Bstr command = text ? common::Bstr(std::wstring(text)) : common::Bstr();
        return Send(command, send, keepFocus);
    }

    HRESULT Send(common::Bstr& command, VARIANT_BOOL send, VARIANT_BOOL keepFocus)
    {
        BSTR text = command.get();
        return sender->SendText(&text, &send, &keepFocus);
    }

    std::vector<PostedMessage> Expected(const std::vector<Code>& codes, bool enter) const
    {
        std::vector<PostedMessage> messages;
        for (const Code& code : codes)
            messages.push_back({pane, WM_CHAR, code.wParam, 0, code.wide});
        if (enter)
        {
            messages.push_back({pane, WM_KEYDOWN, VK_RETURN, 0, false});
            messages.push_back({pane, WM_KEYUP, VK_RETURN, 0, false});
        }
        return messages;
    }

    RecordingDesktop desktop;
    HWND mainWindow = nullptr;
    HWND conversation = nullptr;
    HWND pane = nullptr;
    common::ComPtr<_Class1> sender;
};

// ---- the cases that share one shape: a text and two flags in, messages and a front window out ----

struct TypingCase
{
    const char* name;
    const wchar_t* text; // null: a null BSTR
    VARIANT_BOOL send;
    VARIANT_BOOL keepFocus;
    UINT codePage;
    std::vector<Code> codes;
    bool enter;
    bool previousInFront;
};

class SendTextTyping : public SendText, public ::testing::WithParamInterface<TypingCase>
{
};

TEST_P(SendTextTyping, PostsEachCodeInOrderAndLeavesTheRightWindowInFront)
{
    const TypingCase& c = GetParam();
    OpenConversation();
    desktop.codePage = c.codePage;

    EXPECT_EQ(S_OK, Send(c.text, c.send, c.keepFocus));

    EXPECT_EQ(Expected(c.codes, c.enter), desktop.posted);
    EXPECT_EQ(c.previousInFront ? mainWindow : conversation, desktop.foreground);
    EXPECT_TRUE(desktop.shown.empty());
}

const TypingCase kTypingCases[] = {
    {"BothFlagsTrueTypeTheTextAndPressEnter", L"Sam", VARIANT_TRUE, VARIANT_TRUE, 1252, CodesOf(L"Sam"), true,
     false},
    {"AFlagOfOneCountsAsTrue", L"Sam", 1, 1, 1252, CodesOf(L"Sam"), true, false},
    {"FlagsOfZeroAreFalse", L"Sam", 0, 0, 1252, CodesOf(L"Sam"), false, true},
    {"EmptyTextWithSendPressesOnlyEnter", L"", VARIANT_TRUE, VARIANT_TRUE, 1252, {}, true, false},
    {"NullTextWithSendPressesOnlyEnter", nullptr, VARIANT_TRUE, VARIANT_TRUE, 1252, {}, true, false},
    {"SendFalseLeavesTheTextUnsent", L"Sam", VARIANT_FALSE, VARIANT_TRUE, 1252, CodesOf(L"Sam"), false,
     false},
    {"KeepFocusFalseGivesTheForegroundBack", L"Sam", VARIANT_TRUE, VARIANT_FALSE, 1252, CodesOf(L"Sam"), true,
     true},
    {"MiddleDotOfAColourCodeIsCode183",
     L"/nick \u00B7$4Sam",
     VARIANT_TRUE,
     VARIANT_TRUE,
     1252,
     {{47}, {110}, {105}, {99}, {107}, {32}, {183}, {36}, {52}, {83}, {97}, {109}},
     true,
     false},
    {"CharacterTheCodePageLacksIsPostedAsItself",
     L"A\u0100\u20ACB",
     VARIANT_TRUE,
     VARIANT_TRUE,
     1252,
     {{65}, {0x100, true}, {128}, {66}},
     true,
     false},
    {"SurrogateHalvesArePostedAsThemselves",
     L"x\xD83D\xDE00y",
     VARIANT_FALSE,
     VARIANT_TRUE,
     1252,
     {{120}, {0xD83D, true}, {0xDE00, true}, {121}},
     false,
     false},
    {"QuestionMarkIsItsOwnCode", L"?", VARIANT_FALSE, VARIANT_TRUE, 1252, {{63}}, false, false},
    // The system unpacks a posted WM_CHAR low byte first: a two-byte code posted through the ANSI function
    // would arrive as another character.
    {"TwoByteCharactersOfCodePage932ArePostedAsThemselvesOneByteCodesStay",
     L"\u3042\uFF71a\u6F22\u0416\u00B7",
     VARIANT_FALSE,
     VARIANT_TRUE,
     932,
     {{0x3042, true}, {0xB1}, {97}, {0x6F22, true}, {0x0416, true}, {0xB7, true}},
     false,
     false},
    {"TwoByteCharactersOfCodePage936ArePostedAsThemselves",
     L"\u6F22a\u0416",
     VARIANT_FALSE,
     VARIANT_TRUE,
     936,
     {{0x6F22, true}, {97}, {0x0416, true}},
     false,
     false},
    {"TwoByteCharactersOfCodePage949ArePostedAsThemselves",
     L"\uAC00\u6F22z",
     VARIANT_FALSE,
     VARIANT_TRUE,
     949,
     {{0xAC00, true}, {0x6F22, true}, {122}},
     false,
     false},
    {"TwoByteCharactersOfCodePage950ArePostedAsThemselves",
     L"\u6F22!",
     VARIANT_FALSE,
     VARIANT_TRUE,
     950,
     {{0x6F22, true}, {33}},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SendTextTyping, ::testing::ValuesIn(kTypingCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

// ---- the cases of their own ----

TEST_F(SendText, WithoutAConversationWindowShowsOneMessageAndPostsNothing)
{
    EXPECT_EQ(S_OK, Send(L"/nick Sam", VARIANT_TRUE, VARIANT_FALSE));

    ASSERT_EQ(1u, desktop.shown.size());
    EXPECT_EQ(L"A conversation window needs to be open before setting text.", desktop.shown[0].text);
    EXPECT_EQ(L"Error:", desktop.shown[0].title);
    EXPECT_EQ(64u, desktop.shown[0].style);
    // Owned by the caller's window, so it is modal to it; and no other caller waits while the user reads it.
    EXPECT_EQ(mainWindow, desktop.shown[0].owner);
    EXPECT_FALSE(desktop.shown[0].underLock);
    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_EQ(mainWindow, desktop.foreground);
}

// A hidden window of the client's class above the real one is passed over; with only a hidden one there is no
// conversation window to type into.
TEST_F(SendText, AHiddenConversationWindowIsPassedOverAndAloneCountsAsNone)
{
    const HWND hidden = desktop.AddTopLevel("IMWindowClass", false);
    desktop.AddChild(hidden, "DirectUIHWND");
    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    ASSERT_EQ(1u, desktop.shown.size());
    EXPECT_EQ(L"A conversation window needs to be open before setting text.", desktop.shown[0].text);
    EXPECT_TRUE(desktop.posted.empty());

    OpenConversation();
    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(1u, desktop.shown.size());
}

TEST_F(SendText, WithoutAnInputPaneSaysSoAndPostsNothing)
{
    OpenConversation(false);

    EXPECT_EQ(S_OK, Send(L"/nick Sam", VARIANT_TRUE, VARIANT_FALSE));

    ASSERT_EQ(1u, desktop.shown.size());
    EXPECT_EQ(kestrow::Class1::kNoInputText, desktop.shown[0].text);
    EXPECT_EQ(L"Error:", desktop.shown[0].title);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION | MB_OK), desktop.shown[0].style);
    EXPECT_EQ(mainWindow, desktop.shown[0].owner);
    EXPECT_FALSE(desktop.shown[0].underLock);
    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_EQ(mainWindow, desktop.foreground);
}

TEST_F(SendText, ACallerWithoutAnActiveWindowGetsABoxWithoutAnOwner)
{
    desktop.active = nullptr;

    EXPECT_EQ(S_OK, Send(L"/nick Sam", VARIANT_TRUE, VARIANT_TRUE));

    ASSERT_EQ(1u, desktop.shown.size());
    EXPECT_EQ(nullptr, desktop.shown[0].owner);
}

// The limit the type library's header publishes, which callers count against, is the one the sender keeps.
TEST_F(SendText, LongestTextIsTypedInFullThenEnter)
{
    OpenConversation();
    common::Bstr command(std::wstring(TALBROOK_MAX_TEXT_LENGTH, L'a'));

    EXPECT_EQ(S_OK, Send(command, VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(Expected(std::vector<Code>(32767, Code{97}), true), desktop.posted);
    EXPECT_EQ(32767, ApartmentModule().charIndex);
}

TEST_F(SendText, OneCodeUnitMoreFailsWithOverflowBeforeAnyPostAndLeavesThePaneInFront)
{
    OpenConversation();
    common::Bstr command(std::wstring(TALBROOK_MAX_TEXT_LENGTH + 1, L'a'));

    EXPECT_EQ(CTL_E_OVERFLOW, Send(command, VARIANT_TRUE, VARIANT_FALSE));

    // Why is the thread's error object, for callers that read it.
    common::ComPtr<IErrorInfo> info;
    ASSERT_EQ(S_OK, ::GetErrorInfo(0, info.put()));
    BSTR description = nullptr;
    ASSERT_EQ(S_OK, info->GetDescription(&description));
    EXPECT_STREQ(L"Overflow", description);
    ::SysFreeString(description);
    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_EQ(conversation, desktop.foreground);
    // The foreground is not given back, whatever bKeepFocus says.
    EXPECT_EQ(std::vector<HWND>{pane}, desktop.foregroundRequests);
    EXPECT_TRUE(desktop.shown.empty());
}

// The sender words its own failures once, for every caller: a wait for the lock that ran out says who held
// the window and what to do, not only the system's "timeout".
TEST_F(SendText, ALockWaitThatRanOutLeavesTheSendersOwnWordsAsTheErrorObject)
{
    OpenConversation();
    desktop.sendLockFreeAt = 10 * kestrow::SendLock::kWaitMs;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    common::ComPtr<IErrorInfo> info;
    ASSERT_EQ(S_OK, ::GetErrorInfo(0, info.put()));
    BSTR description = nullptr;
    ASSERT_EQ(S_OK, info->GetDescription(&description));
    const std::wstring text = description ? description : L"";
    ::SysFreeString(description);
    EXPECT_NE(std::wstring::npos, text.find(L"Another program was typing into the conversation window"));
    EXPECT_NE(std::wstring::npos, text.find(L"Nothing was typed: try again"));
}

TEST_F(SendText, ForegroundWaitAcceptsTheConversationWindowAtOnce)
{
    OpenConversation();

    EXPECT_EQ(S_OK, Send(L"a", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(std::vector<HWND>{pane}, desktop.foregroundRequests);
    EXPECT_EQ(0u, desktop.now);
}

TEST_F(SendText, ForegroundWaitAcceptsThePaneItself)
{
    OpenConversation();
    desktop.foregroundRule = ForegroundRule::Window;

    EXPECT_EQ(S_OK, Send(L"a", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(std::vector<HWND>{pane}, desktop.foregroundRequests);
    EXPECT_EQ(pane, desktop.foreground);
    EXPECT_EQ(0u, desktop.now);
}

TEST_F(SendText, ForegroundWaitAsksForTheConversationWindowWhenThePaneIsRefused)
{
    OpenConversation();
    desktop.foregroundRule = ForegroundRule::TopLevelOnly;

    EXPECT_EQ(S_OK, Send(L"a", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ((std::vector<HWND>{pane, conversation}), desktop.foregroundRequests);
    EXPECT_EQ(conversation, desktop.foreground);
    EXPECT_EQ(0u, desktop.now);
}

// Asking at every check would restart the asynchronous move before it settles.
TEST_F(SendText, ForegroundWaitAsksAgainOnlyNowAndThenUntilThePaneComesForward)
{
    OpenConversation();
    desktop.foregroundRefusals = 3;

    EXPECT_EQ(S_OK, Send(L"a", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ((std::vector<HWND>{pane, conversation, pane, conversation}), desktop.foregroundRequests);
    EXPECT_EQ(kestrow::kForegroundAskAgainMs, desktop.now);
    EXPECT_EQ(conversation, desktop.foreground);
}

TEST_F(SendText, ForegroundWaitEndsAtItsBoundAndTheTextIsPostedAnyway)
{
    OpenConversation();
    desktop.foregroundRule = ForegroundRule::Refuse;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_GE(desktop.now, kestrow::kForegroundWaitMs);
    EXPECT_LT(desktop.now, kestrow::kForegroundWaitMs + 2 * kestrow::kForegroundRetryMs);
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(mainWindow, desktop.foreground);
}

// ---- giving the foreground back ----

TEST_F(SendText, GiveBackReturnsOnceThePreviousWindowHasStayedInFront)
{
    OpenConversation();

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ((std::vector<HWND>{pane, mainWindow}), desktop.foregroundRequests);
    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_GE(desktop.now, kestrow::kGiveBackSteadyMs);
    EXPECT_LT(desktop.now, kestrow::kGiveBackSteadyMs + 2 * kestrow::kForegroundRetryMs);
}

// The pane's own activation may still be settling: the previous window comes to the front, then loses it.
TEST_F(SendText, GiveBackAsksAgainWhenTheForegroundDriftsAway)
{
    OpenConversation();
    std::vector<ULONGLONG> driftedAt;
    desktop.afterWait = [&] {
        if (desktop.now == 100 || desktop.now == 400)
        {
            desktop.foreground = conversation;
            driftedAt.push_back(desktop.now);
        }
    };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ((std::vector<ULONGLONG>{100, 400}), driftedAt);
    // Asked at the start, again 250 ms later while the conversation was in front, and again after the
    // second drift, 250 ms after the last request.
    EXPECT_EQ((std::vector<HWND>{pane, mainWindow, mainWindow, mainWindow}), desktop.foregroundRequests);
    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_GE(desktop.now, 500 + kestrow::kGiveBackSteadyMs);
    EXPECT_LT(desktop.now, kestrow::kGiveBackWaitMs);
}

TEST_F(SendText, GiveBackStopsAtItsBoundWhenThePreviousWindowNeverStays)
{
    OpenConversation();
    desktop.afterWait = [&] { desktop.foreground = conversation; };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(kestrow::kGiveBackWaitMs, desktop.now);
    const std::vector<HWND> asks(1 + kestrow::kGiveBackWaitMs / kestrow::kGiveBackAskAgainMs, mainWindow);
    EXPECT_EQ(asks,
              std::vector<HWND>(desktop.foregroundRequests.begin() + 1, desktop.foregroundRequests.end()));
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
}

// The user (or another program) brought a window forward while the call gave the foreground back: it stays
// in front, and the call stops asking at once.
TEST_F(SendText, GiveBackLeavesAWindowBroughtForwardMeanwhileInFront)
{
    OpenConversation();
    const HWND other = desktop.AddTopLevel("OtherProgramWindow");
    // The previous window does not come back at once; the user clicks another window 100 ms into the wait.
    desktop.afterWait = [&] {
        if (desktop.now == 100)
            desktop.foreground = other;
        else if (desktop.foreground == mainWindow && desktop.now < 100)
            desktop.foreground = conversation;
    };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(other, desktop.foreground);
    EXPECT_EQ(100u, desktop.now);
    EXPECT_EQ((std::vector<HWND>{pane, mainWindow}), desktop.foregroundRequests);
}

TEST_F(SendText, GiveBackIsSkippedWhenAnotherWindowCameForwardWhileTheTextWasPosted)
{
    OpenConversation();
    const HWND other = desktop.AddTopLevel("OtherProgramWindow");
    desktop.queue = [&](const PostedMessage& message, ULONGLONG) {
        if (message.message == WM_KEYUP)
            desktop.foreground = other;
        return ERROR_SUCCESS;
    };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(other, desktop.foreground);
    EXPECT_EQ(std::vector<HWND>{pane}, desktop.foregroundRequests);
}

// For a moment between two windows nothing is in front; that is no user's choice, so the call asks on.
TEST_F(SendText, GiveBackGoesOnThroughAMomentWithNoWindowInFront)
{
    OpenConversation();
    desktop.afterWait = [&] {
        if (desktop.now == 100)
            desktop.foreground = nullptr;
    };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_EQ((std::vector<HWND>{pane, mainWindow, mainWindow}), desktop.foregroundRequests);
}

TEST_F(SendText, GiveBackSkipsAPreviousWindowThatIsGoneOrNone)
{
    OpenConversation();
    const HWND gone = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7770));
    for (const HWND previous : {gone, HWND{}})
    {
        desktop.foreground = previous;
        desktop.foregroundRequests.clear();

        EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

        EXPECT_EQ(std::vector<HWND>{pane}, desktop.foregroundRequests);
        EXPECT_EQ(conversation, desktop.foreground);
    }
}

// ---- one send at a time ----

TEST_F(SendText, HoldsTheSendLockFromLookingForTheWindowToTheGiveBack)
{
    OpenConversation();

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(0, desktop.unlockedFinds);
    EXPECT_EQ(0, desktop.unlockedPosts);
    EXPECT_EQ(0, desktop.unlockedForegroundRequests);
    EXPECT_FALSE(desktop.sendLockHeld);
    EXPECT_EQ(1, desktop.sendLockReleases);
}

TEST_F(SendText, WaitsForAnotherCallersSendToEndThenTypes)
{
    OpenConversation();
    desktop.sendLockFreeAt = 20000;
    desktop.sendLockWakeEveryMs = 3000;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(20000u, desktop.now);
    EXPECT_EQ(0, desktop.unlockedPosts);
    EXPECT_FALSE(desktop.sendLockHeld);
}

TEST_F(SendText, SendLockWaitGivesUpAtItsBoundWithNothingPosted)
{
    OpenConversation();
    desktop.sendLockFreeAt = 10 * kestrow::SendLock::kWaitMs;
    // Messages sent to the thread wake the wait now and then; the bound still counts from the start.
    desktop.sendLockWakeEveryMs = 7000;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(kestrow::SendLock::kWaitMs, desktop.now);
    ASSERT_GT(desktop.sendLockWaits.size(), 1u);
    EXPECT_EQ(kestrow::SendLock::kWaitMs, desktop.sendLockWaits[0]);
    EXPECT_EQ(kestrow::SendLock::kWaitMs - 7000, desktop.sendLockWaits[1]);
    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_EQ(0, desktop.sendLockReleases);
}

TEST_F(SendText, ALockWhoseHolderEndedIsTakenOver)
{
    OpenConversation();
    desktop.sendLockOutcome = kestrow::LockWait::TakenOver;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(1, desktop.sendLockReleases);
}

// A holder that died before posting left nothing in the input line, and no mark on the window: the next
// caller's text goes in whole.
TEST_F(SendText, ALockWhoseHolderEndedBeforePostingIsTakenOverAndTheTextTyped)
{
    OpenConversation();
    desktop.sendLockOutcome = kestrow::LockWait::TakenOver;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(mainWindow, desktop.foreground);
}

// Part of the dead holder's text may be in the input line; anything typed now would be appended to it. The
// window carries the mark of the posting it never finished, whether or not the lock was still there to be
// taken over (it goes with its last handle when nobody was waiting).
TEST_F(SendText, AWindowMarkedByASenderThatEndedWhilePostingFailsTheFirstCallerWithNothingPosted)
{
    for (const auto outcome : {kestrow::LockWait::TakenOver, kestrow::LockWait::Acquired})
    {
        SCOPED_TRACE(outcome == kestrow::LockWait::TakenOver ? "lock taken over" : "lock made anew");
        desktop = RecordingDesktop{};
        mainWindow = desktop.AddTopLevel("VestrelMainWindow");
        desktop.foreground = mainWindow;
        desktop.active = mainWindow;
        OpenConversation();
        desktop.sendLockOutcome = outcome;
        desktop.marks[conversation].state = ConversationMark::Posting;

        EXPECT_EQ(TALBROOK_E_SENDER_ENDED_MID_TEXT, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

        EXPECT_TRUE(desktop.posted.empty());
        EXPECT_TRUE(desktop.foregroundRequests.empty());
        EXPECT_TRUE(desktop.shown.empty());
        EXPECT_EQ(mainWindow, desktop.foreground);
        EXPECT_FALSE(desktop.sendLockHeld);
        EXPECT_EQ(1, desktop.sendLockReleases);
        // The window keeps the mark, now with the moment the cut-off was first told: the callers that were
        // waiting by then are told too.
        EXPECT_EQ(ConversationMark::CutOffReported, desktop.marks[conversation].state);
        const ULONGLONG reportedAt = desktop.marks[conversation].reportedAt;
        EXPECT_GT(reportedAt, 1000u);

        // The caller after them finds the lock let go as usual, takes the mark away and types.
        desktop.sendLockOutcome = kestrow::LockWait::Acquired;
        EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
        EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
        EXPECT_TRUE(desktop.marks.empty());
    }
}

// What a caller makes of the mark it finds on the conversation window, by when its call began.
struct CutOffCase
{
    const char* name;
    ConversationMark::State state;
    // The instant the cut-off was first told (a CutOffReported mark), against the caller's own beginning,
    // which the desktop's instant counter gives as 1001.
    ULONGLONG reportedAt;
    HRESULT result;
    // The mark left on the window afterwards.
    ConversationMark::State left;
};

class SendTextAfterACutOff : public SendText, public ::testing::WithParamInterface<CutOffCase>
{
};

TEST_P(SendTextAfterACutOff, TypesOnlyWhenNoCallerWaitingAtTheCutOffIsLeftToTell)
{
    const CutOffCase& c = GetParam();
    OpenConversation();
    if (c.state != ConversationMark::None)
        desktop.marks[conversation] = {c.state, c.reportedAt};
    // The caller waits for the lock meanwhile: by the time it looks at the window, every report of the cases
    // lies in the past.
    desktop.duringLockWait = [this] { desktop.instant = 5000; };

    EXPECT_EQ(c.result, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(c.result == S_OK ? Expected(CodesOf(L"Sam"), true) : std::vector<PostedMessage>{},
              desktop.posted);
    EXPECT_EQ(c.left, desktop.ReadMark(conversation).state);
    if (c.left == ConversationMark::CutOffReported && c.state == ConversationMark::CutOffReported)
    {
        EXPECT_EQ(c.reportedAt, desktop.ReadMark(conversation).reportedAt);
    }
}

const CutOffCase kCutOffCases[] = {
    {"AWindowWithoutAMarkIsTypedInto", ConversationMark::None, 0, S_OK, ConversationMark::None},
    {"TheFirstCallerToFindTheMarkIsTold", ConversationMark::Posting, 0, TALBROOK_E_SENDER_ENDED_MID_TEXT,
     ConversationMark::CutOffReported},
    // Two callers waited when the sender ended: the first was told at 2000; this one began before that.
    {"ACallerThatBeganBeforeTheFirstWasToldIsToldToo", ConversationMark::CutOffReported, 2000,
     TALBROOK_E_SENDER_ENDED_MID_TEXT, ConversationMark::CutOffReported},
    {"ACallerThatBeganAsTheFirstWasToldIsToldToo", ConversationMark::CutOffReported, 1001,
     TALBROOK_E_SENDER_ENDED_MID_TEXT, ConversationMark::CutOffReported},
    {"ACallerThatBeganAfterTheFirstWasToldTypesAndTakesTheMarkAway", ConversationMark::CutOffReported, 1000,
     S_OK, ConversationMark::None},
};

INSTANTIATE_TEST_SUITE_P(Cases, SendTextAfterACutOff, ::testing::ValuesIn(kCutOffCases),
                         [](const ::testing::TestParamInfo<CutOffCase>& info) { return info.param.name; });

// A mark no sender can have left, such as a report at a time still to come, which any program may set on the
// window: it counts as a cut-off found now, so it refuses the caller that finds it (and any caller that
// began before), and the caller after types.
TEST_F(SendText, AReportOfACutOffAtATimeStillToComeRefusesOnceAtMostThenTheNextCallerTypes)
{
    OpenConversation();
    desktop.marks[conversation] = {ConversationMark::CutOffReported, ~0ull};

    EXPECT_EQ(TALBROOK_E_SENDER_ENDED_MID_TEXT, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_TRUE(desktop.posted.empty());
    ASSERT_EQ(ConversationMark::CutOffReported, desktop.ReadMark(conversation).state);
    EXPECT_LE(desktop.ReadMark(conversation).reportedAt, desktop.instant);

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_TRUE(desktop.marks.empty());
}

TEST_F(SendText, TheWindowIsMarkedFromTheFirstPostToTheLastOnly)
{
    OpenConversation();

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(5, desktop.postsWhileMarked);
    // Neither bringing the pane forward nor giving the foreground back happens while it is marked.
    EXPECT_EQ((std::vector<HWND>{pane, mainWindow}), desktop.foregroundRequests);
    EXPECT_EQ(0, desktop.foregroundRequestsWhileMarked);
    // A sender that ends normally leaves nothing behind.
    EXPECT_TRUE(desktop.marks.empty());
}

TEST_F(SendText, ACallThatFailsWhilePostingLetsTheLockGoAndTakesTheMarkAway)
{
    OpenConversation();
    desktop.queue = [](const PostedMessage& message, ULONGLONG) {
        return message.wParam == L'm' ? ERROR_INVALID_WINDOW_HANDLE : ERROR_SUCCESS;
    };

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_FALSE(desktop.sendLockHeld);
    EXPECT_TRUE(desktop.marks.empty());
}

// Without the mark a cut-off line could not be told from a whole one: nothing is typed.
TEST_F(SendText, AWindowThatCannotCarryTheMarkIsNotTypedInto)
{
    OpenConversation();
    desktop.markError = ERROR_ACCESS_DENIED;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_FALSE(desktop.sendLockHeld);
}

// The conversation window with the cut-off line is closed and a new one opened: the new one carries no mark.
TEST_F(SendText, ANewConversationWindowStartsClean)
{
    OpenConversation();
    const HWND cutOff = conversation;
    desktop.marks[cutOff].state = ConversationMark::Posting;
    desktop.Close(cutOff);
    OpenConversation();
    ASSERT_NE(cutOff, conversation);

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_EQ(0u, desktop.marks.count(conversation));
}

TEST_F(SendText, ALockThatCannotBeHadFailsTheCallWithNothingPosted)
{
    OpenConversation();
    desktop.sendLockError = ERROR_ACCESS_DENIED;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_TRUE(desktop.shown.empty());
}

TEST_F(SendText, TheLockIsLetGoWhenTheTextIsTooLong)
{
    OpenConversation();
    Bstr command(std::wstring(32768, L'a'));

    EXPECT_EQ(CTL_E_OVERFLOW, Send(command, VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_FALSE(desktop.sendLockHeld);
    EXPECT_EQ(1, desktop.sendLockReleases);
}

// Another program holds the lock's name with an event: the lock cannot be opened, and the call says why.
TEST_F(SendText, ALockWhoseNameIsTakenFailsTheCallWithItsOwnResultAndNothingPosted)
{
    OpenConversation();
    desktop.sendLockOutcome = kestrow::LockWait::NameTaken;

    EXPECT_EQ(TALBROOK_E_LOCK_NAME_TAKEN, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
    EXPECT_TRUE(desktop.shown.empty());
    EXPECT_EQ(0, desktop.sendLockReleases);

    // Once the name is free, the next call opens the lock and types.
    desktop.sendLockOutcome = kestrow::LockWait::Acquired;
    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
}

// ---- the window the foreground goes back to ----

// The caller before left the conversation window in front: the window in front when this call began gets the
// foreground back, not the conversation window that was in front when the wait ended.
TEST_F(SendText, TheForegroundGoesBackToTheWindowInFrontWhenTheCallBeganBeforeItsWait)
{
    OpenConversation();
    desktop.sendLockFreeAt = 5000;
    desktop.duringLockWait = [&] { desktop.foreground = conversation; };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(mainWindow, ApartmentModule().hPrevious);
    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_EQ((std::vector<HWND>{pane, mainWindow}), desktop.foregroundRequests);
}

// ---- the caller's input ----

// The input made while the call waited for its turn (here five seconds behind another sender) and for the
// foreground is dropped, before the first post; nothing after that.
TEST_F(SendText, DropsTheInputOfTheWaitsForTheLockAndTheForegroundOnly)
{
    OpenConversation();
    desktop.sendLockFreeAt = 5000;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    ASSERT_EQ(2u, desktop.inputDrops.size());
    // At the end of the wait for the lock, before anything else.
    EXPECT_EQ(0u, desktop.inputDrops[0].foregroundRequestsBefore);
    EXPECT_TRUE(desktop.inputDrops[0].underLock);
    // Once the pane is in front, before the first post and before the foreground is given back.
    EXPECT_EQ(1u, desktop.inputDrops[1].foregroundRequestsBefore);
    EXPECT_EQ(0u, desktop.inputDrops[1].postsBefore);
}

// Keys typed once the box has closed are the user's: the only drop comes before the box.
TEST_F(SendText, KeepsTheInputMadeAfterItsBoxCloses)
{
    EXPECT_EQ(S_OK, Send(L"/nick Sam", VARIANT_TRUE, VARIANT_TRUE));

    ASSERT_EQ(1u, desktop.shown.size());
    ASSERT_EQ(1u, desktop.inputDrops.size());
    EXPECT_EQ(0u, desktop.inputDrops[0].boxesBefore);
}

// A wait that ends without the lock drops the input made during it as well.
TEST_F(SendText, DropsTheInputOfAWaitThatGaveUp)
{
    OpenConversation();
    desktop.sendLockFreeAt = 10 * kestrow::SendLock::kWaitMs;

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    ASSERT_EQ(1u, desktop.inputDrops.size());
    EXPECT_FALSE(desktop.inputDrops[0].underLock);
}

// ---- a call entered again on the thread of a running one ----

// A message handled during a wait calls SendText again. That call does nothing and fails at once; the running
// call goes on with its own windows and types its text whole.
struct NestedCase
{
    const char* name;
    // Where the second call is made: inside the wait for the lock, or inside the give-back's wait.
    bool inLockWait;
};

class SendTextEnteredAgain : public SendText, public ::testing::WithParamInterface<NestedCase>
{
};

TEST_P(SendTextEnteredAgain, FailsAtOnceTypingNothingAndTheRunningCallTypesItsTextWhole)
{
    const NestedCase& c = GetParam();
    OpenConversation();
    desktop.sendLockFreeAt = c.inLockWait ? 3000 : 0;
    HRESULT nested = S_OK;
    int nestedCalls = 0;
    size_t waitsBefore = 0;
    size_t waitsAfter = 0;
    Module1 seenInside{};
    const auto callAgain = [&] {
        if (nestedCalls > 0)
            return;
        ++nestedCalls;
        waitsBefore = desktop.sendLockWaits.size();
        const size_t posts = desktop.posted.size();
        const size_t requests = desktop.foregroundRequests.size();
        nested = Send(L"/nick Other", VARIANT_TRUE, VARIANT_FALSE);
        waitsAfter = desktop.sendLockWaits.size();
        seenInside = ApartmentModule();
        EXPECT_EQ(posts, desktop.posted.size());
        EXPECT_EQ(requests, desktop.foregroundRequests.size());
    };
    // The set as no call has left it yet, so that what the running call leaves in it can be told apart.
    ApartmentModule() = Module1{};
    if (c.inLockWait)
        desktop.duringLockWait = callAgain;
    else
        desktop.afterWait = [&] {
            if (desktop.foreground == mainWindow)
                callAgain();
        };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(1, nestedCalls);
    EXPECT_EQ(TALBROOK_E_CALLED_WHILE_TYPING, nested);
    EXPECT_EQ(waitsBefore, waitsAfter);
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
    EXPECT_TRUE(desktop.shown.empty());
    // The give-back was done.
    EXPECT_EQ(mainWindow, desktop.foreground);
    EXPECT_FALSE(desktop.sendLockHeld);
    // The apartment's set holds the running call's windows once it has ended, none while it ran.
    EXPECT_EQ(nullptr, seenInside.hInput);
    const Module1& module = ApartmentModule();
    EXPECT_EQ(conversation, module.hConversation);
    EXPECT_EQ(pane, module.hInput);
    EXPECT_EQ(mainWindow, module.hPrevious);
    EXPECT_EQ(3, module.charIndex);
}

const NestedCase kNestedCases[] = {
    {"InTheWaitForTheLock", true},
    {"InTheGiveBack", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SendTextEnteredAgain, ::testing::ValuesIn(kNestedCases),
                         [](const ::testing::TestParamInfo<NestedCase>& info) { return info.param.name; });

TEST_F(SendText, ACallEnteredAgainThroughAnotherObjectOfTheThreadIsRefusedToo)
{
    OpenConversation();
    common::ComPtr<_Class1> other;
    ASSERT_EQ(S_OK, kestrow::Class1::Create(desktop, IID__Class1, other.put_void()));
    HRESULT nested = S_OK;
    bool called = false;
    desktop.sendLockFreeAt = 2000;
    desktop.duringLockWait = [&] {
        if (std::exchange(called, true))
            return;
        common::Bstr command(std::wstring(L"Other"));
        BSTR text = command.get();
        VARIANT_BOOL flag = VARIANT_TRUE;
        nested = other->SendText(&text, &flag, &flag);
    };

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(TALBROOK_E_CALLED_WHILE_TYPING, nested);
    EXPECT_EQ(Expected(CodesOf(L"Sam"), true), desktop.posted);
}

// The refusal lasts as long as the running call: after it, and after one that failed, the thread calls as
// usual.
TEST_F(SendText, TheThreadCallsAsUsualOnceTheRunningCallHasEnded)
{
    OpenConversation();
    desktop.sendLockError = ERROR_ACCESS_DENIED;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    desktop.sendLockError = ERROR_SUCCESS;

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));
    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(2 * Expected(CodesOf(L"Sam"), true).size(), desktop.posted.size());
}

// ---- refused posts ----

TEST_F(SendText, RefusedPostsAreRetriedUntilEveryMessageIsPostedOnceInOrder)
{
    OpenConversation();
    // The queue is full from the fifth message on for two seconds, then takes one message in three.
    int attempts = 0;
    desktop.queue = [&](const PostedMessage&, ULONGLONG now) -> DWORD {
        ++attempts;
        if (desktop.posted.size() >= 4 && now < 2000)
            return ERROR_NOT_ENOUGH_QUOTA;
        return now >= 2000 && attempts % 3 != 0 ? ERROR_NOT_ENOUGH_QUOTA : ERROR_SUCCESS;
    };

    EXPECT_EQ(S_OK, Send(L"/nick \u00B7$4Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(Expected({{47}, {110}, {105}, {99}, {107}, {32}, {183}, {36}, {52}, {83}, {97}, {109}}, true),
              desktop.posted);
    EXPECT_GT(desktop.refusedPosts, 0);
    EXPECT_EQ(mainWindow, desktop.foreground);
}

TEST_F(SendText, QueueThatNeverAcceptsAgainFailsAfterABoundedWait)
{
    OpenConversation();
    desktop.queue = [&](const PostedMessage&, ULONGLONG) -> DWORD {
        return desktop.posted.size() >= 5 ? ERROR_NOT_ENOUGH_QUOTA : ERROR_SUCCESS;
    };

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_QUOTA), Send(L"/nick Sam", VARIANT_TRUE, VARIANT_FALSE));

    EXPECT_EQ(Expected(CodesOf(L"/nick"), false), desktop.posted);
    EXPECT_GE(desktop.lastRefusalAt - desktop.firstRefusalAt, kestrow::Class1::kPostGiveUpMs);
    EXPECT_LE(desktop.lastRefusalAt - desktop.firstRefusalAt,
              kestrow::Class1::kPostGiveUpMs + kestrow::Class1::kPostRetryMs);
    EXPECT_EQ(conversation, desktop.foreground);
}

TEST_F(SendText, RefusedUnicodePostIsRetriedToo)
{
    OpenConversation();
    desktop.queue = [&](const PostedMessage& message, ULONGLONG now) -> DWORD {
        return message.wide && now < 50 ? ERROR_NOT_ENOUGH_QUOTA : ERROR_SUCCESS;
    };

    EXPECT_EQ(S_OK, Send(L"A\u0100B", VARIANT_FALSE, VARIANT_TRUE));

    EXPECT_EQ(Expected({{65}, {0x100, true}, {66}}, false), desktop.posted);
    EXPECT_EQ(50u, desktop.now);
}

TEST_F(SendText, PaneThatIsGoneFailsAtOnce)
{
    OpenConversation();
    desktop.queue = [](const PostedMessage&, ULONGLONG) -> DWORD { return ERROR_INVALID_WINDOW_HANDLE; };

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE), Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    EXPECT_EQ(1, desktop.refusedPosts);
    EXPECT_EQ(0u, desktop.now);
}

TEST_F(SendText, ModuleVariablesHoldTheWindowsOfTheLastCall)
{
    OpenConversation();

    EXPECT_EQ(S_OK, Send(L"Sam", VARIANT_TRUE, VARIANT_TRUE));

    const Module1& module = ApartmentModule();
    EXPECT_EQ(conversation, module.hConversation);
    EXPECT_EQ(pane, module.hInput);
    EXPECT_EQ(mainWindow, module.hPrevious);
    EXPECT_EQ(3, module.charIndex);
}

TEST_F(SendText, ArgumentsAreOnlyRead)
{
    OpenConversation();
    common::Bstr command(std::wstring(L"Sam"));
    BSTR text = command.get();
    VARIANT_BOOL send = 1;
    VARIANT_BOOL keepFocus = VARIANT_TRUE;

    EXPECT_EQ(S_OK, sender->SendText(&text, &send, &keepFocus));

    EXPECT_EQ(command.get(), text);
    EXPECT_EQ(std::wstring(L"Sam"), std::wstring(text));
    EXPECT_EQ(1, send);
    EXPECT_EQ(VARIANT_TRUE, keepFocus);
}

TEST_F(SendText, MissingPointersAreRefusedBeforeAnythingHappens)
{
    OpenConversation();
    common::Bstr command(std::wstring(L"Sam"));
    BSTR text = command.get();
    VARIANT_BOOL flag = VARIANT_TRUE;

    EXPECT_EQ(E_POINTER, sender->SendText(nullptr, &flag, &flag));
    EXPECT_EQ(E_POINTER, sender->SendText(&text, nullptr, &flag));
    EXPECT_EQ(E_POINTER, sender->SendText(&text, &flag, nullptr));

    EXPECT_TRUE(desktop.posted.empty());
    EXPECT_TRUE(desktop.foregroundRequests.empty());
}

// ---- the module variables ----

// Each object types into a desktop of its own, whose windows have other handles: the thread's one set holds
// what the last call wrote, whichever object made it.
TEST(Module1, TwoObjectsOfOneThreadShareOneSet)
{
    RecordingDesktop firstDesktop;
    const HWND firstConversation = firstDesktop.AddTopLevel("imwindowclass");
    const HWND firstPane = firstDesktop.AddChild(firstConversation, "DirectUIHWND");
    RecordingDesktop secondDesktop;
    secondDesktop.AddTopLevel("Other");
    const HWND secondConversation = secondDesktop.AddTopLevel("imwindowclass");
    const HWND secondPane = secondDesktop.AddChild(secondConversation, "DirectUIHWND");
    ASSERT_NE(firstPane, secondPane);
    common::ComPtr<_Class1> first;
    common::ComPtr<_Class1> second;
    ASSERT_EQ(S_OK, kestrow::Class1::Create(firstDesktop, IID__Class1, first.put_void()));
    ASSERT_EQ(S_OK, kestrow::Class1::Create(secondDesktop, IID__Class1, second.put_void()));
    common::Bstr two(std::wstring(L"ab"));
    common::Bstr three(std::wstring(L"abc"));
    BSTR twoText = two.get();
    BSTR threeText = three.get();
    VARIANT_BOOL flag = VARIANT_TRUE;
    Module1& set = ApartmentModule();

    ASSERT_EQ(S_OK, first->SendText(&twoText, &flag, &flag));
    EXPECT_EQ(firstConversation, set.hConversation);
    EXPECT_EQ(firstPane, set.hInput);
    EXPECT_EQ(2, set.charIndex);

    ASSERT_EQ(S_OK, second->SendText(&threeText, &flag, &flag));
    EXPECT_EQ(secondConversation, set.hConversation);
    EXPECT_EQ(secondPane, set.hInput);
    EXPECT_EQ(3, set.charIndex);

    ASSERT_EQ(S_OK, first->SendText(&twoText, &flag, &flag));
    EXPECT_EQ(firstPane, set.hInput);
    EXPECT_EQ(2, set.charIndex);
}

TEST(Module1, ThreadsNeverSeeEachOthersSet)
{
    RecordingDesktop here;
    const HWND hereConversation = here.AddTopLevel("IMWindowClass");
    here.AddChild(hereConversation, "DirectUIHWND");
    common::ComPtr<_Class1> sender;
    ASSERT_EQ(S_OK, kestrow::Class1::Create(here, IID__Class1, sender.put_void()));
    common::Bstr command(std::wstring(L"abc"));
    BSTR text = command.get();
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(S_OK, sender->SendText(&text, &flag, &flag));

    Module1 seenThereBefore{};
    Module1 seenThereAfter{};
    std::thread other([&] {
        seenThereBefore = ApartmentModule();
        RecordingDesktop there;
        there.AddTopLevel("Other");
        const HWND thereConversation = there.AddTopLevel("IMWindowClass");
        there.AddChild(thereConversation, "DirectUIHWND");
        common::ComPtr<_Class1> otherSender;
        common::Bstr otherCommand(std::wstring(L"x"));
        BSTR otherText = otherCommand.get();
        if (SUCCEEDED(kestrow::Class1::Create(there, IID__Class1, otherSender.put_void())))
            otherSender->SendText(&otherText, &flag, &flag);
        seenThereAfter = ApartmentModule();
    });
    other.join();

    EXPECT_EQ(nullptr, seenThereBefore.hConversation);
    EXPECT_EQ(0, seenThereBefore.charIndex);
    EXPECT_EQ(1, seenThereAfter.charIndex);
    EXPECT_EQ(hereConversation, ApartmentModule().hConversation);
    EXPECT_EQ(3, ApartmentModule().charIndex);
}
