// LoadRounds: the sender loaded and let go again and again, as a host that makes its object on short-lived
// threads does, and what that costs the host's memory.
//
// Usage: LoadRounds [--rounds N]
//   Each round is a thread with an apartment of its own: it makes Class1 through COM, calls SendText with
//   "a", no Enter and the conversation window kept in front, releases the object, and ends its apartment,
//   which lets COM unload Kestrow.dll; then the thread ends. One round runs first, so that what the first
//   load sets up once is counted before; then N rounds (1,000 by default) run and are measured.
// Prints one JSON line:
// {"rounds":N,"failures":F,"first_hr":"0x...","before_kib":B,"after_kib":A,"per_round_kib":P,"loaded":L}
//   failures: the rounds whose creation or call did not succeed (first_hr: the first such result);
//   before_kib, after_kib: the process's private memory after the first round and after the last;
//   loaded: whether Kestrow.dll is still in the process once every round has ended.
#include "Talbrook.h"
#include "Unique.h"

#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace
{

// One round on a thread of its own, as a host's worker thread would make and drop the sender.
HRESULT Round()
{
    HRESULT hr = E_FAIL;
    std::thread round([&hr] {
        const HRESULT began = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(began))
        {
            hr = began;
            return;
        }
        {
            common::ComPtr<_Class1> sender;
            hr = ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1,
                                    sender.put_void());
            if (SUCCEEDED(hr))
            {
                common::Bstr text(std::wstring(L"a"));
                BSTR argument = text.get();
                VARIANT_BOOL send = VARIANT_FALSE;
                VARIANT_BOOL keep = VARIANT_TRUE;
                hr = sender->SendText(&argument, &send, &keep);
            }
        }
        ::CoUninitialize();
    });
    round.join();
    return hr;
}

// The process's private memory: its commit charge, which the system reports as PagefileUsage (and, where it
// fills it in, as PrivateUsage too; Wine leaves that one 0).
double PrivateKib()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                           sizeof counters);
    const SIZE_T bytes =
        counters.PrivateUsage > counters.PagefileUsage ? counters.PrivateUsage : counters.PagefileUsage;
    return static_cast<double>(bytes) / 1024.0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    long rounds = 1000;
    for (int i = 1; i < argc; ++i)
    {
        if (std::wstring(argv[i]) == L"--rounds" && i + 1 < argc)
            rounds = std::wcstol(argv[++i], nullptr, 10);
        else
        {
            std::printf("{\"error\":\"bad arguments\"}\n");
            return 2;
        }
    }

    long failures = 0;
    HRESULT firstFailure = S_OK;
    const auto count = [&](HRESULT hr) {
        if (SUCCEEDED(hr))
            return;
        if (failures++ == 0)
            firstFailure = hr;
    };
    count(Round());
    const double before = PrivateKib();
    for (long round = 0; round < rounds; ++round)
        count(Round());
    const double after = PrivateKib();
    const bool loaded = ::GetModuleHandleW(L"Kestrow.dll") != nullptr;

    std::printf(
        "{\"rounds\":%ld,\"failures\":%ld,\"first_hr\":\"0x%08lX\",\"before_kib\":%.1f,\"after_kib\":%.1f,"
        "\"per_round_kib\":%.3f,\"loaded\":%s}\n",
        rounds, failures, static_cast<unsigned long>(firstFailure), before, after,
        rounds > 0 ? (after - before) / static_cast<double>(rounds) : 0.0, loaded ? "true" : "false");
    std::fflush(stdout);
    return 0;
}
