// The name field menu's editing commands: what each acts on and when it may run.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace vestrel
{

// The field's selection, start and end.
std::pair<DWORD, DWORD> FieldSelection(HWND field);
// The field's whole text.
std::wstring FieldText(HWND field);

// Whether an editing command (Undo to Select All) may run on field now, as the edit control's own menu has
// it; true for any other command.
bool CanEdit(UINT command, HWND field);
// Runs an editing command on field; false for a command that is none of them.
bool RunEdit(UINT command, HWND field);

} // namespace vestrel
