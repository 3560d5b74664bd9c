#include "NameTransforms.h"

#include "StretchRewrite.h"

#include <iterator>

namespace vestrel
{
namespace
{

// The rainbow's colours by their numbers, in the order the letters take them.
constexpr int kRainbow[] = {4, 7, 8, 9, 11, 12, 6};

} // namespace

NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    reader.SkipTo(start);
    int colour = reader.Colour();
    size_t letters = 0;
    NameChange change = RewriteStretch(
        name, start, end, reader, [&](const NameToken& token, const std::wstring& text, std::wstring& out) {
            if (token.kind == NameToken::Kind::ColourCode)
                return;
            if (TakesColour(token, text[0]))
            {
                colour = kRainbow[letters++ % std::size(kRainbow)];
                out += CodeOfNumber(colour);
            }
            out += text;
        });
    if (letters == 0)
        return Unchanged(name, start, end);
    PutColourBack(name, reader, colour, change);
    return change;
}

NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    NameChange change = RewriteStretch(
        name, start, end, reader, [](const NameToken& token, const std::wstring& text, std::wstring& out) {
            if (token.kind == NameToken::Kind::Text || token.kind == NameToken::Kind::Emoticon)
                out += text;
        });
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

} // namespace vestrel
