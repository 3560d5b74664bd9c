/*
 * Applies IsNameCharacter across whole strings, to filter or test them.
 */
#include "namefield/NameCharacters.h"

#include <algorithm>

namespace vestrel
{

std::wstring WithoutControlCharacters(std::wstring text)
{
    // remove_if only moves the kept characters forward; erase cuts the leftover tail.
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return !IsNameCharacter(c); }),
               text.end());
    return text;
}

bool HasControlCharacters(const wchar_t* text)
{
    // Null counts as empty text.
    for (; text && *text; ++text)
        if (!IsNameCharacter(*text))
            return true;
    return false;
}

} // namespace vestrel
