// The setup's uninstaller carried inside Uninstall.exe as a resource, so that the install folder holds one
// uninstaller: put in when the package is made (before Uninstall.exe is signed), written out into a run
// folder for each uninstall.
#pragma once

#include <windows.h>

#include <string>

namespace installer
{

// Writes a copy of the running program to target, with the file uninstaller inside it as a resource.
HRESULT EmbedUninstaller(const std::wstring& uninstaller, const std::wstring& target);

// Writes the uninstaller that the running program carries to a new file at path; fails when anything is
// there.
HRESULT ExtractUninstaller(const std::wstring& path);

} // namespace installer
