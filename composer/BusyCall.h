// A call during which the window cannot answer its user.
#pragma once

#include <windows.h>

namespace vestrel
{

// Scopes a call that keeps the window's thread from its input for a while, such as Set waiting behind another
// program's send: the wait cursor shows while it runs, and the mouse and keyboard input queued by its end is
// dropped, so that a click or a key made while the window could not answer does not run afterwards (a second
// Set, a character added to the name just sent).
class BusyCall
{
  public:
    BusyCall();
    ~BusyCall();
    BusyCall(const BusyCall&) = delete;
    BusyCall& operator=(const BusyCall&) = delete;

  private:
    HCURSOR m_previous;
};

} // namespace vestrel
