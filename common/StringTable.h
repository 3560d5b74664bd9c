// The strings of a module's string table.
#pragma once

#include <windows.h>

#include <string>

namespace common
{

// A string of a module's string table, read where the table holds it; empty when there is none.
inline std::wstring LoadStringResource(HINSTANCE instance, UINT id)
{
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

} // namespace common
