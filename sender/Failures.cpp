#include "Failures.h"

#include "Errors.h"
#include "Talbrook.h"
#include "Unique.h"

#include <olectl.h>

namespace kestrow
{

// The one text of each of the sender's own failures: a caller shows it as it is (Vestrel adds only what it
// alone knows), so a new failure is its code in the IDL and its text here.
std::wstring DescribeFailure(HRESULT hr)
{
    // The send lock's wait ran out: another caller held the conversation window all that time.
    if (hr == HRESULT_FROM_WIN32(ERROR_TIMEOUT))
        return L"Another program was typing into the conversation window for as long as the sender waits for "
               L"its "
               L"turn. Nothing was typed: try again once it has finished.";
    switch (hr)
    {
    // The overflow error belongs to the automation run time, which names it; the system has no text for it.
    case CTL_E_OVERFLOW: return L"Overflow";
    case TALBROOK_E_SENDER_ENDED_MID_TEXT:
        return L"Another program stopped while typing into the conversation window, and part of its text may "
               L"be left in the input line. Nothing was typed: clear the input line and try again.";
    case TALBROOK_E_CALLED_WHILE_TYPING:
        return L"The sender was called again while it was typing into the conversation window. Nothing was "
               L"typed for the second call.";
    case TALBROOK_E_LOCK_NAME_TAKEN:
        return L"Another program uses a name that the sender needs. Nothing was typed: close that program or "
               L"try again.";
    default: return common::DescribeHresult(hr);
    }
}

void FillException(HRESULT hr, EXCEPINFO& info)
{
    // Overwrites without freeing, so info must not hold strings that are still owned. The strings
    // allocated below pass to whoever receives the exception; a failure with no text leaves
    // bstrDescription null.
    info = EXCEPINFO{};
    info.scode = hr;
    info.bstrSource = ::SysAllocString(kFailureSource);
    const std::wstring description = DescribeFailure(hr);
    if (!description.empty())
        info.bstrDescription = ::SysAllocString(description.c_str());
}

void SetFailureInfo(HRESULT hr)
{
    common::ComPtr<ICreateErrorInfo> create;
    // Failing to build the error object is not reported; the HRESULT itself still tells the caller
    // of the failure.
    if (FAILED(::CreateErrorInfo(create.put())))
        return;
    const std::wstring description = DescribeFailure(hr);
    create->SetGUID(IID__Class1);
    create->SetSource(const_cast<LPOLESTR>(kFailureSource));
    // The cast only satisfies the non-const parameter type.
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    common::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, info.put_void())))
        ::SetErrorInfo(0, info.get());
}

} // namespace kestrow
