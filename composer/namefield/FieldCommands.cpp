#include "namefield/FieldCommands.h"

#include "namefield/NameFieldMenu.h"

#include <richedit.h>

#include <algorithm>

namespace vestrel
{

std::pair<DWORD, DWORD> FieldSelection(HWND field)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::wstring FieldText(HWND field)
{
    const int length = ::GetWindowTextLengthW(field);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(0, ::GetWindowTextW(field, text.data(), length + 1))));
    return text;
}

// As the edit control's own menu has it: Undo while there is something to undo, Redo while there is something
// to redo (the field answers the rich edit control's question for it), Cut, Copy and Delete while
// something is selected, Paste while the clipboard holds text, Select All unless all of it is selected.
bool CanEdit(UINT command, HWND field)
{
    const auto [start, end] = FieldSelection(field);
    switch (command)
    {
    case NameFieldMenu::kUndo: return ::SendMessageW(field, EM_CANUNDO, 0, 0) != 0;
    case NameFieldMenu::kRedo: return ::SendMessageW(field, EM_CANREDO, 0, 0) != 0;
    case NameFieldMenu::kCut:
    case NameFieldMenu::kCopy:
    case NameFieldMenu::kDelete: return start != end;
    case NameFieldMenu::kPaste: return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    case NameFieldMenu::kSelectAll:
        return start != 0 || end != static_cast<DWORD>(::GetWindowTextLengthW(field));
    }
    return true;
}

bool RunEdit(UINT command, HWND field)
{
    switch (command)
    {
    case NameFieldMenu::kUndo: ::SendMessageW(field, WM_UNDO, 0, 0); return true;
    case NameFieldMenu::kRedo: ::SendMessageW(field, EM_REDO, 0, 0); return true;
    case NameFieldMenu::kCut: ::SendMessageW(field, WM_CUT, 0, 0); return true;
    case NameFieldMenu::kCopy: ::SendMessageW(field, WM_COPY, 0, 0); return true;
    case NameFieldMenu::kPaste: ::SendMessageW(field, WM_PASTE, 0, 0); return true;
    case NameFieldMenu::kDelete: ::SendMessageW(field, WM_CLEAR, 0, 0); return true;
    case NameFieldMenu::kSelectAll: ::SendMessageW(field, EM_SETSEL, 0, -1); return true;
    }
    return false;
}

} // namespace vestrel
