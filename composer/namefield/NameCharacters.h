// Which characters a name may hold.
#pragma once

#include <string>

namespace vestrel
{

// A C0 control character (U+0000 to U+001F, Tab included) or U+007F in a name would reach the conversation
// window as a keystroke (a Backspace, a Tab, an Enter) rather than as part of the name; the name field never
// holds one.
constexpr bool IsNameCharacter(wchar_t c)
{
    return c >= 0x20 && c != 0x7F;
}

// The control characters an edit control takes as commands rather than as text: Ctrl+A (select all), Ctrl+C,
// Backspace, Ctrl+V, Ctrl+X and Ctrl+Z.
constexpr bool IsEditingCommand(wchar_t c)
{
    return c == 0x01 || c == 0x03 || c == L'\b' || c == 0x16 || c == 0x18 || c == 0x1A;
}

// The text with every character a name may not hold taken out, the rest kept in order.
std::wstring WithoutControlCharacters(std::wstring text);

// Whether a null-terminated text holds a character a name may not hold.
bool HasControlCharacters(const wchar_t* text);

} // namespace vestrel
