#include "StretchRewrite.h"

#include "Codes.h"

#include <cwchar>

namespace vestrel
{
namespace
{

// Whether something that shows (a letter or a picture) follows `at` before a colour code does: only then does
// the colour in effect there matter.
bool ShowsBeforeAColourCode(const std::wstring& name, size_t at)
{
    while (at < name.size())
    {
        const NameToken token = TokenOf(name, at);
        if (token.kind == NameToken::Kind::ColourCode)
            return false;
        if (token.kind != NameToken::Kind::StyleCode)
            return true;
        at += token.length;
    }
    return false;
}

} // namespace

const wchar_t* CodeOfNumber(int number)
{
    const ColourCode* colour = ColourCodeOfNumber(number);
    return colour ? colour->code : L"";
}

bool IsSpace(wchar_t c)
{
    const unsigned u = static_cast<unsigned>(c);
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F ||
           u == 0x3000;
}

bool TakesColour(const NameToken& token, wchar_t first)
{
    return token.kind == NameToken::Kind::Text && !IsSpace(first);
}

bool LengthensCode(const wchar_t* code, wchar_t next)
{
    if (next < L'0' || next > L'9')
        return false; // the codes' numbers are all that can grow
    std::wstring joined(code);
    const size_t length = joined.size();
    joined += next;
    return TokenOf(joined, 0).length > length;
}

NameChange Unchanged(const std::wstring& name, size_t start, size_t end)
{
    TokenReader reader(name);
    reader.SkipTo(start);
    NameChange change{name, reader.At(), reader.At()};
    reader.SkipTo(end);
    change.end = reader.At();
    return change;
}

void PutColourBack(const std::wstring& name, const TokenReader& reader, int colour, NameChange& change)
{
    size_t at = reader.At();
    if (colour != reader.Colour())
    {
        const wchar_t* code = CodeOfNumber(reader.Colour() >= 0 ? reader.Colour() : kNoColour);
        const size_t from = at;
        while (at < name.size() && LengthensCode(code, name[at]))
            ++at;
        change.name.append(name, from, at - from);
        if (ShowsBeforeAColourCode(name, at))
            change.name += code;
    }
    change.name.append(name, at, std::wstring::npos);
}

} // namespace vestrel
