// Self-registration of the sender: the class, its ProgID and the type library.
#pragma once

#include <windows.h>

namespace kestrow
{

// Writes the class's keys under HKEY_CLASSES_ROOT for the given DLL path, then registers the type library
// embedded in that file. Registering again overwrites the same values. On a failure nothing is left behind.
HRESULT RegisterServer(const wchar_t* modulePath);

// Removes every key RegisterServer writes and unregisters the type library; what is already gone counts as
// removed.
HRESULT UnregisterServer();

} // namespace kestrow
