// Set's one call to the sender.
#pragma once

#include <Talbrook.h>

#include <string>

namespace vestrel
{

// The command that sets the display name, followed by the name: the one copy, which the sender's length limit
// is counted against too.
constexpr wchar_t kNickCommand[] = L"/nick ";
constexpr int kNickCommandLength = static_cast<int>(sizeof kNickCommand / sizeof kNickCommand[0]) - 1;

// The longest name the sender accepts: its limit less the command in front of the name.
constexpr int kLongestName = TALBROOK_MAX_TEXT_LENGTH - kNickCommandLength;

// Sends "/nick " and the name through the sender, to be sent and with the focus kept, as Set does. The call
// waits while another program types into the conversation window, up to a minute: the window shows it is
// busy meanwhile, assistive technology's calls are answered but their actions refused (IncomingCallFilter.h),
// and running holds for as long as the call is on the stack.
HRESULT SendNickCommand(_Class1& sender, const std::wstring& name, bool& running);

// The description the sender left in the thread's error object for the call that just failed, taking the
// object; empty when it supports none or left none.
std::wstring SenderFailureDescription(_Class1& sender);

} // namespace vestrel
