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

// Which child an id names: the container itself, one of the content's items, or one of the container's real
// child windows (by its place among them, from 0).
struct ChildRef
{
    enum class Kind
    {
        Self,
        Item,
        Window,
    } kind = Kind::Self;
    int index = 0;
};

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

  private:
    friend ComObject;
    friend AccessibleObject;
    ContentAccessible(HWND hwnd, common::ComPtr<IAccessible> standard)
        : AccessibleObject(hwnd), m_standard(std::move(standard))
    {
    }
    ~ContentAccessible() = default;

    // The content is looked up at every call: an object that outlives its window, or the content that the
    // window let go of as it went, answers nothing.
    bool Connected() const { return Content() != nullptr; }
    WindowlessContent* Content() const { return WindowlessContent::Of(m_hwnd); }

    HRESULT ChildCount(LONG* count) const
    {
        *count = Content()->ItemCount() + static_cast<LONG>(ChildWindows().size());
        return S_OK;
    }
    HRESULT Parent(IDispatch** parent) const { return m_standard->get_accParent(parent); }
    HRESULT Child(LONG id, IDispatch** object) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind != ChildRef::Kind::Window)
            return S_FALSE; // an item, a simple child: it has no object of its own
        return WindowObject(child.index, IID_IDispatch, reinterpret_cast<void**>(object));
    }

    HRESULT Name(LONG id, BSTR* name) const
    {
        return Text(id, name, &ContentItem::name, &IAccessible::get_accName);
    }
    HRESULT Description(LONG id, BSTR* description) const
    {
        return Text(id, description, &ContentItem::description, &IAccessible::get_accDescription);
    }
    HRESULT DefaultAction(LONG id, BSTR* action) const
    {
        return Text(id, action, &ContentItem::defaultAction, &IAccessible::get_accDefaultAction);
    }
    HRESULT Value(LONG id, BSTR* value) const { return Text(id, value, nullptr, &IAccessible::get_accValue); }
    HRESULT Help(LONG id, BSTR* help) const { return Text(id, help, nullptr, &IAccessible::get_accHelp); }
    HRESULT KeyboardShortcut(LONG id, BSTR* shortcut) const
    {
        return Text(id, shortcut, nullptr, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT HelpTopic(LONG id, BSTR* file, LONG* topic) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind == ChildRef::Kind::Item)
            return S_FALSE;
        return Delegate(child,
                        [&](IAccessible* object) { return object->get_accHelpTopic(file, Itself(), topic); });
    }

    HRESULT Role(LONG id, VARIANT* role) const
    {
        return Number(id, role, &IAccessible::get_accRole, [](const ContentItem& item) { return item.role; });
    }
    HRESULT State(LONG id, VARIANT* state) const
    {
        return Number(id, state, &IAccessible::get_accState, [](const ContentItem& item) {
            LONG bits = 0;
            if (item.invisible)
                bits |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
            if (item.unavailable)
                bits |= STATE_SYSTEM_UNAVAILABLE;
            if (item.role == ROLE_SYSTEM_LINK)
                bits |= STATE_SYSTEM_LINKED;
            if (item.focused)
                bits |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
            return bits;
        });
    }

    // The focus is in one of the real child windows, in the container itself, or elsewhere.
    HRESULT Focus(VARIANT* focused) const
    {
        HWND focus = ::GetFocus();
        if (!focus)
            return S_FALSE;
        if (focus == m_hwnd)
        {
            for (int i = 0; i < Content()->ItemCount(); ++i)
                if (Content()->Item(i).focused)
                    return ReturnNumber(i + 1, focused);
            return ReturnNumber(CHILDID_SELF, focused);
        }
        const std::vector<HWND> windows = ChildWindows();
        for (size_t j = 0; j < windows.size(); ++j)
            if (focus == windows[j] || ::IsChild(windows[j], focus))
                return ReturnNumber(Content()->ItemCount() + static_cast<LONG>(j) + 1, focused);
        return S_FALSE;
    }

    HRESULT Select(LONG flags, LONG id) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind == ChildRef::Kind::Item)
            return DISP_E_MEMBERNOTFOUND; // the items take neither focus nor selection
        return Delegate(child, [&](IAccessible* object) { return object->accSelect(flags, Itself()); });
    }

    HRESULT Location(LONG id, RECT* place) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind != ChildRef::Kind::Item)
            return Delegate(child,
                            [&](IAccessible* object) { return LocationFrom(object, CHILDID_SELF, place); });
        *place = Content()->Item(child.index).place;
        ::MapWindowPoints(m_hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(place), 2);
        return S_OK;
    }

    HRESULT Navigate(LONG direction, LONG start, VARIANT* end) const
    {
        const WindowlessContent& content = *Content();
        const LONG count = content.ItemCount() + static_cast<LONG>(ChildWindows().size());
        if (start == CHILDID_SELF)
        {
            // The container's own neighbours are the system's; its children are the items, then the windows.
            if (direction == NAVDIR_FIRSTCHILD)
                return count > 0 ? ReturnNumber(1, end) : S_FALSE;
            if (direction == NAVDIR_LASTCHILD)
                return count > 0 ? ReturnNumber(count, end) : S_FALSE;
            return m_standard->accNavigate(direction, Itself(), end);
        }
        switch (direction)
        {
        case NAVDIR_NEXT: return start < count ? ReturnNumber(start + 1, end) : S_FALSE;
        case NAVDIR_PREVIOUS: return start > 1 ? ReturnNumber(start - 1, end) : S_FALSE;
        case NAVDIR_UP:
        case NAVDIR_DOWN:
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT: {
            const ChildRef child = Resolve(start);
            const int nearest =
                child.kind == ChildRef::Kind::Item ? Nearest(content, child.index, direction) : -1;
            return nearest >= 0 ? ReturnNumber(nearest + 1, end) : S_FALSE;
        }
        default: return E_INVALIDARG; // FIRSTCHILD and LASTCHILD of a child: it has none here
        }
    }

    HRESULT HitTest(POINT at, VARIANT* found) const
    {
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
                common::ComPtr<IDispatch> object;
                RETURN_IF_FAILED(WindowObject(static_cast<int>(j), IID_IDispatch, object.put_void()));
                found->vt = VT_DISPATCH;
                found->pdispVal = object.release();
                return S_OK;
            }
        const int item = Content()->ItemAt(at);
        return ReturnNumber(item >= 0 ? item + 1 : CHILDID_SELF, found);
    }

    HRESULT DoDefaultAction(LONG id) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind != ChildRef::Kind::Item)
            return Delegate(child, [&](IAccessible* object) { return object->accDoDefaultAction(Itself()); });
        return ::PostMessageW(m_hwnd, kDefaultActionMessage, static_cast<WPARAM>(child.index), 0)
                   ? S_OK
                   : HRESULT_FROM_WIN32(::GetLastError());
    }

    // The container's real child windows, in their order.
    std::vector<HWND> ChildWindows() const
    {
        std::vector<HWND> windows;
        for (HWND child = ::GetWindow(m_hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            windows.push_back(child);
        return windows;
    }

    // What a checked child id names.
    ChildRef Resolve(LONG id) const
    {
        const LONG items = Content()->ItemCount();
        if (id == CHILDID_SELF)
            return ChildRef{ChildRef::Kind::Self, 0};
        if (id <= items)
            return ChildRef{ChildRef::Kind::Item, static_cast<int>(id - 1)};
        return ChildRef{ChildRef::Kind::Window, static_cast<int>(id - items - 1)};
    }

    // The object of one real child window: its client object, which the window's annotation reaches, so a
    // child read by its id and the object get_accChild gives for it read the same.
    HRESULT WindowObject(int index, REFIID riid, void** object) const
    {
        const std::vector<HWND> windows = ChildWindows();
        if (index < 0 || static_cast<size_t>(index) >= windows.size())
            return E_INVALIDARG;
        return ::AccessibleObjectFromWindow(windows[static_cast<size_t>(index)],
                                            static_cast<DWORD>(OBJID_CLIENT), riid, object);
    }

    // What the system answers for the container itself, or for a child window (its client object).
    template <class Call> HRESULT Delegate(const ChildRef& child, Call&& call) const
    {
        if (child.kind == ChildRef::Kind::Self)
            return call(m_standard.get());
        common::ComPtr<IAccessible> object;
        RETURN_IF_FAILED(WindowObject(child.index, IID_IAccessible, object.put_void()));
        return call(object.get());
    }

    // The object itself, as the delegated calls name it.
    static VARIANT Itself() { return ChildVariant(CHILDID_SELF); }

    HRESULT Text(LONG id, BSTR* out, std::wstring ContentItem::*field,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*)) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind != ChildRef::Kind::Item)
            return Delegate(child, [&](IAccessible* object) { return (object->*standard)(Itself(), out); });
        return field ? ReturnString(Content()->Item(child.index).*field, out) : S_FALSE;
    }

    // A number property: an item's from the content, anything else's from the system.
    template <class ItemValue>
    HRESULT Number(LONG id, VARIANT* out,
                   HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, VARIANT*),
                   ItemValue&& value) const
    {
        const ChildRef child = Resolve(id);
        if (child.kind != ChildRef::Kind::Item)
            return Delegate(child, [&](IAccessible* object) { return (object->*standard)(Itself(), out); });
        return ReturnNumber(value(Content()->Item(child.index)), out);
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
