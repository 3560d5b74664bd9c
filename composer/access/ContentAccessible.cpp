#include "access/ContentAccessible.h"

#include "access/AccessibleObject.h"
#include "Errors.h"
#include "Unique.h"
#include "access/WindowlessContent.h"

#include <oleacc.h>

#include <cstdlib>
#include <limits>
#include <vector>

namespace vestrel
{
namespace
{

// Which child a VARIANT names: the container itself, one of the content's items, or one of the container's
// real child windows (by its place among them, from 0).
struct ChildRef
{
    enum class Kind
    {
        Self,
        Item,
        Window,
        Invalid,
    } kind = Kind::Invalid;
    int index = 0;
};

VARIANT ChildVariant(LONG id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

const VARIANT kSelf = ChildVariant(CHILDID_SELF);

HRESULT ReturnString(const std::wstring& text, BSTR* out)
{
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

using common::Guarded;

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The items of a container as its simple children, then its real child windows, each with the system's own
// object; the container's own name, role, place, parent and neighbours are the system's.
class ContentAccessible final : public AccessibleObject<ContentAccessible>
{
  public:
    // The object of a container, over the system's own object of its client area; nullptr without memory.
    static common::ComPtr<ContentAccessible> Create(HWND hwnd, common::ComPtr<IAccessible> standard)
    {
        return MakeObject(hwnd, std::move(standard));
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override
    {
        return m_standard->get_accParent(ppdispParent);
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override
    {
        if (!pcountChildren)
            return E_POINTER;
        *pcountChildren = 0;
        return Guarded([&]() -> HRESULT {
            const WindowlessContent* content = Content();
            if (!content)
                return RPC_E_DISCONNECTED;
            *pcountChildren = content->ItemCount() + static_cast<LONG>(ChildWindows().size());
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        if (!ppdispChild)
            return E_POINTER;
        *ppdispChild = nullptr;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            case ChildRef::Kind::Item: return S_FALSE; // a simple child: it has no object of its own
            case ChildRef::Kind::Window:
                return ::AccessibleObjectFromWindow(ChildWindows()[static_cast<size_t>(child.index)],
                                                    static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                                    reinterpret_cast<void**>(ppdispChild));
            default: return E_INVALIDARG;
            }
        });
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override
    {
        return Text(varChild, pszName, &ContentItem::name, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override
    {
        return Text(varChild, pszDescription, &ContentItem::description, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override
    {
        return Text(varChild, pszDefaultAction, &ContentItem::defaultAction,
                    &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        return Text(varChild, pszValue, nullptr, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override
    {
        return Text(varChild, pszHelp, nullptr, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override
    {
        return Text(varChild, pszKeyboardShortcut, nullptr, &IAccessible::get_accKeyboardShortcut);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override
    {
        return Number(varChild, pvarRole, &IAccessible::get_accRole,
                      [](const ContentItem& item) { return item.role; });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        return Number(varChild, pvarState, &IAccessible::get_accState, [](const ContentItem& item) {
            LONG state = 0;
            if (item.invisible)
                state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
            if (item.unavailable)
                state |= STATE_SYSTEM_UNAVAILABLE;
            if (item.role == ROLE_SYSTEM_LINK)
                state |= STATE_SYSTEM_LINKED;
            return state;
        });
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override
    {
        if (pszHelpFile)
            *pszHelpFile = nullptr;
        if (pidTopic)
            *pidTopic = 0;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind == ChildRef::Kind::Self)
                return m_standard->get_accHelpTopic(pszHelpFile, varChild, pidTopic);
            return child.kind == ChildRef::Kind::Invalid ? E_INVALIDARG : S_FALSE;
        });
    }

    // The focus is in one of the real child windows, in the container itself, or elsewhere.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ::VariantInit(pvarChild);
        return Guarded([&]() -> HRESULT {
            HWND focus = ::GetFocus();
            if (focus == m_hwnd)
            {
                *pvarChild = kSelf;
                return S_OK;
            }
            const std::vector<HWND> windows = ChildWindows();
            for (size_t j = 0; j < windows.size(); ++j)
                if (focus && (focus == windows[j] || ::IsChild(windows[j], focus)))
                    return Found(Content()->ItemCount() + static_cast<int>(j), pvarChild);
            return S_FALSE;
        });
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override
    {
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind == ChildRef::Kind::Item)
                return DISP_E_MEMBERNOTFOUND; // the items take neither focus nor selection
            return Delegate(
                child, [&](IAccessible* object, VARIANT id) { return object->accSelect(flagsSelect, id); });
        });
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override
    {
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
            return E_POINTER;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind != ChildRef::Kind::Item)
                return Delegate(child, [&](IAccessible* object, VARIANT id) {
                    return object->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, id);
                });
            RECT place = Content()->Item(child.index).place;
            ::MapWindowPoints(m_hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
            *pxLeft = place.left;
            *pyTop = place.top;
            *pcxWidth = place.right - place.left;
            *pcyHeight = place.bottom - place.top;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override
    {
        if (!pvarEndUpAt)
            return E_POINTER;
        ::VariantInit(pvarEndUpAt);
        return Guarded([&]() -> HRESULT {
            const ChildRef start = Resolve(varStart);
            const WindowlessContent* content = Content();
            if (start.kind == ChildRef::Kind::Invalid || !content)
                return E_INVALIDARG;
            const int count = content->ItemCount() + static_cast<int>(ChildWindows().size());
            const int at = start.kind == ChildRef::Kind::Item     ? start.index
                           : start.kind == ChildRef::Kind::Window ? content->ItemCount() + start.index
                                                                  : -1;
            if (start.kind == ChildRef::Kind::Self)
            {
                // The container's own neighbours are the system's; its children are the items, then the
                // windows.
                if (navDir == NAVDIR_FIRSTCHILD)
                    return count > 0 ? Found(0, pvarEndUpAt) : S_FALSE;
                if (navDir == NAVDIR_LASTCHILD)
                    return count > 0 ? Found(count - 1, pvarEndUpAt) : S_FALSE;
                return m_standard->accNavigate(navDir, varStart, pvarEndUpAt);
            }
            switch (navDir)
            {
            case NAVDIR_NEXT: return at + 1 < count ? Found(at + 1, pvarEndUpAt) : S_FALSE;
            case NAVDIR_PREVIOUS: return at > 0 ? Found(at - 1, pvarEndUpAt) : S_FALSE;
            case NAVDIR_UP:
            case NAVDIR_DOWN:
            case NAVDIR_LEFT:
            case NAVDIR_RIGHT:
                return start.kind == ChildRef::Kind::Item
                           ? Found(Nearest(*content, start.index, navDir), pvarEndUpAt)
                           : S_FALSE;
            default: return E_INVALIDARG; // FIRSTCHILD and LASTCHILD of a child: it has none here
            }
        });
    }

    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override
    {
        if (!pvarChild)
            return E_POINTER;
        ::VariantInit(pvarChild);
        return Guarded([&]() -> HRESULT {
            const WindowlessContent* content = Content();
            if (!content)
                return RPC_E_DISCONNECTED;
            POINT at{xLeft, yTop};
            ::ScreenToClient(m_hwnd, &at);
            RECT client{};
            ::GetClientRect(m_hwnd, &client);
            if (!::PtInRect(&client, at))
                return S_FALSE;
            // A real child window lies over the container's own drawing.
            HWND window = ::ChildWindowFromPointEx(m_hwnd, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
            const std::vector<HWND> windows = ChildWindows();
            for (size_t j = 0; window && window != m_hwnd && j < windows.size(); ++j)
                if (windows[j] == window)
                {
                    pvarChild->vt = VT_DISPATCH;
                    return ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW),
                                                        IID_IDispatch,
                                                        reinterpret_cast<void**>(&pvarChild->pdispVal));
                }
            const int item = content->ItemAt(at);
            if (item >= 0)
                return Found(item, pvarChild);
            *pvarChild = kSelf;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override
    {
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind != ChildRef::Kind::Item)
                return Delegate(
                    child, [&](IAccessible* object, VARIANT id) { return object->accDoDefaultAction(id); });
            return ::PostMessageW(m_hwnd, kDefaultActionMessage, static_cast<WPARAM>(child.index), 0)
                       ? S_OK
                       : HRESULT_FROM_WIN32(::GetLastError());
        });
    }

  private:
    friend ComObject;
    ContentAccessible(HWND hwnd, common::ComPtr<IAccessible> standard)
        : m_hwnd(hwnd), m_standard(std::move(standard))
    {
    }
    ~ContentAccessible() = default;

    // The content is looked up at every call, so an object that outlives its window answers nothing.
    WindowlessContent* Content() const
    {
        return ::IsWindow(m_hwnd) ? WindowlessContent::Of(m_hwnd) : nullptr;
    }

    // The container's real child windows, in their order.
    std::vector<HWND> ChildWindows() const
    {
        std::vector<HWND> windows;
        for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            windows.push_back(child);
        return windows;
    }

    ChildRef Resolve(const VARIANT& child) const
    {
        const WindowlessContent* content = Content();
        if (!content || child.vt != VT_I4)
            return ChildRef{};
        const LONG id = child.lVal;
        const LONG items = content->ItemCount();
        if (id == CHILDID_SELF)
            return ChildRef{ChildRef::Kind::Self, 0};
        if (id > 0 && id <= items)
            return ChildRef{ChildRef::Kind::Item, static_cast<int>(id - 1)};
        if (id > items && id - items <= static_cast<LONG>(ChildWindows().size()))
            return ChildRef{ChildRef::Kind::Window, static_cast<int>(id - items - 1)};
        return ChildRef{};
    }

    // What the system answers for the container itself, or for a child window (its client object).
    template <class Call> HRESULT Delegate(const ChildRef& child, Call&& call) const
    {
        if (child.kind == ChildRef::Kind::Self)
            return call(m_standard.get(), kSelf);
        if (child.kind != ChildRef::Kind::Window)
            return E_INVALIDARG;
        common::ComPtr<IAccessible> object;
        const HRESULT hr = ::AccessibleObjectFromWindow(ChildWindows()[static_cast<size_t>(child.index)],
                                                        static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                        object.put_void());
        if (FAILED(hr))
            return hr;
        return call(object.get(), kSelf);
    }

    static HRESULT Found(int child, VARIANT* out)
    {
        if (child < 0)
            return S_FALSE;
        *out = ChildVariant(child + 1);
        return S_OK;
    }

    HRESULT Text(const VARIANT& varChild, BSTR* out, std::wstring ContentItem::*field,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*)) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind != ChildRef::Kind::Item)
                return Delegate(
                    child, [&](IAccessible* object, VARIANT id) { return (object->*standard)(id, out); });
            return field ? ReturnString(Content()->Item(child.index).*field, out) : S_FALSE;
        });
    }

    // A number property: an item's from the content, anything else's from the system.
    template <class ItemValue>
    HRESULT Number(const VARIANT& varChild, VARIANT* out,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, VARIANT*),
                   ItemValue&& value) const
    {
        if (!out)
            return E_POINTER;
        ::VariantInit(out);
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            if (child.kind != ChildRef::Kind::Item)
                return Delegate(
                    child, [&](IAccessible* object, VARIANT id) { return (object->*standard)(id, out); });
            *out = ChildVariant(value(Content()->Item(child.index)));
            return S_OK;
        });
    }

    // The visible item whose centre lies closest in a direction from the start's centre; -1 for none.
    static int Nearest(const WindowlessContent& content, int start, LONG direction)
    {
        const POINT from = Centre(content.Item(start).place);
        int best = -1;
        long long bestDistance = std::numeric_limits<long long>::max();
        for (int i = 0; i < content.ItemCount(); ++i)
        {
            const ContentItem item = content.Item(i);
            if (i == start || item.invisible)
                continue;
            const POINT to = Centre(item.place);
            const long long dx = to.x - from.x;
            const long long dy = to.y - from.y;
            const bool ahead = (direction == NAVDIR_UP && dy < 0 && std::llabs(dx) <= -dy) ||
                               (direction == NAVDIR_DOWN && dy > 0 && std::llabs(dx) <= dy) ||
                               (direction == NAVDIR_LEFT && dx < 0 && std::llabs(dy) <= -dx) ||
                               (direction == NAVDIR_RIGHT && dx > 0 && std::llabs(dy) <= dx);
            const long long distance = dx * dx + dy * dy;
            if (ahead && distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    HWND m_hwnd;
    common::ComPtr<IAccessible> m_standard;
};

} // namespace

LRESULT AnswerGetObject(HWND container, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !WindowlessContent::Of(container))
        return ::DefWindowProcW(container, WM_GETOBJECT, wParam, lParam);
    common::ComPtr<IAccessible> standard;
    if (FAILED(::CreateStdAccessibleObject(container, OBJID_CLIENT, IID_IAccessible, standard.put_void())))
        return ::DefWindowProcW(container, WM_GETOBJECT, wParam, lParam);
    const common::ComPtr<ContentAccessible> accessible =
        ContentAccessible::Create(container, std::move(standard));
    if (!accessible)
        return ::DefWindowProcW(container, WM_GETOBJECT, wParam, lParam);
    return ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(accessible.get()));
}

LRESULT RunDefaultAction(HWND container, WPARAM item)
{
    WindowlessContent* content = WindowlessContent::Of(container);
    if (content && item < static_cast<WPARAM>(content->ItemCount()))
        content->DoDefaultAction(static_cast<int>(item));
    return 0;
}

} // namespace vestrel
