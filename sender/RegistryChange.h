// Registry values written as one change that can be undone, and keys removed with the parents they leave
// empty.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrow
{

// One string value: the key's path below the base key, the value's name (empty for the key's default value)
// and its text.
struct RegistryValue
{
    std::wstring key;
    std::wstring name;
    std::wstring data;
};

// Writes string values below one base key, noting first what each replaces: the earlier value, or that the
// value or any key on its path did not exist. Undo puts all of it back, newest first; a change that is
// neither kept nor undone undoes itself when it goes.
class RegistryChange
{
  public:
    explicit RegistryChange(HKEY base) : m_base(base) {}
    RegistryChange(const RegistryChange&) = delete;
    RegistryChange& operator=(const RegistryChange&) = delete;
    ~RegistryChange();

    HRESULT Write(const RegistryValue& value);
    // Leaves what was written in place.
    void Keep();
    // Puts back what the writes replaced and removes the keys they made.
    void Undo();

  private:
    // What a write replaced: the value as it was (if there was one), or the key the write made.
    struct Earlier
    {
        std::wstring key;
        std::wstring name;
        bool createdKey = false;
        bool hadValue = false;
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
    };

    HRESULT CreateKeyPath(const std::wstring& path, HKEY* key);

    HKEY m_base;
    std::vector<Earlier> m_earlier;
};

// Removes each key (with its subkeys), then every parent key that is left empty, up to but not including the
// key at keepFrom (a path below base that holds every key given). A key already gone counts as removed.
HRESULT DeleteKeysAndEmptyParents(HKEY base, const std::vector<std::wstring>& keys,
                                  const std::wstring& keepFrom);

} // namespace kestrow
