// Uninstall.exe: what users and scripts run to remove Vestrel, the one uninstaller in the install folder. It
// carries the setup's uninstaller inside itself (EmbeddedUninstaller), writes it to the temporary folder,
// runs it on the install folder and waits for it, so that its exit code is the uninstaller's: non-zero
// whenever Vestrel stays installed (running, or the user cancelled). An uninstaller started on its own would
// hand the work to a copy of itself and end at once with success, whatever the copy then did.
//
// A running program's file cannot be deleted, so once the uninstaller has removed everything else, a copy of
// this program in the temporary folder waits for this one to end, then deletes Uninstall.exe, the folder when
// it is empty, and last the entry in the installed programs. That copy goes when it ends: it runs holding a
// handle to its own file that deletes the file once the last handle to it closes, which is the copy's own at
// its end.
//
// Switches, besides those it passes on to the uninstaller:
//   --embed <uninstaller> <target>   (the setup) writes a copy of this program carrying that uninstaller
//   --keep-self                      (a later setup, upgrading) leaves this file, the folder and the entry
//   --finish <handle> <folder>       (the copy) finishes the removal once the process of the handle has ended
//
// Built with VESTREL_UNINSTALLER (this program's file name), VESTREL_LAUNCHED_SWITCH (what tells the
// uninstaller that this program removes the rest), VESTREL_EMBED_SWITCH, VESTREL_KEEP_SELF_SWITCH and
// VESTREL_UNINSTALL_KEY (the entry, under HKEY_CURRENT_USER).
#include "EmbeddedUninstaller.h"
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
    return 0;
}

// A file of this run in the temporary folder (ending in .exe), or empty when the system names no such folder.
std::wstring TempFile(const wchar_t* stem)
{
    wchar_t temp[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH + 1, temp))
        return std::wstring();
    return std::wstring(temp) + stem + std::to_wstring(::GetCurrentProcessId()) + L".exe";
}

// Starts the copy in the temporary folder that finishes the removal once this program has ended.
void StartFinisher(const std::wstring& folder)
{
    const std::wstring copy = TempFile(L"Vestrel-uninstall-");
    if (copy.empty() || !::CopyFileW(OwnPath().c_str(), copy.c_str(), FALSE))
        return;
    // The copy inherits a handle that deletes its file when the last handle closes: its own, as it ends. A
    // running program's file may be opened so, as the system opens it for running with deletion shared.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    common::UniqueFile deleteOnClose(::CreateFileW(copy.c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                                   OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                           SYNCHRONIZE, TRUE, 0))
        return;
    std::wstring commandLine = L"\"" + copy + L"\" " + kFinishSwitch + L" " +
                               std::to_wstring(reinterpret_cast<UINT_PTR>(self)) + L" \"" + folder + L"\"";
    const std::wstring temp = copy.substr(0, copy.find_last_of(L'\\') + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, temp.c_str(),
                         &startup, &process))
    {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    else
        ::DeleteFileW(copy.c_str());
    ::CloseHandle(self);
    // Where the system would not open the copy so, it goes with the next restart, where the system allows
    // that to a user.
    if (!deleteOnClose)
        ::MoveFileExW(copy.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

// Removes the switch from the arguments; true when it was there.
bool TakeSwitch(std::wstring& arguments, const std::wstring& name)
{
    const std::wstring padded = L" " + arguments + L" ";
    const size_t at = padded.find(L" " + name + L" ");
    if (at == std::wstring::npos)
        return false;
    std::wstring rest = padded.substr(0, at) + padded.substr(at + name.size() + 1);
    const size_t first = rest.find_first_not_of(L' ');
    const size_t last = rest.find_last_not_of(L' ');
    arguments = first == std::wstring::npos ? std::wstring() : rest.substr(first, last - first + 1);
    return true;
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
    if (argv && count == 4 && std::wcscmp(argv[1], VESTREL_EMBED_SWITCH) == 0)
    {
        const HRESULT hr = installer::EmbedUninstaller(argv[2], argv[3]);
        ::LocalFree(argv);
        return SUCCEEDED(hr) ? 0 : static_cast<int>(hr);
    }
    if (argv)
        ::LocalFree(argv);

    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    std::wstring arguments = Arguments();
    const bool keepSelf = TakeSwitch(arguments, VESTREL_KEEP_SELF_SWITCH);
    const std::wstring remover = TempFile(L"Vestrel-remove-");
    if (remover.empty() || FAILED(installer::ExtractUninstaller(remover)))
        return ERROR_FILE_NOT_FOUND;
    // On the install folder (_?=, last and unquoted): the uninstaller then works there in place, from where
    // it is, and this program can wait for it.
    const DWORD code = RunAndWait(L"\"" + remover + L"\" " + arguments + (arguments.empty() ? L"" : L" ") +
                                      VESTREL_LAUNCHED_SWITCH + L" _?=" + folder,
                                  folder);
    DeleteWhenFree(remover);
    if (code != 0)
        return static_cast<int>(code);
    if (!keepSelf)
        StartFinisher(folder);
    return 0;
}
