// The name field menu's changes to a stretch of the name, one row each: what the menu shows of them and what
// each of their items makes of the name.
#pragma once

#include "NameTransforms.h"

#include <windows.h>

#include <array>
#include <string>

namespace vestrel
{

// One change to a stretch of the name as the menu offers it: one item of the menu itself, or a submenu of
// items that each make the change their own way and show what they would make of the name.
struct StretchRow
{
    UINT captionId;    // the item's caption, or its submenu's
    UINT firstCommand; // the item's command, or that of its submenu's first item
    size_t count;      // 0 for an item of the menu itself; else the items of its submenu
    // What the item at index (0 for an item of the menu itself) makes of name[start, end).
    NameChange (*change)(size_t index, const std::wstring& name, size_t start, size_t end);
    // The menu string of the submenu's item at index, given the string table.
    std::wstring (*caption)(size_t index, HINSTANCE instance);
    // Whether the submenu's item at index is offered here; nullptr for all.
    bool (*offered)(size_t index);
    // An item after a separator that asks for what the change takes before it is made (0 for none).
    UINT chooseId;
    UINT chooseCommand;
};

// In the menu's order: Rainbow letters, the colour gradients, the frames, the letter styles, Remove codes.
extern const std::array<StretchRow, 5> kStretchRows;

// The row a command is of, and the place of its item in the row (count for the row's choose item); nullptr
// for none.
const StretchRow* StretchRowOf(UINT command, size_t* index = nullptr);

// The stretch the changes act on: the selection, or the whole name when nothing is selected.
struct Stretch
{
    size_t start = 0;
    size_t end = 0;
    bool selected = false;
};
Stretch StretchOf(DWORD selectionStart, DWORD selectionEnd, size_t nameLength);

} // namespace vestrel
