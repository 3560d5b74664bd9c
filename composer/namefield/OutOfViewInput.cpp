#include "namefield/OutOfViewInput.h"

#include "namefield/NameCharacters.h"
#include "namefield/NameFieldInput.h"
#include "WindowThunk.h"

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4F56; // "OV"

// Characters of a name and the field's editing commands (Backspace, the clipboard's keys). Tab, Enter and
// Escape move between controls or press buttons, and no other control character is text for a field.
bool IsTextInput(WPARAM character)
{
    const auto c = static_cast<wchar_t>(character);
    return IsNameCharacter(c) || IsEditingCommand(c);
}

bool IsPasteKey(WPARAM key)
{
    return key == VK_INSERT && (::GetKeyState(VK_SHIFT) & 0x8000) && !(::GetKeyState(VK_CONTROL) & 0x8000);
}

} // namespace

bool OutOfViewInput::Watch(HWND field, HWND target)
{
    return target && common::Subclass<HandleMessage>(field, kSubclassId, reinterpret_cast<DWORD_PTR>(target));
}

LRESULT OutOfViewInput::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    const auto target = reinterpret_cast<HWND>(data);
    switch (message)
    {
    case WM_CHAR:
        if (!IsTextInput(wParam))
            break;
        ::SetFocus(target);
        return ::SendMessageW(target, WM_CHAR, wParam, lParam);
    case WM_KEYDOWN:
        if (NameFieldInput::IsShortcut(wParam))
        {
            ::SetFocus(target);
            return ::SendMessageW(target, WM_KEYDOWN, wParam, lParam);
        }
        if (!IsPasteKey(wParam))
            break;
        ::SetFocus(target);
        return ::SendMessageW(target, WM_PASTE, 0, 0);
    // Shift+F10 and the Menu key open the target's menu, at its caret.
    case WM_CONTEXTMENU:
        ::SetFocus(target);
        return ::SendMessageW(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), lParam);
    case WM_PASTE: ::SetFocus(target); return ::SendMessageW(target, WM_PASTE, 0, 0);
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace vestrel
