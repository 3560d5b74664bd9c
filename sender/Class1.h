// The sender class Class1, its class factory and the module's lock count.
#pragma once

#include "Desktop.h"
#include "Errors.h"
#include "Talbrook.h"

#include <atomic>
#include <string>

namespace kestrow
{

// Objects and locks that keep the library loaded: every live Class1, every live class factory and every
// LockServer(TRUE) holds one.
void LockModule();
void UnlockModule();
LONG ModuleLockCount();

// The type information of _Class1 from the type library embedded in this module, loaded on first use and
// kept for the module's life. The caller gets its own reference.
HRESULT GetClass1TypeInfo(ITypeInfo** info);
// Drops the kept type information; for the module's unloading only.
void ReleaseClass1TypeInfo();

// The full path of the module (DLL or program) this code is linked into.
HRESULT GetThisModulePath(std::wstring& path);

// Types a text into the open conversation window by posting keyboard messages to its input pane.
class Class1 final : public _Class1
{
  public:
    // Makes a new object working on the given desktop and hands out the interface asked for.
    static HRESULT Create(Desktop& desktop, REFIID riid, void** ppv);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;

    // _Class1
    HRESULT STDMETHODCALLTYPE SendText(BSTR* sText, VARIANT_BOOL* bSend, VARIANT_BOOL* bKeepFocus) override;

    // The message box texts of the two cases in which nothing can be typed.
    static constexpr const wchar_t* kNoConversationText =
        L"A conversation window needs to be open before setting text.";
    static constexpr const wchar_t* kNoInputText =
        L"The conversation window has no text input to type into. Nothing was typed.";
    static constexpr const wchar_t* kErrorTitle = L"Error:";
    // How long the pane is given to come to the foreground, and the pause between two attempts.
    static constexpr DWORD kForegroundWaitMs = 1000;
    static constexpr DWORD kForegroundRetryMs = 10;
    static constexpr DWORD kForegroundAskAgainMs = 250;
    // How long one refused message is retried before the call gives up, and the pause between two tries.
    static constexpr DWORD kPostGiveUpMs = 5000;
    static constexpr DWORD kPostRetryMs = 10;
    // The longest text: its length must fit a signed 16-bit integer.
    static constexpr UINT kMaxTextLength = 32767;

  private:
    explicit Class1(Desktop& desktop);
    ~Class1();
    Class1(const Class1&) = delete;
    Class1& operator=(const Class1&) = delete;

    HRESULT TypeText(BSTR text, bool send, bool keepFocus);
    void BringPaneForward(HWND hInput);
    HRESULT Post(HWND hwnd, UINT message, WPARAM wParam, bool wide);
    HRESULT InvokeSendText(const DISPPARAMS& params, EXCEPINFO* pExcepInfo, UINT* puArgErr);

    std::atomic<ULONG> m_refs{1};
    Desktop& m_desktop;
};

// The class factory of Class1: every creation yields a new, independent object on the system desktop.
class Class1Factory final : public IClassFactory
{
  public:
    static HRESULT Create(REFIID riid, void** ppv);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IClassFactory
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override;

  private:
    Class1Factory();
    ~Class1Factory();
    Class1Factory(const Class1Factory&) = delete;
    Class1Factory& operator=(const Class1Factory&) = delete;

    std::atomic<ULONG> m_refs{1};
};

using common::HresultFromCaughtException;

} // namespace kestrow
