// What the tests of the sender on the system's own desktop share: send locks of their own, events, and the
// properties a window carries (in which the conversation window's mark is kept).
#pragma once

#include "Unique.h"

#include <windows.h>

#include <string>

namespace kestrow::testing
{

// A lock name of this test's own, so that no other program's send meets it.
inline std::wstring TestLockName()
{
    static int count = 0;
    return L"Local\\KestrowTests.SendLock." + std::to_wstring(::GetCurrentProcessId()) + L"." +
           std::to_wstring(++count);
}

// An unnamed manual-reset event, not set.
inline common::UniqueHandle NewEvent()
{
    return common::UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

// A count of the properties whose names begin with a prefix, as EnumPropsExW walks them.
struct PropertyCount
{
    const std::wstring* prefix;
    int found;
};

inline BOOL CALLBACK CountPropertyNamedAfter(HWND, LPWSTR name, HANDLE, ULONG_PTR data)
{
    auto* count = reinterpret_cast<PropertyCount*>(data);
    // A property named by an atom alone has no string to compare.
    if (!IS_INTRESOURCE(name) && std::wstring(name).rfind(*count->prefix, 0) == 0)
        ++count->found;
    return TRUE;
}

// How many properties a window carries whose names begin with a prefix: the sender names its own after its
// lock, and the system may keep properties of its own on a window.
inline int PropertiesNamedAfter(HWND hwnd, const std::wstring& prefix)
{
    PropertyCount count{&prefix, 0};
    ::EnumPropsExW(hwnd, CountPropertyNamedAfter, reinterpret_cast<LPARAM>(&count));
    return count.found;
}

} // namespace kestrow::testing
