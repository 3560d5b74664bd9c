// The COM side that the program's accessible objects share, and the one contract every one of them keeps.
#pragma once

#include "ComObject.h"
#include "Errors.h"
#include "access/ActionRefusal.h"

#include <oleacc.h>

#include <string>

namespace vestrel
{

// What every method of an object answers once its window is gone. The system's own objects give no one
// answer to copy (under Wine a window's client object then answers get_accName with E_INVALIDARG,
// get_accRole, get_accState and get_accChildCount with S_OK, get_accParent with E_FAIL and the texts with
// S_FALSE), so this is COM's own word for an object whose other side has ended: a client takes it as "let go
// of this object", and no live object ever gives it, so it is never mistaken for a wrong child id.
constexpr HRESULT kWindowGone = CO_E_OBJNOTCONNECTED;

// A child id as a VARIANT: VT_I4.
inline VARIANT ChildVariant(LONG id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// The child id a VARIANT names, as the system's objects read one: VT_I4, VT_I2 widened, and VT_EMPTY for the
// object itself; anything else is E_INVALIDARG.
inline HRESULT ReadChildId(const VARIANT& child, LONG* id)
{
    switch (child.vt)
    {
    case VT_I4: *id = child.lVal; return S_OK;
    case VT_I2: *id = child.iVal; return S_OK;
    case VT_EMPTY: *id = CHILDID_SELF; return S_OK;
    default: return E_INVALIDARG;
    }
}

// A text property: S_FALSE and no string when there is none.
inline HRESULT ReturnString(const std::wstring& text, BSTR* out)
{
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A number property (a role, a state) or a child found (accNavigate, accHitTest), as VT_I4.
inline HRESULT ReturnNumber(LONG value, VARIANT* out)
{
    *out = ChildVariant(value);
    return S_OK;
}

// The place of a child as another object tells it, as a screen rectangle.
inline HRESULT LocationFrom(IAccessible* object, LONG child, RECT* place)
{
    LONG x = 0, y = 0, cx = 0, cy = 0;
    const HRESULT hr = object->accLocation(&x, &y, &cx, &cy, ChildVariant(child));
    if (hr == S_OK)
        *place = RECT{x, y, x + cx, y + cy};
    return hr;
}

namespace detail
{

// Each kind of out-parameter: emptied before the work, and emptied of whatever the work left in it when the
// work failed.
inline void Empty(BSTR* out)
{
    *out = nullptr;
}
inline void Empty(VARIANT* out)
{
    ::VariantInit(out);
}
inline void Empty(IDispatch** out)
{
    *out = nullptr;
}
inline void Empty(LONG* out)
{
    *out = 0;
}
inline void Drop(BSTR* out)
{
    ::SysFreeString(*out);
    *out = nullptr;
}
inline void Drop(VARIANT* out)
{
    ::VariantClear(out);
    ::VariantInit(out);
}
inline void Drop(IDispatch** out)
{
    if (*out)
        (*out)->Release();
    *out = nullptr;
}
inline void Drop(LONG* out)
{
    *out = 0;
}

} // namespace detail

// The base of an accessible object of the program: IUnknown answering IUnknown, IDispatch and IAccessible on
// one identity; an IDispatch without type information, since assistive technology calls IAccessible through
// its vtable; and every method of IAccessible in one shape, which Derived cannot replace:
//   - a null out-parameter is E_POINTER; every out-parameter is emptied first and is empty (null, VT_EMPTY,
//     0) after any failure;
//   - once the window is gone (Derived::Connected() false) every method answers kWindowGone;
//   - a child id is read by ReadChildId and must be CHILDID_SELF or 1..ChildCount(), else E_INVALIDARG;
//   - while an ActionRefusal is open on the thread, an action (accDoDefaultAction, accSelect) on a valid
//   child
//     is kActionRefusedBusy and does nothing;
//   - nothing thrown leaves the method.
// Derived then answers with a checked child id through the functions below, which it hides by its own of the
// same names where it has more to tell (it befriends this class: `friend AccessibleObject;`). No name or
// value can be set. The objects hold no module count: the program is no server that a client could unload.
template <class Derived>
class AccessibleObject
    : public common::ComObject<Derived, common::NoModuleCount, IAccessible, IID_IDispatch, IID_IAccessible>
{
  public:
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) final
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) final
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) final
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) final
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) final
    {
        return Answer([&] { return Self().Parent(ppdispParent); }, ppdispParent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) final
    {
        return Answer([&] { return Self().ChildCount(pcountChildren); }, pcountChildren);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) final
    {
        return ForChild(
            varChild,
            [&](LONG child) {
                return child == CHILDID_SELF ? E_INVALIDARG : Self().Child(child, ppdispChild);
            },
            ppdispChild);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().Name(child, pszName); }, pszName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().Value(child, pszValue); }, pszValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().Description(child, pszDescription); }, pszDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().Role(child, pvarRole); }, pvarRole);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().State(child, pvarState); }, pvarState);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().Help(child, pszHelp); }, pszHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().HelpTopic(child, pszHelpFile, pidTopic); }, pszHelpFile,
            pidTopic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().KeyboardShortcut(child, pszKeyboardShortcut); },
            pszKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) final
    {
        return Answer([&] { return Self().Focus(pvarChild); }, pvarChild);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) final
    {
        return Answer([&] { return Self().Selection(pvarChildren); }, pvarChildren);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) final
    {
        return ForChild(
            varChild, [&](LONG child) { return Self().DefaultAction(child, pszDefaultAction); },
            pszDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) final
    {
        return ForChild(varChild, [&](LONG child) {
            return ActionRefusal::Active() ? kActionRefusedBusy : Self().Select(flagsSelect, child);
        });
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) final
    {
        return ForChild(
            varChild,
            [&](LONG child) -> HRESULT {
                RECT place{};
                const HRESULT hr = Self().Location(child, &place);
                if (hr != S_OK)
                    return hr;
                *pxLeft = place.left;
                *pyTop = place.top;
                *pcxWidth = place.right - place.left;
                *pcyHeight = place.bottom - place.top;
                return S_OK;
            },
            pxLeft, pyTop, pcxWidth, pcyHeight);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) final
    {
        return ForChild(
            varStart, [&](LONG start) { return Self().Navigate(navDir, start, pvarEndUpAt); }, pvarEndUpAt);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) final
    {
        return Answer([&] { return Self().HitTest(POINT{xLeft, yTop}, pvarChild); }, pvarChild);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) final
    {
        return ForChild(varChild, [&](LONG child) {
            return ActionRefusal::Active() ? kActionRefusedBusy : Self().DoDefaultAction(child);
        });
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT varChild, BSTR) final
    {
        return ForChild(varChild, [](LONG) { return E_NOTIMPL; });
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT varChild, BSTR) final
    {
        return ForChild(varChild, [](LONG) { return E_NOTIMPL; });
    }

  protected:
    explicit AccessibleObject(HWND hwnd) : m_hwnd(hwnd) {}
    ~AccessibleObject() = default;

    // What Derived answers, each with a checked child id; these are the answers of an object without
    // children, texts, selection or actions. Connected(): whether the object still has what it reads.
    bool Connected() const { return ::IsWindow(m_hwnd) != FALSE; }
    HRESULT ChildCount(LONG* count) const
    {
        *count = 0;
        return S_OK;
    }
    // The parent of a window's client object is the window's own object, as for every system control.
    HRESULT Parent(IDispatch** parent) const
    {
        return ::AccessibleObjectFromWindow(m_hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                            reinterpret_cast<void**>(parent));
    }
    HRESULT Child(LONG, IDispatch**) const { return S_FALSE; } // a simple child: no object of its own
    HRESULT Name(LONG, BSTR*) const { return S_FALSE; }
    HRESULT Value(LONG, BSTR*) const { return S_FALSE; }
    HRESULT Description(LONG, BSTR*) const { return S_FALSE; }
    HRESULT Help(LONG, BSTR*) const { return S_FALSE; }
    HRESULT HelpTopic(LONG, BSTR*, LONG*) const { return S_FALSE; }
    HRESULT KeyboardShortcut(LONG, BSTR*) const { return S_FALSE; }
    HRESULT DefaultAction(LONG, BSTR*) const { return S_FALSE; }
    HRESULT Focus(VARIANT*) const { return S_FALSE; }
    HRESULT Selection(VARIANT*) const { return S_FALSE; } // the children take no selection
    HRESULT Select(LONG, LONG) const { return DISP_E_MEMBERNOTFOUND; }
    HRESULT Navigate(LONG, LONG, VARIANT*) const { return S_FALSE; }
    HRESULT DoDefaultAction(LONG) const { return DISP_E_MEMBERNOTFOUND; }
    // Role, State, Location and HitTest every object tells for itself.

    HWND m_hwnd;

  private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    // The one shape of every method: the out-parameters checked and emptied, the window still there, the
    // work, nothing thrown out, and the out-parameters empty again when the work failed.
    template <class Work, class... Out> HRESULT Answer(Work&& work, Out*... out) noexcept
    {
        ((out ? detail::Empty(out) : void()), ...);
        if (((!out) || ...))
            return E_POINTER;
        const HRESULT hr =
            common::Guarded([&]() -> HRESULT { return Self().Connected() ? work() : kWindowGone; });
        if (FAILED(hr))
            (detail::Drop(out), ...);
        return hr;
    }

    // The same for a method about one child: the child id read and within the object's children.
    template <class Work, class... Out>
    HRESULT ForChild(const VARIANT& varChild, Work&& work, Out*... out) noexcept
    {
        return Answer(
            [&]() -> HRESULT {
                LONG child = CHILDID_SELF;
                RETURN_IF_FAILED(ReadChildId(varChild, &child));
                if (child != CHILDID_SELF)
                {
                    LONG count = 0;
                    RETURN_IF_FAILED(Self().ChildCount(&count));
                    if (child < 1 || child > count)
                        return E_INVALIDARG;
                }
                return work(child);
            },
            out...);
    }
};

} // namespace vestrel
