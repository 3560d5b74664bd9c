/*
 * Gives every change to a stretch one function signature and gathers the changes in a table,
 * kStretchRows, from which the menu enables, fills, previews and runs its items without code for
 * each change. The functions before the table adapt the transforms to that signature, using the
 * item's index to pick a preset, frame or letter style. A caller gets the range from StretchOf and
 * a row by position or through StretchRowOf, then calls the row's change, which returns a new name
 * and leaves the field alone.
 */
#include "namefield/StretchChanges.h"

#include "CodePageFit.h"
#include "Decorations.h"
#include "namefield/MenuItems.h"
#include "namefield/NameFieldMenu.h"
#include "StringTable.h"
#include "resource.h"

#include <algorithm>

namespace vestrel
{
namespace
{

// The index goes unused: the row's count is 0, so callers pass only 0.
NameChange Rainbow(size_t, const std::wstring& name, size_t start, size_t end)
{
    return RainbowLetters(name, start, end);
}

NameChange WithoutCodes(size_t, const std::wstring& name, size_t start, size_t end)
{
    return RemoveCodes(name, start, end);
}

NameChange Gradient(size_t index, const std::wstring& name, size_t start, size_t end)
{
    return ColourGradient(name, start, end, ColoursOf(kGradientPresets[index]));
}

// Paired by index with kGradientPresets. A preset added without a caption here still compiles, and
// its caption id is then 0.
constexpr UINT kGradientCaptions[kGradientPresetCount] = {IDS_GRADIENT_SUNSET, IDS_GRADIENT_OCEAN,
                                                          IDS_GRADIENT_FOREST, IDS_GRADIENT_BERRY,
                                                          IDS_GRADIENT_FIRE,   IDS_GRADIENT_NIGHT};

std::wstring GradientCaption(size_t index, HINSTANCE instance)
{
    return common::LoadStringResource(instance, kGradientCaptions[index]);
}

NameChange Frame(size_t index, const std::wstring& name, size_t start, size_t end)
{
    return FrameStretch(name, start, end, kFrames[index]);
}

// "&1  (¯`·._.·[ … ]·._.·´¯)": the frame around an ellipsis, its number the access key.
std::wstring FrameCaption(size_t index, HINSTANCE instance)
{
    const NameFrame& frame = kFrames[index];
    return L"&" + std::to_wstring(index + 1) + L"  " +
           MenuString(frame.left + common::LoadStringResource(instance, IDS_FRAME_STRETCH) + frame.right);
}

// A frame with a character the ANSI code page lacks is not offered: a client that reads that code page would
// receive it as a question mark.
bool FrameOffered(size_t index)
{
    // A frame left out keeps its index, so the others' numbers and commands do not shift: without
    // the second, the menu shows 1, 3.
    return FitsAnsiCodePage(kFrames[index].left) && FitsAnsiCodePage(kFrames[index].right);
}

// The row's count is taken from this array alone, so kLetterCaptions needs an entry for each
// style, in the same order.
NameChange (*const kLetterStyles[])(const std::wstring&, size_t, size_t) = {
    UpperCaseLetters, LowerCaseLetters, AlternatingLetters, SpacedLetters};
constexpr UINT kLetterCaptions[] = {IDS_LETTERS_UPPER, IDS_LETTERS_LOWER, IDS_LETTERS_ALTERNATING,
                                    IDS_LETTERS_SPACED};

NameChange Letters(size_t index, const std::wstring& name, size_t start, size_t end)
{
    return kLetterStyles[index](name, start, end);
}

std::wstring LettersCaption(size_t index, HINSTANCE instance)
{
    return common::LoadStringResource(instance, kLetterCaptions[index]);
}

} // namespace

const std::array<StretchRow, 5> kStretchRows{{
    {IDS_MENU_RAINBOW, NameFieldMenu::kRainbowLetters, 0, Rainbow, nullptr, nullptr, 0, 0},
    {IDS_MENU_GRADIENT, NameFieldMenu::kFirstGradient, kGradientPresetCount, Gradient, GradientCaption,
     nullptr, IDS_GRADIENT_CHOOSE, NameFieldMenu::kChooseColours},
    {IDS_MENU_FRAME, NameFieldMenu::kFirstFrame, kFrameCount, Frame, FrameCaption, FrameOffered, 0, 0},
    {IDS_MENU_LETTERS, NameFieldMenu::kFirstLetters, std::size(kLetterStyles), Letters, LettersCaption,
     nullptr, 0, 0},
    {IDS_MENU_REMOVE_CODES, NameFieldMenu::kRemoveCodes, 0, WithoutCodes, nullptr, nullptr, 0, 0},
}};

const StretchRow* StretchRowOf(UINT command, size_t* index)
{
    for (const StretchRow& row : kStretchRows)
    {
        // Command 0x402 less the gradients' 0x400 gives index 2. Below the row's first command the
        // unsigned difference wraps, hence the comparison beside it. A count of 0 is taken as 1,
        // so a plain item matches its own command only.
        const size_t at = command - row.firstCommand;
        if (command >= row.firstCommand && at < std::max<size_t>(row.count, 1))
        {
            if (index)
                *index = at;
            return &row;
        }
        // chooseId is tested first because rows without such an item hold chooseCommand 0, which
        // command 0 would match.
        if (row.chooseId && command == row.chooseCommand)
        {
            if (index)
                *index = row.count;
            return &row;
        }
    }
    return nullptr;
}

Stretch StretchOf(DWORD selectionStart, DWORD selectionEnd, size_t nameLength)
{
    // A bare caret counts as no selection: 3 to 3 in a name of 10 gives 0 to 10.
    if (selectionStart == selectionEnd)
        return Stretch{0, nameLength, false};
    // Both ends are kept within the name, so the changes can index it: 4 to 20 in a name of 10
    // becomes 4 to 10.
    return Stretch{std::min<size_t>(selectionStart, nameLength), std::min<size_t>(selectionEnd, nameLength),
                   true};
}

} // namespace vestrel
