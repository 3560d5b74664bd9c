/*
 * Writes registry values so that a series of writes can be taken back as a whole, and deletes keys
 * together with the parents they leave empty. Write records in m_earlier each key it creates or
 * the value it is about to replace, and Undo walks that list backwards. The destructor undoes
 * whatever is still recorded, so a caller must call Keep once all its writes have succeeded.
 */
#include "RegistryChange.h"

#include "Errors.h"
#include "Unique.h"

using common::UniqueRegKey;

namespace kestrow
{

namespace
{

bool IsGone(LSTATUS status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

std::wstring ParentOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// A key that holds neither a value nor a subkey.
bool IsEmptyKey(HKEY base, const std::wstring& path)
{
    UniqueRegKey key;
    // A key that cannot be opened counts as not empty, which keeps it from being deleted and ends
    // the climb in DeleteKeysAndEmptyParents.
    if (::RegOpenKeyExW(base, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    return subkeys == 0 && values == 0;
}

} // namespace

RegistryChange::~RegistryChange()
{
    Undo();
}

HRESULT RegistryChange::CreateKeyPath(const std::wstring& path, HKEY* key)
{
    // One level at a time, so that every key the write makes is known and an undo can take exactly those
    // away.
    for (size_t end = path.find(L'\\');; end = path.find(L'\\', end + 1))
    {
        const std::wstring level = path.substr(0, end);
        UniqueRegKey opened;
        DWORD disposition = 0;
        const LSTATUS status =
            ::RegCreateKeyExW(m_base, level.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, opened.put(), &disposition);
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
        // Recorded before the next level is tried, so a path that fails halfway is still undone.
        if (disposition == REG_CREATED_NEW_KEY)
        {
            Earlier made;
            made.key = level;
            made.createdKey = true;
            m_earlier.push_back(std::move(made));
        }
        if (end == std::wstring::npos)
        {
            *key = opened.release();
            return S_OK;
        }
    }
}

HRESULT RegistryChange::Write(const RegistryValue& value)
{
    const size_t before = m_earlier.size();
    UniqueRegKey key;
    RETURN_IF_FAILED(CreateKeyPath(value.key, key.put()));
    // A longer list means the path's last key is new as well, so no value needs noting: deleting
    // the key takes its value along.
    if (m_earlier.size() == before)
    {
        // The key was there: note the value it holds, or that it holds none.
        Earlier earlier;
        earlier.key = value.key;
        earlier.name = value.name;
        DWORD size = 0;
        LSTATUS status =
            ::RegQueryValueExW(key.get(), value.name.c_str(), nullptr, &earlier.type, nullptr, &size);
        if (status == ERROR_SUCCESS)
        {
            earlier.data.resize(size);
            status = ::RegQueryValueExW(key.get(), value.name.c_str(), nullptr, &earlier.type,
                                        earlier.data.empty() ? nullptr : earlier.data.data(), &size);
            if (status != ERROR_SUCCESS)
                return HRESULT_FROM_WIN32(status);
            // The second query reports the size actually read, which may be smaller if the value
            // changed in between.
            earlier.data.resize(size);
            earlier.hadValue = true;
        }
        else if (!IsGone(status))
            return HRESULT_FROM_WIN32(status);
        // Noted before the value is set, so no change is made without a way back.
        m_earlier.push_back(std::move(earlier));
    }
    // The size is in bytes and includes the terminating null: "1.0" is stored as 8 bytes.
    const LSTATUS status = ::RegSetValueExW(key.get(), value.name.c_str(), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(value.data.c_str()),
                                            static_cast<DWORD>((value.data.size() + 1) * sizeof(wchar_t)));
    return HRESULT_FROM_WIN32(status);
}

void RegistryChange::Keep()
{
    m_earlier.clear();
}

void RegistryChange::Undo()
{
    // Newest first: a value goes back before its key is considered, a subkey goes before its parent.
    for (auto it = m_earlier.rbegin(); it != m_earlier.rend(); ++it)
    {
        if (it->createdKey)
        {
            // Not the whole tree: anything another writer put into the key meanwhile keeps it.
            ::RegDeleteKeyW(m_base, it->key.c_str());
            continue;
        }
        UniqueRegKey key;
        if (::RegOpenKeyExW(m_base, it->key.c_str(), 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
            continue;
        // The original type and raw bytes go back, so a value that was not REG_SZ regains its own
        // type.
        if (it->hadValue)
            ::RegSetValueExW(key.get(), it->name.c_str(), 0, it->type,
                             it->data.empty() ? nullptr : it->data.data(),
                             static_cast<DWORD>(it->data.size()));
        else
            ::RegDeleteValueW(key.get(), it->name.c_str());
    }
    m_earlier.clear();
}

HRESULT DeleteKeysAndEmptyParents(HKEY base, const std::vector<std::wstring>& keys,
                                  const std::wstring& keepFrom)
{
    HRESULT result = S_OK;
    for (const std::wstring& key : keys)
    {
        const LSTATUS status = ::RegDeleteTreeW(base, key.c_str());
        // Keeps the first failure but goes on, so one stubborn key does not leave the others
        // behind.
        if (status != ERROR_SUCCESS && !IsGone(status) && SUCCEEDED(result))
            result = HRESULT_FROM_WIN32(status);
    }
    // A second pass, because a parent shared by several keys is empty only after all of them are
    // gone.
    for (const std::wstring& key : keys)
    {
        // The stop is judged by length, so each key must lie below keepFrom. With Software as
        // keepFrom, Software\Classes may go if empty, but Software itself, being no longer than
        // keepFrom, ends the loop.
        for (std::wstring parent = ParentOf(key); parent.size() > keepFrom.size() && IsEmptyKey(base, parent);
             parent = ParentOf(parent))
            ::RegDeleteKeyW(base, parent.c_str());
    }
    return result;
}

} // namespace kestrow
