// The tooltip over the windowless items of a container window.
#pragma once

#include "Unique.h"
#include "window/ControlFactory.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vestrel
{

// The tips of a family of windowless items: a tool for each item over its place while it shows, none while it
// is hidden, in the tooltip that the container's top-level window shares among all its tips (made
// when first needed, and owned by that window). The tooltip is made just after the first mouse move over the
// container, once the window has handled what was waiting, so that a window which opens under the pointer
// takes its first input without waiting for tips; the move the pointer makes meanwhile is passed on then.
class ItemTips
{
  public:
    // text(k) is the tip of item k; place(k) its pixel rectangle in the container, empty while it is hidden.
    ItemTips(int count, std::function<std::wstring(int)> text, std::function<RECT(int)> place);
    ~ItemTips();
    ItemTips(const ItemTips&) = delete;
    ItemTips& operator=(const ItemTips&) = delete;

    // Passes one mouse message of the container on to the tooltip, the tooltip made just after the first
    // move.
    void Relay(const MSG& mouse);
    // Moves the tools of the items that moved, gives the items that appeared theirs and takes them from the
    // items that went.
    void Update();
    HWND hwnd() const { return m_tips; }

  private:
    static void CALLBACK MakeWhenIdle(HWND container, UINT, UINT_PTR self, DWORD);
    // Makes the tooltip and passes on where the pointer is now.
    void MakeNow(HWND container);
    void Create(HWND container);

    std::function<std::wstring(int)> m_text;
    std::function<RECT(int)> m_place;
    HWND m_tips = nullptr;
    HWND m_container = nullptr;
    HWND m_waiting = nullptr; // the container whose first move waits for the tooltip
    std::vector<RECT> m_rects;
};

// The tips of a few windows of their own, each with its text, in the tooltip their top-level window shares.
class WindowTips
{
  public:
    // Gives window its tip; owner, the window the tools belong to, is the same for every call. The window
    // hands the tooltip its mouse messages itself (Relay), from its own subclass or procedure: the tooltip's
    // own subclass would be a second one, and would cost each of the window's messages a property read.
    void Add(HWND owner, HWND window, const std::wstring& text);
    // Gives each style button of the form its tip, the style's name and code ("Bold  (!FB)"), once the
    // pointer is over one of them (pointed, the window under it), unless done; the buttons relay their mouse
    // messages.
    void AddStyleButtonsUnder(HWND pointed, HWND form, const ControlWindows& controls);
    // Gives window a tip whose text the window itself gives each time the tip shows, answering the tooltip's
    // TTN_GETDISPINFOW: a long text costs nothing until it is shown. Such a window is its own tool's owner,
    // and relays its mouse messages as every tool's window does.
    void AddAsking(HWND window);
    // Passes one mouse message of a tool's window on to the tooltip.
    void Relay(const MSG& mouse) const;
    void SetText(HWND window, const std::wstring& text);
    // Whether the tip showing is window's.
    bool Showing(HWND window) const;
    // Has the showing tip of an asking window ask for its text again.
    void Refresh(HWND window);
    void Remove(HWND window);
    HWND hwnd() const { return m_tips; }

  private:
    void AddTool(HWND owner, HWND window, wchar_t* text);
    void UpdateText(HWND window, wchar_t* text);

    HWND m_tips = nullptr;
    HWND m_owner = nullptr;
};

// The look of the tooltip that a top-level window's tips share: the font the system gives tooltips at the
// window's DPI, and the width at which a long tip wraps. Reading the system's metrics is left out of the
// start-up: the look is made when the tips are first wanted, and made again at a new DPI once it is made.
class TooltipLook
{
  public:
    // The window's DPI, from its creation on and at each change.
    void SetDpi(HWND root, int dpi);
    // Makes the look at the window's DPI when it is not made yet.
    void Make(HWND root);
    bool made() const { return static_cast<bool>(m_font); }
    // Takes the look back from the window, before the window goes.
    void Clear(HWND root);

  private:
    void Apply(HWND root);

    int m_dpi = 0;
    // The tooltip's font, which the tooltip uses until the next one is given it.
    common::UniqueFont m_font;
};

} // namespace vestrel
