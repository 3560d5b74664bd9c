// Uninstall.exe: what users and scripts run to remove Vestrel, the one uninstaller in the install folder. It
// carries the setup's uninstaller inside itself (EmbeddedUninstaller), writes it into a folder of its own in
// the temporary folder (RunFolder), runs it on the install folder and waits for it, so that its exit code is
// the uninstaller's: non-zero whenever Vestrel stays installed (running, or the user cancelled). An
// uninstaller started on its own would hand the work to a copy of itself and end at once with success,
// whatever the copy then did.
//
// A running program's file cannot be deleted, so once the uninstaller has removed everything else, a copy of
// this program in the same run folder waits for this one to end, then deletes Uninstall.exe, the folder when
// it is empty, and last the entry in the installed programs. That copy's file goes when it ends: it runs
// holding a handle to its own file that deletes the file once the last handle to it closes. The run folder,
// then empty, is what the next uninstall or setup removes (and the next restart, where the system lets a
// user).
//
// Exit codes: the uninstaller's (0 removed, 1 cancelled, 2 Vestrel running), or
//   kExitNoCopy      the copy of the uninstaller could not be written: nothing was removed;
//   kExitNotFinished Vestrel was removed, but the copy that removes Uninstall.exe and the entry could not be
//                    started: they stay, and running Uninstall.exe again removes them.
// Without /S each of these two is also said in a box.
//
// Switches, besides those it passes on to the uninstaller:
//   --embed <uninstaller> <target>   (the package step) writes a copy of this program carrying that
//   uninstaller
//   --keep-self                      (a later setup, upgrading) leaves this file, the folder and the entry
//   --sweep                          (the setup) removes what earlier runs left in the temporary folder
//   --finish <handle> <folder> <run> (the copy) finishes the removal once the process of the handle has ended
//
// Built with VESTREL_UNINSTALLER (this program's file name), VESTREL_LAUNCHED_SWITCH (what tells the
// uninstaller that this program removes the rest), VESTREL_EMBED_SWITCH, VESTREL_KEEP_SELF_SWITCH,
// VESTREL_SWEEP_SWITCH, VESTREL_TITLE (the uninstaller's window title) and VESTREL_UNINSTALL_KEY (the entry,
// under HKEY_CURRENT_USER).
#include "EmbeddedUninstaller.h"
#include "Errors.h"
#include "ModulePath.h"
#include "RunFolder.h"
#include "Unique.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace
{

constexpr const wchar_t* kFinishSwitch = L"--finish";
constexpr const wchar_t* kQuietSwitch = L"/S";
constexpr int kExitNoCopy = 3;
constexpr int kExitNotFinished = 4;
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

// Runs a command line and waits for it; its exit code in code.
HRESULT RunAndWait(std::wstring commandLine, const std::wstring& folder, DWORD& code)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &process))
        return HRESULT_FROM_WIN32(::GetLastError());
    common::UniqueHandle thread(process.hThread);
    common::UniqueHandle child(process.hProcess);
    ::WaitForSingleObject(child.get(), INFINITE);
    return ::GetExitCodeProcess(child.get(), &code) ? S_OK : HRESULT_FROM_WIN32(::GetLastError());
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

// The copy's work: once the program that started it has ended, its file, the folder and the entry go; the
// entry only once the file is gone, so that a Vestrel still listed can always be uninstalled again.
int Finish(HANDLE parent, const std::wstring& folder, const std::wstring& run)
{
    ::WaitForSingleObject(parent, kParentWaitMs);
    ::CloseHandle(parent);
    if (DeleteWhenFree(folder + L"\\" + VESTREL_UNINSTALLER))
    {
        ::RemoveDirectoryW(folder.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, VESTREL_UNINSTALL_KEY);
        const std::wstring key = VESTREL_UNINSTALL_KEY;
        DeleteKeyIfEmpty(key.substr(0, key.find_last_of(L'\\')).c_str());
    }
    installer::RemoveLeftRunFolders(installer::TempFolder(), run);
    return 0;
}

// Starts the copy in the run folder that finishes the removal once this program has ended; false when it
// could not be started.
bool StartFinisher(const std::wstring& folder, const std::wstring& run)
{
    const std::wstring copy = run + L"\\" + installer::kRunFinisher;
    // Fails when anything is already at the name: the run folder is this run's own, and holds only what it
    // put.
    if (!::CopyFileW(OwnPath().c_str(), copy.c_str(), TRUE))
        return false;
    installer::DeleteAtRestart(copy);
    installer::DeleteAtRestart(run);
    // The copy inherits a handle that deletes its file when the last handle closes: its own, as it ends. A
    // running program's file may be opened so, as the system opens it for running with deletion shared.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    common::UniqueFile deleteOnClose(::CreateFileW(copy.c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                                   OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    HANDLE self = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentProcess(), ::GetCurrentProcess(), &self,
                           SYNCHRONIZE, TRUE, 0))
    {
        deleteOnClose.reset();
        ::DeleteFileW(copy.c_str());
        return false;
    }
    std::wstring commandLine = L"\"" + copy + L"\" " + kFinishSwitch + L" " +
                               std::to_wstring(reinterpret_cast<UINT_PTR>(self)) + L" \"" + folder +
                               L"\" \"" + run + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, run.c_str(), &startup, &process) != FALSE;
    ::CloseHandle(self);
    if (!started)
    {
        deleteOnClose.reset();
        ::DeleteFileW(copy.c_str());
        return false;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

// True when the arguments hold the switch, as a word of its own.
bool HasSwitch(const std::wstring& arguments, const std::wstring& name)
{
    return (L" " + arguments + L" ").find(L" " + name + L" ") != std::wstring::npos;
}

// Tells the user, unless the run is quiet, why Vestrel is not wholly removed.
void Report(bool quiet, const std::wstring& text)
{
    if (!quiet)
        ::MessageBoxW(nullptr, text.c_str(), VESTREL_TITLE, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Writes the uninstaller into a new run folder; the folder's path in run and the uninstaller's in remover.
HRESULT WriteRemover(std::wstring& run, std::wstring& remover)
{
    const std::wstring temp = installer::TempFolder();
    if (temp.empty())
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    RETURN_IF_FAILED(installer::MakeRunFolder(temp, run));
    remover = run + L"\\" + installer::kRunRemover;
    const HRESULT hr = installer::ExtractUninstaller(remover);
    if (FAILED(hr))
    {
        ::RemoveDirectoryW(run.c_str());
        return hr;
    }
    installer::DeleteAtRestart(remover);
    installer::DeleteAtRestart(run);
    return S_OK;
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
    if (argv && count == 5 && std::wcscmp(argv[1], kFinishSwitch) == 0)
    {
        const auto parent =
            reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(std::wcstoull(argv[2], nullptr, 10)));
        const std::wstring folder = argv[3];
        const std::wstring run = argv[4];
        ::LocalFree(argv);
        return Finish(parent, folder, run);
    }
    if (argv && count == 4 && std::wcscmp(argv[1], VESTREL_EMBED_SWITCH) == 0)
    {
        const HRESULT hr = installer::EmbedUninstaller(argv[2], argv[3]);
        ::LocalFree(argv);
        return SUCCEEDED(hr) ? 0 : static_cast<int>(hr);
    }
    if (argv && count == 2 && std::wcscmp(argv[1], VESTREL_SWEEP_SWITCH) == 0)
    {
        ::LocalFree(argv);
        installer::RemoveLeftRunFolders(installer::TempFolder());
        return 0;
    }
    if (argv)
        ::LocalFree(argv);

    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    std::wstring arguments = Arguments();
    const bool keepSelf = TakeSwitch(arguments, VESTREL_KEEP_SELF_SWITCH);
    const bool quiet = HasSwitch(arguments, kQuietSwitch);
    installer::RemoveLeftRunFolders(installer::TempFolder());
    std::wstring run;
    std::wstring remover;
    DWORD code = 0;
    HRESULT hr = WriteRemover(run, remover);
    // On the install folder (_?=, last and unquoted): the uninstaller then works there in place, from where
    // it is, and this program can wait for it.
    if (SUCCEEDED(hr))
        hr = RunAndWait(L"\"" + remover + L"\" " + arguments + (arguments.empty() ? L"" : L" ") +
                            VESTREL_LAUNCHED_SWITCH + L" _?=" + folder,
                        folder, code);
    if (!remover.empty())
        DeleteWhenFree(remover);
    if (FAILED(hr))
    {
        if (!run.empty())
            ::RemoveDirectoryW(run.c_str());
        Report(quiet, L"The uninstaller could not write and start its working copy in the temporary folder " +
                          installer::TempFolder() + L" (" +
                          common::HresultText(hr, common::DescribeHresult(hr)) +
                          L").\r\n\r\nNothing was removed. Make room in the temporary folder or make it "
                          L"writable, then run the uninstaller again.");
        return kExitNoCopy;
    }
    if (code == 0 && !keepSelf)
    {
        if (StartFinisher(folder, run))
            return 0;
        ::RemoveDirectoryW(run.c_str());
        Report(quiet,
               L"Vestrel has been removed, but the uninstaller could not remove itself and the entry in "
               L"your installed programs.\r\n\r\nRun the uninstaller again to remove them.");
        return kExitNotFinished;
    }
    ::RemoveDirectoryW(run.c_str());
    return static_cast<int>(code);
}
