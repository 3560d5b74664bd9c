// SendBench: how long SendText takes to post a 32,767-character text, against the floor of a bare loop of
// PostMessageA calls with the same codes into the same demo messenger pane, measured in the same run.
//
// Usage: SendBench [--reps N] [--length N]   (the demo messenger must be running and Kestrow registered)
// Before every measurement the messenger has emptied its queue (it reports how many key messages its pane
// has handled), so each one starts from the same state; the order of the two alternates from round to round.
// A post the queue refuses (a thread's posted-message queue is capped) is retried after a short wait on both
// sides, the way the sender does it.
#include "Talbrook.h"
#include "Unique.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace
{

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

UINT ReceivedCountMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"DemoMessenger.ReceivedKeyMessages");
    return message;
}

unsigned long Received(HWND pane)
{
    DWORD_PTR count = 0;
    ::SendMessageTimeoutW(pane, ReceivedCountMessage(), 0, 0, SMTO_ABORTIFHUNG, 10000, &count);
    return static_cast<unsigned long>(count);
}

// Waits until the pane has handled `expected` key messages; returns the seconds waited, or -1 at the bound.
double WaitForDrain(HWND pane, unsigned long expected, double since)
{
    const double deadline = Now() + 120;
    while (Received(pane) < expected)
    {
        if (Now() > deadline)
            return -1;
        ::Sleep(1);
    }
    return Now() - since;
}

void PostRetrying(HWND pane, UINT message, WPARAM wParam, unsigned long& refusals)
{
    while (!::PostMessageA(pane, message, wParam, 0))
    {
        ++refusals;
        ::Sleep(1);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    int reps = 5;
    size_t length = 32767;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::wstring(argv[i]) == L"--reps")
            reps = std::max(1, static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10)));
        else if (std::wstring(argv[i]) == L"--length")
            length = std::wcstoul(argv[i + 1], nullptr, 10);
    }

    HWND conversation = nullptr;
    for (int attempt = 0; attempt < 400 && !conversation; ++attempt, ::Sleep(50))
        conversation = ::FindWindowA("imwindowclass", nullptr);
    const HWND pane =
        conversation ? ::FindWindowExA(conversation, nullptr, "DirectUIHWND", nullptr) : nullptr;
    if (!pane)
    {
        std::printf("sender bench: no demo messenger conversation window\n");
        return 1;
    }

    common::ComPtr<_Class1> sender;
    const HRESULT created =
        ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1, sender.put_void());
    if (FAILED(created))
    {
        std::printf("sender bench: Class1 cannot be created (0x%08lX); is Kestrow.dll registered?\n",
                    static_cast<unsigned long>(created));
        return 1;
    }

    // A name-like text: letters, codes and the middle dot, every character in the ANSI code page.
    const std::wstring pattern = L"Sam\u00B7$4(!FB):)(brb) xyz\u00B7$12";
    std::wstring text = L"/nick ";
    while (text.size() < length)
        text += pattern;
    text.resize(length);
    std::vector<WPARAM> codes;
    codes.reserve(text.size());
    for (const wchar_t c : text)
    {
        char bytes[2] = {};
        ::WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, 2, nullptr, nullptr);
        codes.push_back(static_cast<WPARAM>(static_cast<unsigned char>(bytes[0])));
    }
    const unsigned long perRound = static_cast<unsigned long>(codes.size() + 2);

    common::Bstr command(text);
    BSTR argument = command.get();
    VARIANT_BOOL send = VARIANT_TRUE;
    VARIANT_BOOL keep = VARIANT_TRUE;

    std::vector<double> sendTimes, floorTimes, sendDrains, floorDrains;
    unsigned long expected = Received(pane);
    unsigned long refusals = 0;
    HRESULT failure = S_OK;
    for (int round = 0; round < reps + 1; ++round)
    {
        for (int half = 0; half < 2; ++half)
        {
            const bool throughSender = (round + half) % 2 == 0;
            const double start = Now();
            if (throughSender)
            {
                const HRESULT hr = sender->SendText(&argument, &send, &keep);
                if (FAILED(hr))
                    failure = hr;
            }
            else
            {
                for (const WPARAM code : codes)
                    PostRetrying(pane, WM_CHAR, code, refusals);
                PostRetrying(pane, WM_KEYDOWN, VK_RETURN, refusals);
                PostRetrying(pane, WM_KEYUP, VK_RETURN, refusals);
            }
            const double posted = Now() - start;
            expected += perRound;
            const double drained = WaitForDrain(pane, expected, start);
            if (drained < 0)
            {
                std::printf("sender bench: the messenger did not take all the messages\n");
                return 1;
            }
            // The first round warms both paths up (the library's first load, the caches) and is not counted.
            if (round == 0)
                continue;
            (throughSender ? sendTimes : floorTimes).push_back(posted);
            (throughSender ? sendDrains : floorDrains).push_back(drained);
        }
    }
    if (FAILED(failure))
    {
        std::printf("sender bench: SendText failed with 0x%08lX\n", static_cast<unsigned long>(failure));
        return 1;
    }

    const double sendMedian = Median(sendTimes);
    const double floorMedian = Median(floorTimes);
    const double ratio = sendMedian / floorMedian;
    std::printf("sender bench: %zu characters + Enter, %d rounds each, medians\n", codes.size(), reps);
    std::printf("  SendText posting:           %8.2f milliseconds\n", sendMedian * 1000);
    std::printf("  PostMessageA floor posting: %8.2f milliseconds\n", floorMedian * 1000);
    std::printf("  ratio SendText / floor:     %8.3f (target <= 1.10) %s\n", ratio,
                ratio <= 1.10 ? "ok" : "OVER");
    std::printf("  until handled: SendText %.2f ms, floor %.2f ms (the messenger's own pace)\n",
                Median(sendDrains) * 1000, Median(floorDrains) * 1000);
    std::printf("  posts refused by a full queue in the floor loop: %lu\n", refusals);
    return 0;
}
