// What assistive technology reads of a window that shows a text without being a system static control.
#pragma once

#include "access/AccessibleObject.h"
#include "Unique.h"

#include <functional>
#include <string>

namespace vestrel
{

// The client object of such a window: role static text, name the text it shows (asked of the window each
// time it is read), read-only, at the window's
// place on the screen, without children or a default action. The window answers WM_GETOBJECT with it; a
// client in another process may hold it longer than the window lives, so the window disconnects it when it
// goes, and every call after that fails with CO_E_OBJNOTCONNECTED.
class StaticTextAccessible final : public AccessibleObject<StaticTextAccessible>
{
  public:
    // The object of a window whose name name() tells at each request; nullptr without memory.
    static common::ComPtr<StaticTextAccessible> Create(HWND hwnd, std::function<std::wstring()> name)
    {
        return MakeObject(hwnd, std::move(name));
    }

    void Disconnect()
    {
        m_hwnd = nullptr;
        m_name = nullptr;
    }

    // IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override;
    STDMETHODIMP get_accChildCount(long* pcountChildren) override;
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override;
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override;
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override;
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override;
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override;
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override;
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override;
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override;
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                             VARIANT varChild) override;
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override;
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override;

  private:
    friend ComObject;
    StaticTextAccessible(HWND hwnd, std::function<std::wstring()> name)
        : m_hwnd(hwnd), m_name(std::move(name))
    {
    }
    ~StaticTextAccessible() = default;
    // S_OK for the object itself while its window lives; the failure to return otherwise.
    HRESULT CheckSelf(const VARIANT& child) const;
    HRESULT EmptyText(const VARIANT& child, BSTR* text) const;

    HWND m_hwnd;
    std::function<std::wstring()> m_name;
};

} // namespace vestrel
