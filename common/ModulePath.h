// Where the running program file lies, as the system reports it.
#pragma once

#include <windows.h>

#include <string>

namespace common
{

// The full path of the running program file; empty when the system cannot tell. The path may be longer than
// MAX_PATH: the buffer grows until it fits.
inline std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The folder of a file's path, without a trailing separator; empty for a bare name.
inline std::wstring FolderOf(const std::wstring& path)
{
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

} // namespace common
