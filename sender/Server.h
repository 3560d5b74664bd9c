// The in-process server's own state: the count that keeps the library loaded, the library's path and the
// type information its IDispatch is served from.
#pragma once

#include "ComObject.h"

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace kestrow
{

// Objects and locks that keep the library loaded: every live COM object and every LockServer(TRUE) holds one.
// When the count comes back to zero, the kept type information goes with it.
void LockModule();
void UnlockModule();
LONG ModuleLockCount();

// The library's policy for its COM objects: each live one holds one module count.
struct ModuleCount
{
    static void Lock() { LockModule(); }
    static void Unlock() { UnlockModule(); }
};

// The IUnknown of the library's COM classes (see common::ComObject), each object holding a module count.
template <class Derived, class Interface, const IID&... Interfaces>
using ComObject = common::ComObject<Derived, ModuleCount, Interface, Interfaces...>;

// A lock a client takes through IClassFactory::LockServer. An unlock without a lock is ignored, so that it
// cannot release a count an object holds.
void LockServer();
void UnlockServer();

// The full path of the module (DLL or program) this code is linked into.
HRESULT GetThisModulePath(std::wstring& path);

// The type information of _Class1 from the type library embedded in this module, loaded on first use and
// kept while the module's count is above zero. The caller gets its own reference.
HRESULT GetClass1TypeInfo(ITypeInfo** info);
// Drops the kept type information, once nothing holds the module any more: never from DllMain, where a call
// into another library would run under the loader lock.
void ReleaseClass1TypeInfo();

} // namespace kestrow
