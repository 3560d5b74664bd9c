#include "EmbeddedUninstaller.h"

#include "ModulePath.h"
#include "Unique.h"

#include <vector>

namespace installer
{
namespace
{

// Where the uninstaller sits among the program's resources: raw data of its own number.
constexpr WORD kUninstallerResource = 100;

// Call it straight after the failing call, since a later API call can overwrite the thread's last
// error.
HRESULT LastError()
{
    return HRESULT_FROM_WIN32(::GetLastError());
}

HRESULT ReadWholeFile(const std::wstring& path, std::vector<BYTE>& bytes)
{
    common::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return LastError();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return LastError();
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips the read and succeeds with an empty vector; a short read counts as
    // failure.
    if (!bytes.empty() &&
        (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return E_FAIL;
    return S_OK;
}

} // namespace

HRESULT EmbedUninstaller(const std::wstring& uninstaller, const std::wstring& target)
{
    std::vector<BYTE> bytes;
    if (const HRESULT hr = ReadWholeFile(uninstaller, bytes); FAILED(hr))
        return hr;
    std::wstring self;
    if (const HRESULT hr = common::ModulePath(nullptr, self); FAILED(hr))
        return hr;
    // The work is done on a copy because Windows does not let a running executable's file be
    // written. FALSE lets an existing target be overwritten.
    if (!::CopyFileW(self.c_str(), target.c_str(), FALSE))
        return LastError();
    // FALSE keeps the resources the copy already has.
    const HANDLE update = ::BeginUpdateResourceW(target.c_str(), FALSE);
    if (!update)
        return LastError();
    if (!::UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(kUninstallerResource),
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), bytes.data(),
                           static_cast<DWORD>(bytes.size())))
    {
        // Taken before the update is discarded, as that call may change the last error.
        const HRESULT hr = LastError();
        ::EndUpdateResourceW(update, TRUE);
        return hr;
    }
    // The resource reaches the target file only here, so this result decides success.
    return ::EndUpdateResourceW(update, FALSE) ? S_OK : LastError();
}

HRESULT ExtractUninstaller(const std::wstring& path)
{
    const HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(kUninstallerResource), RT_RCDATA);
    if (!found)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    const HGLOBAL loaded = ::LoadResource(nullptr, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    const DWORD size = ::SizeofResource(nullptr, found);
    if (!data || size == 0)
        return HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND);
    // A new file only: whatever is already at the path stays as it is, and the call fails.
    common::UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return LastError();
    DWORD written = 0;
    if (!::WriteFile(file.get(), data, size, &written, nullptr) || written != size)
    {
        file.reset();
        ::DeleteFileW(path.c_str());
        return E_FAIL;
    }
    return S_OK;
}

} // namespace installer
