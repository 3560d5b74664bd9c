#include "Foreground.h"

namespace kestrow
{

// The pane is a child window: the foreground is always its top-level ancestor, so accept either. Where the
// system will not bring a child forward (it refuses anything but a top-level window on some platforms), the
// conversation window is asked for in the same attempt.
void BringPaneForward(Desktop& desktop, HWND hInput)
{
    const HWND topLevel = desktop.TopLevelOf(hInput);
    const auto isForward = [&] {
        const HWND foreground = desktop.Foreground();
        return foreground == hInput || (topLevel && foreground == topLevel);
    };
    const ULONGLONG start = desktop.Milliseconds();
    ULONGLONG asked = start;
    bool first = true;
    for (;;)
    {
        // The move is asynchronous: asking again at every check restarts it before it can settle, so the
        // request is repeated only now and then.
        const ULONGLONG now = desktop.Milliseconds();
        if (first || now - asked >= kForegroundAskAgainMs)
        {
            first = false;
            asked = now;
            desktop.SetForeground(hInput);
            if (isForward())
                return;
            if (topLevel && topLevel != hInput)
                desktop.SetForeground(topLevel);
        }
        if (isForward())
            return;
        if (desktop.Milliseconds() - start >= kForegroundWaitMs)
            return;
        desktop.Wait(kForegroundRetryMs);
    }
}

// A move of the foreground to another process's window is asynchronous, and the pane's own activation may
// still be settling when the request is made: the window can come to the front and lose it again a moment
// later. So the request is repeated while the window is not in front, and the call returns only once it has
// stayed there for a while. What the call itself put in front is the pane (or its top-level window), and
// for a moment nothing; any other window in front was brought there by the user or another program since,
// and asking again would take the foreground from them.
void GiveForegroundBack(Desktop& desktop, HWND hPrevious, HWND hInput)
{
    if (!hPrevious || !desktop.IsWindow(hPrevious))
        return;
    const HWND topLevel = desktop.TopLevelOf(hInput);
    const auto isOurs = [&](HWND foreground) {
        return !foreground || foreground == hInput || (topLevel && foreground == topLevel);
    };
    if (!isOurs(desktop.Foreground()) && desktop.Foreground() != hPrevious)
        return;
    const ULONGLONG start = desktop.Milliseconds();
    desktop.SetForeground(hPrevious);
    ULONGLONG asked = start;
    bool inFront = false;
    ULONGLONG inFrontSince = 0;
    for (;;)
    {
        const ULONGLONG now = desktop.Milliseconds();
        const HWND foreground = desktop.Foreground();
        if (foreground == hPrevious)
        {
            if (!inFront)
                inFrontSince = now;
            inFront = true;
            if (now - inFrontSince >= kGiveBackSteadyMs)
                return;
        }
        else if (!isOurs(foreground))
            return;
        else
        {
            inFront = false;
            if (now - asked >= kGiveBackAskAgainMs)
            {
                asked = now;
                desktop.SetForeground(hPrevious);
            }
        }
        if (now - start >= kGiveBackWaitMs)
            return;
        desktop.Wait(kForegroundRetryMs);
    }
}

} // namespace kestrow
