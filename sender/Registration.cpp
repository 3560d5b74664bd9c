#include "Registration.h"

#include "RegistryChange.h"
#include "Talbrook.h"
#include "Errors.h"
#include "Unique.h"

#include <string>
#include <vector>

using common::ComPtr;

namespace kestrow
{

namespace
{

// One value of the registration. In keys and data, {clsid}, {iid} and {libid} stand for the identifiers of
// the class, the interface and the type library, {path} for the DLL's path. An empty valueName is the
// key's default value. Keys are below the classes key of the root.
struct RegistryRow
{
    const wchar_t* key;
    const wchar_t* valueName;
    const wchar_t* data;
};

// Parents come before their children, so that removing the keys in reverse order empties a key before it
// goes. The type library's and the interface's keys are the ones the system's type-library registration
// writes (the interface is marshalled by the automation marshaller); writing them from this table lets the
// same rows serve both roots and a failed registration put them back.
constexpr RegistryRow kRows[] = {
    {L"CLSID\\{clsid}", L"", L"Class1"},
    {L"CLSID\\{clsid}\\InprocServer32", L"", L"{path}"},
    {L"CLSID\\{clsid}\\InprocServer32", L"ThreadingModel", L"Apartment"},
    {L"CLSID\\{clsid}\\ProgID", L"", L"Talbrook.Class1"},
    {L"CLSID\\{clsid}\\VersionIndependentProgID", L"", L"Talbrook.Class1"},
    {L"CLSID\\{clsid}\\TypeLib", L"", L"{libid}"},
    {L"CLSID\\{clsid}\\Version", L"", L"1.0"},
    {L"Talbrook.Class1", L"", L"Class1"},
    {L"Talbrook.Class1\\CLSID", L"", L"{clsid}"},
    {L"TypeLib\\{libid}\\8.0", L"", L"Talbrook"},
    {L"TypeLib\\{libid}\\8.0\\FLAGS", L"", L"0"},
    {L"TypeLib\\{libid}\\8.0\\0\\win32", L"", L"{path}"},
    {L"Interface\\{iid}", L"", L"_Class1"},
    {L"Interface\\{iid}\\ProxyStubClsid", L"", L"{00020424-0000-0000-C000-000000000046}"},
    {L"Interface\\{iid}\\ProxyStubClsid32", L"", L"{00020424-0000-0000-C000-000000000046}"},
    {L"Interface\\{iid}\\TypeLib", L"", L"{libid}"},
    {L"Interface\\{iid}\\TypeLib", L"Version", L"8.0"},
};

// The classes key of either root, below the root's own key; emptied parents are removed up to kKeepFrom.
constexpr const wchar_t* kClassesKey = L"Software\\Classes\\";
constexpr const wchar_t* kKeepFrom = L"Software";

HKEY BaseOf(RegistrationRoot root)
{
    return root == RegistrationRoot::User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

std::wstring GuidText(REFGUID guid)
{
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, ARRAYSIZE(text));
    return text;
}

// Replaces the placeholders of one table entry.
std::wstring Expand(const wchar_t* pattern, const std::wstring& modulePath)
{
    static const std::wstring clsid = GuidText(CLSID_Class1);
    static const std::wstring iid = GuidText(IID__Class1);
    static const std::wstring libid = GuidText(LIBID_Talbrook);
    std::wstring text = pattern;
    const struct
    {
        const wchar_t* name;
        const std::wstring& value;
    } placeholders[] = {{L"{clsid}", clsid}, {L"{iid}", iid}, {L"{libid}", libid}, {L"{path}", modulePath}};
    for (const auto& placeholder : placeholders)
    {
        const std::wstring name = placeholder.name;
        for (size_t at = text.find(name); at != std::wstring::npos;
             at = text.find(name, at + placeholder.value.size()))
            text.replace(at, name.size(), placeholder.value);
    }
    return text;
}

} // namespace

HRESULT RegisterServer(RegistrationRoot root, const wchar_t* modulePath)
{
    if (!modulePath)
        return E_POINTER;
    if (!*modulePath)
        return E_INVALIDARG;
    // The registration points COM at this file for the type library: it must load from there before anything
    // is written (a path too long for the type-library loader fails here).
    {
        ComPtr<ITypeLib> library;
        RETURN_IF_FAILED(::LoadTypeLibEx(modulePath, REGKIND_NONE, library.put()));
    }
    RegistryChange change(BaseOf(root));
    for (const RegistryRow& row : kRows)
        RETURN_IF_FAILED(change.Write(
            {kClassesKey + Expand(row.key, modulePath), row.valueName, Expand(row.data, modulePath)}));
    change.Keep();
    return S_OK;
}

HRESULT UnregisterServer(RegistrationRoot root)
{
    std::vector<std::wstring> keys;
    for (size_t i = ARRAYSIZE(kRows); i-- > 0;)
    {
        std::wstring key = kClassesKey + Expand(kRows[i].key, std::wstring());
        if (keys.empty() || keys.back() != key)
            keys.push_back(std::move(key));
    }
    return DeleteKeysAndEmptyParents(BaseOf(root), keys, kKeepFrom);
}

HRESULT RootFromInstallCommand(const wchar_t* commandLine, RegistrationRoot* root)
{
    if (!root)
        return E_POINTER;
    if (!commandLine || !*commandLine)
        *root = RegistrationRoot::Machine;
    else if (::CompareStringOrdinal(commandLine, -1, L"user", -1, TRUE) == CSTR_EQUAL)
        *root = RegistrationRoot::User;
    else
        return E_INVALIDARG;
    return S_OK;
}

} // namespace kestrow
