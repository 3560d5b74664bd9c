// Writes the fuzz target's dictionary to standard output, in libFuzzer's format: every style code, colour
// code, emoticon shortcut and frame part as the UTF-16 units the target reads (two bytes each,
// little-endian), so that mutations put whole ones into a name. The tables are the codes' own, so the
// dictionary never falls behind them. scripts/fuzz writes it before each run.
#include "Codes.h"
#include "Decorations.h"

#include <cstdio>
#include <string>

namespace
{

void Entry(const std::wstring& text)
{
    std::printf("\"");
    for (const wchar_t unit : text)
    {
        const unsigned value = static_cast<unsigned>(unit) & 0xFFFF;
        std::printf("\\x%02X\\x%02X", value & 0xFF, value >> 8);
    }
    std::printf("\"\n");
}

} // namespace

int main()
{
    using namespace vestrel;
    for (const StyleCode& code : kStyleCodes)
        Entry(code.code);
    for (const ColourCode& code : kColourCodes)
        Entry(code.code);
    Entry(std::wstring{kColourMark, L'$'});
    for (const EmoticonCode& code : kEmoticonCodes)
        Entry(code.shortcut);
    for (const NameFrame& frame : kFrames)
    {
        Entry(frame.left);
        Entry(frame.right);
    }
    Entry(L"\U0001F600"); // a surrogate pair, as UTF-16 holds it on Windows
    return 0;
}
