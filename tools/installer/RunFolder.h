// The folder of one uninstall run in the temporary folder, which holds the copies Uninstall.exe runs: the
// uninstaller it carries, then the copy of itself that finishes the removal.
//
// Its contract:
//   - the folder's name is "Vestrel-" and 16 hexadecimal digits from the system's random source, which no one
//     can know before the run;
//   - it is made so that the call fails when anything already has that name (a file, a folder, a link), and
//     then another name is tried: nothing already in the temporary folder is used, followed or replaced;
//   - everything a run puts there is also given to the system to delete at the next restart, where the system
//     lets a user do that (MoveFileEx, MOVEFILE_DELAY_UNTIL_REBOOT), so that a run killed midway leaves
//     nothing for good;
//   - every later run (an uninstall, a setup) removes what earlier runs left: only folders of that exact form
//     that are no link, and only the two files a run puts there.
#pragma once

#include <windows.h>

#include <string>

namespace installer
{

// The files a run's folder may hold: the uninstaller that Uninstall.exe carries, and its copy of itself.
constexpr const wchar_t* kRunRemover = L"Remove.exe";
constexpr const wchar_t* kRunFinisher = L"Uninstall.exe";

// A source of random bytes; the system's own in the program, a scripted one in tests.
using RandomSource = HRESULT (*)(void* context, BYTE* bytes, ULONG size);
HRESULT SystemRandom(void* context, BYTE* bytes, ULONG size);

// Makes a new run folder below parent (a path ending in a backslash); its path in folder. Tries at most
// kRunFolderAttempts names.
constexpr int kRunFolderAttempts = 64;
HRESULT MakeRunFolder(const std::wstring& parent, std::wstring& folder, RandomSource random = SystemRandom,
                      void* context = nullptr);

// True when name (without a path) has the form of a run folder's name.
bool IsRunFolderName(const std::wstring& name);

// Asks the system to delete the file or empty folder at the next restart, where it lets this user.
void DeleteAtRestart(const std::wstring& path);

// Removes what earlier runs left below parent: the two files in each run folder, then the folder. What
// cannot go now (a copy still running) goes at the next restart. The folder except is left alone.
void RemoveLeftRunFolders(const std::wstring& parent, const std::wstring& except = std::wstring());

// The temporary folder, ending in a backslash; empty when the system names none.
std::wstring TempFolder();

} // namespace installer
