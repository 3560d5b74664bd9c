// The entry points of Kestrow.dll. It has no DllMain of its own: the module variables are thread-local data
// that need no set-up, and the kept type information goes when the module's count reaches zero, never under
// the loader lock.

#include "Class1Factory.h"
#include "Errors.h"
#include "Registration.h"
#include "Server.h"
#include "Talbrook.h"

using namespace kestrow;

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
