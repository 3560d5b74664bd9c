#include "Class1Factory.h"

#include "Class1.h"
#include "Errors.h"

namespace kestrow
{

HRESULT Class1Factory::Create(REFIID riid, void** ppv)
{
    return Make(riid, ppv);
}

HRESULT STDMETHODCALLTYPE Class1Factory::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    try
    {
        return Class1::Create(TheSystemDesktop(), riid, ppv);
    }
    CATCH_RETURN()
}

HRESULT STDMETHODCALLTYPE Class1Factory::LockServer(BOOL fLock)
{
    if (fLock)
        kestrow::LockServer();
    else
        kestrow::UnlockServer();
    return S_OK;
}

} // namespace kestrow
