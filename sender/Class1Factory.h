// The class factory of Class1.
#pragma once

#include "Server.h"

namespace kestrow
{

// Every creation through it yields a new, independent Class1 on the system desktop.
class Class1Factory final : public ComObject<Class1Factory, IClassFactory, IID_IClassFactory>
{
  public:
    static HRESULT Create(REFIID riid, void** ppv);

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

  private:
    friend ComObject;
    Class1Factory() = default;
    ~Class1Factory() = default;
};

} // namespace kestrow
