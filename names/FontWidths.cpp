#include "FontWidths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vestrel
{
namespace
{

bool IsPairAt(const wchar_t* text, size_t length, size_t at)
{
    return at + 1 < length && IS_HIGH_SURROGATE(text[at]) && IS_LOW_SURROGATE(text[at + 1]);
}

UINT32 CodePoint(wchar_t high, wchar_t low)
{
    return 0x10000u + ((static_cast<UINT32>(high) - 0xD800u) << 10) + (static_cast<UINT32>(low) - 0xDC00u);
}

} // namespace

int& FontWidths::Slot(wchar_t c)
{
    std::unique_ptr<Page>& page = m_pages[static_cast<size_t>(c) >> 8];
    if (!page)
    {
        page = std::make_unique<Page>();
        page->fill(kUnknown);
    }
    return (*page)[static_cast<size_t>(c) & 0xFF];
}

bool FontWidths::Find(const wchar_t* text, size_t length, size_t at, size_t& units, Widths& widths) const
{
    if (IsPairAt(text, length, at))
    {
        units = 2;
        const auto found = m_pairs.find(CodePoint(text[at], text[at + 1]));
        if (found == m_pairs.end())
            return false;
        widths = found->second;
        return true;
    }
    units = 1;
    const std::unique_ptr<Page>& page = m_pages[static_cast<size_t>(text[at]) >> 8];
    if (!page)
        return false;
    widths = Widths{(*page)[static_cast<size_t>(text[at]) & 0xFF], 0};
    return widths[0] != kUnknown;
}

// The unknown characters are measured together in one string: GDI gives each code unit's end in it, and
// the difference to the one before is the unit's advance, the same it adds inside any other text.
void FontWidths::Learn(HDC dc, const wchar_t* text, size_t length, size_t at, size_t count)
{
    // Marked while they wait, so each goes into the string once.
    constexpr int kWaiting = -2;
    std::wstring unknown;
    std::vector<size_t> sizes; // the code units of each character in unknown
    const size_t end = std::min(length, at + count);
    size_t units = 1;
    Widths widths{};
    for (size_t i = at; i < end; i += units)
        if (!Find(text, length, i, units, widths))
        {
            unknown.append(text + i, units);
            sizes.push_back(units);
            if (units == 2)
                m_pairs[CodePoint(text[i], text[i + 1])] = Widths{kWaiting, kWaiting};
            else
                Slot(text[i]) = kWaiting;
        }
    if (unknown.empty())
        return;
    std::vector<int> ends(unknown.size());
    SIZE whole{};
    const bool measured = ::GetTextExtentExPointW(dc, unknown.c_str(), static_cast<int>(unknown.size()), 0,
                                                  nullptr, ends.data(), &whole) != FALSE;
    const auto advance = [&](size_t unit) {
        return !measured ? 0 : ends[unit] - (unit > 0 ? ends[unit - 1] : 0);
    };
    size_t i = 0;
    for (const size_t size : sizes)
    {
        if (size == 2)
            m_pairs[CodePoint(unknown[i], unknown[i + 1])] = Widths{advance(i), advance(i + 1)};
        else
            Slot(unknown[i]) = advance(i);
        i += size;
    }
}

} // namespace vestrel
