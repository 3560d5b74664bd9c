// What assistive technology reads of a window beyond what the system's own object tells.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vestrel
{

// A few properties of a window's client object that replace or add to the system's: its name, its role,
// state bits added or taken away, its description and its value. The platform's own annotation of a window's
// properties does not reach assistive technology under every system this runs on, so the window answers for
// itself: its client object is the one it had (the system's, or the window's own), with these properties in
// place of that object's.
struct Annotation
{
    std::wstring name;            // empty: the object's own name
    bool nameFromCaption = false; // the window's caption, as it is when asked
    LONG role = 0;                // 0: the object's own role
    LONG addedState = 0;          // state bits added to the object's own
    LONG removedState = 0;        // state bits of the object's own that do not hold for the window
    std::wstring description{};   // empty: the object's own description
    // The window's value as it is when asked (a scroll bar's position); nullptr: the object's own value.
    std::wstring (*valueOf)(HWND window) = nullptr;
};

// Gives window's client object the annotation for the life of the window. mouse, when given, is told each
// mouse message of the window before the window handles it (a tooltip's relay, for one), so that the
// window's one subclass serves both.
bool Annotate(HWND window, const Annotation& annotation,
              std::function<void(const MSG&)> mouse = std::function<void(const MSG&)>());

// Answers WM_GETOBJECT for a window of this program's own classes, which needs no subclass for it (every
// message through a subclass costs a look-up of the window's properties): the client object ownAnswer gives
// (or else the system's) with the annotation's properties; any other object as ownAnswer gives it.
LRESULT AnswerAnnotated(HWND window, WPARAM wParam, LPARAM lParam, const Annotation& annotation,
                        const std::function<LRESULT()>& ownAnswer);

} // namespace vestrel
