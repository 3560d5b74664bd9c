// The messaging client's codes: the style codes, the colour codes and the emoticon shortcuts, each with the
// name a user reads for it. The palettes, their tooltips and accessible names, the menus and the parser all
// take them from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vestrel
{

// The four styles a name can switch on, in the order of the style table.
enum class Style
{
    Bold,
    Italic,
    Underline,
    Strike,
};

// A style code: "(!F", the style's letter, ")".
struct StyleCode
{
    Style style;
    const wchar_t* code; // "(!FB)"
    const wchar_t* name; // "Bold"
    bool ctrlKey;        // Ctrl with the code's letter inserts the code (Ctrl+B)

    // The code's letter ('B' for "(!FB)"), the style's access key as well.
    constexpr wchar_t Letter() const { return code[3]; }
};

constexpr size_t kStyleCount = 4;
// Bold, italic, underline, strike-through: the order of the style buttons, left to right.
extern const std::array<StyleCode, kStyleCount> kStyleCodes;
// The code of a style.
const StyleCode& StyleCodeOf(Style style);

// The character every colour code starts with, a middle dot; a dollar sign and the colour number follow.
constexpr wchar_t kColourMark = L'\u00B7';

// A colour as the system's drawing functions take it (a COLORREF): red in the low byte, then green, then
// blue. Kept apart from the system's headers so that the codes and the parser build on any machine.
using RgbColour = std::uint32_t;
constexpr RgbColour Rgb(unsigned red, unsigned green, unsigned blue)
{
    return static_cast<RgbColour>(red | (green << 8) | (blue << 16));
}

// A colour code ("\u00B7$4") with the colour it stands for and its name.
struct ColourCode
{
    const wchar_t* code; // the middle dot, "$" and the number, written without leading zeros
    RgbColour rgb;
    bool systemWindowColour; // shown in the system window colour, whatever rgb says
    const wchar_t* name;     // "Red"

    // The number the code carries (4 for "\u00B7$4").
    int Number() const;
    // The colour as it is shown now: rgb, or the system window colour (SystemColours.cpp, for Windows only).
    RgbColour Colour() const;
};

constexpr size_t kColourCount = 16;
// In the colour palette's order, Label1 ... Label16.
extern const std::array<ColourCode, kColourCount> kColourCodes;
// The colour code of a number; nullptr for a number no code carries.
const ColourCode* ColourCodeOfNumber(int number);

// An emoticon shortcut and the name of what its picture shows ("Smile").
struct EmoticonCode
{
    const wchar_t* shortcut; // ":)"
    const wchar_t* name;
};

// The number of emoticons, and of their picture files.
constexpr int kEmoticonCount = 79;
// In the order of the picture files and of the emoticon grid.
extern const std::array<EmoticonCode, kEmoticonCount> kEmoticonCodes;
// The shortcut and the name of an emoticon; nullptr for an index outside the table.
const wchar_t* EmoticonShortcut(int emoticon);
const wchar_t* EmoticonName(int emoticon);
// The number of the picture file that shows an emoticon: file n shows the emoticon at n - 1.
constexpr int PictureFileNumber(int emoticon)
{
    return emoticon + 1;
}

} // namespace vestrel
