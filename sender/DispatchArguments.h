// Reading the arguments of SendText as a late-bound caller passes them through IDispatch::Invoke.
#pragma once

#include <windows.h>
#include <oaidl.h>

namespace kestrow
{

// SendText's three arguments as plain values. The text is the caller's string, borrowed for the call.
struct SendTextArguments
{
    BSTR text = nullptr;
    bool send = false;
    bool keepFocus = true;
};

// The text argument: a string by value or by reference, or Empty as the empty text; seen through one
// VARIANT reference. Anything else does not fit (DISP_E_TYPEMISMATCH).
HRESULT ReadText(const VARIANT& arg, BSTR& text);

// A flag argument: a boolean or any number, by value or by reference, non-zero being true; Empty is false;
// seen through one VARIANT reference. Anything else does not fit (DISP_E_TYPEMISMATCH).
HRESULT ReadFlag(const VARIANT& arg, bool& flag);

// Reads all three from an Invoke call. Positional arguments come last-first in rgvarg, named ones carry the
// parameter's position (0 to 2) as their identifier. The text is required (DISP_E_PARAMNOTOPTIONAL without
// it); a flag left out, or passed as the "omitted" error value, takes its default: bSend false, bKeepFocus
// true. More than three arguments is DISP_E_BADPARAMCOUNT and a malformed DISPPARAMS E_INVALIDARG. On a
// type mismatch or an unknown or repeated name, argError is the index into rgvarg of the argument at fault.
HRESULT ReadSendTextArguments(const DISPPARAMS& params, SendTextArguments& arguments, UINT& argError);

} // namespace kestrow
