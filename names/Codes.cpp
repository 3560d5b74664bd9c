/*
 * Holds the fixed tables of style codes, colour codes and emoticon shortcuts, and the lookups into
 * them. Styles and emoticons are found by position, so the order of their rows is part of their
 * meaning. Colours stand in palette order, which is not the order of their numbers, so a lookup by
 * number goes through a second table derived from the first on first use. The lookups hand out
 * pointers or references into these constant tables, which callers neither free nor change.
 */
#include "Codes.h"

#include <cwchar>

namespace vestrel
{

// Rows must stand in the order of the Style enumerators, because StyleCodeOf uses the enumerator's
// value as the index and never compares the style field.
const std::array<StyleCode, kStyleCount> kStyleCodes{{
    {Style::Bold, L"(!FB)", L"Bold", true},
    {Style::Italic, L"(!FI)", L"Italic", true},
    {Style::Underline, L"(!FU)", L"Underline", true},
    {Style::Strike, L"(!FS)", L"Strike-through", false},
}};

const StyleCode& StyleCodeOf(Style style)
{
    // Style::Underline has the value 2 and so picks the third row. There is no range check: a
    // value cast from an integer outside 0 to 3 would read past the table.
    return kStyleCodes[static_cast<size_t>(style)];
}

// The numbers run from 0 to 20 with 14 to 18 absent, so neither a row's position nor the count of
// rows says anything about its number: the fourth row carries 8.
const std::array<ColourCode, kColourCount> kColourCodes{{
    {L"\u00B7$0", Rgb(255, 255, 255), true, L"White"},
    {L"\u00B7$1", Rgb(0, 0, 0), false, L"Black"},
    {L"\u00B7$12", Rgb(0, 0, 255), false, L"Blue"},
    {L"\u00B7$8", Rgb(255, 255, 0), false, L"Yellow"},
    {L"\u00B7$4", Rgb(255, 0, 0), false, L"Red"},
    {L"\u00B7$5", Rgb(128, 64, 0), false, L"Brown"},
    {L"\u00B7$2", Rgb(0, 0, 128), false, L"Navy"},
    {L"\u00B7$3", Rgb(0, 128, 0), false, L"Dark green"},
    {L"\u00B7$9", Rgb(0, 255, 0), false, L"Bright green"},
    {L"\u00B7$7", Rgb(255, 128, 0), false, L"Orange"},
    {L"\u00B7$6", Rgb(128, 0, 128), false, L"Purple"},
    {L"\u00B7$13", Rgb(255, 0, 255), false, L"Magenta"},
    {L"\u00B7$20", Rgb(255, 192, 255), false, L"Light pink"},
    {L"\u00B7$19", Rgb(255, 192, 192), false, L"Light rose"},
    {L"\u00B7$11", Rgb(0, 255, 255), false, L"Cyan"},
    {L"\u00B7$10", Rgb(0, 128, 128), false, L"Teal"},
}};

int ColourCode::Number() const
{
    return static_cast<int>(std::wcstol(code + 2, nullptr, 10));
}

// From a table by number built once: every colour code read and every piece drawn asks.
const ColourCode* ColourCodeOfNumber(int number)
{
    constexpr int kNumbers = 100; // the codes carry one or two digits
    // A local static is initialised once even when several threads call at the same time, and is
    // only read afterwards.
    static const std::array<const ColourCode*, kNumbers> byNumber = [] {
        // The braces set every entry to nullptr, which is what a number without a colour keeps.
        std::array<const ColourCode*, kNumbers> table{};
        for (const ColourCode& colour : kColourCodes)
        {
            const int n = colour.Number();
            // The range test guards the index. Should two rows carry the same number, the earlier
            // one in the palette keeps it.
            if (n >= 0 && n < kNumbers && !table[static_cast<size_t>(n)])
                table[static_cast<size_t>(n)] = &colour;
        }
        return table;
    }();
    // The range is tested before the cast, since a negative number would become a huge index. 12
    // gives the Blue row, while 14, -1 and 100 all give nullptr.
    return number >= 0 && number < kNumbers ? byNumber[static_cast<size_t>(number)] : nullptr;
}

// A row's position is the emoticon's index and fixes its picture file: "(brb)", first in row 4,
// has index 9 and file 10. Moving or inserting an entry shifts the picture of those after it. Too
// few entries would still compile and leave null pointers at the end.
const std::array<EmoticonCode, kEmoticonCount> kEmoticonCodes{{
    // row 1
    {L":)", L"Smile"},
    {L":D", L"Big smile"},
    {L":O", L"Surprised"},
    // row 2
    {L":P", L"Tongue out"},
    {L";)", L"Wink"},
    {L":-#", L"Don't tell anyone"},
    // row 3
    {L"(H)", L"Sunglasses"},
    {L"8-|", L"Nerd"},
    {L"<:o)", L"Party"},
    // row 4
    {L"(brb)", L"Be right back"},
    {L"^o)", L"Sarcastic"},
    {L":-S", L"Confused"},
    // row 5
    {L"*-)", L"Thinking"},
    {L":-|", L"Disappointed"},
    {L"8-)", L"Eye-rolling"},
    // row 6
    {L":^)", L"I don't know"},
    {L":-(", L"Sad"},
    {L":'(", L"Crying"},
    // row 7
    {L"|-)", L"Sleepy"},
    {L":-*", L"Secret telling"},
    {L":-$", L"Embarrassed"},
    // row 8
    {L":@", L"Angry"},
    {L"+o(", L"Sick"},
    {L"8o|", L"Baring teeth"},
    // row 9
    {L"(a)", L"Angel"},
    {L"(6)", L"Devil"},
    {L"(co)", L"Computer"},
    // row 10
    {L":-[", L"Bat"},
    {L"(^)", L"Birthday cake"},
    {L"(pi)", L"Pizza"},
    // row 11
    {L"(pl)", L"Plate"},
    {L"(||)", L"Bowl"},
    {L"(b)", L"Beer mug"},
    // row 12
    {L"(d)", L"Cocktail glass"},
    {L"(c)", L"Coffee cup"},
    {L"(l)", L"Red heart"},
    // row 13
    {L"(u)", L"Broken heart"},
    {L"(k)", L"Red lips"},
    {L"(g)", L"Gift with a bow"},
    // row 14
    {L"(e)", L"Email"},
    {L"(f)", L"Red rose"},
    {L"(w)", L"Wilted rose"},
    // row 15
    {L"(y)", L"Thumbs up"},
    {L"(n)", L"Thumbs down"},
    {L"(t)", L"Telephone"},
    // row 16
    {L"(i)", L"Light bulb"},
    {L"(yn)", L"Fingers crossed"},
    {L"(z)", L"Boy"},
    // row 17
    {L"(x)", L"Girl"},
    {L"({)", L"Boy hug"},
    {L"(})", L"Girl hug"},
    // row 18
    {L"(m)", L"Conversation"},
    {L"(h5)", L"High five"},
    {L"(mp)", L"Mobile phone"},
    // row 19
    {L"(&)", L"Dog face"},
    {L"(@)", L"Cat face"},
    {L"(tu)", L"Turtle"},
    // row 20
    {L"(p)", L"Camera"},
    {L"(~)", L"Filmstrip"},
    {L"(8)", L"Note"},
    // row 21
    {L"(o)", L"Clock"},
    {L"(ci)", L"Cigarette"},
    {L"(ip)", L"Island with a palm tree"},
    // row 22
    {L"(#)", L"Sun"},
    {L"(r)", L"Rainbow"},
    {L"(s)", L"Sleeping half-moon"},
    // row 23
    {L"(*)", L"Star"},
    {L"(st)", L"Stormy cloud"},
    {L"(li)", L"Lightning"},
    // row 24
    {L"(um)", L"Umbrella"},
    {L"(sn)", L"Snail"},
    {L"(bah)", L"Black sheep"},
    // row 25
    {L"(%)", L"Handcuffs"},
    {L"(?)", L"Question"},
    {L"(xx)", L"Game pad"},
    // row 26
    {L"(au)", L"Car"},
    {L"(ap)", L"Airplane"},
    {L"(mo)", L"Money"},
    // row 27
    {L"(so)", L"Soccer ball"},
}};

const wchar_t* EmoticonShortcut(int emoticon)
{
    // Index 78, the soccer ball, is the last valid one; 79 and -1 give nullptr, so callers must
    // test the result before reading it as text.
    return emoticon < 0 || emoticon >= kEmoticonCount
               ? nullptr
               : kEmoticonCodes[static_cast<size_t>(emoticon)].shortcut;
}

const wchar_t* EmoticonName(int emoticon)
{
    return emoticon < 0 || emoticon >= kEmoticonCount ? nullptr
                                                      : kEmoticonCodes[static_cast<size_t>(emoticon)].name;
}

} // namespace vestrel
