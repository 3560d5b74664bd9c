#include "CaseMapping.h"

#include <windows.h>

namespace vestrel
{

// LCMapStringEx with the user's default locale: the mapping the system's own text fields use for that user.
std::wstring MapCase(const std::wstring& text, bool upper)
{
    if (text.empty())
        return text;
    const DWORD flags = upper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE;
    const int length = static_cast<int>(text.size());
    const int needed = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text.data(), length, nullptr, 0,
                                       nullptr, nullptr, 0);
    if (needed <= 0)
        return text; // a text the system cannot map stays as it is
    std::wstring mapped(static_cast<size_t>(needed), L'\0');
    const int written = ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, text.data(), length, &mapped[0],
                                        needed, nullptr, nullptr, 0);
    if (written <= 0)
        return text;
    mapped.resize(static_cast<size_t>(written));
    return mapped;
}

} // namespace vestrel
