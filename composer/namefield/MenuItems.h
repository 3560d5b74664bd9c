// Items of the name field's menus as the menu functions make them.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

// A text as a menu string shows it: "&" marks an access key, so a text's own "&" (the dog's "(&)") is
// written doubled.
std::wstring MenuString(const std::wstring& text);

// Appends an item of command with its menu string; drawn, the owner draws a picture beside it
// (HBMMENU_CALLBACK) and the text stays its menu string, which assistive technology reads. breakType starts
// a column (MFT_MENUBARBREAK) or nothing.
bool AppendItem(HMENU popup, UINT command, const std::wstring& text, bool drawn, UINT breakType = 0);

} // namespace vestrel
