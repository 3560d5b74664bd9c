// The sender class Class1.
#pragma once

#include "Server.h"
#include "Desktop.h"
#include "Module1.h"
#include "Talbrook.h"

namespace kestrow
{

// Types a text into the open conversation window by posting keyboard messages to its input pane.
class Class1 final : public ComObject<Class1, _Class1, IID_IDispatch, IID__Class1>, public ISupportErrorInfo
{
  public:
    // Makes a new object working on the given desktop and hands out the interface asked for.
    static HRESULT Create(Desktop& desktop, REFIID riid, void** ppv);

    // IUnknown, for both bases.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // ISupportErrorInfo: a failure of _Class1 leaves its description as the thread's error object.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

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
    // How long one refused message is retried before the call gives up, and the pause between two tries.
    static constexpr DWORD kPostGiveUpMs = 5000;
    static constexpr DWORD kPostRetryMs = 10;
    // The longest text: its length must fit a signed 16-bit integer.
    static constexpr UINT kMaxTextLength = TALBROOK_MAX_TEXT_LENGTH;

  private:
    friend ComObject;
    explicit Class1(Desktop& desktop) : m_desktop(desktop) {}
    ~Class1() = default;

    HRESULT TypeText(BSTR text, bool send, bool keepFocus);
    HRESULT TypeTextUnderLock(Module1& module, BSTR text, bool send, bool keepFocus);
    void Tell(const wchar_t* text);
    HRESULT Post(HWND hwnd, UINT message, WPARAM wParam, bool wide);

    Desktop& m_desktop;
};

} // namespace kestrow
