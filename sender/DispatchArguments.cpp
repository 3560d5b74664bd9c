/*
 * Turns the argument array of an Invoke call into SendText's three values. ReadSendTextArguments
 * first has LocateArguments map each parameter to an index into rgvarg, then converts what it
 * finds there with ReadText and ReadFlag. Conversion goes into a local set that is copied out only
 * when everything fits, so a failed call leaves the caller's structure as it was. The text stays a
 * borrowed BSTR throughout; nothing here copies or frees it.
 */
#include "DispatchArguments.h"

#include "Errors.h"

namespace kestrow
{

namespace
{

constexpr UINT kParameters = 3;

// The argument a late-bound caller gave, looked through one VARIANT reference.
const VARIANT& Referenced(const VARIANT& arg)
{
    // Only one level is followed. A null pvarVal leaves the reference itself as the argument, a
    // type that both readers answer with DISP_E_TYPEMISMATCH.
    if (arg.vt == (VT_VARIANT | VT_BYREF) && arg.pvarVal)
        return *arg.pvarVal;
    return arg;
}

// A caller leaves an optional argument out by passing this error value in its place.
bool IsOmitted(const VARIANT& arg)
{
    const VARIANT& value = Referenced(arg);
    return value.vt == VT_ERROR && value.scode == DISP_E_PARAMNOTFOUND;
}

// True when a 96-bit decimal is not zero.
bool NonZero(const DECIMAL& value)
{
    // Sign and scale are left out of the test, so 0.00 and a negative zero both count as zero.
    return value.Hi32 != 0 || value.Lo64 != 0;
}

// Finds where the caller put each parameter in rgvarg. A parameter left out gets -1.
HRESULT LocateArguments(const DISPPARAMS& params, int (&slots)[kParameters], UINT& argError)
{
    for (int& slot : slots)
        slot = -1;
    // This must precede the subtraction below: with more named arguments than arguments, the
    // unsigned positional count would wrap round.
    if (params.cNamedArgs > params.cArgs || (params.cArgs && !params.rgvarg) ||
        (params.cNamedArgs && !params.rgdispidNamedArgs))
        return E_INVALIDARG;
    // Also keeps the positional loop within slots, which has one entry for each parameter.
    if (params.cArgs > kParameters)
        return DISP_E_BADPARAMCOUNT;

    // Named arguments fill the front of rgvarg and positional ones follow, last first. With two
    // positional arguments a, b and the third parameter c named, rgvarg is {c, b, a}: positional
    // is 2, slots[0] becomes 2, slots[1] becomes 1, and the named loop sets slots[2] to 0.
    const UINT positional = params.cArgs - params.cNamedArgs;
    for (UINT position = 0; position < positional; ++position)
        slots[position] = static_cast<int>(params.cArgs - 1 - position);
    for (UINT i = 0; i < params.cNamedArgs; ++i)
    {
        const DISPID position = params.rgdispidNamedArgs[i];
        // A slot already filled means the parameter was given twice, by position and name or by
        // two names. The range test comes first because it guards the index into slots.
        if (position < 0 || position >= static_cast<DISPID>(kParameters) || slots[position] != -1)
        {
            argError = i;
            return DISP_E_PARAMNOTFOUND;
        }
        slots[position] = static_cast<int>(i);
    }
    return S_OK;
}

} // namespace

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

HRESULT ReadFlag(const VARIANT& given, bool& flag)
{
    const VARIANT& arg = Referenced(given);
    // One test covers the by-reference cases below, since their typed pointers share the union's
    // storage with byref.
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
    // A currency is an integer scaled by 10000, so even 0.0001, stored as 1, is true.
    case VT_CY: flag = arg.cyVal.int64 != 0; return S_OK;
    case VT_CY | VT_BYREF: flag = arg.pcyVal->int64 != 0; return S_OK;
    case VT_DECIMAL: flag = NonZero(arg.decVal); return S_OK;
    case VT_DECIMAL | VT_BYREF: flag = NonZero(*arg.pdecVal); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

HRESULT ReadSendTextArguments(const DISPPARAMS& params, SendTextArguments& arguments, UINT& argError)
{
    int slots[kParameters];
    RETURN_IF_FAILED(LocateArguments(params, slots, argError));

    // Omitted differs from Empty: the error value is refused here, while VT_EMPTY goes on to
    // ReadText and becomes a null text.
    if (slots[0] < 0 || IsOmitted(params.rgvarg[slots[0]]))
        return DISP_E_PARAMNOTOPTIONAL;
    SendTextArguments read;
    HRESULT hr = ReadText(params.rgvarg[slots[0]], read.text);
    UINT atFault = static_cast<UINT>(slots[0]);
    bool* const flags[] = {&read.send, &read.keepFocus};
    // Stops at the first failure, so atFault still names the argument that caused it. A flag that
    // is skipped keeps the default from SendTextArguments.
    for (UINT i = 0; SUCCEEDED(hr) && i < 2; ++i)
    {
        const int slot = slots[i + 1];
        if (slot >= 0 && !IsOmitted(params.rgvarg[slot]))
        {
            hr = ReadFlag(params.rgvarg[slot], *flags[i]);
            atFault = static_cast<UINT>(slot);
        }
    }
    if (FAILED(hr))
    {
        argError = atFault;
        return hr;
    }
    arguments = read;
    return S_OK;
}

} // namespace kestrow
