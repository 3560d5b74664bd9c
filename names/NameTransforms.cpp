#include "NameTransforms.h"

#include "ColourLetters.h"
#include "StretchRewrite.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace vestrel
{
namespace
{

// The rainbow's colours by their numbers, in the order the letters take them.
constexpr int kRainbow[] = {4, 7, 8, 9, 11, 12, 6};

// One pass of RemoveCodes over the stretch. A code whose going would make the text on either side of it read
// as one code or shortcut stays (of the codes between the two, the last), and `kept` says whether one did.
// Whether text reads across is told from the name as it stands, later codes and all, so a code kept may need
// to stay only for a later one that then goes: ":", "(!FS)", "-", "(!FS)", "-#" keeps the first, which ":-"
// and the second's "(" would read as a picture.
NameChange RemoveCodesOnce(const std::wstring& name, size_t start, size_t end, bool& kept)
{
    kept = false;
    TokenReader reader(name);
    std::wstring dropped; // the last code left out since the text last written
    const auto keepApart = [&](std::wstring& out, size_t at) {
        if (!dropped.empty() && at < name.size() && ReadsAcross(out, name, at))
        {
            out += dropped;
            kept = true;
        }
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

} // namespace

NameChange RainbowLetters(const std::wstring& name, size_t start, size_t end)
{
    return ColourLetters(name, start, end,
                         [](size_t letter, size_t) { return kRainbow[letter % std::size(kRainbow)]; });
}

NameChange RemoveCodes(const std::wstring& name, size_t start, size_t end)
{
    bool kept = false;
    NameChange change = RemoveCodesOnce(name, start, end, kept);
    while (kept)
    {
        // Only a pass that kept a code can leave one that another pass takes out; one that takes none out
        // ends.
        NameChange again = RemoveCodesOnce(change.name, change.start, change.end, kept);
        if (again.name.size() == change.name.size())
            break;
        change = std::move(again);
    }
    return change;
}

} // namespace vestrel
