#include "StartupFailure.h"

#include "Errors.h"
#include "Unique.h"

namespace vestrel
{
namespace
{

// How to put it right, whichever way the program finds the library: beside itself (its manifest declares it),
// or through a registration.
constexpr const wchar_t* kHowToFix =
    L"To fix this, put Kestrow.dll back beside Vestrel.exe, or reinstall Vestrel.\r\n"
    L"If Kestrow.dll is there, register it from the program's folder: \"regsvr32 /n /i:user Kestrow.dll\" "
    L"for yourself, or \"regsvr32 Kestrow.dll\" for every user (as administrator).";

struct KnownError
{
    HRESULT hr;
    const wchar_t* description;
};

// The errors COM gives for a missing or unusable in-process server, in the words the system uses for them
// where it has them; some systems carry no text for them.
constexpr KnownError kKnownErrors[] = {
    {REGDB_E_CLASSNOTREG, L"Class not registered"},
    {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"The system cannot find the file specified."},
    {E_ACCESSDENIED, L"Access is denied."},
    {HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), L"The specified module could not be found."},
};

} // namespace

std::wstring DescribeCreationError(HRESULT hr)
{
    const std::wstring system = common::DescribeHresult(hr);
    if (!system.empty())
        return system;
    for (const KnownError& known : kKnownErrors)
        if (known.hr == hr)
            return known.description;
    return std::wstring();
}

std::wstring SenderCreationFailureText(HRESULT hr)
{
    return L"The conversation sender could not be created, so Vestrel cannot start.\r\nError " +
           common::HresultText(hr, DescribeCreationError(hr)) + L"\r\n\r\n" + kHowToFix;
}

} // namespace vestrel
