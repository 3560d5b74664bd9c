#include "Class1.h"

#include "CutOff.h"
#include "DispatchArguments.h"
#include "Errors.h"
#include "Failures.h"
#include "Foreground.h"
#include "Module1.h"
#include "SendLock.h"
#include "Server.h"
#include "Unique.h"

#include <olectl.h>

#include <cstdint>
#include <string>

using common::ComPtr;

namespace kestrow
{

namespace
{

constexpr DISPID kSendTextDispId = 0x60030000;

} // namespace

HRESULT Class1::Create(Desktop& desktop, REFIID riid, void** ppv)
{
    return Make(riid, ppv, desktop);
}

// The interfaces of ComObject, and ISupportErrorInfo on the same identity.
HRESULT STDMETHODCALLTYPE Class1::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_ISupportErrorInfo)
    {
        *ppv = static_cast<ISupportErrorInfo*>(this);
        AddRef();
        return S_OK;
    }
    return ComObject::QueryInterface(riid, ppv);
}

ULONG STDMETHODCALLTYPE Class1::AddRef()
{
    return ComObject::AddRef();
}

ULONG STDMETHODCALLTYPE Class1::Release()
{
    return ComObject::Release();
}

HRESULT STDMETHODCALLTYPE Class1::InterfaceSupportsErrorInfo(REFIID riid)
{
    return riid == IID__Class1 ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE Class1::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Class1::GetTypeInfo(UINT iTInfo, LCID /*lcid*/, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0)
        return DISP_E_BADINDEX;
    try
    {
        return GetClass1TypeInfo(ppTInfo);
    }
    CATCH_RETURN()
}

HRESULT STDMETHODCALLTYPE Class1::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID /*lcid*/,
                                                DISPID* rgDispId)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    try
    {
        ComPtr<ITypeInfo> info;
        RETURN_IF_FAILED(GetClass1TypeInfo(info.put()));
        return info->GetIDsOfNames(rgszNames, cNames, rgDispId);
    }
    CATCH_RETURN()
}

// SendText reads its arguments itself rather than through the type library's generic invocation, so that
// every caller's way of passing strings and flags works and an omitted flag takes its declared default.
HRESULT STDMETHODCALLTYPE Class1::Invoke(DISPID dispIdMember, REFIID riid, LCID /*lcid*/, WORD wFlags,
                                         DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                         UINT* puArgErr)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (dispIdMember != kSendTextDispId || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    if (!pDispParams)
        return E_INVALIDARG;
    try
    {
        if (pVarResult)
            ::VariantInit(pVarResult);
        SendTextArguments arguments;
        UINT argError = 0;
        const HRESULT read = ReadSendTextArguments(*pDispParams, arguments, argError);
        if (FAILED(read))
        {
            if (puArgErr && (read == DISP_E_TYPEMISMATCH || read == DISP_E_PARAMNOTFOUND))
                *puArgErr = argError;
            return read;
        }
        const HRESULT hr = TypeText(arguments.text, arguments.send, arguments.keepFocus);
        if (FAILED(hr) && pExcepInfo)
        {
            FillException(hr, *pExcepInfo);
            return DISP_E_EXCEPTION;
        }
        return hr;
    }
    CATCH_RETURN()
}

HRESULT STDMETHODCALLTYPE Class1::SendText(BSTR* sText, VARIANT_BOOL* bSend, VARIANT_BOOL* bKeepFocus)
{
    if (!sText || !bSend || !bKeepFocus)
        return E_POINTER;
    try
    {
        return TypeText(*sText, *bSend != 0, *bKeepFocus != 0);
    }
    CATCH_RETURN()
}

// A failure is also made the thread's error object, so that every caller can read its description. A call on
// a thread whose own call is still running (entered again from a message that call handled while it waited)
// does nothing: the running call's windows, lock and posts stay its own.
HRESULT Class1::TypeText(BSTR text, bool send, bool keepFocus)
{
    ModuleCall call;
    const HRESULT hr = call.Entered() ? TypeTextUnderLock(call.variables, text, send, keepFocus)
                                      : TALBROOK_E_CALLED_WHILE_TYPING;
    if (FAILED(hr))
        SetFailureInfo(hr);
    return hr;
}

// Remembers the window in front, then finds the conversation window and its input pane, brings the pane
// forward, posts one character message per code unit of the text, then optionally Enter, and optionally gives
// the foreground back; all of it but the first step while holding the send lock, so no other caller's keys
// come between. From the first post to the last the conversation window carries the mark of a posting, for
// the callers after one that ends in the middle.
HRESULT Class1::TypeTextUnderLock(Module1& module, BSTR text, bool send, bool keepFocus)
{
    // The window in front when the call began: a wait behind another sender may end with the conversation
    // window in front, which is no window to give the foreground back to.
    const ULONGLONG began = m_desktop.Instant();
    module.hPrevious = m_desktop.Foreground();

    SendLock lock(m_desktop);
    const HRESULT acquired = lock.Acquire();
    // Clicks and keys made while the call waited for its turn were meant for a window that could not answer;
    // run afterwards they would press Set again or change a name already sent.
    m_desktop.DropInput();
    RETURN_IF_FAILED(acquired);

    module.hConversation = m_desktop.FindTopLevel("imwindowclass");
    if (!module.hConversation)
    {
        // The box waits for the user; other callers need not wait for it too. What the user types once it
        // has closed is the caller's own input again.
        lock.Release();
        Tell(kNoConversationText);
        return S_OK;
    }
    module.hInput = m_desktop.FindChild(module.hConversation, "DirectUIHWND");
    if (!module.hInput)
    {
        // Without a pane there is nothing to bring forward or to post to; say so rather than type nowhere.
        lock.Release();
        Tell(kNoInputText);
        return S_OK;
    }
    RETURN_IF_FAILED(CheckForCutOff(m_desktop, module.hConversation, began));
    BringPaneForward(m_desktop, module.hInput);
    // So is the input made while the call waited for the foreground.
    m_desktop.DropInput();

    // The length must fit the 16-bit position; a longer text fails before anything is posted.
    const UINT length = ::SysStringLen(text);
    if (length > kMaxTextLength)
        return CTL_E_OVERFLOW;

    PostingMark mark(m_desktop, module.hConversation);
    RETURN_IF_FAILED(mark.Begin());
    // The loop runs on a wide counter: a 16-bit one would overflow stepping past 32,767.
    for (UINT position = 1; position <= length; ++position)
    {
        module.charIndex = static_cast<std::int16_t>(position);
        const wchar_t unit = text[position - 1];
        const AnsiCode ansi = m_desktop.ToAnsi(unit);
        // A one-byte code is posted as it is. A character the code page lacks would arrive as its default
        // character or a look-alike, and a two-byte code would arrive as another character (the system
        // unpacks a posted WM_CHAR low byte first): both are posted as themselves through the Unicode
        // function, which hands an ANSI window the character's bytes in order.
        const HRESULT hr = ansi.exact && ansi.bytes == 1
                               ? Post(module.hInput, WM_CHAR, static_cast<WPARAM>(ansi.code), false)
                               : Post(module.hInput, WM_CHAR, static_cast<WPARAM>(unit), true);
        RETURN_IF_FAILED(hr);
    }
    if (send)
    {
        RETURN_IF_FAILED(Post(module.hInput, WM_KEYDOWN, VK_RETURN, false));
        RETURN_IF_FAILED(Post(module.hInput, WM_KEYUP, VK_RETURN, false));
    }
    mark.End();
    if (!keepFocus)
        GiveForegroundBack(m_desktop, module.hPrevious, module.hInput);
    return S_OK;
}

// The box is owned by the calling thread's active window, so it is modal to the caller's window: the
// window is disabled until the box is closed, and a second press cannot stack another box behind it.
void Class1::Tell(const wchar_t* text)
{
    m_desktop.ShowMessage(m_desktop.ActiveWindow(), text, kErrorTitle, MB_ICONINFORMATION);
}

// Posts one message, retrying it while the receiving queue refuses it (a thread's posted-message queue is
// capped, and a busy client can fill it). Gives up when the window is gone or when the same message has been
// refused for kPostGiveUpMs, so a text is either posted in full and in order or the call fails.
HRESULT Class1::Post(HWND hwnd, UINT message, WPARAM wParam, bool wide)
{
    ULONGLONG firstRefusal = 0;
    for (bool refused = false;; refused = true)
    {
        const DWORD error = wide ? m_desktop.PostWide(hwnd, message, wParam, 0)
                                 : m_desktop.PostAnsi(hwnd, message, wParam, 0);
        if (error == ERROR_SUCCESS)
            return S_OK;
        if (error == ERROR_INVALID_WINDOW_HANDLE)
            return HRESULT_FROM_WIN32(error);
        const ULONGLONG now = m_desktop.Milliseconds();
        if (!refused)
            firstRefusal = now;
        else if (now - firstRefusal >= kPostGiveUpMs)
            return HRESULT_FROM_WIN32(error);
        m_desktop.Wait(kPostRetryMs);
    }
}

} // namespace kestrow
