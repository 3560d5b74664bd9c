#include "StartupFailure.h"

#include "Codes.h"
#include "Errors.h"
#include "PictureFiles.h"
#include "Unique.h"

#include <algorithm>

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

// What brings back a sound Kestrow.dll beside the program: the setup and the zip both carry it, and the
// manifest finds it there with nothing registered.
constexpr const wchar_t* kReinstall = L"To fix this, reinstall Vestrel (or unzip it again).";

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

// The longest path the system takes, without the terminating null.
constexpr size_t kLongestPath = MAX_PATH - 1;

std::wstring SenderPath(const std::wstring& folder)
{
    return folder + L"\\" + kSenderFile;
}

// How much the longest of the program's files beside it adds to its folder's path.
size_t LongestFileBelowFolder()
{
    const std::wstring folder = L"C:";
    const size_t picture = EmoticonPath(folder, kEmoticonCount).size();
    return std::max(SenderPath(folder).size(), picture) - folder.size();
}

} // namespace

SenderFile ExamineSenderFile(const std::wstring& folder)
{
    const std::wstring path = SenderPath(folder);
    if (path.size() > kLongestPath)
        return SenderFile::PathTooLong;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return SenderFile::Missing;
    // The system gives a file that is no library (a text file, one cut short) an error of its own choosing,
    // "Access denied" among them, so the file is tried here the way COM loads a server: a library, its
    // dependencies looked for beside it, with the entry point that hands out its classes.
    const common::UniqueModule library(
        ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!library || !::GetProcAddress(library.get(), "DllGetClassObject"))
        return SenderFile::Damaged;
    return SenderFile::Present;
}

size_t LongestProgramFolder()
{
    return kLongestPath - LongestFileBelowFolder();
}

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

std::wstring SenderCreationFailureText(HRESULT hr, const std::wstring& folder, SenderFile file)
{
    const std::wstring head = L"The conversation sender could not be created, so Vestrel cannot start.\r\n";
    switch (file)
    {
    case SenderFile::PathTooLong:
        // Putting the file back or registering it would not help: only a shorter path does. The path itself
        // stays out: a line that long, without a space to break at, would be wider than the screen.
        return head + L"The path of Vestrel's folder is too long (" + std::to_wstring(folder.size()) +
               L" characters) for Windows to load " + kSenderFile + L" from it.\r\n\r\n" +
               L"To fix this, move the folder to a path of at most " +
               std::to_wstring(LongestProgramFolder()) + L" characters.";
    case SenderFile::Missing:
        // Nothing needs registering for the program to find its sender beside it: only the file helps.
        return head + kSenderFile + L" is not in Vestrel's folder, " + folder + L"\r\n\r\n" + kReinstall;
    case SenderFile::Damaged:
        // Registering a file that does not load would fail too: only a sound copy helps. The number comes
        // last, for whoever is asked for help, without the system's words for it: what it gives a file that
        // is no library ("Access is denied", among others) points at a cause that is not the one.
        return head + kSenderFile + L" could not be loaded from Vestrel's folder, " + folder + L"\r\n" +
               L"The file may be damaged. " + kReinstall + L"\r\n\r\n" + L"Error " +
               common::HresultNumber(hr);
    case SenderFile::Present: break;
    }
    return head + L"Error " + common::HresultText(hr, DescribeCreationError(hr)) + L"\r\n\r\n" + kHowToFix;
}

std::wstring StartupFailureText(HRESULT hr)
{
    // A failure that left no error of its own (a window whose creation its procedure refused) is unspecified.
    if (SUCCEEDED(hr))
        hr = E_FAIL;
    return L"Vestrel could not start.\r\nError " + common::HresultText(hr, common::DescribeHresult(hr));
}

} // namespace vestrel
