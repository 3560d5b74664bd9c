// IUnknown written once for the library's COM classes.
#pragma once

#include "Server.h"

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <new>
#include <utility>

namespace kestrow
{

// The IUnknown of a COM class Derived that implements Interface: answers IUnknown and each of Interfaces
// (all reached through Interface) on one identity and sets *ppv to null on a miss, counts its references
// atomically, and holds one module count while it lives. Derived befriends it (`friend ComObject;`) so its
// constructor and destructor can stay private: objects are made by Make and end with their last Release.
template <class Derived, class Interface, const IID&... Interfaces> class ComObject : public Interface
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
    ComObject() { LockModule(); }
    ~ComObject() { UnlockModule(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // Makes a new object and hands out the interface asked for; the caller's reference is then its only one.
    template <class... Args> static HRESULT Make(REFIID riid, void** ppv, Args&&... args)
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        auto* object = new (std::nothrow) Derived(std::forward<Args>(args)...);
        if (!object)
            return E_OUTOFMEMORY;
        const HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }

  private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace kestrow
