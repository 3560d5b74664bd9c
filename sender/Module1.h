// The module variables of the sender, held once per apartment (thread) that uses the library.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kestrow
{

// The window handles and the position one call of SendText works with. Each call writes a variable before
// it reads it, so nothing carries over from one call to the next.
struct Module1
{
    // The input pane: the first child of class "DirectUIHWND" of hConversation.
    HWND hInput = nullptr;
    // The foreground window when the call began, before the pane was brought forward.
    HWND hPrevious = nullptr;
    // Position (from 1) of the character being posted.
    std::int16_t charIndex = 0;
    // The conversation window: the first top-level window of class "imwindowclass".
    HWND hConversation = nullptr;
};

// The calling apartment's set. Objects are apartment-threaded, so each apartment is one thread and two
// objects of one apartment share its set.
Module1& ApartmentModule();

} // namespace kestrow
