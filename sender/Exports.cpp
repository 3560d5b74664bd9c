// The entry points of Kestrow.dll. It has no DllMain of its own: the kept type information goes when the
// module's count reaches zero, never under the loader lock, and the per-thread state is set up by the runtime
// on a thread's first call (see Module1.cpp).
//
// Once COM has asked it for a class object, the library stays in the process until the process ends, as many
// in-process servers do: the statically linked C++ runtime, and the emulated thread-locals with it, give back
// neither their heap nor their per-thread blocks when the library unloads, so a host that loads and unloads
// it again and again (a thread with its own apartment for each call) would lose about 5 KiB each time. Kept,
// the library costs its image once, and nothing a round.

#include "Class1Factory.h"
#include "Errors.h"
#include "Registration.h"
#include "Server.h"
#include "Talbrook.h"

using namespace kestrow;

namespace
{

// Pins the library: later FreeLibrary calls (COM's, at the end of an apartment or in CoFreeUnusedLibraries)
// leave it loaded. Done once; should it fail, the library unloads as before, which is no reason to refuse.
bool PinThisModule()
{
    HMODULE module = nullptr;
    return ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                reinterpret_cast<LPCWSTR>(&PinThisModule), &module) != FALSE;
}

} // namespace

// A library that may unload keeps nothing: the type information is dropped here too, should it have been
// loaded while no object lived.
STDAPI DllCanUnloadNow()
{
    if (ModuleLockCount() != 0)
        return S_FALSE;
    ReleaseClass1TypeInfo();
    return S_OK;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (rclsid != CLSID_Class1)
        return CLASS_E_CLASSNOTAVAILABLE;
    try
    {
        static const bool pinned = PinThisModule();
        static_cast<void>(pinned);
        return Class1Factory::Create(riid, ppv);
    }
    CATCH_RETURN()
}

// Registers the class for every user of the machine.
STDAPI DllRegisterServer()
{
    try
    {
        std::wstring path;
        RETURN_IF_FAILED(GetThisModulePath(path));
        return RegisterServer(RegistrationRoot::Machine, path.c_str());
    }
    CATCH_RETURN()
}

STDAPI DllUnregisterServer()
{
    try
    {
        return UnregisterServer(RegistrationRoot::Machine);
    }
    CATCH_RETURN()
}

// regsvr32 /n /i:user registers the class for the current user only, /u /n /i:user removes that again; with
// no command line it acts for the machine, as DllRegisterServer and DllUnregisterServer do.
STDAPI DllInstall(BOOL bInstall, LPCWSTR pszCmdLine)
{
    try
    {
        RegistrationRoot root = RegistrationRoot::Machine;
        RETURN_IF_FAILED(RootFromInstallCommand(pszCmdLine, &root));
        if (!bInstall)
            return UnregisterServer(root);
        std::wstring path;
        RETURN_IF_FAILED(GetThisModulePath(path));
        return RegisterServer(root, path.c_str());
    }
    CATCH_RETURN()
}
