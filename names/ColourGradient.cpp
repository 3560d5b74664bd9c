#include "Decorations.h"

#include "StretchRewrite.h"

#include <algorithm>
#include <cstddef>

namespace vestrel
{

// Colour numbers as Codes.cpp's table gives them.
const std::array<GradientPreset, kGradientPresetCount> kGradientPresets{{
    {{4, 7, 8}, 3},    // Sunset: red, orange, yellow
    {{2, 12, 11}, 3},  // Ocean: navy, blue, cyan
    {{5, 3, 9}, 3},    // Forest: brown, dark green, bright green
    {{6, 13, 20}, 3},  // Berry: purple, magenta, light pink
    {{5, 4, 7, 8}, 4}, // Fire: brown, red, orange, yellow
    {{1, 2, 12}, 3},   // Night: black, navy, blue
}};

std::vector<int> ColoursOf(const GradientPreset& preset)
{
    return std::vector<int>(preset.colours.begin(),
                            preset.colours.begin() + static_cast<std::ptrdiff_t>(preset.count));
}

// A code goes before the first letter of each colour of the run, where the colour changes from the letter
// before; a code that a digit there would lengthen waits for the next letter that leaves it as it is.
NameChange ColourGradient(const std::wstring& name, size_t start, size_t end, const std::vector<int>& colours)
{
    TokenReader reader(name);
    reader.SkipTo(start);
    size_t letters = 0;
    for (TokenReader counter = reader; !counter.AtEnd() && counter.At() < end;)
    {
        const wchar_t first = name[counter.At()];
        if (TakesColour(counter.Next(), first))
            ++letters;
    }
    if (letters == 0 || colours.empty())
        return Unchanged(name, start, end);

    const size_t runLength = std::min(colours.size(), letters); // with fewer letters, the first colours
    int written = reader.Colour();                              // the colour the last code written stands for
    int wanted = -1; // the colour the letters take now, once a code for it could be written
    bool pending = false;
    size_t letter = 0;
    NameChange change = RewriteStretch(
        name, start, end, reader, [&](const NameToken& token, const std::wstring& text, std::wstring& out) {
            if (token.kind == NameToken::Kind::ColourCode)
                return;
            if (TakesColour(token, text[0]))
            {
                const int colour = colours[letter * runLength / letters];
                if (letter == 0 || colour != wanted)
                {
                    wanted = colour;
                    pending = true;
                }
                ++letter;
                if (pending && !LengthensCode(CodeOfNumber(wanted), text[0]))
                {
                    out += CodeOfNumber(wanted);
                    written = wanted;
                    pending = false;
                }
            }
            out += text;
        });
    PutColourBack(name, reader, written, change);
    return change;
}

} // namespace vestrel
