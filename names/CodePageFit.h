// Whether a text reaches a client that reads the ANSI code page in use unchanged.
#pragma once

namespace vestrel
{

// Whether every character of a null-terminated text has its own character in the ANSI code page in use: one
// it lacks would reach such a client as a question mark.
bool FitsAnsiCodePage(const wchar_t* text);

} // namespace vestrel
