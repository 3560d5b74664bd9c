// How an item of the client's codes is named wherever the program shows it whole.
#pragma once

#include <string>

namespace vestrel
{

// An item's name, two spaces, what it inserts ("Smile  :)", "Bold  (!FB)"): the palettes' tips, the name
// field's menu and the accessible names all read a code table's rows (Codes.h) through this one format.
inline std::wstring TipText(const wchar_t* name, const wchar_t* code)
{
    return std::wstring(name ? name : L"") + L"  " + (code ? code : L"");
}

} // namespace vestrel
