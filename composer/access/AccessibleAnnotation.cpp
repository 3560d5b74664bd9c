#include "access/AccessibleAnnotation.h"

#include "access/AccessibleObject.h"
#include "Errors.h"
#include "Unique.h"
#include "WindowThunk.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4141; // "AA"

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

std::wstring Caption(HWND hwnd)
{
    const int length = ::GetWindowTextLengthW(hwnd);
    std::vector<wchar_t> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    const int copied = ::GetWindowTextW(hwnd, buffer.data(), length + 1);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

// The window's client object with the annotation's properties in place of its own; every other question goes
// to that object as it is.
class AnnotatedAccessible final : public AccessibleObject<AnnotatedAccessible>
{
  public:
    // The annotated object over the one the window had; nullptr without memory.
    static common::ComPtr<AnnotatedAccessible> Create(HWND hwnd, const Annotation& annotation,
                                                      common::ComPtr<IAccessible> inner)
    {
        return MakeObject(hwnd, annotation, std::move(inner));
    }

    // IAccessible: the annotated properties of the object itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override
    {
        if (!pszName)
            return E_POINTER;
        if (!IsSelf(varChild) || (m_annotation.name.empty() && !m_annotation.nameFromCaption))
            return m_inner->get_accName(varChild, pszName);
        *pszName = nullptr;
        if (!::IsWindow(m_hwnd))
            return CO_E_OBJNOTCONNECTED;
        try
        {
            const std::wstring name = m_annotation.nameFromCaption ? Caption(m_hwnd) : m_annotation.name;
            if (name.empty())
                return S_FALSE;
            *pszName = ::SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
            return *pszName ? S_OK : E_OUTOFMEMORY;
        }
        CATCH_RETURN()
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        if (!pvarRole)
            return E_POINTER;
        if (!IsSelf(varChild) || !m_annotation.role)
            return m_inner->get_accRole(varChild, pvarRole);
        ::VariantInit(pvarRole);
        pvarRole->vt = VT_I4;
        pvarRole->lVal = m_annotation.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        const HRESULT hr = m_inner->get_accState(varChild, pvarState);
        if (SUCCEEDED(hr) && IsSelf(varChild) && pvarState->vt == VT_I4)
            pvarState->lVal |= m_annotation.addedState;
        return hr;
    }

    // IAccessible: everything else as the object has it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override
    {
        return m_inner->get_accParent(ppdispParent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override
    {
        return m_inner->get_accChildCount(pcountChildren);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        return m_inner->get_accChild(varChild, ppdispChild);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        return m_inner->get_accValue(varChild, pszValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override
    {
        return m_inner->get_accDescription(varChild, pszDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override
    {
        return m_inner->get_accHelp(varChild, pszHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override
    {
        return m_inner->get_accHelpTopic(pszHelpFile, varChild, pidTopic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override
    {
        return m_inner->get_accKeyboardShortcut(varChild, pszKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override
    {
        return m_inner->get_accFocus(pvarChild);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override
    {
        return m_inner->get_accSelection(pvarChildren);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        return m_inner->get_accDefaultAction(varChild, pszDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override
    {
        return m_inner->accSelect(flagsSelect, varChild);
    }
    // The object itself lies where its whole window does: a field whose text line is its client area shows
    // its border and the bands around the line as one box.
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override
    {
        if (!IsSelf(varChild))
            return m_inner->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
            return E_POINTER;
        RECT place{};
        if (!::IsWindow(m_hwnd) || !::GetWindowRect(m_hwnd, &place))
            return CO_E_OBJNOTCONNECTED;
        *pxLeft = place.left;
        *pyTop = place.top;
        *pcxWidth = place.right - place.left;
        *pcyHeight = place.bottom - place.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override
    {
        return m_inner->accNavigate(navDir, varStart, pvarEndUpAt);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override
    {
        return m_inner->accHitTest(xLeft, yTop, pvarChild);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override
    {
        return m_inner->accDoDefaultAction(varChild);
    }

  private:
    friend ComObject;
    AnnotatedAccessible(HWND hwnd, const Annotation& annotation, common::ComPtr<IAccessible> inner)
        : m_hwnd(hwnd), m_annotation(annotation), m_inner(std::move(inner))
    {
    }
    ~AnnotatedAccessible() = default;

    HWND m_hwnd;
    Annotation m_annotation;
    common::ComPtr<IAccessible> m_inner;
};

// The client object the window has without the annotation: the one its own answer holds, or else the
// system's.
common::ComPtr<IAccessible> OwnObject(HWND hwnd, WPARAM wParam, LRESULT answer)
{
    common::ComPtr<IAccessible> object;
    if (answer > 0 && SUCCEEDED(::ObjectFromLresult(answer, IID_IAccessible, wParam, object.put_void())))
        return object;
    object.reset();
    if (FAILED(::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible, object.put_void())))
        object.reset();
    return object;
}

LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    auto* annotation = reinterpret_cast<Annotation*>(data);
    if (message == WM_NCDESTROY)
    {
        delete annotation;
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (message != WM_GETOBJECT)
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    return AnswerAnnotated(hwnd, wParam, lParam, *annotation,
                           [&] { return ::DefSubclassProc(hwnd, message, wParam, lParam); });
}

} // namespace

bool Annotate(HWND window, const Annotation& annotation)
{
    auto data = std::make_unique<Annotation>(annotation);
    if (!common::Subclass<&HandleMessage>(window, kSubclassId, reinterpret_cast<DWORD_PTR>(data.get())))
        return false;
    data.release();
    return true;
}

LRESULT AnswerAnnotated(HWND window, WPARAM wParam, LPARAM lParam, const Annotation& annotation,
                        const std::function<LRESULT()>& ownAnswer)
{
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return ownAnswer();
    common::ComPtr<IAccessible> inner = OwnObject(window, wParam, ownAnswer());
    if (!inner)
        return 0;
    const common::ComPtr<AnnotatedAccessible> annotated =
        AnnotatedAccessible::Create(window, annotation, std::move(inner));
    return annotated
               ? ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(annotated.get()))
               : 0;
}

} // namespace vestrel
