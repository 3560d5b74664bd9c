#include "NickCommand.h"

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
    running = true;
    const HRESULT hr = sender.SendText(&commandText, &bSend, &bKeepFocus);
    running = false;
    return hr;
}

} // namespace vestrel
