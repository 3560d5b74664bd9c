// Self-registration of the sender: the class, its ProgID, the interface and the type library, for every user
// of the machine or for the current user only.
#pragma once

#include <windows.h>

namespace kestrow
{

// Where the registration lives: HKEY_LOCAL_MACHINE\Software\Classes, seen by every user, or
// HKEY_CURRENT_USER\Software\Classes, which needs no administrator rights.
enum class RegistrationRoot
{
    Machine,
    User,
};

// Checks that the type library embedded in the DLL at modulePath loads, then writes the class's, ProgID's,
// interface's and type library's keys for that path. Registering again overwrites the same values. Before
// the first write every check has passed; a write that fails puts back every value and key as it was.
HRESULT RegisterServer(RegistrationRoot root, const wchar_t* modulePath);

// Removes every key RegisterServer writes, then the parent keys that are left empty; what is already gone
// counts as removed.
HRESULT UnregisterServer(RegistrationRoot root);

// The root a DllInstall command line names: "user" (in any letter case) for the current user; an empty or
// missing one for the machine. Anything else is E_INVALIDARG.
HRESULT RootFromInstallCommand(const wchar_t* commandLine, RegistrationRoot* root);

} // namespace kestrow
