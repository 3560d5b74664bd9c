#include "NameRuns.h"

#include "Codes.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <iterator>

namespace vestrel
{
namespace
{

// The flag of each style, in the order of the style table.
constexpr bool NameStyle::*kStyleFlags[] = {
    &NameStyle::bold,
    &NameStyle::italic,
    &NameStyle::underline,
    &NameStyle::strike,
};
static_assert(std::size(kStyleFlags) == kStyleCount, "a flag for every style");

// The length of a style code at `at`, or 0; the style takes the code's flag.
size_t StyleCodeAt(const std::wstring& text, size_t at, NameStyle& style)
{
    for (const StyleCode& entry : kStyleCodes)
    {
        if (text[at] != entry.code[0])
            continue;
        const size_t length = std::wcslen(entry.code);
        if (text.compare(at, length, entry.code) == 0)
        {
            style.*kStyleFlags[static_cast<size_t>(entry.style)] = true;
            return length;
        }
    }
    return 0;
}

// The length of a colour code at `at` (the longest wins: "\u00B7$12" over "\u00B7$1"), or 0.
size_t ColourCodeAt(const std::wstring& text, size_t at, int& number)
{
    if (text[at] != kColourMark)
        return 0;
    size_t longest = 0;
    for (const ColourCode& entry : kColourCodes)
    {
        const size_t length = std::wcslen(entry.code);
        if (length > longest && text.compare(at, length, entry.code) == 0)
        {
            longest = length;
            number = entry.Number();
        }
    }
    return longest;
}

struct ShortcutEntry
{
    const wchar_t* text;
    size_t length;
    int index;
};

// The shortcuts by their first character (all of them are ASCII), the longest first in each list, so the
// first that matches at a place is the longest there; built once.
const std::vector<ShortcutEntry>& ShortcutsStartingWith(wchar_t first)
{
    static const std::array<std::vector<ShortcutEntry>, 128> byFirst = [] {
        std::array<std::vector<ShortcutEntry>, 128> table;
        for (int i = 0; i < kEmoticonCount; ++i)
        {
            const wchar_t* shortcut = kEmoticonCodes[static_cast<size_t>(i)].shortcut;
            table[static_cast<size_t>(shortcut[0]) % 128].push_back(
                ShortcutEntry{shortcut, std::wcslen(shortcut), i});
        }
        for (auto& entries : table)
            std::stable_sort(
                entries.begin(), entries.end(),
                [](const ShortcutEntry& a, const ShortcutEntry& b) { return a.length > b.length; });
        return table;
    }();
    static const std::vector<ShortcutEntry> none;
    return first < 128 ? byFirst[static_cast<size_t>(first)] : none;
}

// The index of the longest shortcut at `at`, or -1.
int ShortcutAt(const std::wstring& text, size_t at, size_t& length)
{
    for (const ShortcutEntry& entry : ShortcutsStartingWith(text[at]))
        if (at + entry.length <= text.size() && text.compare(at, entry.length, entry.text) == 0)
        {
            length = entry.length;
            return entry.index;
        }
    length = 0;
    return -1;
}

} // namespace

COLORREF ColourOfNumber(int number)
{
    const ColourCode* colour = ColourCodeOfNumber(number);
    return colour ? colour->Colour() : ::GetSysColor(COLOR_WINDOWTEXT);
}

std::vector<NameRun> ParseName(const std::wstring& name)
{
    std::vector<NameRun> runs;
    NameStyle style;
    size_t at = 0;
    while (at < name.size())
    {
        if (const size_t length = StyleCodeAt(name, at, style))
        {
            at += length;
            continue;
        }
        int number = 0;
        if (const size_t length = ColourCodeAt(name, at, number))
        {
            style.colour = number;
            at += length;
            continue;
        }
        size_t length = 0;
        const int emoticon = ShortcutAt(name, at, length);
        if (emoticon >= 0)
        {
            runs.push_back(NameRun{name.substr(at, length), emoticon, style});
            at += length;
            continue;
        }
        // Codes are all of the basic plane, so a surrogate pair never holds one and stays in one run.
        if (runs.empty() || runs.back().emoticon >= 0 || runs.back().style != style)
            runs.push_back(NameRun{std::wstring(), -1, style});
        runs.back().text.push_back(name[at]);
        ++at;
    }
    return runs;
}

std::wstring PlainName(const std::vector<NameRun>& runs)
{
    std::wstring plain;
    for (const NameRun& run : runs)
        plain += run.text;
    return plain;
}

} // namespace vestrel
