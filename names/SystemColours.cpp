// The colours of the codes as they are shown now, which follow the system's colour settings: the one part of
// the codes and the parser that asks Windows, kept apart so that the rest builds and runs on any machine.
#include "Codes.h"
#include "NameRuns.h"

#include <windows.h>

namespace vestrel
{

RgbColour ColourCode::Colour() const
{
    return systemWindowColour ? ::GetSysColor(COLOR_WINDOW) : rgb;
}

RgbColour ColourOfNumber(int number, RgbColour otherwise)
{
    const ColourCode* colour = ColourCodeOfNumber(number);
    return colour ? colour->Colour() : otherwise;
}

} // namespace vestrel
