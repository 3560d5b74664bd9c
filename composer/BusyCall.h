// A call during which the window cannot answer its user.
#pragma once

#include <windows.h>

namespace vestrel
{

// Scopes a call that keeps the window's thread from its input for a while, such as Set waiting behind another
// program's send: the wait cursor shows while it runs. The input made while the sender waited for its turn or
// for the foreground, the sender drops itself; what is left when the call returns (typed once the sender's
// own box had closed) is the user's, and the window handles it.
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
