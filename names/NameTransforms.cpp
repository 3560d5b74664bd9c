#include "NameTransforms.h"

#include "ColourLetters.h"
#include "StretchRewrite.h"

#include <iterator>
#include <string_view>

namespace vestrel
{
namespace
{

// The rainbow's colours by their numbers, in the order the letters take them.
constexpr int kRainbow[] = {4, 7, 8, 9, 11, 12, 6};

} // namespace

NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end)
{
    return ColourLetters(name, start, end,
                         [](size_t letter, size_t) { return kRainbow[letter % std::size(kRainbow)]; });
}

NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    NameChange change = RewriteStretch(
        name, start, end, reader, [](const NameToken& token, std::wstring_view text, std::wstring& out) {
            if (token.kind == NameToken::Kind::Text || token.kind == NameToken::Kind::Emoticon)
                out += text;
        });
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

} // namespace vestrel
