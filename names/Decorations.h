// The decorations a name field's menu offers for a stretch of a display name: a gradient of the palette's
// colours over its letters, a frame of symbols around it, and its letters in another case or spaced out.
// Each is a pure function on the name, as RainbowLetters and RemoveCodes are, and reports where the changed
// stretch lies in its result.
#pragma once

#include "NameTransforms.h"

#include <array>
#include <string>
#include <vector>

namespace vestrel
{

// How many colours a gradient's run holds; a colour may repeat.
constexpr size_t kGradientMinColours = 2;
constexpr size_t kGradientMaxColours = 10;

// The letters of name[start, end) spread over a run of colours, given by the numbers their codes carry:
// with n letters and k colours, letter i (from 0) takes colour i * k / n of the run, and a colour code stands
// only before the first letter of each colour (with n < k the first n colours are used). Letters are counted
// as RainbowLetters counts them, the colour codes there go, style codes stay, and the colour in effect after
// the stretch comes back where text follows it. No code goes where a digit after it would lengthen it (black
// before a 2 reads "\u00B7$12"): it waits for the next letter, and the colour put back waits after such
// digits. Numbers no colour code carries are passed over; a stretch without letters is left as it is.
NameChange ColourGradient(const std::wstring& name, size_t start, size_t end,
                          const std::vector<int>& colours);

// A preset gradient of the menu, in the menu's order.
struct GradientPreset
{
    std::array<int, 4> colours; // colour numbers, as the codes carry them
    size_t count;
};
constexpr size_t kGradientPresetCount = 6;
// Sunset, Ocean, Forest, Berry, Fire, Night.
extern const std::array<GradientPreset, kGradientPresetCount> kGradientPresets;
// The run of a preset as ColourGradient takes it.
std::vector<int> ColoursOf(const GradientPreset& preset);

// A frame of symbols: its left part, a space, the stretch, a space and its right part. No frame holds a code
// or a shortcut, so the symbols take the colour and the styles in effect where they stand.
struct NameFrame
{
    const wchar_t* left;
    const wchar_t* right;
};
constexpr size_t kFrameCount = 8;
// In the menu's order.
extern const std::array<NameFrame, kFrameCount> kFrames;
// name with the frame around its stretch [start, end), as RainbowLetters takes a stretch (one that starts
// inside a code or a shortcut begins after it, one that ends inside takes it whole); an empty stretch gets no
// frame. Where a part would make a shortcut with the name's text beside it (":-" before "(" reads as a
// picture), one space more keeps them apart.
NameChange FrameStretch(const std::wstring& name, size_t start, size_t end, const NameFrame& frame);

// The letters of name[start, end) outside codes and shortcuts in upper or lower case, by the user's locale's
// case mapping (CaseMapping.h); codes and shortcuts stay as written. Letters whose new case would make a code
// or a shortcut with their neighbours ("(h)" as the picture "(H)") keep the case they had.
NameChange UpperCaseLetters(const std::wstring& name, size_t start, size_t end);
NameChange LowerCaseLetters(const std::wstring& name, size_t start, size_t end);
// Letters alternately lower and upper case, starting lower; spaces, digits, symbols and shortcuts do not
// count. A letter is a character whose upper and lower case differ.
NameChange AlternatingLetters(const std::wstring& name, size_t start, size_t end);
// One space between every two neighbouring characters of the stretch outside codes, a shortcut counting as
// one character ("(!FB)Sam:)" becomes "(!FB)S a m :)"); never a doubled space, never one inside a code or a
// shortcut. The space goes straight after a character, before any codes that follow it, so that it takes none
// of the styles or the colour that start at the next one; a surrogate pair stays whole.
NameChange SpacedLetters(const std::wstring& name, size_t start, size_t end);

} // namespace vestrel
