// The case mapping for the build on the fuzzing machine, in place of the Windows one (names/CaseMapping.cpp):
// simple and the same on every machine, whatever its locale. It maps the letters of ASCII and of Latin-1 one
// to one ("\u00E9" and "\u00C9", "\u00FF" and "\u0178"); every other unit stays as it is, so the length never
// changes.
#include "CaseMapping.h"

namespace vestrel
{
namespace
{

wchar_t Upper(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<wchar_t>(c - 0x20);
    return c == 0xFF ? static_cast<wchar_t>(0x178) : c;
}

wchar_t Lower(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 0x20);
    return c == 0x178 ? static_cast<wchar_t>(0xFF) : c;
}

} // namespace

std::wstring MapCase(const std::wstring& text, bool upper)
{
    std::wstring mapped(text);
    for (wchar_t& c : mapped)
        c = upper ? Upper(c) : Lower(c);
    return mapped;
}

} // namespace vestrel
