// Changes to a whole stretch of a display name at once: its letters in the colours of the rainbow, or its
// style and colour codes taken out.
#pragma once

#include <cstddef>
#include <string>

namespace vestrel
{

// A name after a change to the stretch [start, end) of it: the new name, and where the changed stretch now
// lies in it.
struct NameChange
{
    std::wstring name;
    size_t start = 0;
    size_t end = 0;
};

// The letters of name[start, end) each after a colour code, the rainbow's colours in turn (red, orange,
// yellow, bright green, cyan, blue, purple, then red again). Spaces take no code and do not count; an
// emoticon's shortcut stays whole and takes none; style codes stay; the colour codes there go. Where text
// follows the stretch, the colour in effect there before comes back after it (black when none was), after
// any digits that would lengthen its code. A stretch that starts inside a code or a shortcut begins after it;
// one that ends inside takes it whole; one without letters is left as it is. Where a colour code's going
// would make the text on either side of it one code or shortcut, a colour code stays between them.
NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end);

// name[start, end) without its style and colour codes; its letters and shortcuts stay. A code whose going
// would make the text on either side of it one code or shortcut ("\u00B7$", "(!FB)", "4" would read
// "\u00B7$4") stays, so that the letters stay letters; the codes are taken out again until none more can
// go, so that removing the codes again changes nothing.
NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end);

} // namespace vestrel
