#include "Decorations.h"

#include "ColourLetters.h"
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

// With fewer letters than colours, the first colours of the run are used. A number no colour code carries is
// passed over: it would write no code.
NameChange ColourGradient(const std::wstring& name, size_t start, size_t end, const std::vector<int>& colours)
{
    std::vector<int> run;
    for (int colour : colours)
        if (*CodeOfNumber(colour))
            run.push_back(colour);
    if (run.empty())
        return Unchanged(name, start, end);
    return ColourLetters(name, start, end, [&](size_t letter, size_t letters) {
        const unsigned long long used = std::min(run.size(), letters);
        return run[static_cast<size_t>(letter * used / letters)];
    });
}

} // namespace vestrel
