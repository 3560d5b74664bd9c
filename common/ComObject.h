// IUnknown written once for the COM classes of both deliverables.
#pragma once

#include "Unique.h"

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <new>
#include <utility>

namespace common
{

// The module count of objects that keep nothing loaded: those of a program, which no client unloads.
struct NoModuleCount
{
    static void Lock() {}
    static void Unlock() {}
};

// The IUnknown of a COM class Derived that implements Interface: answers IUnknown and each of Interfaces
// (all reached through Interface) on one identity and sets *ppv to null on a miss, and counts its references
// atomically. What a live object holds of its module is the server's own policy: ModuleCount::Lock() at its
// construction, ModuleCount::Unlock() at its end. Derived befriends it (`friend ComObject;`) so its
// constructor and destructor can stay private: objects are made by Make and end with their last Release.
template <class Derived, class ModuleCount, class Interface, const IID&... Interfaces>
class ComObject : public Interface
{
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || ((riid == Interfaces) || ...))
        {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete static_cast<Derived*>(this);
        return refs;
    }

  protected:
    ComObject() { ModuleCount::Lock(); }
    ~ComObject() { ModuleCount::Unlock(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // Makes a new object and hands out the interface asked for; the caller's reference is then its only one.
    template <class... Args> static HRESULT Make(REFIID riid, void** ppv, Args&&... args)
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        const ComPtr<Derived> object = MakeObject(std::forward<Args>(args)...);
        return object ? object->QueryInterface(riid, ppv) : E_OUTOFMEMORY;
    }

    // Makes a new object for the code that keeps it as what it is; nullptr when there is no memory for it.
    template <class... Args> static ComPtr<Derived> MakeObject(Args&&... args)
    {
        ComPtr<Derived> object;
        *object.put() = new (std::nothrow) Derived(std::forward<Args>(args)...);
        return object;
    }

  private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace common
