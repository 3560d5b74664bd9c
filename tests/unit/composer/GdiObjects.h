// The count of GDI objects a process holds, for the tests that check nothing is left behind.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <cstdint>

namespace vestrel::testing
{

// The GDI objects of this process. The system counts them for GetGuiResources; where that answers nothing
// (Wine), the process's own GDI handle table, which Wine keeps where the system keeps it, is counted.
inline int GdiObjects()
{
    if (const DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(count);
    struct Entry // one entry of Wine's table, as its ntgdi.h lays it out
    {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint16_t unique;
        std::uint8_t type;
        std::uint8_t flags;
        std::uint64_t userPointer;
    };
    static_assert(sizeof(Entry) == 24, "the table's entries are 24 bytes");
    constexpr size_t kGdiSharedHandleTable = 0x94; // its place in a 32-bit process environment block
    constexpr int kHandles = 0x10000;
    using QueryFunction = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryFunction>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION process{};
    if (!query ||
        query(::GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process, nullptr) != 0)
        return -1;
    const auto* environment = reinterpret_cast<const BYTE*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const Entry* const*>(environment + kGdiSharedHandleTable);
    if (!table)
        return -1;
    int count = 0;
    for (int i = 0; i < kHandles; ++i)
        count += table[i].type != 0 ? 1 : 0;
    return count;
}

} // namespace vestrel::testing
