// The texts of the message boxes the main window shows.
#pragma once

#include <windows.h>

#include <string>

namespace vestrel
{

constexpr const wchar_t* kErrorTitle = L"Error:";
constexpr const wchar_t* kAboutTitle = L"About:";
constexpr const wchar_t* kBlankName = L"Your nickname cannot be blank.";

// The about box's text: two lines of 37 asterisks, a star, the credit after a star and sixteen spaces, a star
// and two more lines of asterisks, joined by CR LF with none after the last.
std::wstring AboutText(const std::wstring& credit);

// The message for a failure SendText returned, given the description the sender left for it in the thread's
// error object (empty: none).
std::wstring SendFailureText(HRESULT hr, const std::wstring& senderDescription);

// The message for pictures that did not load, naming the folder they should be in.
std::wstring EmoticonsNotFoundText(const std::wstring& folder);

} // namespace vestrel
