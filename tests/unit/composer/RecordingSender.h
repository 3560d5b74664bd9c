// A sender and a message box that record what the main window gives them, for tests of the window.
#pragma once

#include "Talbrook.h"

#include <functional>
#include <string>
#include <vector>

namespace vestrel::testing
{

// A _Class1 that keeps what SendText was given and answers with a chosen result, leaving a chosen description
// in the thread's error object when it fails, as the real sender does.
class RecordingSender : public _Class1, public ISupportErrorInfo
{
  public:
    struct Call
    {
        std::wstring text;
        UINT bstrLength;
        VARIANT_BOOL bSend;
        VARIANT_BOOL bKeepFocus;
    };

    std::vector<Call> calls;
    HRESULT result = S_OK;
    std::wstring errorDescription; // empty: no error object
    // Runs inside each call, as the real sender's waits run while the caller's input queues up.
    std::function<void()> during;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__Class1)
        {
            *ppv = static_cast<_Class1*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == IID_ISupportErrorInfo)
        {
            *ppv = static_cast<ISupportErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_count; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SendText(BSTR* sText, VARIANT_BOOL* bSend, VARIANT_BOOL* bKeepFocus) override
    {
        const BSTR text = sText ? *sText : nullptr;
        calls.push_back({text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(),
                         ::SysStringLen(text), bSend ? *bSend : VARIANT_BOOL(1),
                         bKeepFocus ? *bKeepFocus : VARIANT_BOOL(1)});
        if (during)
            during();
        if (FAILED(result) && !errorDescription.empty())
            LeaveErrorObject();
        return result;
    }
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override
    {
        return riid == IID__Class1 ? S_OK : S_FALSE;
    }

    ULONG count() const { return m_count; }

  private:
    void LeaveErrorObject() const
    {
        ICreateErrorInfo* create = nullptr;
        if (FAILED(::CreateErrorInfo(&create)))
            return;
        create->SetDescription(const_cast<LPOLESTR>(errorDescription.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))))
        {
            ::SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }

    ULONG m_count = 0;
};

struct Message
{
    HWND owner;
    std::wstring text;
    std::wstring title;
    UINT style;
};

} // namespace vestrel::testing
