// The setup's uninstaller carried inside Uninstall.exe as a resource, so that the install folder holds one
// uninstaller: put in by the setup, written out to the temporary folder for each uninstall.
#pragma once

#include <windows.h>

#include <string>

namespace installer
{

// Writes a copy of the running program to target, with the file uninstaller inside it as a resource.
HRESULT EmbedUninstaller(const std::wstring& uninstaller, const std::wstring& target);

// Writes the uninstaller that the running program carries to the file path.
HRESULT ExtractUninstaller(const std::wstring& path);

} // namespace installer
