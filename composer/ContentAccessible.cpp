/*
 * Answers accessibility requests for a container window by wrapping the system's standard client
 * object and putting the window's windowless items in front of that object's own children. One
 * numbering of child ids ties the methods together: 0 is the container, 1 to ItemCount() are the
 * items, and higher ids are the system's children shifted up by ItemCount(). Ids coming in go
 * through Resolve, which picks the item, the container or a system child; ids the system's object
 * hands back for its children go through Remapped. AnswerGetObject creates the object and passes
 * it to the system. The content is looked up from the window handle when a call needs it, so the
 * ids follow the item count of that moment.
 */
#include "ContentAccessible.h"

#include "Errors.h"
#include "Unique.h"
#include "WindowlessContent.h"

#include <oleacc.h>

#include <atomic>
#include <cstdlib>
#include <limits>

namespace vestrel
{
namespace
{

// Which child a VARIANT names: the container itself, one of the content's items, or a child the system's own
// object reports (by its number there).
struct ChildRef
{
    // Invalid is the default, so a plain ChildRef{} serves as the refusal that callers turn into
    // an error.
    enum class Kind
    {
        Self,
        Item,
        Standard,
        Invalid,
    } kind = Kind::Invalid;
    // Zero-based for Item, the system's own one-based child id for Standard, and 0 without meaning
    // for Self and Invalid.
    int index = 0;
};

// Wraps a number as VT_I4, the form of simple child ids and also of the role and state answers
// below. Such a VARIANT owns no resource, so nobody has to clear it.
VARIANT ChildVariant(LONG id)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Empty text means "no such property": S_FALSE, with *out left as it was, which is why Text nulls
// it beforehand. Otherwise the caller receives a new BSTR and must free it.
HRESULT ReturnString(const std::wstring& text, BSTR* out)
{
    if (text.empty())
        return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Runs the work of a COM method: anything thrown becomes its HRESULT, so nothing unwinds into the caller.
template <class Work> HRESULT Guarded(Work&& work)
{
    try
    {
        return work();
    }
    CATCH_RETURN()
}

// Integer division drops a half pixel: {10, 20, 31, 40} has its centre at (20, 30).
POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The items of a container as its simple children, and the system's object for everything else.
class ContentAccessible final : public IAccessible
{
  public:
    // Takes over the caller's reference to the system's object and starts with one reference to
    // itself, held by whoever called new.
    ContentAccessible(HWND hwnd, common::ComPtr<IAccessible> standard) : m_hwnd(hwnd), m_standard(std::move(standard)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Other interfaces, IEnumVARIANT among them, are refused, so a client walks the children
        // by count and id.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, IID_IAccessible))
        {
            *ppv = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because m_refs no longer exists once the object has
        // deleted itself.
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

    // IDispatch: assistive technology calls IAccessible directly; there is no type information to offer.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        return E_NOTIMPL;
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
        const WindowlessContent* content = Content();
        // The window is gone or has no content attached, so there is no numbering to answer in.
        if (!content)
            return RPC_E_DISCONNECTED;
        LONG standard = 0;
        // A failure of the system's object counts as no child windows, so the items stay
        // reachable. With 5 items and 2 system children the answer is 7.
        if (FAILED(m_standard->get_accChildCount(&standard)))
            standard = 0;
        *pcountChildren = content->ItemCount() + standard;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override
    {
        if (!ppdispChild)
            return E_POINTER;
        *ppdispChild = nullptr;
        // Both the container itself and an invalid id end in the default branch as E_INVALIDARG;
        // only real children can be asked for here.
        const ChildRef child = Resolve(varChild);
        switch (child.kind)
        {
        case ChildRef::Kind::Item: return S_FALSE; // a simple child: it has no object of its own
        case ChildRef::Kind::Standard: return m_standard->get_accChild(ChildVariant(child.index), ppdispChild);
        default: return E_INVALIDARG;
        }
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
        return Text(varChild, pszDefaultAction, &ContentItem::defaultAction, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override
    {
        // Items have no field for a value, a help text or a shortcut. The nullptr makes Text
        // answer S_FALSE for them, while the container and the system's children still get the
        // system's answer.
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
        if (!pvarRole)
            return E_POINTER;
        ::VariantInit(pvarRole);
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            // Resolve yields Item only after it has found the content, which is why Content() is
            // dereferenced here without a check of its own. The other Item branches rely on the
            // same rule.
            case ChildRef::Kind::Item:
                *pvarRole = ChildVariant(Content()->Item(child.index).role);
                return S_OK;
            case ChildRef::Kind::Self: return m_standard->get_accRole(varChild, pvarRole);
            case ChildRef::Kind::Standard: return m_standard->get_accRole(ChildVariant(child.index), pvarRole);
            default: return E_INVALIDARG;
            }
        });
    }

    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override
    {
        if (!pvarState)
            return E_POINTER;
        ::VariantInit(pvarState);
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            case ChildRef::Kind::Item: {
                const ContentItem item = Content()->Item(child.index);
                LONG state = 0;
                // An invisible item is reported as offscreen too. The flags are combined, so an
                // invisible link has INVISIBLE, OFFSCREEN and LINKED at once.
                if (item.invisible)
                    state |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
                if (item.unavailable)
                    state |= STATE_SYSTEM_UNAVAILABLE;
                if (item.role == ROLE_SYSTEM_LINK)
                    state |= STATE_SYSTEM_LINKED;
                *pvarState = ChildVariant(state);
                return S_OK;
            }
            case ChildRef::Kind::Self: return m_standard->get_accState(varChild, pvarState);
            case ChildRef::Kind::Standard: return m_standard->get_accState(ChildVariant(child.index), pvarState);
            default: return E_INVALIDARG;
            }
        });
    }

    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override
    {
        const ChildRef child = Resolve(varChild);
        // Only the container has its help topic looked up. Items and system children get cleared
        // outputs and S_FALSE, and an id that names nothing gets E_INVALIDARG.
        if (child.kind == ChildRef::Kind::Self)
            return m_standard->get_accHelpTopic(pszHelpFile, varChild, pidTopic);
        if (pszHelpFile)
            *pszHelpFile = nullptr;
        if (pidTopic)
            *pidTopic = 0;
        return child.kind == ChildRef::Kind::Invalid ? E_INVALIDARG : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override
    {
        // The system answers in its own numbering, so a child id must be shifted past the items
        // before the client sees it. An answer that is an object instead of an id passes through
        // unchanged.
        return Remapped(m_standard->get_accFocus(pvarChild), pvarChild);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override
    {
        return Remapped(m_standard->get_accSelection(pvarChildren), pvarChildren);
    }

    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override
    {
        const ChildRef child = Resolve(varChild);
        switch (child.kind)
        {
        case ChildRef::Kind::Self: return m_standard->accSelect(flagsSelect, varChild);
        case ChildRef::Kind::Standard: return m_standard->accSelect(flagsSelect, ChildVariant(child.index));
        case ChildRef::Kind::Item: return DISP_E_MEMBERNOTFOUND; // the items take neither focus nor selection
        default: return E_INVALIDARG;
        }
    }

    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override
    {
        if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight)
            return E_POINTER;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            case ChildRef::Kind::Item: {
                // An item's place is in client coordinates, but the answer must be a screen
                // position and a size. Both corners are mapped in one call. With the client area's
                // origin at (100, 200), a place of {10, 20, 60, 40} gives left 110, top 220, width
                // 50 and height 20.
                RECT place = Content()->Item(child.index).place;
                ::MapWindowPoints(m_hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&place), 2);
                *pxLeft = place.left;
                *pyTop = place.top;
                *pcxWidth = place.right - place.left;
                *pcyHeight = place.bottom - place.top;
                return S_OK;
            }
            case ChildRef::Kind::Self: return m_standard->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, varChild);
            case ChildRef::Kind::Standard:
                return m_standard->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, ChildVariant(child.index));
            default: return E_INVALIDARG;
            }
        });
    }

    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override
    {
        if (!pvarEndUpAt)
            return E_POINTER;
        ::VariantInit(pvarEndUpAt);
        return Guarded([&]() -> HRESULT {
            // The start decides the route: the container, a system child or an item. Together they
            // form one sequence, items first and system children after them, so a step can cross
            // from one group to the other.
            const ChildRef start = Resolve(varStart);
            const WindowlessContent* content = Content();
            if (start.kind == ChildRef::Kind::Invalid || !content)
                return E_INVALIDARG;
            const int count = content->ItemCount();
            if (start.kind == ChildRef::Kind::Self)
            {
                // The first child is the first item; the last is the system's last child, or the last item.
                if (navDir == NAVDIR_FIRSTCHILD && count > 0)
                    return Found(0, pvarEndUpAt);
                if (navDir == NAVDIR_LASTCHILD)
                {
                    // The system's children come after the items, so its last child is asked for
                    // first. Only when it reports none does the last item answer.
                    const HRESULT hr = Remapped(m_standard->accNavigate(navDir, varStart, pvarEndUpAt), pvarEndUpAt);
                    if (hr == S_OK || count == 0)
                        return hr;
                    return Found(count - 1, pvarEndUpAt);
                }
                // The remaining directions lead from the container to its neighbours, which are
                // not children and need no shift. FIRSTCHILD gets here only when there are no
                // items, where the shift would be zero.
                return m_standard->accNavigate(navDir, varStart, pvarEndUpAt);
            }
            if (start.kind == ChildRef::Kind::Standard)
            {
                // start.index is already the system's own number, so it goes in as it is and the
                // answer is shifted back. With 5 items, NEXT from id 6 asks the system from child
                // 1; its answer 2 becomes id 7. PREVIOUS from id 6 finds nothing there and ends at
                // id 5, the last item.
                const HRESULT hr =
                    Remapped(m_standard->accNavigate(navDir, ChildVariant(start.index), pvarEndUpAt), pvarEndUpAt);
                // Before the system's first child come the items.
                if (hr != S_OK && navDir == NAVDIR_PREVIOUS && start.index == 1 && count > 0)
                    return Found(count - 1, pvarEndUpAt);
                return hr;
            }
            switch (navDir)
            {
            // After the last item comes the system's first child. With 5 items, id 5 has index 4,
            // so the system is asked for its first child and its answer 1 becomes id 6.
            case NAVDIR_NEXT:
                if (start.index + 1 < count)
                    return Found(start.index + 1, pvarEndUpAt);
                return Remapped(m_standard->accNavigate(NAVDIR_FIRSTCHILD, ChildVariant(CHILDID_SELF), pvarEndUpAt),
                                pvarEndUpAt);
            case NAVDIR_PREVIOUS: return start.index > 0 ? Found(start.index - 1, pvarEndUpAt) : S_FALSE;
            case NAVDIR_UP:
            case NAVDIR_DOWN:
            case NAVDIR_LEFT:
            // Moves by position look only among the items. Nearest returns -1 when nothing lies
            // that way, and Found turns that into S_FALSE.
            case NAVDIR_RIGHT: return Found(Nearest(*content, start.index, navDir), pvarEndUpAt);
            default: return E_INVALIDARG; // FIRSTCHILD and LASTCHILD of a simple child: it has none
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
            // ItemAt takes client coordinates, hence the converted copy. The items are tried
            // first; on a miss the system's object gets the original screen coordinates, which is
            // what accHitTest expects.
            const int item = content->ItemAt(at);
            if (item >= 0)
                return Found(item, pvarChild);
            return Remapped(m_standard->accHitTest(xLeft, yTop, pvarChild), pvarChild);
        });
    }

    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override
    {
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            // The answer is S_OK whenever the action returns without throwing.
            case ChildRef::Kind::Item: Content()->DoDefaultAction(child.index); return S_OK;
            case ChildRef::Kind::Self: return m_standard->accDoDefaultAction(varChild);
            case ChildRef::Kind::Standard: return m_standard->accDoDefaultAction(ChildVariant(child.index));
            default: return E_INVALIDARG;
            }
        });
    }

    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  private:
    // Private, so that the object can only end through Release.
    ~ContentAccessible() = default;

    // The content is looked up at every call, so an object that outlives its window answers nothing.
    WindowlessContent* Content() const
    {
        return ::IsWindow(m_hwnd) ? WindowlessContent::Of(m_hwnd) : nullptr;
    }

    // Reads an incoming id against the current item count. With 5 items, id 0 is Self, id 5 is
    // Item 4, id 6 is Standard 1 and id 7 is Standard 2. Negative ids and variants other than
    // VT_I4 are Invalid, and without content even the container's own id is. Standard has no upper
    // limit here: whether such a child exists is left to the system's object.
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
        if (id > items)
            return ChildRef{ChildRef::Kind::Standard, static_cast<int>(id - items)};
        return ChildRef{};
    }

    // A child the system's object names by its own number becomes the same child after the items.
    HRESULT Remapped(HRESULT hr, VARIANT* child) const
    {
        const WindowlessContent* content = Content();
        // The reverse of the shift in Resolve, to be applied exactly once per answer: with 5
        // items, the system's child 2 becomes id 7. The result is tested first, so child is read
        // only after a success. CHILDID_SELF stays 0, since it names the container in both
        // numberings.
        if (hr == S_OK && content && child->vt == VT_I4 && child->lVal != CHILDID_SELF)
            child->lVal += content->ItemCount();
        return hr;
    }

    // Takes a zero-based item index and writes the one-based id, so index 4 becomes id 5. A
    // negative index means nothing was found and leaves out untouched.
    static HRESULT Found(int item, VARIANT* out)
    {
        if (item < 0)
            return S_FALSE;
        *out = ChildVariant(item + 1);
        return S_OK;
    }

    // Shared by the string properties: field picks the member that answers for an item, and
    // standard is the system's method for the same property, called for the container and the
    // system's children. The output is nulled before any work, so each failure after that leaves
    // no stray pointer.
    HRESULT Text(const VARIANT& varChild, BSTR* out, std::wstring ContentItem::*field,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*standard)(VARIANT, BSTR*)) const
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        return Guarded([&]() -> HRESULT {
            const ChildRef child = Resolve(varChild);
            switch (child.kind)
            {
            case ChildRef::Kind::Item:
                return field ? ReturnString(Content()->Item(child.index).*field, out) : S_FALSE;
            case ChildRef::Kind::Self: return (m_standard.get()->*standard)(varChild, out);
            case ChildRef::Kind::Standard: return (m_standard.get()->*standard)(ChildVariant(child.index), out);
            default: return E_INVALIDARG;
            }
        });
    }

    // The visible item whose centre lies closest in a direction from the start's centre; -1 for none.
    static int Nearest(const WindowlessContent& content, int start, LONG direction)
    {
        const POINT from = Centre(content.Item(start).place);
        int best = -1;
        // Starts at the largest value, so the first item that lies ahead is accepted whatever its
        // distance.
        long long bestDistance = std::numeric_limits<long long>::max();
        for (int i = 0; i < content.ItemCount(); ++i)
        {
            const ContentItem item = content.Item(i);
            if (i == start || item.invisible)
                continue;
            const POINT to = Centre(item.place);
            const long long dx = to.x - from.x;
            const long long dy = to.y - from.y;
            // An item lies ahead when it falls in the quarter of the plane around the direction; y
            // grows downwards, so up means a negative dy. An offset of (30, 10) counts only as
            // right, while (20, -20) lies on the diagonal and counts as both up and right. An item
            // with the same centre as the start is never ahead.
            const bool ahead = (direction == NAVDIR_UP && dy < 0 && std::llabs(dx) <= -dy) ||
                               (direction == NAVDIR_DOWN && dy > 0 && std::llabs(dx) <= dy) ||
                               (direction == NAVDIR_LEFT && dx < 0 && std::llabs(dy) <= -dx) ||
                               (direction == NAVDIR_RIGHT && dx > 0 && std::llabs(dy) <= dx);
            // Comparing squared distances gives the same order as real ones without a root. The
            // comparison is strict, so of two equally distant items the one with the lower index
            // wins.
            const long long distance = dx * dx + dy * dy;
            if (ahead && distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    // Starts at 1 for the creator's reference, which AnswerGetObject hands to its ComPtr. Atomic,
    // so that calls from several threads keep the count right.
    std::atomic<ULONG> m_refs{1};
    // Not owned: the window may be destroyed while a client still holds this object, which is why
    // Content() checks the handle.
    HWND m_hwnd;
    common::ComPtr<IAccessible> m_standard;
};

} // namespace

LRESULT AnswerGetObject(HWND container, WPARAM wParam, LPARAM lParam)
{
    // OBJID_CLIENT is a negative 32-bit value, and the upper half of a 64-bit lParam may or may
    // not carry its sign. Cutting lParam down to a LONG makes the comparison hold either way.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !WindowlessContent::Of(container))
        return ::DefWindowProcW(container, WM_GETOBJECT, wParam, lParam);
    common::ComPtr<IAccessible> standard;
    if (FAILED(::CreateStdAccessibleObject(container, OBJID_CLIENT, IID_IAccessible, standard.put_void())))
        return ::DefWindowProcW(container, WM_GETOBJECT, wParam, lParam);
    // The new object's first reference goes straight into the ComPtr, without an AddRef.
    common::ComPtr<IAccessible> accessible;
    *accessible.put() = new ContentAccessible(container, std::move(standard));
    // The system takes its own reference for the client, so the local one can be released on
    // return.
    return ::LresultFromObject(IID_IAccessible, wParam, accessible.get());
}

} // namespace vestrel
