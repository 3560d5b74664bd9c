// Start-up benchmark: launches each program the same way, many times, interleaved, and measures the time from
// CreateProcess until the program shows a window and waits idle for input; then reads its private memory and
// closes it. Prints the median of each, the ratio of every program to the first (the floor), and the memory.
//
// Usage: StartupBench.exe [--runs N] [--target RATIO] [--memory KIB] FLOOR.exe PROGRAM.exe [MORE.exe ...]
// With --target, the ratio of PROGRAM to the floor is held against that aim ("met" or "not met"); without
// one the ratio is only a figure, as it is against a floor that is the platform's own cost of the work. With
// --memory the private memory of PROGRAM is also held against the floor's (within KIB).
#include <windows.h>
#include "BenchClock.h"
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace
{

struct Sample
{
    double milliseconds = 0;
    SIZE_T privateBytes = 0;
    SIZE_T workingSet = 0;
};

struct VisibleWindowSearch
{
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<VisibleWindowSearch*>(lParam);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hwnd, &processId);
    if (processId == search->processId && ::IsWindowVisible(hwnd))
    {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindowOf(DWORD processId)
{
    VisibleWindowSearch search{processId, nullptr};
    ::EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// One launch: from CreateProcess until a visible window and an idle input queue.
bool Launch(const std::wstring& program, Sample& sample)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    const std::wstring folder = FolderOf(program);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = bench::NowMs();
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", program.c_str(), ::GetLastError());
        return false;
    }
    bool ok = true;
    HWND window = nullptr;
    const double deadline = start + 30000;
    while (!window)
    {
        const DWORD idle = ::WaitForInputIdle(process.hProcess, 50);
        if (idle == WAIT_FAILED || ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        {
            ok = false;
            break;
        }
        if (idle == 0)
            window = VisibleWindowOf(process.dwProcessId);
        if (!window)
        {
            if (bench::NowMs() > deadline)
            {
                ok = false;
                break;
            }
            ::Sleep(1);
        }
    }
    if (ok)
    {
        ::WaitForInputIdle(process.hProcess, 10000);
        sample.milliseconds = bench::NowMs() - start;
        PROCESS_MEMORY_COUNTERS_EX memory{};
        memory.cb = sizeof memory;
        if (::GetProcessMemoryInfo(process.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                   sizeof memory))
        {
            // Private bytes are the committed memory of the process; Wine reports them as the page-file usage
            // and leaves PrivateUsage zero.
            sample.privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
            sample.workingSet = memory.WorkingSetSize;
        }
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    else
        std::fwprintf(stderr, L"%ls showed no window\n", program.c_str());
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ok;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::wstring NameOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int runs = 10;
    double target = -1; // negative: no aim, the ratio is a figure only
    double memoryMargin = -1; // KiB; negative: not checked
    std::vector<std::wstring> programs;
    for (int i = 1; i < argc; ++i)
    {
        if (std::wcscmp(argv[i], L"--runs") == 0 && i + 1 < argc)
            runs = std::max(1, _wtoi(argv[++i]));
        else if (std::wcscmp(argv[i], L"--target") == 0 && i + 1 < argc)
            target = _wtof(argv[++i]);
        else if (std::wcscmp(argv[i], L"--memory") == 0 && i + 1 < argc)
            memoryMargin = _wtof(argv[++i]);
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() < 2)
    {
        std::fwprintf(stderr, L"usage: StartupBench [--runs N] FLOOR.exe PROGRAM.exe [MORE.exe ...]\n");
        return 2;
    }

    // One launch of each first, unmeasured, so files and libraries are as warm for the first run as for the
    // rest.
    for (const std::wstring& program : programs)
    {
        Sample warm;
        if (!Launch(program, warm))
            return 1;
    }
    std::vector<std::vector<double>> times(programs.size());
    std::vector<SIZE_T> memory(programs.size(), 0);
    std::vector<SIZE_T> workingSet(programs.size(), 0);
    for (int run = 0; run < runs; ++run)
        for (size_t p = 0; p < programs.size(); ++p)
        {
            Sample sample;
            if (!Launch(programs[p], sample))
                return 1;
            times[p].push_back(sample.milliseconds);
            memory[p] = std::max(memory[p], sample.privateBytes);
            workingSet[p] = std::max(workingSet[p], sample.workingSet);
        }

    const double floor = Median(times[0]);
    std::wprintf(L"start-up to an idle, shown window: median of %d launches each, interleaved\n", runs);
    for (size_t p = 0; p < programs.size(); ++p)
    {
        const auto [fastest, slowest] = std::minmax_element(times[p].begin(), times[p].end());
        std::wprintf(
            L"  %-20ls %8.1f ms  (%.1f to %.1f)  ratio %.3f  private %.0f KiB  working set %.0f KiB\n",
            NameOf(programs[p]).c_str(), Median(times[p]), *fastest, *slowest, Median(times[p]) / floor,
            static_cast<double>(memory[p]) / 1024.0, static_cast<double>(workingSet[p]) / 1024.0);
    }
    const double ratio = Median(times[1]) / floor;
    if (target >= 0)
        std::wprintf(L"  ratio of %ls to the floor: %.3f (target at most %.2f: %ls)\n",
                     NameOf(programs[1]).c_str(), ratio, target, ratio <= target ? L"met" : L"not met");
    else
        std::wprintf(L"  ratio of %ls to the floor: %.3f\n", NameOf(programs[1]).c_str(), ratio);
    if (memoryMargin >= 0)
    {
        const double more = (static_cast<double>(memory[1]) - static_cast<double>(memory[0])) / 1024.0;
        std::wprintf(L"  private memory of %ls beyond the floor: %.0f KiB (target at most %.0f KiB: %ls)\n",
                     NameOf(programs[1]).c_str(), more, memoryMargin,
                     more <= memoryMargin ? L"met" : L"not met");
    }
    return 0;
}
