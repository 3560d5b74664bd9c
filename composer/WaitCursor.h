// The wait cursor, shown for the length of a scope.
#pragma once

#include <windows.h>

namespace vestrel
{

// Shows the wait cursor while it lives, such as while Set waits behind another program's send, and puts the
// previous cursor back when it ends. That is all it does: the input made while the sender waited for its turn
// or for the foreground, the sender drops itself; what is left when the call returns (typed once the sender's
// own box had closed) is the user's, and the window handles it.
class WaitCursor
{
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR m_previous;
};

} // namespace vestrel
