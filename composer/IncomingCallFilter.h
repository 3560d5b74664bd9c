// The calls from other programs that the window's thread takes while Set's call waits.
#pragma once

#include "Unique.h"

#include <windows.h>
#include <objidl.h>

namespace vestrel
{

// Whether a call that comes in while Set's call waits is taken: calls on the accessible objects (IAccessible)
// and the remote IUnknown that COM reaches them through are; anything else is rejected. The objects refuse
// actions themselves meanwhile (access/ActionRefusal.h), so only what they tell runs inside the call.
bool TakenWhileSetRuns(REFIID iid);

// Scopes Set's call to the sender as the window's apartment's message filter (CoRegisterMessageFilter). The
// sender waits for its turn and for the foreground in the way a single-threaded apartment must (its waits
// let COM's calls in), so a screen reader's call is answered at once rather than after the whole call: the
// filter decides which calls run there (TakenWhileSetRuns). The filter registered before comes back at the
// end of the scope.
class SetCallFilter
{
  public:
    SetCallFilter();
    ~SetCallFilter();
    SetCallFilter(const SetCallFilter&) = delete;
    SetCallFilter& operator=(const SetCallFilter&) = delete;

  private:
    common::ComPtr<IMessageFilter> m_previous;
    bool m_registered = false;
};

} // namespace vestrel
