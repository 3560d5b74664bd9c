#include "RunFolder.h"

#include "Unique.h"

#include <bcrypt.h>

#include <cwctype>

namespace installer
{
namespace
{

constexpr const wchar_t* kRunFolderStem = L"Vestrel-";
constexpr size_t kRandomBytes = 8;

using UniqueFind = common::Unique<HANDLE, ::FindClose, common::InvalidFileHandle>;

bool IsLink(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Deletes one file a run put in its folder, unless it is a link; what is in use goes at the next restart.
void RemoveRunFile(const std::wstring& folder, const wchar_t* name)
{
    const std::wstring path = folder + L"\\" + name;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || IsLink(attributes) ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!::DeleteFileW(path.c_str()))
        DeleteAtRestart(path);
}

} // namespace

HRESULT SystemRandom(void*, BYTE* bytes, ULONG size)
{
    const NTSTATUS status = ::BCryptGenRandom(nullptr, bytes, size, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return status >= 0 ? S_OK : HRESULT_FROM_NT(status);
}

HRESULT MakeRunFolder(const std::wstring& parent, std::wstring& folder, RandomSource random, void* context)
{
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    HRESULT last = HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
    for (int attempt = 0; attempt < kRunFolderAttempts; ++attempt)
    {
        BYTE bytes[kRandomBytes] = {};
        if (const HRESULT hr = random(context, bytes, kRandomBytes); FAILED(hr))
            return hr;
        std::wstring name = kRunFolderStem;
        for (const BYTE byte : bytes)
        {
            name += kDigits[byte >> 4];
            name += kDigits[byte & 0xF];
        }
        const std::wstring path = parent + name;
        // Fails with ERROR_ALREADY_EXISTS whatever holds the name, and never follows a link there.
        if (::CreateDirectoryW(path.c_str(), nullptr))
        {
            folder = path;
            DeleteAtRestart(path);
            return S_OK;
        }
        const DWORD error = ::GetLastError();
        last = HRESULT_FROM_WIN32(error);
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            return last;
    }
    return last;
}

bool IsRunFolderName(const std::wstring& name)
{
    const std::wstring stem = kRunFolderStem;
    if (name.size() != stem.size() + 2 * kRandomBytes || name.compare(0, stem.size(), stem) != 0)
        return false;
    for (size_t i = stem.size(); i < name.size(); ++i)
        if (!std::iswxdigit(name[i]))
            return false;
    return true;
}

void DeleteAtRestart(const std::wstring& path)
{
    // Only an administrator may: for anyone else the call fails, and the next run is what removes it.
    ::MoveFileExW(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void RemoveLeftRunFolders(const std::wstring& parent, const std::wstring& except)
{
    WIN32_FIND_DATAW found{};
    UniqueFind find(::FindFirstFileExW((parent + kRunFolderStem + L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchLimitToDirectories, nullptr, 0));
    if (!find)
        return;
    do
    {
        const std::wstring folder = parent + found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || IsLink(found.dwFileAttributes) ||
            !IsRunFolderName(found.cFileName) || ::lstrcmpiW(folder.c_str(), except.c_str()) == 0)
            continue;
        RemoveRunFile(folder, kRunRemover);
        RemoveRunFile(folder, kRunFinisher);
        if (!::RemoveDirectoryW(folder.c_str()))
            DeleteAtRestart(folder);
    } while (::FindNextFileW(find.get(), &found));
}

std::wstring TempFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    return length && length <= MAX_PATH ? std::wstring(temp, length) : std::wstring();
}

} // namespace installer
