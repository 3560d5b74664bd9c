// The case mapping of the user's locale, behind one function so that a build for another system can supply
// its own (CaseMapping.cpp is the Windows one).
#pragma once

#include <string>

namespace vestrel
{

// text in upper or lower case by the user's locale ("\u00E9" becomes "\u00C9"), each UTF-16 unit or surrogate
// pair mapped as the system maps it; the result may differ in length where the system's mapping does.
std::wstring MapCase(const std::wstring& text, bool upper);

} // namespace vestrel
