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
    // The conversation window: the topmost visible top-level window of class "imwindowclass".
    HWND hConversation = nullptr;
};

// The calling apartment's set. Objects are apartment-threaded, so each apartment is one thread and two
// objects of one apartment share its set. It lives from the thread's first call to the thread's end.
Module1& ApartmentModule();

// One call of SendText on its apartment's thread, which has at most one running: a call entered again from a
// message the running one handled while it waited is refused (not entered). The running call works with a set
// of its own, which no call entered meanwhile can overwrite; the apartment's set takes it when the call ends.
class ModuleCall
{
  public:
    ModuleCall();
    ~ModuleCall();
    ModuleCall(const ModuleCall&) = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;

    // False when another call of SendText runs on this thread: this one must do nothing.
    bool Entered() const { return m_entered; }

    // The call's own variables.
    Module1 variables;

  private:
    bool m_entered;
};

} // namespace kestrow
