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

// A code whose going would make the text on either side of it read as one code or shortcut stays: of the
// codes between the two, the last.
NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    std::wstring dropped; // the last code left out since the text last written
    const auto keepApart = [&](std::wstring& out, size_t at) {
        if (!dropped.empty() && at < name.size() && ReadsAcross(out, name, at))
            out += dropped;
        dropped.clear();
    };
    NameChange change = RewriteStretch(
        name, start, end, reader, [&](const NameToken& token, std::wstring_view text, std::wstring& out) {
            if (token.kind == NameToken::Kind::Text || token.kind == NameToken::Kind::Emoticon)
            {
                keepApart(out, reader.At() - token.length);
                out += text;
            }
            else
                dropped = text;
        });
    keepApart(change.name, reader.At());
    change.end = change.name.size();
    change.name.append(name, reader.At(), std::wstring::npos);
    return change;
}

} // namespace vestrel
