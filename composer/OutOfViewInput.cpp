#include "OutOfViewInput.h"

#include "NameFieldInput.h"
#include "WindowThunk.h"

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4F56; // "OV"

// Tab, Enter and Escape move between controls or press buttons: they are not text for a field.
bool IsTextInput(WPARAM character)
{
    return character != L'\t' && character != L'\r' && character != L'\n' && character != 0x1B;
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
