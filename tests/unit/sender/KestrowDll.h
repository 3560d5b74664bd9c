// Kestrow.dll loaded from beside the test program, with its entry points.
#pragma once

#include "Talbrook.h"
#include "Unique.h"

#include <string>

namespace kestrow::testing
{

struct KestrowDll
{
    using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    using RegisterFunction = HRESULT(STDAPICALLTYPE*)();
    using InstallFunction = HRESULT(STDAPICALLTYPE*)(BOOL, LPCWSTR);

    // The DLL the build copies beside the test program.
    static std::wstring PathBesideTests()
    {
        wchar_t program[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring path = program;
        path.erase(path.find_last_of(L"\\/") + 1);
        return path + L"Kestrow.dll";
    }

    bool Load(const std::wstring& file = PathBesideTests())
    {
        path = file;
        module.reset(::LoadLibraryW(path.c_str()));
        if (!module)
            return false;
        canUnloadNow = reinterpret_cast<CanUnloadNow>(::GetProcAddress(module.get(), "DllCanUnloadNow"));
        getClassObject =
            reinterpret_cast<GetClassObject>(::GetProcAddress(module.get(), "DllGetClassObject"));
        registerServer =
            reinterpret_cast<RegisterFunction>(::GetProcAddress(module.get(), "DllRegisterServer"));
        unregisterServer =
            reinterpret_cast<RegisterFunction>(::GetProcAddress(module.get(), "DllUnregisterServer"));
        install = reinterpret_cast<InstallFunction>(::GetProcAddress(module.get(), "DllInstall"));
        return canUnloadNow && getClassObject && registerServer && unregisterServer && install;
    }

    std::wstring path;
    vestrel::UniqueModule module;
    CanUnloadNow canUnloadNow = nullptr;
    GetClassObject getClassObject = nullptr;
    RegisterFunction registerServer = nullptr;
    RegisterFunction unregisterServer = nullptr;
    InstallFunction install = nullptr;
};

} // namespace kestrow::testing
