#include "access/AccessibleAnnotation.h"

#include "access/AccessibleObject.h"
#include "Errors.h"
#include "Unique.h"
#include "WindowText.h"
#include "Subclass.h"
#include "WindowThunk.h"

#include <oleacc.h>

#include <memory>

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4141; // "AA"

// The window's client object with the annotation's properties in place of its own; every other question goes
// to that object as it is, with the child id as the system's objects read it (VT_I4).
class AnnotatedAccessible final : public AccessibleObject<AnnotatedAccessible>
{
  public:
    // The annotated object over the one the window had; nullptr without memory.
    static common::ComPtr<AnnotatedAccessible> Create(HWND hwnd, const Annotation& annotation,
                                                      common::ComPtr<IAccessible> inner)
    {
        return MakeObject(hwnd, annotation, std::move(inner));
    }

  private:
    friend ComObject;
    friend AccessibleObject;
    AnnotatedAccessible(HWND hwnd, const Annotation& annotation, common::ComPtr<IAccessible> inner)
        : AccessibleObject(hwnd), m_annotation(annotation), m_inner(std::move(inner))
    {
    }
    ~AnnotatedAccessible() = default;

    // The annotated properties of the object itself.
    HRESULT Name(LONG child, BSTR* name) const
    {
        if (child != CHILDID_SELF || (m_annotation.name.empty() && !m_annotation.nameFromCaption))
            return m_inner->get_accName(ChildVariant(child), name);
        return ReturnString(m_annotation.nameFromCaption ? common::WindowText(m_hwnd) : m_annotation.name,
                            name);
    }
    HRESULT Role(LONG child, VARIANT* role) const
    {
        if (child != CHILDID_SELF || !m_annotation.role)
            return m_inner->get_accRole(ChildVariant(child), role);
        return ReturnNumber(m_annotation.role, role);
    }
    HRESULT State(LONG child, VARIANT* state) const
    {
        const HRESULT hr = m_inner->get_accState(ChildVariant(child), state);
        if (hr == S_OK && child == CHILDID_SELF && state->vt == VT_I4)
            state->lVal = (state->lVal & ~m_annotation.removedState) | m_annotation.addedState;
        return hr;
    }
    HRESULT Value(LONG child, BSTR* value) const
    {
        if (child != CHILDID_SELF || !m_annotation.valueOf)
            return m_inner->get_accValue(ChildVariant(child), value);
        return ReturnString(m_annotation.valueOf(m_hwnd), value);
    }
    HRESULT Description(LONG child, BSTR* description) const
    {
        if (child != CHILDID_SELF || m_annotation.description.empty())
            return m_inner->get_accDescription(ChildVariant(child), description);
        return ReturnString(m_annotation.description, description);
    }

    // Everything else as the object has it.
    HRESULT ChildCount(LONG* count) const { return m_inner->get_accChildCount(count); }
    HRESULT Parent(IDispatch** parent) const { return m_inner->get_accParent(parent); }
    HRESULT Child(LONG child, IDispatch** object) const
    {
        return m_inner->get_accChild(ChildVariant(child), object);
    }
    HRESULT Help(LONG child, BSTR* help) const { return m_inner->get_accHelp(ChildVariant(child), help); }
    HRESULT HelpTopic(LONG child, BSTR* file, LONG* topic) const
    {
        return m_inner->get_accHelpTopic(file, ChildVariant(child), topic);
    }
    HRESULT KeyboardShortcut(LONG child, BSTR* shortcut) const
    {
        return m_inner->get_accKeyboardShortcut(ChildVariant(child), shortcut);
    }
    HRESULT DefaultAction(LONG child, BSTR* action) const
    {
        return m_inner->get_accDefaultAction(ChildVariant(child), action);
    }
    HRESULT Focus(VARIANT* focus) const { return m_inner->get_accFocus(focus); }
    HRESULT Selection(VARIANT* selection) const { return m_inner->get_accSelection(selection); }
    HRESULT Select(LONG flags, LONG child) const { return m_inner->accSelect(flags, ChildVariant(child)); }
    // The object itself lies where its whole window does: a field whose text line is its client area shows
    // its border and the bands around the line as one box.
    HRESULT Location(LONG child, RECT* place) const
    {
        if (child != CHILDID_SELF)
            return LocationFrom(m_inner.get(), child, place);
        return ::GetWindowRect(m_hwnd, place) ? S_OK : CO_E_OBJNOTCONNECTED;
    }
    HRESULT Navigate(LONG direction, LONG start, VARIANT* end) const
    {
        return m_inner->accNavigate(direction, ChildVariant(start), end);
    }
    HRESULT HitTest(POINT at, VARIANT* found) const { return m_inner->accHitTest(at.x, at.y, found); }
    HRESULT DoDefaultAction(LONG child) const { return m_inner->accDoDefaultAction(ChildVariant(child)); }

    // A copy, since a client may hold this object after WM_NCDESTROY has deleted the window's
    // annotation.
    Annotation m_annotation;
    // Not null: AnswerAnnotated returns before Create when there is no inner object.
    common::ComPtr<IAccessible> m_inner;
};

// The client object the window has without the annotation: the one its own answer holds, or else the
// system's.
common::ComPtr<IAccessible> OwnObject(HWND hwnd, WPARAM wParam, LRESULT answer)
{
    common::ComPtr<IAccessible> object;
    // Only a positive answer carries an object: 0 means none and a negative one is an error code.
    // wParam must be the one the answer was made with.
    if (answer > 0 && SUCCEEDED(::ObjectFromLresult(answer, IID_IAccessible, wParam, object.put_void())))
        return object;
    object.reset();
    if (FAILED(::CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible, object.put_void())))
        object.reset();
    return object;
}

// What the subclass of an annotated window holds.
struct Annotated
{
    Annotation annotation;
    std::function<void(const MSG&)> mouse;
};

LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    auto* annotated = reinterpret_cast<Annotated*>(data);
    if (message == WM_NCDESTROY)
    {
        delete annotated;
        return common::DefSubclass(hwnd, message, wParam, lParam);
    }
    if (annotated->mouse && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        annotated->mouse(MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}});
    if (message != WM_GETOBJECT)
        return common::DefSubclass(hwnd, message, wParam, lParam);
    return AnswerAnnotated(hwnd, wParam, lParam, annotated->annotation,
                           [&] { return common::DefSubclass(hwnd, message, wParam, lParam); });
}

} // namespace

bool Annotate(HWND window, const Annotation& annotation, std::function<void(const MSG&)> mouse)
{
    auto data = std::make_unique<Annotated>(Annotated{annotation, std::move(mouse)});
    if (!common::Subclass<&HandleMessage>(window, kSubclassId, reinterpret_cast<DWORD_PTR>(data.get())))
        return false;
    data.release();
    return true;
}

LRESULT AnswerAnnotated(HWND window, WPARAM wParam, LPARAM lParam, const Annotation& annotation,
                        const std::function<LRESULT()>& ownAnswer)
{
    // Object ids are 32-bit and OBJID_CLIENT is negative, so the cast makes the comparison hold in
    // a 64-bit program even if lParam arrives without sign extension.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return ownAnswer();
    // ownAnswer runs once on either path, so the window's own handling of the message is not
    // repeated.
    common::ComPtr<IAccessible> inner = OwnObject(window, wParam, ownAnswer());
    if (!inner)
        return 0;
    const common::ComPtr<AnnotatedAccessible> annotated =
        AnnotatedAccessible::Create(window, annotation, std::move(inner));
    // LresultFromObject keeps its own reference for the client, so the local pointer may release
    // its own on return.
    return annotated
               ? ::LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(annotated.get()))
               : 0;
}

} // namespace vestrel
