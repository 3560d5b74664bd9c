/*
 * Keeps one count of what holds the library loaded and drops the cached _Class1 type information
 * when that count falls to zero. Server locks are counted twice, on their own and in the module
 * count, so an unmatched unlock changes neither. The type information is read from the module's
 * own file, hence the path lookup.
 */
#include "Server.h"

#include "Errors.h"
#include "ModulePath.h"
#include "Talbrook.h"
#include "Unique.h"

#include <atomic>

using common::ComPtr;

namespace kestrow
{

namespace
{

std::atomic<LONG> g_moduleLocks{0};
std::atomic<LONG> g_serverLocks{0};
std::atomic<ITypeInfo*> g_class1TypeInfo{nullptr};

} // namespace

void LockModule()
{
    ++g_moduleLocks;
}

void UnlockModule()
{
    if (--g_moduleLocks == 0)
        ReleaseClass1TypeInfo();
}

LONG ModuleLockCount()
{
    return g_moduleLocks.load();
}

void LockServer()
{
    ++g_serverLocks;
    LockModule();
}

void UnlockServer()
{
    // A failed exchange reloads the current value into locks, so the loop tries again until it
    // takes one lock off or finds none left.
    LONG locks = g_serverLocks.load();
    while (locks > 0)
    {
        if (g_serverLocks.compare_exchange_weak(locks, locks - 1))
        {
            UnlockModule();
            return;
        }
    }
}

HRESULT GetThisModulePath(std::wstring& path)
{
    HMODULE module = nullptr;
    // The address of this very function picks the module, whose reference count stays untouched,
    // so there is nothing to free.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&GetThisModulePath), &module))
        return HRESULT_FROM_WIN32(::GetLastError());
    return common::ModulePath(module, path);
}

HRESULT GetClass1TypeInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    ITypeInfo* kept = g_class1TypeInfo.load();
    if (!kept)
    {
        std::wstring path;
        RETURN_IF_FAILED(GetThisModulePath(path));
        ComPtr<ITypeLib> library;
        RETURN_IF_FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()));
        ComPtr<ITypeInfo> loaded;
        RETURN_IF_FAILED(library->GetTypeInfoOfGuid(IID__Class1, loaded.put()));
        // Two threads may load at once; the first to store wins and the other drops its copy.
        ITypeInfo* expected = nullptr;
        if (g_class1TypeInfo.compare_exchange_strong(expected, loaded.get()))
            kept = loaded.release();
        else
            kept = expected;
    }
    // The cache keeps the reference it was given when it was filled; the caller gets another.
    kept->AddRef();
    *info = kept;
    return S_OK;
}

void ReleaseClass1TypeInfo()
{
    if (ITypeInfo* kept = g_class1TypeInfo.exchange(nullptr))
        kept->Release();
}

} // namespace kestrow
