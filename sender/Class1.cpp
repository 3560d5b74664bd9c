#include "Class1.h"

#include "Module1.h"
#include "Errors.h"
#include "Unique.h"

#include <olectl.h>

#include <new>

using common::Bstr;
using common::ComPtr;

namespace kestrow
{

namespace
{

std::atomic<LONG> g_moduleLocks{0};
std::atomic<LONG> g_serverLocks{0};
std::atomic<ITypeInfo*> g_class1TypeInfo{nullptr};

constexpr DISPID kSendTextDispId = 0x60030000;
constexpr UINT kSendTextParams = 3;
constexpr const wchar_t* kSource = L"Talbrook.Class1";

// The argument a late-bound caller gave, looked through one VARIANT reference.
const VARIANT& Referenced(const VARIANT& arg)
{
    if (arg.vt == (VT_VARIANT | VT_BYREF) && arg.pvarVal)
        return *arg.pvarVal;
    return arg;
}

// A caller leaves an optional argument out by passing this error value in its place.
bool IsOmitted(const VARIANT& arg)
{
    return arg.vt == VT_ERROR && arg.scode == DISP_E_PARAMNOTFOUND;
}

// Reads the text argument: a string by value or by reference, or Empty as the empty text.
HRESULT ReadText(const VARIANT& given, BSTR& text)
{
    const VARIANT& arg = Referenced(given);
    switch (arg.vt)
    {
    case VT_EMPTY: text = nullptr; return S_OK;
    case VT_BSTR: text = arg.bstrVal; return S_OK;
    case VT_BSTR | VT_BYREF:
        if (!arg.pbstrVal)
            return DISP_E_TYPEMISMATCH;
        text = *arg.pbstrVal;
        return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

// True when a 96-bit decimal or a currency amount is not zero.
bool NonZero(const DECIMAL& value)
{
    return value.Hi32 != 0 || value.Lo64 != 0;
}

// Reads a flag argument: a boolean or any number by value or by reference, non-zero being true; Empty is
// false. Anything else does not fit.
HRESULT ReadFlag(const VARIANT& given, bool& flag)
{
    const VARIANT& arg = Referenced(given);
    if ((arg.vt & VT_BYREF) && !arg.byref)
        return DISP_E_TYPEMISMATCH;
    switch (arg.vt)
    {
    case VT_EMPTY: flag = false; return S_OK;
    case VT_BOOL: flag = arg.boolVal != 0; return S_OK;
    case VT_BOOL | VT_BYREF: flag = *arg.pboolVal != 0; return S_OK;
    case VT_I1: flag = arg.cVal != 0; return S_OK;
    case VT_I1 | VT_BYREF: flag = *arg.pcVal != 0; return S_OK;
    case VT_UI1: flag = arg.bVal != 0; return S_OK;
    case VT_UI1 | VT_BYREF: flag = *arg.pbVal != 0; return S_OK;
    case VT_I2: flag = arg.iVal != 0; return S_OK;
    case VT_I2 | VT_BYREF: flag = *arg.piVal != 0; return S_OK;
    case VT_UI2: flag = arg.uiVal != 0; return S_OK;
    case VT_UI2 | VT_BYREF: flag = *arg.puiVal != 0; return S_OK;
    case VT_I4: flag = arg.lVal != 0; return S_OK;
    case VT_I4 | VT_BYREF: flag = *arg.plVal != 0; return S_OK;
    case VT_UI4: flag = arg.ulVal != 0; return S_OK;
    case VT_UI4 | VT_BYREF: flag = *arg.pulVal != 0; return S_OK;
    case VT_INT: flag = arg.intVal != 0; return S_OK;
    case VT_INT | VT_BYREF: flag = *arg.pintVal != 0; return S_OK;
    case VT_UINT: flag = arg.uintVal != 0; return S_OK;
    case VT_UINT | VT_BYREF: flag = *arg.puintVal != 0; return S_OK;
    case VT_I8: flag = arg.llVal != 0; return S_OK;
    case VT_I8 | VT_BYREF: flag = *arg.pllVal != 0; return S_OK;
    case VT_UI8: flag = arg.ullVal != 0; return S_OK;
    case VT_UI8 | VT_BYREF: flag = *arg.pullVal != 0; return S_OK;
    case VT_R4: flag = arg.fltVal != 0.0f; return S_OK;
    case VT_R4 | VT_BYREF: flag = *arg.pfltVal != 0.0f; return S_OK;
    case VT_R8: flag = arg.dblVal != 0.0; return S_OK;
    case VT_R8 | VT_BYREF: flag = *arg.pdblVal != 0.0; return S_OK;
    case VT_CY: flag = arg.cyVal.int64 != 0; return S_OK;
    case VT_CY | VT_BYREF: flag = arg.pcyVal->int64 != 0; return S_OK;
    case VT_DECIMAL: flag = NonZero(arg.decVal); return S_OK;
    case VT_DECIMAL | VT_BYREF: flag = NonZero(*arg.pdecVal); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Finds where the caller put each parameter in rgvarg: positional arguments come last-first, named ones
// carry the parameter's position as their identifier. A parameter left out gets -1.
HRESULT LocateArguments(const DISPPARAMS& params, int (&slots)[kSendTextParams], UINT* puArgErr)
{
    for (int& slot : slots)
        slot = -1;
    if (params.cNamedArgs > params.cArgs || (params.cArgs && !params.rgvarg) ||
        (params.cNamedArgs && !params.rgdispidNamedArgs))
        return E_INVALIDARG;
    if (params.cArgs > kSendTextParams)
        return DISP_E_BADPARAMCOUNT;

    const UINT positional = params.cArgs - params.cNamedArgs;
    for (UINT position = 0; position < positional; ++position)
        slots[position] = static_cast<int>(params.cArgs - 1 - position);
    for (UINT i = 0; i < params.cNamedArgs; ++i)
    {
        const DISPID position = params.rgdispidNamedArgs[i];
        if (position < 0 || position >= static_cast<DISPID>(kSendTextParams) || slots[position] != -1)
        {
            if (puArgErr)
                *puArgErr = i;
            return DISP_E_PARAMNOTFOUND;
        }
        slots[position] = static_cast<int>(i);
    }
    return S_OK;
}

// Fills in the exception a late-bound caller sees for a failed call.
void DescribeFailure(HRESULT hr, EXCEPINFO& info)
{
    info = EXCEPINFO{};
    info.scode = hr;
    info.bstrSource = ::SysAllocString(kSource);
    // The overflow error belongs to the automation run time, which names it; the system has no text for it.
    const std::wstring description = hr == CTL_E_OVERFLOW ? L"Overflow" : common::DescribeHresult(hr);
    if (!description.empty())
        info.bstrDescription = ::SysAllocString(description.c_str());
}

} // namespace

void LockModule()
{
    ++g_moduleLocks;
}
void UnlockModule()
{
    --g_moduleLocks;
}
LONG ModuleLockCount()
{
    return g_moduleLocks.load();
}

HRESULT GetThisModulePath(std::wstring& path)
{
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&GetThisModulePath), &module))
        return HRESULT_FROM_WIN32(::GetLastError());
    // The path may be longer than MAX_PATH; grow the buffer until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(module, &buffer[0], static_cast<DWORD>(buffer.size()));
        const DWORD error = ::GetLastError();
        if (length == 0)
            return HRESULT_FROM_WIN32(error);
        if (length < buffer.size())
        {
            buffer.resize(length);
            path = std::move(buffer);
            return S_OK;
        }
        if (buffer.size() >= 32768)
            return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
        buffer.resize(buffer.size() * 2);
    }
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
        common::ComPtr<ITypeLib> library;
        RETURN_IF_FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()));
        common::ComPtr<ITypeInfo> loaded;
        RETURN_IF_FAILED(library->GetTypeInfoOfGuid(IID__Class1, loaded.put()));
        // Two threads may load at once; the first to store wins and the other drops its copy.
        ITypeInfo* expected = nullptr;
        if (g_class1TypeInfo.compare_exchange_strong(expected, loaded.get()))
            kept = loaded.release();
        else
            kept = expected;
    }
    kept->AddRef();
    *info = kept;
    return S_OK;
}

void ReleaseClass1TypeInfo()
{
    if (ITypeInfo* kept = g_class1TypeInfo.exchange(nullptr))
        kept->Release();
}

// ---- Class1 ----

Class1::Class1(Desktop& desktop) : m_desktop(desktop)
{
    LockModule();
}

Class1::~Class1()
{
    UnlockModule();
}

HRESULT Class1::Create(Desktop& desktop, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto* object = new (std::nothrow) Class1(desktop);
    if (!object)
        return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE Class1::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__Class1)
    {
        *ppv = static_cast<_Class1*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE Class1::AddRef()
{
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE Class1::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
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
    catch (...)
    {
        return HresultFromCaughtException();
    }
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
        common::ComPtr<ITypeInfo> info;
        RETURN_IF_FAILED(GetClass1TypeInfo(info.put()));
        return info->GetIDsOfNames(rgszNames, cNames, rgDispId);
    }
    catch (...)
    {
        return HresultFromCaughtException();
    }
}

// SendText reads its arguments itself rather than through the type library's generic invocation, so that
// every caller's way of passing strings and flags works and an omitted flag takes its declared default.
HRESULT STDMETHODCALLTYPE Class1::Invoke(DISPID dispIdMember, REFIID riid, LCID /*lcid*/, WORD wFlags,
                                         DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                         UINT* puArgErr)
{
    try
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (dispIdMember != kSendTextDispId || !(wFlags & DISPATCH_METHOD))
            return DISP_E_MEMBERNOTFOUND;
        if (!pDispParams)
            return E_INVALIDARG;
        if (pVarResult)
            ::VariantInit(pVarResult);
        return InvokeSendText(*pDispParams, pExcepInfo, puArgErr);
    }
    catch (...)
    {
        return HresultFromCaughtException();
    }
}

HRESULT Class1::InvokeSendText(const DISPPARAMS& params, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    int slots[kSendTextParams];
    RETURN_IF_FAILED(LocateArguments(params, slots, puArgErr));

    // The text is required; the flags default to bSend = false and bKeepFocus = true.
    if (slots[0] < 0 || IsOmitted(Referenced(params.rgvarg[slots[0]])))
        return DISP_E_PARAMNOTOPTIONAL;
    BSTR text = nullptr;
    bool flags[2] = {false, true};
    HRESULT hr = ReadText(params.rgvarg[slots[0]], text);
    UINT failed = static_cast<UINT>(slots[0]);
    for (UINT i = 0; SUCCEEDED(hr) && i < 2; ++i)
    {
        const int slot = slots[i + 1];
        if (slot >= 0 && !IsOmitted(Referenced(params.rgvarg[slot])))
        {
            hr = ReadFlag(params.rgvarg[slot], flags[i]);
            failed = static_cast<UINT>(slot);
        }
    }
    if (FAILED(hr))
    {
        if (puArgErr)
            *puArgErr = failed;
        return hr;
    }

    hr = TypeText(text, flags[0], flags[1]);
    if (FAILED(hr) && pExcepInfo)
    {
        DescribeFailure(hr, *pExcepInfo);
        return DISP_E_EXCEPTION;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE Class1::SendText(BSTR* sText, VARIANT_BOOL* bSend, VARIANT_BOOL* bKeepFocus)
{
    if (!sText || !bSend || !bKeepFocus)
        return E_POINTER;
    try
    {
        return TypeText(*sText, *bSend != 0, *bKeepFocus != 0);
    }
    catch (...)
    {
        return HresultFromCaughtException();
    }
}

// Finds the conversation window and its input pane, brings the pane forward, posts one character message
// per code unit of the text, then optionally Enter, and optionally gives the foreground back.
HRESULT Class1::TypeText(BSTR text, bool send, bool keepFocus)
{
    Module1& module = ApartmentModule();
    module = Module1{};

    module.hConversation = m_desktop.FindTopLevel("imwindowclass");
    if (!module.hConversation)
    {
        m_desktop.ShowMessage(kNoConversationText, kErrorTitle, MB_ICONINFORMATION);
        return S_OK;
    }
    module.hInput = m_desktop.FindChild(module.hConversation, "DirectUIHWND");
    if (!module.hInput)
    {
        // Without a pane there is nothing to bring forward or to post to; say so rather than type nowhere.
        m_desktop.ShowMessage(kNoInputText, kErrorTitle, MB_ICONINFORMATION);
        return S_OK;
    }
    module.hPrevious = m_desktop.Foreground();
    BringPaneForward(module.hInput);

    // The length must fit the 16-bit position; a longer text fails before anything is posted.
    const UINT length = ::SysStringLen(text);
    if (length > kMaxTextLength)
        return CTL_E_OVERFLOW;

    // The loop runs on a wide counter: a 16-bit one would overflow stepping past 32,767.
    for (UINT position = 1; position <= length; ++position)
    {
        module.charIndex = static_cast<std::int16_t>(position);
        const wchar_t unit = text[position - 1];
        const AnsiCode ansi = m_desktop.ToAnsi(unit);
        // A character the code page lacks would arrive as its default character or a look-alike; post it as
        // itself through the Unicode function instead.
        const HRESULT hr = ansi.exact ? Post(module.hInput, WM_CHAR, static_cast<WPARAM>(ansi.code), false)
                                      : Post(module.hInput, WM_CHAR, static_cast<WPARAM>(unit), true);
        RETURN_IF_FAILED(hr);
    }
    if (send)
    {
        RETURN_IF_FAILED(Post(module.hInput, WM_KEYDOWN, VK_RETURN, false));
        RETURN_IF_FAILED(Post(module.hInput, WM_KEYUP, VK_RETURN, false));
    }
    if (!keepFocus)
        m_desktop.SetForeground(module.hPrevious);
    return S_OK;
}

// The pane is a child window: the foreground is always its top-level ancestor, so accept either. Where the
// system will not bring a child forward (it refuses anything but a top-level window on some platforms), the
// conversation window is asked for in the same attempt. The wait is bounded; posting needs no foreground, so
// at the bound the call carries on.
void Class1::BringPaneForward(HWND hInput)
{
    const HWND topLevel = m_desktop.TopLevelOf(hInput);
    const auto isForward = [&] {
        const HWND foreground = m_desktop.Foreground();
        return foreground == hInput || (topLevel && foreground == topLevel);
    };
    const ULONGLONG start = m_desktop.Milliseconds();
    ULONGLONG asked = start;
    bool first = true;
    for (;;)
    {
        // The move is asynchronous: asking again at every check restarts it before it can settle, so the
        // request is repeated only now and then.
        const ULONGLONG now = m_desktop.Milliseconds();
        if (first || now - asked >= kForegroundAskAgainMs)
        {
            first = false;
            asked = now;
            m_desktop.SetForeground(hInput);
            if (isForward())
                return;
            if (topLevel && topLevel != hInput)
                m_desktop.SetForeground(topLevel);
        }
        if (isForward())
            return;
        if (m_desktop.Milliseconds() - start >= kForegroundWaitMs)
            return;
        m_desktop.Wait(kForegroundRetryMs);
    }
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

// ---- Class1Factory ----

Class1Factory::Class1Factory()
{
    LockModule();
}

Class1Factory::~Class1Factory()
{
    UnlockModule();
}

HRESULT Class1Factory::Create(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    auto* factory = new (std::nothrow) Class1Factory();
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE Class1Factory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE Class1Factory::AddRef()
{
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE Class1Factory::Release()
{
    const ULONG refs = --m_refs;
    if (refs == 0)
        delete this;
    return refs;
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
    catch (...)
    {
        return HresultFromCaughtException();
    }
}

HRESULT STDMETHODCALLTYPE Class1Factory::LockServer(BOOL fLock)
{
    if (fLock)
    {
        ++g_serverLocks;
        LockModule();
        return S_OK;
    }
    // An unlock without a lock is ignored, so that it cannot release a count an object holds.
    LONG locks = g_serverLocks.load();
    while (locks > 0)
    {
        if (g_serverLocks.compare_exchange_weak(locks, locks - 1))
        {
            UnlockModule();
            break;
        }
    }
    return S_OK;
}

} // namespace kestrow
