// The in-process server's own state: the count that keeps the library loaded, the library's path and the
// type information its IDispatch is served from.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace kestrow
{

// Objects and locks that keep the library loaded: every live COM object and every LockServer(TRUE) holds one.
void LockModule();
void UnlockModule();
LONG ModuleLockCount();

// A lock a client takes through IClassFactory::LockServer. An unlock without a lock is ignored, so that it
// cannot release a count an object holds.
void LockServer();
void UnlockServer();

// The full path of the module (DLL or program) this code is linked into.
HRESULT GetThisModulePath(std::wstring& path);

// The type information of _Class1 from the type library embedded in this module, loaded on first use and
// kept for the module's life. The caller gets its own reference.
HRESULT GetClass1TypeInfo(ITypeInfo** info);
// Drops the kept type information; for the module's unloading only.
void ReleaseClass1TypeInfo();

} // namespace kestrow
