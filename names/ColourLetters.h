// Letters of a stretch of a name in colours chosen by their places: what the rainbow and the gradients share.
#pragma once

#include "NameTransforms.h"

#include <functional>
#include <string>

namespace vestrel
{

// name with the letters of its stretch [start, end) in colours: letter i of n takes the colour number
// colourOf(i, n). Letters are the text that is not a space; spaces and shortcuts take no colour and do not
// count. A colour code stands before the first letter and before each letter whose colour is not the one
// in effect; the colour codes of the stretch go, style codes stay, and where text follows the stretch the
// colour in effect there before comes back after it (black when none was). A stretch without letters is left
// as it is.
NameChange ColourLetters(const std::wstring& name, size_t start, size_t end,
                         const std::function<int(size_t letter, size_t letters)>& colourOf);

} // namespace vestrel
