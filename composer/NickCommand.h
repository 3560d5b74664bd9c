// Set's one call to the sender.
#pragma once

#include <Talbrook.h>

#include <string>

namespace vestrel
{

// Sends "/nick " and the name through the sender, to be sent and with the focus kept, as Set does. The call
// waits while another program types into the conversation window, up to a minute: the window shows it is
// busy meanwhile, assistive technology's calls are answered but their actions refused (IncomingCallFilter.h),
// and running holds for as long as the call is on the stack.
HRESULT SendNickCommand(_Class1& sender, const std::wstring& name, bool& running);

} // namespace vestrel
