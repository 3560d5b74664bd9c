// HRESULTs as the currency of errors: early returns, the boundary where exceptions become results, and the
// system's description of a result for the user.
#pragma once

#include <windows.h>

#include <cwchar>
#include <new>
#include <string>

// Returns the HRESULT of an expression from the enclosing function when it failed.
#define RETURN_IF_FAILED(expr)                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        const HRESULT hrCheck_ = (expr);                                                                     \
        if (FAILED(hrCheck_))                                                                                \
            return hrCheck_;                                                                                 \
    } while (0)

// Ends a try block at a COM boundary: whatever was thrown becomes the function's HRESULT.
//     try { return DoTheWork(); }
//     CATCH_RETURN()
#define CATCH_RETURN()                                                                                       \
    catch (...)                                                                                              \
    {                                                                                                        \
        return ::common::HresultFromCaughtException();                                                       \
    }

namespace common
{

// The HRESULT for the exception being handled; call inside a catch block only.
inline HRESULT HresultFromCaughtException() noexcept
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

// An HRESULT as its number is written for the user: "0x80040154".
inline std::wstring HresultNumber(HRESULT hr)
{
    wchar_t number[16] = {};
    std::swprintf(number, 16, L"0x%08X", static_cast<unsigned>(hr));
    return number;
}

// Runs the work of a COM method, the last part of its one shape (check the pointers, do the work, turn
// anything thrown into an HRESULT): nothing unwinds into the caller.
//     return common::Guarded([&]() -> HRESULT { return DoTheWork(); });
template <class Work> HRESULT Guarded(Work&& work) noexcept
{
    try
    {
        return work();
    }
    CATCH_RETURN()
}

// The text of an HRESULT as the system describes it, without the trailing line break.
inline std::wstring DescribeHresult(HRESULT hr)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

// An HRESULT as the messages write it: its number and, when there is one, its description
// ("0x80040154: Class not registered").
inline std::wstring HresultText(HRESULT hr, const std::wstring& description)
{
    return description.empty() ? HresultNumber(hr) : HresultNumber(hr) + L": " + description;
}

} // namespace common
