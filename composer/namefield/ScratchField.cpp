/*
 * Subclasses an EDIT control so that user input arriving there is delivered to a second window.
 * Attach registers the object's own address with the subclass, and Handle turns that address back
 * into the object for each message. HandleMessage then forwards, answers or drops the message, or
 * leaves it to the control.
 */
#include "namefield/ScratchField.h"

#include "namefield/NameCharacters.h"
#include "namefield/NameField.h"
#include "Subclass.h"
#include "WindowThunk.h"

#include <oleacc.h>

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x5346; // "SF"

} // namespace

ScratchField::~ScratchField()
{
    // After WM_NCDESTROY the handle is already null, so an object that outlives its window has
    // nothing to undo here.
    if (hwnd() && ::IsWindow(hwnd()))
        common::Unsubclass<&ScratchField::Handle>(hwnd(), kSubclassId);
}

bool ScratchField::Attach(HWND edit, HWND target)
{
    if (!target ||
        !common::Subclass<&ScratchField::Handle>(edit, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    // Comes after the subclass succeeds, so a failed Attach leaves the handle null and the
    // destructor idle.
    Take(edit);
    m_target = target;
    return true;
}

void ScratchField::SetAccessibleName(const std::wstring& name)
{
    m_annotation = Annotation{name, false, 0, STATE_SYSTEM_OFFSCREEN};
}

LRESULT ScratchField::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    auto* self = reinterpret_cast<ScratchField*>(data);
    if (message == WM_NCDESTROY)
        self->Forget();
    // Covers messages before Take and from WM_NCDESTROY on; the parameter hwnd is used because the
    // stored handle is null.
    if (!self->hwnd())
        return common::DefSubclass(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT ScratchField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT shared = 0;
    if (AnswerShared(hwnd(), message, wParam, lParam, shared))
        return shared;
    switch (message)
    {
    case WM_CHAR: {
        const auto c = static_cast<wchar_t>(wParam);
        if (IsNameCharacter(c) || IsEditingCommand(c))
            return PassOn(message, wParam, lParam);
        // Swallows other characters, so the control never sees them.
        return 0;
    }
    case WM_KEYDOWN:
        if (NameField::TakesKey(wParam))
            return PassOn(message, wParam, lParam);
        break;
    // Shift+F10 and the Menu key open the target's menu, at its caret.
    case WM_CONTEXTMENU: return PassOn(message, reinterpret_cast<WPARAM>(m_target), lParam);
    case WM_PASTE: return PassOn(message, 0, 0);
    case WM_SETTEXT:
        // A null text can't become a std::wstring, so it goes to the control. With a limit of 3,
        // "abcde" is stored as "abc".
        if (lParam)
            return AssignText(hwnd(), wParam, reinterpret_cast<const wchar_t*>(lParam));
        break;
    case WM_GETOBJECT:
        return AnswerAnnotated(hwnd(), wParam, lParam, m_annotation,
                               [&] { return common::DefSubclass(hwnd(), message, wParam, lParam); });
    }
    return common::DefSubclass(hwnd(), message, wParam, lParam);
}

LRESULT ScratchField::PassOn(UINT message, WPARAM wParam, LPARAM lParam) const
{
    ::SetFocus(m_target);
    return ::SendMessageW(m_target, message, wParam, lParam);
}

} // namespace vestrel
