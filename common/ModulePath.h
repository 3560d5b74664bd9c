// The path of a module's file, as the system reports it.
#pragma once

#include <windows.h>

#include <string>

namespace common
{

// The full path of a module's file (nullptr: the running program's), however long: the buffer grows until
// the path fits, up to the longest path the system has. On a failure path is left as it was.
inline HRESULT ModulePath(HMODULE module, std::wstring& path)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(module, &buffer[0], static_cast<DWORD>(buffer.size()));
        const DWORD error = ::GetLastError();
        if (length == 0)
            return HRESULT_FROM_WIN32(error);
        if (length < buffer.size())
        {
            buffer.resize(length);
            path = std::move(buffer);
            return S_OK;
        }
        if (buffer.size() >= 32768)
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace common
