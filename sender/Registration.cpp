#include "Registration.h"

#include "Talbrook.h"
#include "Unique.h"

#include <string>

using common::ComPtr;
using common::UniqueRegKey;

namespace kestrow
{

namespace
{

// One value to write under HKEY_CLASSES_ROOT. In keys and data, {clsid}, {libid} and {path} stand for the
// class identifier, the type library identifier and the DLL's path. A null valueName is the key's default.
struct RegistryRow
{
    const wchar_t* key;
    const wchar_t* valueName;
    const wchar_t* data;
};

// Parents come before their children, so deleting in reverse order empties a key before it goes.
constexpr RegistryRow kRows[] = {
    {L"CLSID\\{clsid}", nullptr, L"Class1"},
    {L"CLSID\\{clsid}\\InprocServer32", nullptr, L"{path}"},
    {L"CLSID\\{clsid}\\InprocServer32", L"ThreadingModel", L"Apartment"},
    {L"CLSID\\{clsid}\\ProgID", nullptr, L"Talbrook.Class1"},
    {L"CLSID\\{clsid}\\VersionIndependentProgID", nullptr, L"Talbrook.Class1"},
    {L"CLSID\\{clsid}\\TypeLib", nullptr, L"{libid}"},
    {L"CLSID\\{clsid}\\Version", nullptr, L"1.0"},
    {L"Talbrook.Class1", nullptr, L"Class1"},
    {L"Talbrook.Class1\\CLSID", nullptr, L"{clsid}"},
};

// The type library's version and locale, as the IDL declares them.
constexpr WORD kLibraryMajor = 8;
constexpr WORD kLibraryMinor = 0;
constexpr LCID kLibraryLocale = 0;

std::wstring GuidText(REFGUID guid)
{
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, ARRAYSIZE(text));
    return text;
}

// Replaces the placeholders of one table entry.
std::wstring Expand(const wchar_t* pattern, const wchar_t* modulePath)
{
    static const std::wstring clsid = GuidText(CLSID_Class1);
    static const std::wstring libid = GuidText(LIBID_Talbrook);
    std::wstring text = pattern;
    const struct
    {
        const wchar_t* name;
        std::wstring value;
    } placeholders[] = {{L"{clsid}", clsid}, {L"{libid}", libid}, {L"{path}", modulePath ? modulePath : L""}};
    for (const auto& placeholder : placeholders)
    {
        const std::wstring name = placeholder.name;
        for (size_t at = text.find(name); at != std::wstring::npos;
             at = text.find(name, at + placeholder.value.size()))
            text.replace(at, name.size(), placeholder.value);
    }
    return text;
}

HRESULT WriteRow(const RegistryRow& row, const wchar_t* modulePath)
{
    const std::wstring key = Expand(row.key, modulePath);
    const std::wstring data = Expand(row.data, modulePath);
    common::UniqueRegKey handle;
    LSTATUS status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_SET_VALUE, nullptr, handle.put(), nullptr);
    if (status != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(status);
    status =
        ::RegSetValueExW(handle.get(), row.valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    return HRESULT_FROM_WIN32(status);
}

bool IsGone(LSTATUS status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

} // namespace

HRESULT RegisterServer(const wchar_t* modulePath)
{
    if (!modulePath)
        return E_POINTER;
    HRESULT hr = S_OK;
    for (const RegistryRow& row : kRows)
    {
        hr = WriteRow(row, modulePath);
        if (FAILED(hr))
            break;
    }
    if (SUCCEEDED(hr))
    {
        // Registering the type library also registers _Class1 for the automation marshaller.
        common::ComPtr<ITypeLib> library;
        hr = ::LoadTypeLibEx(modulePath, REGKIND_NONE, library.put());
        // The function takes a writable string, though it only reads it.
        std::wstring path = modulePath;
        if (SUCCEEDED(hr))
            hr = ::RegisterTypeLib(library.get(), &path[0], nullptr);
    }
    if (FAILED(hr))
        UnregisterServer();
    return hr;
}

HRESULT UnregisterServer()
{
    HRESULT result = S_OK;
    for (size_t i = ARRAYSIZE(kRows); i-- > 0;)
    {
        const std::wstring key = Expand(kRows[i].key, nullptr);
        const LSTATUS status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        if (status != ERROR_SUCCESS && !IsGone(status) && SUCCEEDED(result))
            result = HRESULT_FROM_WIN32(status);
    }
    // A type library that is not registered is already unregistered. The system reports that case with an
    // error of its own choosing, so look for the library's version key first.
    const std::wstring versionKey = L"TypeLib\\" + GuidText(LIBID_Talbrook) + L"\\8.0";
    {
        common::UniqueRegKey version;
        if (IsGone(::RegOpenKeyExW(HKEY_CLASSES_ROOT, versionKey.c_str(), 0, KEY_READ, version.put())))
            return result;
    }
    const HRESULT hr =
        ::UnRegisterTypeLib(LIBID_Talbrook, kLibraryMajor, kLibraryMinor, kLibraryLocale, SYS_WIN32);
    if (FAILED(hr) && SUCCEEDED(result))
        result = hr;
    return result;
}

} // namespace kestrow
