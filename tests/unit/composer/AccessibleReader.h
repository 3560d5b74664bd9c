// What assistive technology reads of a window: its client object's simple children, in-process.
#pragma once

#include "access/AccessibleObject.h"
#include "Unique.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

namespace vestrel::testing
{

// One child of a client object as a screen reader reads it.
struct AccessibleChild
{
    HRESULT nameResult = E_FAIL;
    std::wstring name;
    std::wstring description;
    std::wstring defaultAction;
    LONG role = 0;
    LONG state = 0;
    RECT screen{}; // accLocation: screen pixels
    bool Invisible() const { return (state & STATE_SYSTEM_INVISIBLE) != 0; }
    bool Unavailable() const { return (state & STATE_SYSTEM_UNAVAILABLE) != 0; }
};

// The client object of a window, through AccessibleObjectFromWindow as a screen reader asks for it.
class AccessibleReader
{
  public:
    explicit AccessibleReader(HWND hwnd) : m_hwnd(hwnd)
    {
        m_result = ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                m_object.put_void());
    }

    HRESULT result() const { return m_result; }
    IAccessible* object() const { return m_object.get(); }

    LONG Count() const
    {
        LONG count = -1;
        EXPECT_EQ(m_object->get_accChildCount(&count), S_OK);
        return count;
    }

    AccessibleChild Child(LONG id) const
    {
        AccessibleChild child;
        const VARIANT v = Id(id);
        common::Bstr text;
        child.nameResult = m_object->get_accName(v, text.put());
        child.name = Text(text);
        m_object->get_accDescription(v, text.put());
        child.description = Text(text);
        m_object->get_accDefaultAction(v, text.put());
        child.defaultAction = Text(text);
        VARIANT value;
        ::VariantInit(&value);
        if (m_object->get_accRole(v, &value) == S_OK && value.vt == VT_I4)
            child.role = value.lVal;
        ::VariantInit(&value);
        if (m_object->get_accState(v, &value) == S_OK && value.vt == VT_I4)
            child.state = value.lVal;
        LONG x = 0, y = 0, cx = 0, cy = 0;
        if (m_object->accLocation(&x, &y, &cx, &cy, v) == S_OK)
            child.screen = RECT{x, y, x + cx, y + cy};
        return child;
    }

    // A child's place in pixels of the window's client area.
    RECT PlaceOf(LONG id) const
    {
        RECT place = Child(id).screen;
        ::MapWindowPoints(HWND_DESKTOP, m_hwnd, reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    HRESULT DoDefaultAction(LONG id) const { return m_object->accDoDefaultAction(Id(id)); }

    // The child accHitTest finds at a point of the window's client area: its id, 0 for the object itself, -1
    // for nothing or a child with an object of its own.
    LONG HitTest(POINT client) const
    {
        ::ClientToScreen(m_hwnd, &client);
        VARIANT found;
        ::VariantInit(&found);
        if (m_object->accHitTest(client.x, client.y, &found) != S_OK)
            return -1;
        if (found.vt == VT_DISPATCH && found.pdispVal)
            found.pdispVal->Release();
        return found.vt == VT_I4 ? found.lVal : -1;
    }

    // The child accNavigate reaches from a start in a direction; 0 for none.
    LONG Navigate(LONG start, LONG direction) const
    {
        VARIANT end;
        ::VariantInit(&end);
        if (m_object->accNavigate(direction, Id(start), &end) != S_OK)
            return 0;
        if (end.vt == VT_DISPATCH && end.pdispVal)
            end.pdispVal->Release();
        return end.vt == VT_I4 ? end.lVal : -1;
    }

    static VARIANT Id(LONG id) { return ChildVariant(id); }

  private:
    static std::wstring Text(const common::Bstr& text)
    {
        return text.get() ? std::wstring(text.get(), text.size()) : std::wstring();
    }

    HWND m_hwnd;
    HRESULT m_result = E_FAIL;
    common::ComPtr<IAccessible> m_object;
};

} // namespace vestrel::testing
