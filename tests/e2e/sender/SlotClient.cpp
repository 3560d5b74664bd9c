// SlotClient: an early-bound COM client of the conversation sender for the end-to-end tests.
//
// Creates Class1 by its class identifier for the interface _Class1 on a single-threaded apartment and calls
// SendText through slot 7 of the interface's virtual table, as the composer does.
//
// Usage: SlotClient [text] [--send N] [--keep N] [--own-window] [--calls N] [--ready-event NAME]
//                   [--go-event NAME] [--calling-event NAME] [--window-at X Y] [--nested UTF8 [--nested-event
//                   NAME]]
//        SlotClient --hold-window [--ready-event NAME] [--window-at X Y] [--no-activate]
//        SlotClient --hold-lock --ready-event NAME [--go-event NAME] [--hold-ms TIME] [--as-event] [text
//        [--send N] [--keep N]]
//   text: --text UTF8 | --text-file FILE (UTF-8, taken whole) | --repeat CODE COUNT | --null (a null BSTR)
//   --send N, --keep N   the two flags as 16-bit values (default -1, true)
//   --own-window         first opens a window of its own and makes it the foreground window, as a program
//                        calling the sender from its main window would be
//   --calls N            calls SendText N times in a row (default 1)
//   --ready-event NAME   sets this named event once ready to call (or, with --hold-window, once in front)
//   --go-event NAME      then waits for this named event before the first call
//   --calling-event NAME sets this named event right before the first call
//   --nested UTF8        with --own-window: another thread sends the own window a message as the first call
//                        begins, which the window answers (inside that call's waits) by calling SendText with
//                        this text; --nested-event NAME is set once that call has returned
//   --hold-window        calls nothing: opens its window in front and answers its messages until ended, as
//                        another program's window (a console's) would
//   --window-at X Y      where the window of --own-window or --hold-window opens (default 700 560)
//   --no-activate        with --hold-window: the window opens on top without taking the foreground
//   --hold-lock          takes the desktop's send lock as another program's send holds it, sets the ready
//                        event, and lets the lock go when the go event is set (or never, until ended); with a
//                        text, it first types it through SendText, as the lock's holder, so that the callers
//                        waiting behind it find what a sender leaves; with --as-event it holds the lock's
//                        name with an event instead, as a program that took the name for something else
//   --hold-ms TIME       with --hold-lock: lets the lock go after TIME milliseconds at the latest, go event
//   or not
// Prints one JSON line:
// {"create":"0x...","hr":"0x...","own":...,"foreground_before":...,"foreground_after":...,
//  "foreground_each":[...],"acp":N,...,"source":"...","description":"...","nested_hr":...}; hr is the first
// failure of the calls, or their success; source and description are those of the error object that failure
// left; nested_hr, nested_source and nested_description are those of the --nested call.
#include "Desktop.h"
#include "Talbrook.h"
#include "Unique.h"

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace
{

std::string Hex(unsigned long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "\"0x%08lX\"", value);
    return text;
}

std::string Handle(HWND hwnd)
{
    if (!hwnd)
        return "null";
    char text[32];
    std::snprintf(text, sizeof text, "\"0x%lX\"",
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
    return text;
}

// A JSON string of a UTF-16 text: UTF-8, with quotes, backslashes and control characters escaped.
std::string JsonString(const std::wstring& text)
{
    std::string json = "\"";
    for (wchar_t unit : text)
    {
        if (unit == L'"' || unit == L'\\')
        {
            json += '\\';
            json += static_cast<char>(unit);
        }
        else if (unit < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            json += escaped;
        }
        else
        {
            char bytes[4];
            const int count =
                ::WideCharToMultiByte(CP_UTF8, 0, &unit, 1, bytes, sizeof bytes, nullptr, nullptr);
            json.append(bytes, static_cast<size_t>(count > 0 ? count : 0));
        }
    }
    return json + "\"";
}

// The source and description of the error object the last failed call left on this thread, as JSON members
// (their names after a prefix).
std::string ErrorObject(_Class1* sender, const std::string& prefix = "")
{
    common::ComPtr<ISupportErrorInfo> support;
    if (FAILED(sender->QueryInterface(IID_ISupportErrorInfo, support.put_void())) ||
        support->InterfaceSupportsErrorInfo(IID__Class1) != S_OK)
        return "";
    common::ComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.put()) != S_OK || !info)
        return "";
    common::Bstr source;
    common::Bstr description;
    info->GetSource(source.put());
    info->GetDescription(description.put());
    return ",\"" + prefix + "source\":" + JsonString(source.get() ? source.get() : L"") + ",\"" + prefix +
           "description\":" + JsonString(description.get() ? description.get() : L"");
}

// Slot 7: the first method after the three of IUnknown and the four of IDispatch.
HRESULT CallSlot7(_Class1* sender, BSTR* text, VARIANT_BOOL* send, VARIANT_BOOL* keep)
{
    using SendTextSlot = HRESULT(STDMETHODCALLTYPE*)(_Class1*, BSTR*, VARIANT_BOOL*, VARIANT_BOOL*);
    SendTextSlot slot = (*reinterpret_cast<SendTextSlot**>(sender))[7];
    return slot(sender, text, send, keep);
}

// The call of --nested, which the own window makes when another thread sends it kNestedCall.
constexpr UINT kNestedCall = WM_APP + 1;
struct NestedCall
{
    _Class1* sender = nullptr;
    std::wstring text;
    HANDLE done = nullptr;
    bool made = false;
    HRESULT hr = S_OK;
    std::string error;
};
NestedCall g_nested;

void MakeNestedCall()
{
    g_nested.made = true;
    common::Bstr command(g_nested.text);
    BSTR argument = command.get();
    VARIANT_BOOL yes = VARIANT_TRUE;
    g_nested.hr = CallSlot7(g_nested.sender, &argument, &yes, &yes);
    if (FAILED(g_nested.hr))
        g_nested.error = ErrorObject(g_nested.sender, "nested_");
    if (g_nested.done)
        ::SetEvent(g_nested.done);
}

void Print(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
}

bool ReadUtf8File(const wchar_t* path, std::wstring& text)
{
    common::UniqueFile file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    const DWORD size = ::GetFileSize(file.get(), nullptr);
    std::string bytes(size, '\0');
    DWORD read = 0;
    if (size && !::ReadFile(file.get(), bytes.data(), size, &read, nullptr))
        return false;
    bytes.resize(read);
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    text.assign(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return true;
}

LRESULT CALLBACK OwnWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kNestedCall && g_nested.sender && !g_nested.made)
    {
        MakeNestedCall();
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void Pump(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    do
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    } while (::GetTickCount() - start < ms);
}

// A plain window in the foreground, the way a program's own main window is when it calls the sender; or, not
// to be activated, on top of every window without taking the foreground from any, as a notification is.
HWND OpenOwnWindow(POINT at, bool activate = true)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnWindowProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"SlotClientWindow";
    ::RegisterClassW(&wc);
    const DWORD exStyle = activate ? 0 : WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    const HWND hwnd = ::CreateWindowExW(exStyle, wc.lpszClassName, L"Slot client", WS_OVERLAPPEDWINDOW, at.x,
                                        at.y, 320, 160, nullptr, nullptr, wc.hInstance, nullptr);
    if (!activate)
    {
        ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        Pump(100);
        return hwnd;
    }
    ::ShowWindow(hwnd, SW_SHOW);
    for (int attempt = 0; attempt < 100 && ::GetForegroundWindow() != hwnd; ++attempt)
    {
        ::SetForegroundWindow(hwnd);
        Pump(20);
    }
    // A program's window has been in front for a while when its user asks it to send; let the activation
    // finish (the X server reports the focus change some time after the foreground moved) before calling.
    Pump(400);
    return hwnd;
}

// A named manual-reset event, made by whichever program opens it first.
common::UniqueHandle NamedEvent(const std::wstring& name)
{
    return common::UniqueHandle(name.empty() ? nullptr : ::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
}

// The result of the --nested call as JSON members, when it was made.
std::string NestedResult()
{
    if (!g_nested.made)
        return "";
    return ",\"nested_hr\":" + Hex(static_cast<unsigned long>(g_nested.hr)) + g_nested.error;
}

// Sets the ready event, then waits for the go event (or for ever, until ended).
void HoldUntilGo(HANDLE ready, const std::wstring& goName, DWORD holdMs)
{
    if (ready)
        ::SetEvent(ready);
    const common::UniqueHandle go = NamedEvent(goName);
    if (go)
        ::WaitForSingleObject(go.get(), holdMs);
    else
        ::Sleep(holdMs);
}

// --hold-lock --as-event: the lock's name held by an event until the go event is set.
int HoldNameAsEvent(HANDLE ready, const std::wstring& goName, DWORD holdMs)
{
    const common::UniqueHandle name(::CreateEventW(nullptr, TRUE, FALSE, kestrow::kSendLockName));
    if (!name || ::GetLastError() == ERROR_ALREADY_EXISTS)
    {
        Print("{\"error\":\"cannot take the lock's name\"}");
        return 5;
    }
    HoldUntilGo(ready, goName, holdMs);
    Print("{\"released\":true}");
    return 0;
}

// --hold-lock: the lock held until the go event is set; then the text, when given, typed through SendText by
// the lock's holder itself (the system's mutex lets its owner take it again), and the lock let go.
int HoldLock(HANDLE ready, const std::wstring& goName, DWORD holdMs, const std::wstring* text,
             VARIANT_BOOL send, VARIANT_BOOL keep)
{
    const common::UniqueHandle lock(::CreateMutexW(nullptr, FALSE, kestrow::kSendLockName));
    const DWORD taken = lock ? ::WaitForSingleObject(lock.get(), 60000) : WAIT_FAILED;
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED)
    {
        Print("{\"error\":\"cannot take the send lock\"}");
        return 5;
    }
    HoldUntilGo(ready, goName, holdMs);
    HRESULT hr = S_OK;
    if (text)
    {
        common::ComPtr<_Class1> sender;
        hr = ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1, sender.put_void());
        common::Bstr command(*text);
        BSTR argument = command.get();
        if (SUCCEEDED(hr))
            hr = CallSlot7(sender.get(), &argument, &send, &keep);
    }
    ::ReleaseMutex(lock.get());
    Print("{\"released\":true,\"hr\":" + Hex(static_cast<unsigned long>(hr)) + "}");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);

    std::wstring text;
    bool nullText = false;
    VARIANT_BOOL send = VARIANT_TRUE;
    VARIANT_BOOL keep = VARIANT_TRUE;
    bool ownWindow = false;
    bool holdWindow = false;
    bool holdLock = false;
    bool asEvent = false;
    bool activate = true;
    bool haveText = false;
    bool nested = false;
    std::wstring callingName;
    std::wstring nestedName;
    POINT windowAt{700, 560};
    long calls = 1;
    DWORD holdMs = INFINITE;
    std::wstring readyName;
    std::wstring goName;
    for (int i = 1; i < argc; ++i)
    {
        const std::wstring arg = argv[i];
        if (arg == L"--text" && i + 1 < argc)
        {
            text = argv[++i];
            haveText = true;
        }
        else if (arg == L"--text-file" && i + 1 < argc)
        {
            haveText = true;
            if (!ReadUtf8File(argv[++i], text))
            {
                Print("{\"error\":\"cannot read the text file\"}");
                return 2;
            }
        }
        else if (arg == L"--repeat" && i + 2 < argc)
        {
            const auto code = static_cast<wchar_t>(std::wcstoul(argv[i + 1], nullptr, 0));
            text.assign(std::wcstoul(argv[i + 2], nullptr, 0), code);
            haveText = true;
            i += 2;
        }
        else if (arg == L"--null")
            nullText = true;
        else if (arg == L"--send" && i + 1 < argc)
            send = static_cast<VARIANT_BOOL>(std::wcstol(argv[++i], nullptr, 0));
        else if (arg == L"--keep" && i + 1 < argc)
            keep = static_cast<VARIANT_BOOL>(std::wcstol(argv[++i], nullptr, 0));
        else if (arg == L"--own-window")
            ownWindow = true;
        else if (arg == L"--hold-window")
            holdWindow = true;
        else if (arg == L"--hold-lock")
            holdLock = true;
        else if (arg == L"--as-event")
            asEvent = true;
        else if (arg == L"--no-activate")
            activate = false;
        else if (arg == L"--calling-event" && i + 1 < argc)
            callingName = argv[++i];
        else if (arg == L"--nested" && i + 1 < argc)
        {
            nested = true;
            g_nested.text = argv[++i];
        }
        else if (arg == L"--nested-event" && i + 1 < argc)
            nestedName = argv[++i];
        else if (arg == L"--window-at" && i + 2 < argc)
        {
            windowAt = {std::wcstol(argv[i + 1], nullptr, 0), std::wcstol(argv[i + 2], nullptr, 0)};
            i += 2;
        }
        else if (arg == L"--calls" && i + 1 < argc)
            calls = std::wcstol(argv[++i], nullptr, 0);
        else if (arg == L"--hold-ms" && i + 1 < argc)
            holdMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 0));
        else if (arg == L"--ready-event" && i + 1 < argc)
            readyName = argv[++i];
        else if (arg == L"--go-event" && i + 1 < argc)
            goName = argv[++i];
        else
        {
            Print("{\"error\":\"bad arguments\"}");
            return 2;
        }
    }

    const common::UniqueHandle ready = NamedEvent(readyName);
    if (holdLock)
    {
        if (asEvent)
            return HoldNameAsEvent(ready.get(), goName, holdMs);
        return HoldLock(ready.get(), goName, holdMs, haveText ? &text : nullptr, send, keep);
    }
    if (holdWindow)
    {
        const HWND own = OpenOwnWindow(windowAt, activate);
        if (ready)
            ::SetEvent(ready.get());
        MSG msg;
        while (::IsWindow(own) && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        return 0;
    }

    common::ComPtr<_Class1> sender;
    const HRESULT created =
        ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1, sender.put_void());
    if (FAILED(created))
    {
        Print("{\"create\":" + Hex(static_cast<unsigned long>(created)) + "}");
        return 3;
    }

    const HWND own = ownWindow ? OpenOwnWindow(windowAt) : nullptr;
    const common::UniqueHandle go = NamedEvent(goName);
    if (ready)
        ::SetEvent(ready.get());
    if (go && ::WaitForSingleObject(go.get(), 60000) != WAIT_OBJECT_0)
    {
        Print("{\"error\":\"the go event was never set\"}");
        return 4;
    }
    const HWND before = ::GetForegroundWindow();

    const common::UniqueHandle calling = NamedEvent(callingName);
    const common::UniqueHandle nestedDone = NamedEvent(nestedName);
    common::Bstr command(text);
    BSTR argument = nullText ? nullptr : command.get();
    HRESULT hr = S_OK;
    std::string each;
    std::string error;
    // The window answers the message only when its thread looks at its queue: inside the first call's waits.
    std::thread nestedCaller;
    if (nested && own)
    {
        g_nested.sender = sender.get();
        g_nested.done = nestedDone.get();
        nestedCaller = std::thread([own] { ::SendMessageW(own, kNestedCall, 0, 0); });
    }
    if (calling)
        ::SetEvent(calling.get());
    for (long call = 0; call < calls; ++call)
    {
        const HRESULT result = CallSlot7(sender.get(), &argument, &send, &keep);
        if (SUCCEEDED(hr) && FAILED(result))
            error = ErrorObject(sender.get());
        if (SUCCEEDED(hr))
            hr = result;
        each += (each.empty() ? "" : ",") + Handle(::GetForegroundWindow());
    }

    if (own)
        Pump(100);
    if (nestedCaller.joinable())
        nestedCaller.join();
    const HWND after = ::GetForegroundWindow();
    Print("{\"create\":" + Hex(static_cast<unsigned long>(created)) +
          ",\"hr\":" + Hex(static_cast<unsigned long>(hr)) + ",\"own\":" + Handle(own) +
          ",\"foreground_before\":" + Handle(before) + ",\"foreground_after\":" + Handle(after) +
          ",\"foreground_each\":[" + each + "],\"acp\":" + std::to_string(::GetACP()) +
          ",\"length\":" + std::to_string(nullText ? 0 : text.size()) +
          ",\"untouched\":" + (argument == (nullText ? nullptr : command.get()) ? "true" : "false") + error +
          NestedResult() + "}");
    g_nested.sender = nullptr;
    sender.reset();
    if (own)
        ::DestroyWindow(own);
    return 0;
}
