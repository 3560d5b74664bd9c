/*
 * Answers the IAccessible calls of a window that shows one piece of static text: a single object
 * with no children, whose name comes from the m_name callback and whose place and visibility are
 * read from the window at each call. A method with a required out-pointer first refuses a null
 * one, then clears the output, and only then looks at m_hwnd and the child id, so a failing call
 * leaves no stale value behind. CheckSelf is the shared gate for calls that name a child. While
 * m_hwnd is null, calls with valid pointers answer CO_E_OBJNOTCONNECTED.
 */
#include "access/StaticTextAccessible.h"

#include "Errors.h"

namespace vestrel
{
namespace
{

// Both the type and the value must match: VT_I4 with 0 passes, while VT_I4 with 1 or a VT_EMPTY
// variant does not.
bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

} // namespace

// The connection is tested before the child id, so with m_hwnd null even child 3 gives
// CO_E_OBJNOTCONNECTED rather than E_INVALIDARG.
HRESULT StaticTextAccessible::CheckSelf(const VARIANT& child) const
{
    if (!m_hwnd)
        return CO_E_OBJNOTCONNECTED;
    return IsSelf(child) ? S_OK : E_INVALIDARG;
}

// Value, description, help and keyboard shortcut: a static text has none of them.
HRESULT StaticTextAccessible::EmptyText(const VARIANT& child, BSTR* text) const
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    const HRESULT hr = CheckSelf(child);
    // S_FALSE with a null string is a success code meaning there is nothing to tell, so callers
    // testing FAILED do not take it for an error.
    return FAILED(hr) ? hr : S_FALSE;
}

STDMETHODIMP StaticTextAccessible::get_accParent(IDispatch** ppdispParent)
{
    if (!ppdispParent)
        return E_POINTER;
    *ppdispParent = nullptr;
    if (!m_hwnd)
        return CO_E_OBJNOTCONNECTED;
    // The parent of a window's client object is the window's own object, as for every system control.
    return ::AccessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(ppdispParent));
}

STDMETHODIMP StaticTextAccessible::get_accChildCount(long* pcountChildren)
{
    if (!pcountChildren)
        return E_POINTER;
    *pcountChildren = 0;
    return m_hwnd ? S_OK : CO_E_OBJNOTCONNECTED;
}

// The id is ignored because no id leads to a child object here, CHILDID_SELF included.
STDMETHODIMP StaticTextAccessible::get_accChild(VARIANT, IDispatch** ppdispChild)
{
    if (!ppdispChild)
        return E_POINTER;
    *ppdispChild = nullptr;
    return m_hwnd ? E_INVALIDARG : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP StaticTextAccessible::get_accName(VARIANT varChild, BSTR* pszName)
{
    if (!pszName)
        return E_POINTER;
    *pszName = nullptr;
    RETURN_IF_FAILED(CheckSelf(varChild));
    // The callback and the building of the string can throw, and a C++ exception must not cross a
    // COM call, so both run inside Guarded.
    return common::Guarded([&]() -> HRESULT {
        const std::wstring name = m_name ? m_name() : std::wstring();
        *pszName = ::SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        // An empty name is still an allocated BSTR of length 0 and returns S_OK; a null result
        // means only that the allocation failed.
        return *pszName ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP StaticTextAccessible::get_accValue(VARIANT varChild, BSTR* pszValue)
{
    return EmptyText(varChild, pszValue);
}

STDMETHODIMP StaticTextAccessible::get_accDescription(VARIANT varChild, BSTR* pszDescription)
{
    return EmptyText(varChild, pszDescription);
}

// VariantInit is used rather than VariantClear because an out VARIANT may arrive uninitialised,
// and clearing it could free a garbage pointer.
STDMETHODIMP StaticTextAccessible::get_accRole(VARIANT varChild, VARIANT* pvarRole)
{
    if (!pvarRole)
        return E_POINTER;
    ::VariantInit(pvarRole);
    RETURN_IF_FAILED(CheckSelf(varChild));
    pvarRole->vt = VT_I4;
    pvarRole->lVal = ROLE_SYSTEM_STATICTEXT;
    return S_OK;
}

STDMETHODIMP StaticTextAccessible::get_accState(VARIANT varChild, VARIANT* pvarState)
{
    if (!pvarState)
        return E_POINTER;
    ::VariantInit(pvarState);
    RETURN_IF_FAILED(CheckSelf(varChild));
    pvarState->vt = VT_I4;
    // IsWindowVisible is also false when a parent window is hidden, so the text then reports
    // READONLY and INVISIBLE together.
    pvarState->lVal = STATE_SYSTEM_READONLY | (::IsWindowVisible(m_hwnd) ? 0 : STATE_SYSTEM_INVISIBLE);
    return S_OK;
}

STDMETHODIMP StaticTextAccessible::get_accHelp(VARIANT varChild, BSTR* pszHelp)
{
    return EmptyText(varChild, pszHelp);
}

// Both outputs are optional here, so each is cleared only if given, and the child id is not
// checked.
STDMETHODIMP StaticTextAccessible::get_accHelpTopic(BSTR* pszHelpFile, VARIANT, long* pidTopic)
{
    if (pszHelpFile)
        *pszHelpFile = nullptr;
    if (pidTopic)
        *pidTopic = 0;
    return m_hwnd ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP StaticTextAccessible::get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut)
{
    return EmptyText(varChild, pszKeyboardShortcut);
}

// A static text never takes the focus, and nothing in it can be selected.
STDMETHODIMP StaticTextAccessible::get_accFocus(VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    // The variant stays VT_EMPTY, which together with S_FALSE says that nothing here has the
    // focus.
    return m_hwnd ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP StaticTextAccessible::get_accSelection(VARIANT* pvarChildren)
{
    if (!pvarChildren)
        return E_POINTER;
    ::VariantInit(pvarChildren);
    return m_hwnd ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

STDMETHODIMP StaticTextAccessible::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction)
{
    return EmptyText(varChild, pszDefaultAction);
}

STDMETHODIMP StaticTextAccessible::accSelect(long, VARIANT varChild)
{
    const HRESULT hr = CheckSelf(varChild);
    // A valid child id gets DISP_E_MEMBERNOTFOUND, the answer for an unsupported action, which
    // keeps it distinct from the E_INVALIDARG of a wrong id.
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP StaticTextAccessible::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                               VARIANT varChild)
{
    if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
        return E_POINTER;
    *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
    RETURN_IF_FAILED(CheckSelf(varChild));
    // The window gives edges in screen coordinates, but the caller expects a size: left 100 and
    // right 340 become a left of 100 and a width of 240.
    RECT place{};
    ::GetWindowRect(m_hwnd, &place);
    *pxLeft = place.left;
    *pyTop = place.top;
    *pcxWidth = place.right - place.left;
    *pcyHeight = place.bottom - place.top;
    return S_OK;
}

// Without children there is nowhere to go inside; the siblings are the parent window's to tell.
STDMETHODIMP StaticTextAccessible::accNavigate(long, VARIANT varStart, VARIANT* pvarEndUpAt)
{
    if (!pvarEndUpAt)
        return E_POINTER;
    ::VariantInit(pvarEndUpAt);
    const HRESULT hr = CheckSelf(varStart);
    return FAILED(hr) ? hr : S_FALSE;
}

STDMETHODIMP StaticTextAccessible::accHitTest(long xLeft, long yTop, VARIANT* pvarChild)
{
    if (!pvarChild)
        return E_POINTER;
    ::VariantInit(pvarChild);
    if (!m_hwnd)
        return CO_E_OBJNOTCONNECTED;
    RECT place{};
    ::GetWindowRect(m_hwnd, &place);
    // PtInRect leaves out the right and bottom edges: with left 100 and right 340, x 339 is a hit
    // and 340 is not.
    if (!::PtInRect(&place, POINT{xLeft, yTop}))
        return S_FALSE;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

STDMETHODIMP StaticTextAccessible::accDoDefaultAction(VARIANT varChild)
{
    const HRESULT hr = CheckSelf(varChild);
    return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
}

} // namespace vestrel
