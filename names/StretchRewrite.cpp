#include "StretchRewrite.h"

#include "Codes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>

namespace vestrel
{

const wchar_t* CodeOfNumber(int number)
{
    const ColourCode* colour = ColourCodeOfNumber(number);
    return colour ? colour->code : L"";
}

size_t LongestToken()
{
    static const size_t longest = [] {
        size_t length = 0;
        for (const StyleCode& code : kStyleCodes)
            length = std::max(length, std::wcslen(code.code));
        for (const ColourCode& code : kColourCodes)
            length = std::max(length, std::wcslen(code.code));
        for (const EmoticonCode& code : kEmoticonCodes)
            length = std::max(length, std::wcslen(code.shortcut));
        return length;
    }();
    return longest;
}

bool CanStartToken(wchar_t c)
{
    static const std::array<bool, 128> ascii = [] {
        std::array<bool, 128> starts{};
        for (const StyleCode& code : kStyleCodes)
            starts[static_cast<size_t>(code.code[0]) % 128] = true;
        for (const EmoticonCode& code : kEmoticonCodes)
            starts[static_cast<size_t>(code.shortcut[0]) % 128] = true; // all of them ASCII
        return starts;
    }();
    const auto unit = static_cast<std::uint32_t>(c); // whatever the width and the sign of wchar_t
    return c == kColourMark || (unit < ascii.size() && ascii[unit]);
}

// Reading from every place near the end, token starts or not, errs only towards yes.
bool ReadsAcross(const std::wstring& out, const std::wstring& next, size_t at)
{
    const size_t back = std::min(out.size(), LongestToken() - 1);
    std::wstring window(out, out.size() - back, back);
    window.append(next, at, LongestToken() - 1);
    for (size_t i = 0; i < back; ++i)
        if (i + TokenOf(window, i).length > back)
            return true;
    return false;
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

} // namespace vestrel
