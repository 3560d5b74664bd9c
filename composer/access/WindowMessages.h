// The program's own window messages, numbered in one place: two of them sharing a number would each be taken
// for the other.
#pragma once

#include <windows.h>

namespace vestrel
{

enum ProgramMessage : UINT
{
    // An accessible item's default action, posted to its container (ContentAccessible).
    kDefaultActionMessage = WM_APP + 0x42,
    // The question for the windowless content a container holds (WindowlessContent::Of).
    kWindowlessContentMessage,
    // Posted by the form to itself when Set's call returns: presses of Set queued meanwhile come before it.
    kSetCallReturnedMessage,
};

} // namespace vestrel
