// The COM side that the program's accessible objects share.
#pragma once

#include "ComObject.h"

#include <oleacc.h>

namespace vestrel
{

// The base of an accessible object of the program: IUnknown answering IUnknown, IDispatch and IAccessible on
// one identity; an IDispatch without type information, since assistive technology calls IAccessible through
// its vtable; and no name or value that a client could set. The objects hold no module count: the program is
// no server that a client could unload.
template <class Derived>
class AccessibleObject
    : public common::ComObject<Derived, common::NoModuleCount, IAccessible, IID_IDispatch, IID_IAccessible>
{
  public:
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible: what a client could set.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // IAccessible: the children of these objects take no selection.
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override
    {
        if (!pvarChildren)
            return E_POINTER;
        ::VariantInit(pvarChildren);
        return S_FALSE;
    }
};

} // namespace vestrel
