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
        canUnloadNow = Export<CanUnloadNow>("DllCanUnloadNow");
        getClassObject = Export<GetClassObject>("DllGetClassObject");
        registerServer = Export<RegisterFunction>("DllRegisterServer");
        unregisterServer = Export<RegisterFunction>("DllUnregisterServer");
        install = Export<InstallFunction>("DllInstall");
        return canUnloadNow && getClassObject && registerServer && unregisterServer && install;
    }

    // An export of the loaded DLL as the function type it has. The detour through void (*)() is the cast
    // between function types that the compiler accepts without a warning.
    template <class Function> Function Export(const char* name) const
    {
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module.get(), name)));
    }

    std::wstring path;
    common::UniqueModule module;
    CanUnloadNow canUnloadNow = nullptr;
    GetClassObject getClassObject = nullptr;
    RegisterFunction registerServer = nullptr;
    RegisterFunction unregisterServer = nullptr;
    InstallFunction install = nullptr;
};

} // namespace kestrow::testing
