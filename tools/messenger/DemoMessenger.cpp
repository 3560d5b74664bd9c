// The demo messenger: a stand-in for the messaging client, with conversation windows that take typed keys.
//
// Usage: DemoMessenger.exe [--log FILE] [--windows N] [--no-pane] [--class NAME] [--hidden N]
//   --log FILE   one line per WM_CHAR, WM_KEYDOWN and WM_KEYUP the input pane receives, as received:
//                "WM_CHAR 183 0" (decimal wParam and lParam); "NICK <name>" when a /nick line is taken and
//                "MSG <text>" for any other line (UTF-8). At start, "WINDOW <n> <hwnd> <pane>" for each
//                window (hexadecimal handles, pane 0x0 without one), then "READY". Each line is written whole
//                at once.
//   --windows N  N conversation windows, titled "Conversation <n> — demo messenger", opened in order so that
//                window N ends up on top and active; with more than one window every line but READY starts
//                with the window number and a space ("2 WM_CHAR 47 0").
//   --no-pane    conversation windows without an input pane.
//   --class NAME the class name of the conversation windows (default "IMWindowClass").
//   --hidden N   window N is made like the others (with its pane, logged alike) but never shown, as a client
//                may keep a conversation window it does not show; may be given for several windows.
#include "ConversationWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct Options
{
    std::wstring logPath;
    int windows = 1;
    bool withPane = true;
    std::wstring className = L"IMWindowClass";
    // The numbers of the windows that stay hidden.
    std::vector<int> hidden;
};

bool ParseOptions(Options& options)
{
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args)
        return false;
    bool ok = true;
    for (int i = 1; i < count && ok; ++i)
    {
        const std::wstring arg = args[i];
        const bool hasValue = i + 1 < count;
        if (arg == L"--log" && hasValue)
            options.logPath = args[++i];
        else if (arg == L"--windows" && hasValue)
        {
            options.windows = static_cast<int>(std::wcstol(args[++i], nullptr, 10));
            ok = options.windows >= 1 && options.windows <= 32;
        }
        else if (arg == L"--no-pane")
            options.withPane = false;
        else if (arg == L"--class" && hasValue)
            options.className = args[++i];
        else if (arg == L"--hidden" && hasValue)
            options.hidden.push_back(static_cast<int>(std::wcstol(args[++i], nullptr, 10)));
        else
            ok = false;
    }
    ::LocalFree(args);
    return ok && !options.className.empty();
}

std::string Hex(HWND hwnd)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
    return text;
}

// Keys posted by a program carry lParam 0: no repeat count and no scan code, which no keyboard produces.
// Translating them would add a character nobody sent (a WM_CHAR 13 after every posted Enter), so only
// real key strokes are translated.
bool IsRealKeyStroke(const MSG& msg)
{
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    return !keyDown || (msg.lParam & 0xFFFF) != 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);

    Options options;
    if (!ParseOptions(options))
    {
        ::MessageBoxW(
            nullptr,
            L"Usage: DemoMessenger [--log FILE] [--windows N] [--no-pane] [--class NAME] [--hidden N]",
            L"Demo messenger", MB_OK | MB_ICONINFORMATION);
        return 2;
    }
    messenger::EventLog log;
    if (!options.logPath.empty() && !log.Open(options.logPath))
    {
        ::MessageBoxW(nullptr, (L"The log file cannot be written: " + options.logPath).c_str(),
                      L"Demo messenger", MB_OK | MB_ICONSTOP);
        return 1;
    }
    if (!messenger::ConversationWindow::Register(instance, options.className) ||
        !messenger::InputPane::Register(instance))
        return 1;

    std::vector<std::unique_ptr<messenger::ConversationWindow>> windows;
    const int dpi = messenger::ConversationWindow::ScreenDpi();
    for (int n = 1; n <= options.windows; ++n)
    {
        const bool several = options.windows > 1;
        const std::string prefix = several ? std::to_string(n) + " " : std::string();
        const std::wstring title = several ? L"Conversation " + std::to_wstring(n) + L" \u2014 demo messenger"
                                           : L"Conversation \u2014 demo messenger";
        auto window = std::make_unique<messenger::ConversationWindow>(log, prefix);
        const POINT place{80 + 48 * (n - 1), 60 + 48 * (n - 1)};
        if (!window->Create(instance, options.className, title, options.withPane, place, dpi))
            return 1;
        windows.push_back(std::move(window));
    }
    // Each window is created above the ones before it; only the last is activated. Activating every window in
    // turn would leave, under Wine, focus changes of the X server for the earlier ones that the messenger
    // handles only after it has said READY, and while it handles them an earlier window stands on top.
    for (size_t i = 0; i < windows.size(); ++i)
    {
        const HWND hwnd = windows[i]->hwnd();
        if (std::find(options.hidden.begin(), options.hidden.end(), static_cast<int>(i + 1)) !=
            options.hidden.end())
            continue;
        ::ShowWindow(hwnd, i + 1 == windows.size() ? SW_SHOW : SW_SHOWNOACTIVATE);
        ::UpdateWindow(hwnd);
    }
    for (size_t i = 0; i < windows.size(); ++i)
        log.Line("WINDOW " + std::to_string(i + 1) + " " + Hex(windows[i]->hwnd()) + " " +
                 Hex(windows[i]->pane()));
    log.Line("READY");

    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        if (IsRealKeyStroke(msg))
            ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
