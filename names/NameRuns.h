// How the messaging client reads a display name: style codes, colour codes and emoticon shortcuts.
#pragma once

#include "Codes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vestrel
{

// The style a piece of the name is drawn in; codes only ever switch a style on.
struct NameStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = -1; // -1: the window text colour; otherwise one of the colour numbers

    bool operator==(const NameStyle& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               strike == other.strike && colour == other.colour;
    }
    bool operator!=(const NameStyle& other) const { return !(*this == other); }
};

// One piece of a display name: plain text, or one emoticon (index 0 to 78) with its shortcut as its text.
struct NameRun
{
    std::wstring text;
    int emoticon = -1;
    NameStyle style;
};

// The colour a colour number stands for, as the swatch of that number shows it; the number 0 follows the
// system window colour. A number no swatch has gives `otherwise`: the colour of text without a colour code
// where the name is drawn. It reads the system's colours, so it is defined with them (SystemColours.cpp, for
// Windows only).
RgbColour ColourOfNumber(int number, RgbColour otherwise);

// Splits a display name into runs: style codes and colour codes change the style from where they stand,
// emoticon shortcuts (the longest that starts at a place) become pictures, and everything else is text.
// Codes produce no run of their own, so a name of codes alone has no runs.
std::vector<NameRun> ParseName(const std::wstring& name);

// Reads the head of a display name into runs: the runs ParseName gives for what starts before `upTo` (a
// code, a shortcut or a character read whole), the last text run perhaps going on in the rest. Returns where
// the reading stopped: the name's length when it read all of it, else a place where something starts.
size_t ParseNameHead(const std::wstring& name, size_t upTo, std::vector<NameRun>& runs);

// The next emoticon of a name from `at`, a place where something starts (where ParseNameHead stopped), and
// `at` moved past it; -1 when there is none.
int NextEmoticon(const std::wstring& name, size_t& at);

// What stands at a place of a name, as the client reads it there: a style code, a colour code, an emoticon's
// shortcut (the longest that starts there), or one character of text (a surrogate pair whole).
struct NameToken
{
    enum class Kind
    {
        Text,
        StyleCode,
        ColourCode,
        Emoticon,
    };
    Kind kind;
    size_t length;
    int colour; // the number a colour code carries; -1 for any other token
};

// The token that starts at `at`, a place where something starts (0, or where the token before it ends).
NameToken TokenOf(const std::wstring& name, size_t at);

// Whether a unit of a name is a space: the units Windows' runtime classifies as white space (iswspace),
// written out so that the answer is the same on every machine, whatever the size of its wchar_t and its
// locale. They are the controls Tab to Carriage return (U+0009 to U+000D), the space, the no-break space
// (U+00A0), the Ogham space mark (U+1680), the spaces U+2000 to U+200A, the line and paragraph separators
// (U+2028, U+2029), the narrow no-break space (U+202F), the medium mathematical space (U+205F) and the
// ideographic space (U+3000). A surrogate or any other unit is not a space.
bool IsSpace(wchar_t unit);

// The name as plain text: its runs' texts without the style and colour codes, emoticons as their shortcuts.
std::wstring PlainName(const std::vector<NameRun>& runs);

} // namespace vestrel
