#include "Form1Texts.h"

#include "Errors.h"
#include "NickCommand.h"

#include <olectl.h>

namespace vestrel
{
namespace
{

// A count as the messages write it, the thousands set off by commas ("32,761").
std::wstring Grouped(int count)
{
    std::wstring digits = std::to_wstring(count);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, L",");
    return digits;
}

} // namespace

std::wstring AboutText(const std::wstring& credit)
{
    const std::wstring stars(37, L'*');
    const std::wstring lines[] = {stars, stars, L"*", L"*" + std::wstring(16, L' ') + credit,
                                  L"*",  stars, stars};
    std::wstring text;
    for (const std::wstring& line : lines)
    {
        if (!text.empty())
            text += L"\r\n";
        text += line;
    }
    return text;
}

// The sender words its own failures, which say what to do, and Vestrel shows them as they are after what it
// alone knows: that a nickname was being set, and, for a text too long, how long a nickname may be (the
// sender's limit less the command). A failure the sender only passes on from the system (its description is
// the system's, or it left none) shows its number with the system's description.
std::wstring SendFailureText(HRESULT hr, const std::wstring& senderDescription)
{
    if (hr == CTL_E_OVERFLOW)
        return L"The nickname is too long to be set.\r\nA nickname can have at most " +
               Grouped(kLongestName) + L" characters.";
    const std::wstring failed = L"The nickname could not be set.\r\n";
    const std::wstring system = common::DescribeHresult(hr);
    if (!senderDescription.empty() && senderDescription != system)
        return failed + senderDescription;
    return failed + L"Error " + common::HresultText(hr, system);
}

std::wstring EmoticonsNotFoundText(const std::wstring& folder)
{
    return L"Emoticons were not found.\r\nLocation should be: " + folder + L"\\Emoticons";
}

} // namespace vestrel
