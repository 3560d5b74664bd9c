// The dialog that builds a gradient of one's own colours.
#pragma once

#include "NameRenderer.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vestrel
{

// Shows the modal dialog "Colour gradient", owned by owner and laid out at the DPI of owner's monitor: the
// palette's sixteen colours to build a run of 2 to 10 from, the run as swatches and stretch drawn in its
// gradient. colours (code numbers, as ColourGradient takes them) is the run it starts with; true when the
// user applied a run, which colours then holds; false for Cancel or Escape, colours unchanged.
bool ChooseGradient(HINSTANCE instance, HWND owner, const std::wstring& stretch, PictureOfEmoticon pictures,
                    std::vector<int>& colours);

} // namespace vestrel
