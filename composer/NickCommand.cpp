#include "NickCommand.h"

#include "IncomingCallFilter.h"
#include "access/ActionRefusal.h"
#include "WaitCursor.h"
#include "Unique.h"

namespace vestrel
{
HRESULT SendNickCommand(_Class1& sender, const std::wstring& name, bool& running)
{
    // The caller owns the command and both flags; the sender only reads them.
    common::Bstr command(kNickCommand + name);
    BSTR commandText = command.get();
    if (!commandText)
        return E_OUTOFMEMORY;
    VARIANT_BOOL bSend = VARIANT_TRUE;
    VARIANT_BOOL bKeepFocus = VARIANT_TRUE;
    WaitCursor waitCursor;
    // While the sender waits, a screen reader is answered, but nothing it asks for is done.
    const SetCallFilter filter;
    const ActionRefusal refusal;
    running = true;
    const HRESULT hr = sender.SendText(&commandText, &bSend, &bKeepFocus);
    running = false;
    return hr;
}

std::wstring SenderFailureDescription(_Class1& sender)
{
    common::ComPtr<ISupportErrorInfo> support;
    if (FAILED(sender.QueryInterface(IID_ISupportErrorInfo, support.put_void())) ||
        support->InterfaceSupportsErrorInfo(IID__Class1) != S_OK)
        return std::wstring();
    common::ComPtr<IErrorInfo> info;
    if (::GetErrorInfo(0, info.put()) != S_OK || !info)
        return std::wstring();
    BSTR description = nullptr;
    if (FAILED(info->GetDescription(&description)))
        return std::wstring();
    std::wstring text = description ? std::wstring(description, ::SysStringLen(description)) : std::wstring();
    ::SysFreeString(description);
    return text;
}

} // namespace vestrel
