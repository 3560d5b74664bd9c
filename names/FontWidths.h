// The advance widths of one font's characters, measured once each, so laying out a name needs no GDI call.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace vestrel
{

// What each character of a font advances the pen, learnt from the font the first time it is met. A
// surrogate pair is learnt as one character, with what GDI gives each of its two code units.
class FontWidths
{
  public:
    using Widths = std::array<int, 2>;

    // The code units of one character at text[at] (2 for a surrogate pair), and the advance of each of them
    // through widths (the second 0 for a single unit); false when they are not known yet.
    bool Find(const wchar_t* text, size_t length, size_t at, size_t& units, Widths& widths) const;
    // Measures the characters not known yet among text[at], text[at + 1]... up to count code units, with the
    // font that dc holds.
    void Learn(HDC dc, const wchar_t* text, size_t length, size_t at, size_t count);

  private:
    static constexpr int kUnknown = -1;
    using Page = std::array<int, 256>;
    int& Slot(wchar_t c);

    // The basic plane by pages of 256 characters, made when a character of the page is first met.
    std::array<std::unique_ptr<Page>, 256> m_pages;
    std::unordered_map<UINT32, Widths> m_pairs;
};

} // namespace vestrel
