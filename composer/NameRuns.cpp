#include "NameRuns.h"

#include "EmoticonGrid.h"
#include "SwatchPalette.h"

#include <algorithm>
#include <array>
#include <cwchar>

namespace vestrel
{
namespace
{

constexpr wchar_t kColourMark = L'\u00B7';

struct StyleLetter
{
    wchar_t letter;
    bool NameStyle::*flag;
};

// "(!F", the letter, ")": the four style codes.
constexpr StyleLetter kStyleLetters[] = {
    {L'B', &NameStyle::bold},
    {L'I', &NameStyle::italic},
    {L'U', &NameStyle::underline},
    {L'S', &NameStyle::strike},
};

// The number a colour swatch's code carries: the digits after the middle dot and the dollar sign.
int SwatchNumber(const Swatch& swatch)
{
    return static_cast<int>(std::wcstol(swatch.code + 2, nullptr, 10));
}

// The swatch whose code carries a number, from a table by number built once: every colour code read and
// every piece drawn asks.
const Swatch* SwatchOfNumber(int number)
{
    constexpr int kNumbers = 100; // the codes carry one or two digits
    static const std::array<const Swatch*, kNumbers> byNumber = [] {
        std::array<const Swatch*, kNumbers> table{};
        for (const Swatch& swatch : kSwatches)
        {
            const int n = SwatchNumber(swatch);
            if (n >= 0 && n < kNumbers && !table[static_cast<size_t>(n)])
                table[static_cast<size_t>(n)] = &swatch;
        }
        return table;
    }();
    return number >= 0 && number < kNumbers ? byNumber[static_cast<size_t>(number)] : nullptr;
}

// The length of a style code at `at`, or 0; the style takes the code's flag.
size_t StyleCodeAt(const std::wstring& text, size_t at, NameStyle& style)
{
    if (text[at] != L'(' || at + 5 > text.size() || text[at + 1] != L'!' || text[at + 2] != L'F' ||
        text[at + 4] != L')')
        return 0;
    for (const StyleLetter& entry : kStyleLetters)
        if (text[at + 3] == entry.letter)
        {
            style.*entry.flag = true;
            return 5;
        }
    return 0;
}

// The length of a colour code at `at` (the longest valid number wins), or 0.
size_t ColourCodeAt(const std::wstring& text, size_t at, int& number)
{
    if (text[at] != kColourMark || at + 2 >= text.size() || text[at + 1] != L'$')
        return 0;
    for (size_t digits = 2; digits >= 1; --digits)
    {
        if (at + 2 + digits > text.size())
            continue;
        int value = 0;
        bool allDigits = true;
        for (size_t i = 0; i < digits; ++i)
        {
            const wchar_t c = text[at + 2 + i];
            allDigits = allDigits && c >= L'0' && c <= L'9';
            value = value * 10 + (c - L'0');
        }
        // "·$05" is no code: numbers are written without leading zeros.
        if (allDigits && SwatchOfNumber(value) && !(digits == 2 && text[at + 2] == L'0'))
        {
            number = value;
            return 2 + digits;
        }
    }
    return 0;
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
        for (int i = 0; i < EmoticonGrid::kImageCount; ++i)
        {
            const wchar_t* shortcut = EmoticonGrid::Shortcut(i);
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

COLORREF ColourOfNumber(int number)
{
    const Swatch* swatch = SwatchOfNumber(number);
    if (!swatch)
        return ::GetSysColor(COLOR_WINDOWTEXT);
    return swatch->systemWindowColour ? ::GetSysColor(COLOR_WINDOW) : swatch->colour;
}

std::vector<NameRun> ParseName(const std::wstring& name)
{
    std::vector<NameRun> runs;
    ParseNameHead(name, name.size(), runs);
    return runs;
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

std::wstring PlainName(const std::vector<NameRun>& runs)
{
    std::wstring plain;
    for (const NameRun& run : runs)
        plain += run.text;
    return plain;
}

} // namespace vestrel
