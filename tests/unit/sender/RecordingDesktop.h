// A desktop for tests: made-up windows, a virtual clock, and a record of every post and message box.
#pragma once

#include "Desktop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

namespace kestrow::testing
{

// One message as SendText posted it.
struct PostedMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool wide;

    bool operator==(const PostedMessage& other) const
    {
        return hwnd == other.hwnd && message == other.message && wParam == other.wParam &&
               lParam == other.lParam && wide == other.wide;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PostedMessage& posted)
{
    const char* name = posted.message == WM_CHAR      ? "WM_CHAR"
                       : posted.message == WM_KEYDOWN ? "WM_KEYDOWN"
                       : posted.message == WM_KEYUP   ? "WM_KEYUP"
                                                      : "message";
    return out << name << (posted.wide ? "(W)" : "(A)") << " 0x" << std::hex << posted.wParam << std::dec
               << " to " << posted.hwnd;
}

// One message box as SendText showed it.
struct ShownMessage
{
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT style;
    // Whether the send lock was held while the box waited for the user.
    bool underLock;
};

// One drop of the caller's queued input, with how far the call had got by then.
struct InputDrop
{
    size_t postsBefore;
    size_t foregroundRequestsBefore;
    size_t boxesBefore;
    bool underLock;
};

// What SetForegroundWindow does with a child window.
enum class ForegroundRule
{
    // Its top-level ancestor comes to the front, as on the platform the tests run on.
    TopLevelAncestor,
    // The child itself is reported as the foreground window.
    Window,
    // A child is refused; only a top-level window comes to the front.
    TopLevelOnly,
    // Nothing changes.
    Refuse,
};

class RecordingDesktop final : public Desktop
{
  public:
    // Adds a top-level window below those added before (the first added is nearest the top); a hidden one is
    // passed over by FindTopLevel.
    HWND AddTopLevel(const std::string& className, bool visible = true)
    {
        m_windows.push_back({NewHandle(), nullptr, className, visible});
        return m_windows.back().hwnd;
    }
    HWND AddChild(HWND parent, const std::string& className)
    {
        m_windows.push_back({NewHandle(), parent, className, true});
        return m_windows.back().hwnd;
    }
    // Closes a window with its children; its handle is never given to another.
    void Close(HWND hwnd)
    {
        for (size_t i = m_windows.size(); i-- > 0;)
            if (m_windows[i].hwnd == hwnd || m_windows[i].parent == hwnd)
                m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // ---- what a test arranges ----
    HWND foreground = nullptr;
    ForegroundRule foregroundRule = ForegroundRule::TopLevelAncestor;
    // How many SetForeground calls are ignored before the rule applies.
    int foregroundRefusals = 0;
    // The code page of the conversion.
    UINT codePage = 1252;
    // Decides whether a post goes through: returns ERROR_SUCCESS or the error to refuse it with.
    std::function<DWORD(const PostedMessage&, ULONGLONG now)> queue;
    // The calling thread's active window.
    HWND active = nullptr;
    // Runs after every wait, once the clock has moved: a test moves the foreground here.
    std::function<void()> afterWait;
    // Runs inside every wait for the send lock, once the clock has moved, as a message another thread sent or
    // a window's paint would run there.
    std::function<void()> duringLockWait;
    // The send lock: another caller holds it until this time; a wait for it is woken this often by a message
    // sent to the thread (0: never); how a successful wait ends; or the error it fails with.
    ULONGLONG sendLockFreeAt = 0;
    DWORD sendLockWakeEveryMs = 0;
    LockWait::Outcome sendLockOutcome = LockWait::Acquired;
    DWORD sendLockError = ERROR_SUCCESS;
    // The marks the conversation windows carry, as the senders before left them; and the error a window
    // refuses a new mark with (ERROR_SUCCESS: none).
    std::map<HWND, ConversationMark> marks;
    DWORD markError = ERROR_SUCCESS;
    // The last instant read: the next reading is one later.
    ULONGLONG instant = 1000;

    // ---- what a test reads ----
    std::vector<PostedMessage> posted;
    std::vector<ShownMessage> shown;
    std::vector<HWND> foregroundRequests;
    int refusedPosts = 0;
    ULONGLONG now = 0;
    ULONGLONG firstRefusalAt = 0;
    ULONGLONG lastRefusalAt = 0;
    // The times each wait for the send lock asked for, whether it is held now, and what happened without it.
    std::vector<DWORD> sendLockWaits;
    bool sendLockHeld = false;
    int sendLockReleases = 0;
    int unlockedFinds = 0;
    int unlockedPosts = 0;
    int unlockedForegroundRequests = 0;
    // The posts and foreground requests made while a conversation window was marked as being posted to.
    int postsWhileMarked = 0;
    int foregroundRequestsWhileMarked = 0;
    // Every drop of the caller's queued input.
    std::vector<InputDrop> inputDrops;

    // ---- Desktop ----
    HWND FindTopLevel(const char* className) override
    {
        unlockedFinds += !sendLockHeld;
        return Find(nullptr, className);
    }
    HWND FindChild(HWND parent, const char* className) override
    {
        unlockedFinds += !sendLockHeld;
        return parent ? Find(parent, className) : nullptr;
    }
    HWND Foreground() override { return foreground; }
    void SetForeground(HWND hwnd) override
    {
        foregroundRequests.push_back(hwnd);
        unlockedForegroundRequests += !sendLockHeld;
        foregroundRequestsWhileMarked += Marked();
        if (!hwnd || foregroundRule == ForegroundRule::Refuse || foregroundRefusals-- > 0)
            return;
        if (foregroundRule == ForegroundRule::TopLevelOnly && TopLevelOf(hwnd) != hwnd)
            return;
        foreground = foregroundRule == ForegroundRule::Window ? hwnd : TopLevelOf(hwnd);
    }
    HWND TopLevelOf(HWND hwnd) override
    {
        for (const Window* window = Lookup(hwnd); window; window = Lookup(window->parent))
            if (!window->parent)
                return window->hwnd;
        return nullptr;
    }
    DWORD PostAnsi(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return Post({hwnd, message, wParam, lParam, false});
    }
    DWORD PostWide(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return Post({hwnd, message, wParam, lParam, true});
    }
    bool IsWindow(HWND hwnd) override { return Lookup(hwnd) != nullptr; }
    HWND ActiveWindow() override { return active; }
    ULONGLONG Milliseconds() override { return now; }
    void Wait(DWORD milliseconds) override
    {
        now += milliseconds;
        if (afterWait)
            afterWait();
    }
    ULONGLONG Instant() override { return ++instant; }
    LockWait WaitForSendLock(DWORD milliseconds) override
    {
        sendLockWaits.push_back(milliseconds);
        if (sendLockError != ERROR_SUCCESS)
            return {LockWait::Failed, sendLockError};
        ULONGLONG step = sendLockFreeAt > now ? sendLockFreeAt - now : 0;
        if (step > milliseconds)
            step = milliseconds;
        if (sendLockWakeEveryMs && step > sendLockWakeEveryMs)
            step = sendLockWakeEveryMs;
        now += step;
        if (duringLockWait)
            duringLockWait();
        if (now < sendLockFreeAt)
            return {LockWait::NotYet};
        if (sendLockOutcome == LockWait::NameTaken)
            return {LockWait::NameTaken, ERROR_INVALID_HANDLE};
        sendLockHeld = true;
        return {sendLockOutcome};
    }
    void ReleaseSendLock() override
    {
        sendLockHeld = false;
        ++sendLockReleases;
    }
    ConversationMark ReadMark(HWND conversation) override
    {
        const auto found = marks.find(conversation);
        return found == marks.end() ? ConversationMark{} : found->second;
    }
    DWORD WriteMark(HWND conversation, const ConversationMark& mark) override
    {
        if (mark.state == ConversationMark::None)
        {
            marks.erase(conversation);
            return ERROR_SUCCESS;
        }
        if (markError != ERROR_SUCCESS)
            return markError;
        marks[conversation] = mark;
        return ERROR_SUCCESS;
    }
    void DropInput() override
    {
        inputDrops.push_back({posted.size(), foregroundRequests.size(), shown.size(), sendLockHeld});
    }
    // Whether any conversation window is marked as being posted to.
    bool Marked() const
    {
        for (const auto& mark : marks)
            if (mark.second.state == ConversationMark::Posting)
                return true;
        return false;
    }
    void ShowMessage(HWND owner, const wchar_t* text, const wchar_t* title, UINT style) override
    {
        shown.push_back({owner, text ? text : L"", title ? title : L"", style, sendLockHeld});
    }
    AnsiCode ToAnsi(wchar_t unit) override { return AnsiCodeOf(codePage, unit); }

  private:
    struct Window
    {
        HWND hwnd;
        HWND parent;
        std::string className;
        bool visible;
    };

    HWND NewHandle()
    {
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x10010 + 0x10 * m_handles++));
    }

    const Window* Lookup(HWND hwnd) const
    {
        for (const Window& window : m_windows)
            if (hwnd && window.hwnd == hwnd)
                return &window;
        return nullptr;
    }

    // Class names match without regard to letter case, as the system matches them. A top-level window is
    // found only when it is visible.
    HWND Find(HWND parent, const char* className) const
    {
        for (const Window& window : m_windows)
            if (window.parent == parent && (parent || window.visible) &&
                ::lstrcmpiA(window.className.c_str(), className) == 0)
                return window.hwnd;
        return nullptr;
    }

    DWORD Post(const PostedMessage& message)
    {
        unlockedPosts += !sendLockHeld;
        postsWhileMarked += Marked();
        const DWORD error = queue ? queue(message, now) : ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
        {
            if (refusedPosts++ == 0)
                firstRefusalAt = now;
            lastRefusalAt = now;
            return error;
        }
        posted.push_back(message);
        return ERROR_SUCCESS;
    }

    std::vector<Window> m_windows;
    size_t m_handles = 0;
};

} // namespace kestrow::testing
