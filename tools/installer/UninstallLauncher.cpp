// Uninstall.exe: what users and scripts run to remove Vestrel. It runs the setup's uninstaller beside it in
// place and waits for it, so that its exit code is the uninstaller's: non-zero whenever Vestrel stays
// installed (running, or the user cancelled). An uninstaller started on its own would hand the work to a copy
// of itself and end at once with success, whatever the copy then did.
//
// A running program's file cannot be deleted, so once the uninstaller has removed everything else, a copy of
// this program in the temporary folder waits for this one to end, then deletes Uninstall.exe, the folder when
// it is empty, and last the entry in the installed programs.
//
// Built with VESTREL_UNINSTALLER (this program's file name), VESTREL_REMOVER (the uninstaller's),
// VESTREL_LAUNCHED_SWITCH (what tells the uninstaller that this program removes the rest) and
// VESTREL_UNINSTALL_KEY (the entry, under HKEY_CURRENT_USER).
#include "ModulePath.h"
#include "Unique.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace
{

constexpr const wchar_t* kFinishSwitch = L"--finish";
// How long the copy waits for this program to end, and then for its file to be free.
constexpr DWORD kParentWaitMs = 60000;
constexpr int kDeleteAttempts = 50;
constexpr DWORD kDeletePauseMs = 100;

// The running program's file, or empty when the system cannot tell.
std::wstring OwnPath()
{
    std::wstring path;
    return SUCCEEDED(common::ModulePath(nullptr, path)) ? path : std::wstring();
}

// The command line after the program's own name, as it was given.
std::wstring Arguments()
{
    const wchar_t* line = ::GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line)
        if (*line == L'"')
            quoted = !quoted;
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// Runs a command line and waits for it; its exit code, or ERROR_FILE_NOT_FOUND when it did not start.
DWORD RunAndWait(std::wstring commandLine, const std::wstring& folder)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &process))
        return ERROR_FILE_NOT_FOUND;
    common::UniqueHandle thread(process.hThread);
    common::UniqueHandle child(process.hProcess);
    ::WaitForSingleObject(child.get(), INFINITE);
    DWORD code = ERROR_FILE_NOT_FOUND;
    ::GetExitCodeProcess(child.get(), &code);
    return code;
}

// Deletes a file, waiting while it is still in use; true when it is gone.
bool DeleteWhenFree(const std::wstring& path)
{
    for (int attempt = 0; attempt < kDeleteAttempts; ++attempt)
    {
        if (::DeleteFileW(path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
        ::Sleep(kDeletePauseMs);
    }
    return false;
}

// Deletes a key of HKEY_CURRENT_USER that holds nothing: no subkey and no value.
void DeleteKeyIfEmpty(const wchar_t* key)
{
    common::UniqueRegKey opened;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, opened.put()) != ERROR_SUCCESS)
        return;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LONG read = ::RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                         &values, nullptr, nullptr, nullptr, nullptr);
    opened.reset();
    if (read == ERROR_SUCCESS && subkeys == 0 && values == 0)
        ::RegDeleteKeyW(HKEY_CURRENT_USER, key);
}

// The copy's work: once the program that started it has ended, its file, the folder and the entry go.
int Finish(HANDLE parent, const std::wstring& folder)
{
    ::WaitForSingleObject(parent, kParentWaitMs);
    ::CloseHandle(parent);
    DeleteWhenFree(folder + L"\\" + VESTREL_UNINSTALLER);
    ::RemoveDirectoryW(folder.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, VESTREL_UNINSTALL_KEY);
    const std::wstring key = VESTREL_UNINSTALL_KEY;
    DeleteKeyIfEmpty(key.substr(0, key.find_last_of(L'\\')).c_str());
    // The copy itself goes with the next restart (where the system allows it to a user).
    ::MoveFileExW(OwnPath().c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return 0;
}

// Starts the copy in the temporary folder that finishes the removal once this program has ended.
void StartFinisher(const std::wstring& folder)
{
    wchar_t temp[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH + 1, temp))
        return;
    const std::wstring copy =
        std::wstring(temp) + L"Vestrel-uninstall-" + std::to_wstring(::GetCurrentProcessId()) + L".exe";
    if (!::CopyFileW(OwnPath().c_str(), copy.c_str(), FALSE))
        return;
    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                           SYNCHRONIZE, TRUE, 0))
        return;
    std::wstring commandLine = L"\"" + copy + L"\" " + kFinishSwitch + L" " +
                               std::to_wstring(reinterpret_cast<UINT_PTR>(self)) + L" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, temp, &startup,
                         &process))
    {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    ::CloseHandle(self);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (argv && count == 4 && std::wcscmp(argv[1], kFinishSwitch) == 0)
    {
        const auto parent =
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::wcstoull(argv[2], nullptr, 10)));
        const std::wstring folder = argv[3];
        ::LocalFree(argv);
        return Finish(parent, folder);
    }
    if (argv)
        ::LocalFree(argv);

    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    const std::wstring remover = folder + L"\\" + VESTREL_REMOVER;
    // In place (_?=, last and unquoted): the uninstaller then works in this folder and this program can wait
    // for it.
    const std::wstring arguments = Arguments();
    const DWORD code = RunAndWait(L"\"" + remover + L"\" " + arguments + (arguments.empty() ? L"" : L" ") +
                                      VESTREL_LAUNCHED_SWITCH + L" _?=" + folder,
                                  folder);
    if (code != 0)
        return static_cast<int>(code);
    ::DeleteFileW(remover.c_str());
    StartFinisher(folder);
    return 0;
}
