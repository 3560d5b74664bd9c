#include "Form1Texts.h"

#include "Errors.h"
#include "NickCommand.h"

#include <Talbrook.h>
#include <olectl.h>

namespace vestrel
{
namespace
{

// What it returns when another program's send held the conversation window for its whole wait.
const HRESULT kLockTimeout = HRESULT_FROM_WIN32(ERROR_TIMEOUT);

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

// The failures a user can do something about say what to do; the others give the system's description.
std::wstring SendFailureText(HRESULT hr)
{
    const std::wstring failed = L"The nickname could not be set.\r\n";
    if (hr == CTL_E_OVERFLOW)
        return L"The nickname is too long to be set.\r\nA nickname can have at most " +
               Grouped(kLongestName) + L" characters.";
    if (hr == kLockTimeout)
        return failed +
               L"Another program was typing into the conversation window. Try again once it has finished.";
    if (hr == TALBROOK_E_SENDER_ENDED_MID_TEXT)
        return failed + L"Another program stopped while typing into the conversation window, and part of its "
                        L"text may be left in the input line. Clear the input line and try again.";
    if (hr == TALBROOK_E_CALLED_WHILE_TYPING)
        return failed + L"The sender was called again while it was typing. Nothing was typed.";
    if (hr == TALBROOK_E_LOCK_NAME_TAKEN)
        return failed + L"Another program uses a name that the sender needs. Close it or try again.";
    return failed + L"Error " + common::HresultText(hr, common::DescribeHresult(hr));
}

std::wstring EmoticonsNotFoundText(const std::wstring& folder)
{
    return L"Emoticons were not found.\r\nLocation should be: " + folder + L"\\Emoticons";
}

} // namespace vestrel
