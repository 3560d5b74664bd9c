// Moving the foreground for SendText: the input pane brought forward before the posts, the window that was
// in front given back after them. Both waits are bounded and handle the messages sent to the calling thread.
#pragma once

#include "Desktop.h"

namespace kestrow
{

// How long the pane is given to come to the foreground, the pause between two checks, and how often the
// request is repeated.
constexpr DWORD kForegroundWaitMs = 1000;
constexpr DWORD kForegroundRetryMs = 10;
constexpr DWORD kForegroundAskAgainMs = 250;
// How long the window that was in front is given to come back and stay there, how long it must stay, and
// how often it is asked for again while it is not in front.
constexpr DWORD kGiveBackWaitMs = 1500;
constexpr DWORD kGiveBackSteadyMs = 200;
constexpr DWORD kGiveBackAskAgainMs = 250;

// Asks for the pane (or its conversation window) as the foreground and waits until one of them is in front,
// or until kForegroundWaitMs have passed; posting needs no foreground, so the caller carries on either way.
void BringPaneForward(Desktop& desktop, HWND hInput);

// Asks for hPrevious as the foreground again and waits until it has stayed in front for kGiveBackSteadyMs, or
// until kGiveBackWaitMs have passed. It asks only while the pane, its conversation window or no window is in
// front: a window the user (or another program) brought forward meanwhile stays there. A null hPrevious, or
// one that is gone, is skipped.
void GiveForegroundBack(Desktop& desktop, HWND hPrevious, HWND hInput);

} // namespace kestrow
