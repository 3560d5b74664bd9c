#include "NameRuns.h"

#include "Codes.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
    const auto unit = static_cast<std::uint32_t>(first); // as a unit, whatever the width and sign of wchar_t
    return unit < byFirst.size() ? byFirst[unit] : none;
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

// What stands at `at`: a style or colour code, which the style takes; an emoticon's shortcut (the longest
// that starts there); or else one character of text, a surrogate pair whole.
struct Token
{
    size_t length;
    int emoticon;
    bool code;
};

Token TokenAt(const std::wstring& name, size_t at, NameStyle& style)
{
    if (const size_t length = StyleCodeAt(name, at, style))
        return Token{length, -1, true};
    int number = 0;
    if (const size_t length = ColourCodeAt(name, at, number))
    {
        style.colour = number;
        return Token{length, -1, true};
    }
    size_t length = 0;
    const int emoticon = ShortcutAt(name, at, length);
    if (emoticon >= 0)
        return Token{length, emoticon, false};
    // Codes are all of the basic plane, so a surrogate pair never holds one and stays in one run.
    const bool pair = name[at] >= 0xD800 && name[at] <= 0xDBFF && at + 1 < name.size() &&
                      name[at + 1] >= 0xDC00 && name[at + 1] <= 0xDFFF;
    return Token{pair ? 2u : 1u, -1, false};
}

} // namespace

std::vector<NameRun> ParseName(const std::wstring& name)
{
    std::vector<NameRun> runs;
    ParseNameHead(name, name.size(), runs);
    return runs;
}

NameToken TokenOf(const std::wstring& name, size_t at)
{
    NameStyle style;
    const Token token = TokenAt(name, at, style);
    if (token.emoticon >= 0)
        return NameToken{NameToken::Kind::Emoticon, token.length, -1};
    if (!token.code)
        return NameToken{NameToken::Kind::Text, token.length, -1};
    // A colour code sets the colour; a style code leaves it as it was.
    return style.colour >= 0 ? NameToken{NameToken::Kind::ColourCode, token.length, style.colour}
                             : NameToken{NameToken::Kind::StyleCode, token.length, -1};
}

size_t ParseNameHead(const std::wstring& name, size_t upTo, std::vector<NameRun>& runs)
{
    NameStyle style;
    size_t at = 0;
    while (at < name.size() && at < upTo)
    {
        const Token token = TokenAt(name, at, style);
        if (token.emoticon >= 0)
            runs.push_back(NameRun{name.substr(at, token.length), token.emoticon, style});
        else if (!token.code)
        {
            if (runs.empty() || runs.back().emoticon >= 0 || runs.back().style != style)
                runs.push_back(NameRun{std::wstring(), -1, style});
            runs.back().text.append(name, at, token.length);
        }
        at += token.length;
    }
    return at;
}

int NextEmoticon(const std::wstring& name, size_t& at)
{
    NameStyle style; // the codes on the way are passed over
    while (at < name.size())
    {
        const Token token = TokenAt(name, at, style);
        at += token.length;
        if (token.emoticon >= 0)
            return token.emoticon;
    }
    return -1;
}

bool IsSpace(wchar_t unit)
{
    switch (unit)
    {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return unit >= 0x2000 && unit <= 0x200A;
    }
}

std::wstring PlainName(const std::vector<NameRun>& runs)
{
    std::wstring plain;
    for (const NameRun& run : runs)
        plain += run.text;
    return plain;
}

} // namespace vestrel
