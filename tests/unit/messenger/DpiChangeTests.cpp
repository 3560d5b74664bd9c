// The demo messenger at another DPI: a change of DPI lays the conversation window out as one made at that
// DPI, keeps the name, the history and the line being typed, and leaves no GDI object behind. Real hidden
// windows, told of the change as the system tells them (WM_DPICHANGED with the suggested rectangle).
#include "ConversationWindow.h"
#include "GdiObjects.h"
#include "PixelBitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace messenger
{
namespace
{

using vestrel::testing::GdiObjects;
using vestrel::testing::PrintedPixels;

constexpr const wchar_t* kClassName = L"MessengerTestConversation";
constexpr int kStartDpi = 96;
constexpr const wchar_t* kTyped = L"hello there";

void Pump()
{
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A window's rectangle in the client area of its parent.
RECT RectInParent(HWND hwnd)
{
    RECT place{};
    ::GetWindowRect(hwnd, &place);
    ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::wstring TextOf(HWND hwnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// Tells a window its DPI changed, as the system does: the new DPI and the place it suggests, where the window
// is, as large as the client area scaled in its frame at the new DPI. (The system scales the frame with the
// rest; here the frame has one size at every DPI, as this system's metrics do, and a fresh window's frame
// has it too.)
void ChangeDpi(HWND hwnd, int from, int to)
{
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    RECT suggested{0, 0, ::MulDiv(client.right, to, from), ::MulDiv(client.bottom, to, from)};
    ::AdjustWindowRectEx(&suggested, static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    ::OffsetRect(&suggested, outer.left - suggested.left, outer.top - suggested.top);
    ::SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
}

// A hidden conversation window made at a DPI, with a name set, a message sent and a line being typed.
class Conversation
{
  public:
    explicit Conversation(int dpi) : m_window(m_log, std::string())
    {
        static const bool registered =
            ConversationWindow::Register(::GetModuleHandleW(nullptr), kClassName) &&
            InputPane::Register(::GetModuleHandleW(nullptr));
        EXPECT_TRUE(registered);
        EXPECT_TRUE(m_window.Create(::GetModuleHandleW(nullptr), kClassName, L"Conversation", true,
                                    POINT{40, 30}, dpi));
        m_window.OnLine(L"/nick (!FB)Sam\u00B7$4 the Great :) (brb)");
        m_window.OnLine(L"a message with a smile :)");
        for (const wchar_t* c = kTyped; *c; ++c)
            ::SendMessageW(pane(), WM_CHAR, *c, 1);
    }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;
    ~Conversation()
    {
        if (::IsWindow(hwnd()))
            ::DestroyWindow(hwnd());
        Pump();
    }

    HWND hwnd() const { return m_window.hwnd(); }
    HWND pane() const { return m_window.pane(); }

  private:
    EventLog m_log;
    ConversationWindow m_window;
};

// Everything of a conversation window that its DPI decides: the outer and client sizes, the pane's place, and
// what the window and the pane draw.
struct Look
{
    SIZE outer{};
    SIZE client{};
    RECT pane{};
    std::vector<std::uint32_t> window;
    std::vector<std::uint32_t> paneDrawn;
};

Look LookOf(const Conversation& conversation)
{
    Look look;
    RECT outer{};
    ::GetWindowRect(conversation.hwnd(), &outer);
    look.outer = SIZE{outer.right - outer.left, outer.bottom - outer.top};
    RECT client{};
    ::GetClientRect(conversation.hwnd(), &client);
    look.client = SIZE{client.right, client.bottom};
    look.pane = RectInParent(conversation.pane());
    look.window = PrintedPixels(conversation.hwnd());
    look.paneDrawn = PrintedPixels(conversation.pane());
    return look;
}

void ExpectSameLook(const Look& changed, const Look& fresh)
{
    EXPECT_EQ(changed.outer.cx, fresh.outer.cx);
    EXPECT_EQ(changed.outer.cy, fresh.outer.cy);
    EXPECT_EQ(changed.client.cx, fresh.client.cx);
    EXPECT_EQ(changed.client.cy, fresh.client.cy);
    EXPECT_TRUE(::EqualRect(&changed.pane, &fresh.pane));
    EXPECT_FALSE(changed.window.empty());
    EXPECT_TRUE(changed.window == fresh.window) << "the window draws otherwise";
    EXPECT_FALSE(changed.paneDrawn.empty());
    EXPECT_TRUE(changed.paneDrawn == fresh.paneDrawn) << "the input pane draws otherwise";
}

class ConversationDpiChange : public ::testing::TestWithParam<int>
{
};

TEST_P(ConversationDpiChange, LaysTheWindowOutAsAWindowMadeAtTheNewDpi)
{
    const Conversation changed(kStartDpi);
    ChangeDpi(changed.hwnd(), kStartDpi, GetParam());
    const Conversation fresh(GetParam());
    ExpectSameLook(LookOf(changed), LookOf(fresh));
}

TEST_P(ConversationDpiChange, AndBackLaysTheWindowOutAsItWas)
{
    const Conversation conversation(kStartDpi);
    const Look before = LookOf(conversation);
    ChangeDpi(conversation.hwnd(), kStartDpi, GetParam());
    ChangeDpi(conversation.hwnd(), GetParam(), kStartDpi);
    ExpectSameLook(LookOf(conversation), before);
}

TEST_P(ConversationDpiChange, KeepsTheLineBeingTypedAndTakesItsEnterAfterwards)
{
    const Conversation conversation(kStartDpi);
    ChangeDpi(conversation.hwnd(), kStartDpi, GetParam());
    EXPECT_EQ(TextOf(conversation.pane()), kTyped);
    ::SendMessageW(conversation.pane(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(TextOf(conversation.pane()), L"");
}

TEST_P(ConversationDpiChange, TakesThePlaceAndSizeTheSystemSuggests)
{
    const Conversation conversation(kStartDpi);
    RECT suggested{200, 150, 200 + 700, 150 + 560}; // as a user's own size, scaled, would be
    ::SendMessageW(conversation.hwnd(), WM_DPICHANGED, MAKEWPARAM(GetParam(), GetParam()),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    ::GetWindowRect(conversation.hwnd(), &outer);
    EXPECT_TRUE(::EqualRect(&outer, &suggested));
    // The pane spans the client area's width inside the margins of the new DPI, at its bottom.
    RECT client{};
    ::GetClientRect(conversation.hwnd(), &client);
    const RECT pane = RectInParent(conversation.pane());
    const int margin = ::MulDiv(12, GetParam(), 96);
    EXPECT_EQ(pane.left, margin);
    EXPECT_EQ(pane.right, client.right - margin);
    EXPECT_EQ(pane.bottom, client.bottom - margin);
    EXPECT_EQ(pane.bottom - pane.top, ::MulDiv(34, GetParam(), 96));
}

TEST_P(ConversationDpiChange, LeavesNoGdiObjectBehindAfterTenChanges)
{
    const Conversation conversation(kStartDpi);
    const auto change = [&](int from, int to) {
        ChangeDpi(conversation.hwnd(), from, to);
        LookOf(conversation);
        Pump();
    };
    // A first round trip makes what is made once, when first needed (the pictures, the system's caches).
    change(kStartDpi, GetParam());
    change(GetParam(), kStartDpi);
    const int before = GdiObjects();
    EXPECT_GT(before, 0);
    for (int i = 0; i < 5; ++i)
    {
        change(kStartDpi, GetParam());
        change(GetParam(), kStartDpi);
    }
    EXPECT_EQ(GdiObjects() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(Dpis, ConversationDpiChange, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

// A window starts at the DPI it is made at: its client area and the pane in proportion.
class ConversationStartDpi : public ::testing::TestWithParam<int>
{
};

TEST_P(ConversationStartDpi, LaysTheWindowOutAtItsDpi)
{
    const Conversation conversation(GetParam());
    RECT client{};
    ::GetClientRect(conversation.hwnd(), &client);
    EXPECT_EQ(client.right, ::MulDiv(520, GetParam(), 96));
    EXPECT_EQ(client.bottom, ::MulDiv(380, GetParam(), 96));
    const RECT pane = RectInParent(conversation.pane());
    EXPECT_EQ(pane.top, client.bottom - ::MulDiv(12 + 34, GetParam(), 96));
}

INSTANTIATE_TEST_SUITE_P(Dpis, ConversationStartDpi, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
} // namespace messenger
