// How the demo messenger reads and draws a display name with its style, colour and emoticon codes.
#pragma once

#include "Unique.h"

#include <olectl.h>

#include <array>
#include <string>
#include <vector>

namespace messenger
{

// The style a piece of the name is drawn in; codes only ever switch a style on.
struct NameStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = -1; // -1: the window text colour; otherwise one of the colour numbers
};

// One piece of a display name: plain text, or one emoticon (index 0 to 78).
struct NameRun
{
    std::wstring text;
    int emoticon = -1;
    NameStyle style;
};

constexpr int kEmoticonCount = 79;
extern const std::array<const wchar_t*, kEmoticonCount> kShortcuts;

// The colour a colour number stands for; the number 0 follows the system window colour.
COLORREF ColourOfNumber(int number);

// Splits a display name into runs: style codes and colour codes change the style from where they stand,
// emoticon shortcuts (longest first) become pictures, and everything else is text.
std::vector<NameRun> ParseDisplayName(const std::wstring& name);

// Draws parsed names: one font per style, the emoticon pictures from the folder beside the program.
class NameRenderer
{
  public:
    explicit NameRenderer(int pointSize);
    NameRenderer(const NameRenderer&) = delete;
    NameRenderer& operator=(const NameRenderer&) = delete;

    // Draws the runs on one line from (x, y) and clips at maxX; returns the height of the line.
    int Draw(HDC dc, int x, int y, int maxX, const std::vector<NameRun>& runs);
    int LineHeight(HDC dc);

  private:
    HFONT FontFor(const NameStyle& style);
    IPicture* Picture(int index);

    int m_pointSize;
    std::array<common::UniqueFont, 16> m_fonts;
    std::array<common::ComPtr<IPicture>, kEmoticonCount> m_pictures;
    std::array<bool, kEmoticonCount> m_tried{};
};

} // namespace messenger
