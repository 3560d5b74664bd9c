#include "CodePageFit.h"

#include <windows.h>

#include <string>

namespace vestrel
{

// Converted without best fit, so that a character the code page lacks counts as missing rather than as some
// look-alike ("\u0100" as "A").
bool FitsAnsiCodePage(const wchar_t* text)
{
    if (::GetACP() == CP_UTF8)
        return true; // every character has its bytes, and the conversion refuses the flag
    const int needed =
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    std::string bytes(static_cast<size_t>(needed), '\0');
    BOOL usedDefault = FALSE;
    const int written = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, &bytes[0], needed,
                                              nullptr, &usedDefault);
    return written > 0 && !usedDefault;
}

} // namespace vestrel
