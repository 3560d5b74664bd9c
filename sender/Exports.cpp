#include <windows.h>
STDAPI DllCanUnloadNow() { return S_OK; }
STDAPI DllGetClassObject(REFCLSID, REFIID, void** ppv) { *ppv = nullptr; return CLASS_E_CLASSNOTAVAILABLE; }
STDAPI DllRegisterServer() { return S_OK; }
STDAPI DllUnregisterServer() { return S_OK; }
