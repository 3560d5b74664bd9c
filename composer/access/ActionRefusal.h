// While the program's thread must not run anything of its own, its accessible objects tell but do nothing.
#pragma once

#include <windows.h>

namespace vestrel
{

// What an accessible object answers an action (accDoDefaultAction, accSelect) with while actions are refused:
// COM's own word for "the application is busy", which a caller can read and try again on later. The action
// is dropped, not kept for later.
constexpr HRESULT kActionRefusedBusy = RPC_E_SERVERCALL_RETRYLATER;

// Scopes a time during which the accessible objects of the calling thread refuse every action with
// kActionRefusedBusy and go on answering what they tell (names, roles, states, places, children), such as a
// call out of the thread that lets assistive technology's calls in while it waits. Scopes nest.
class ActionRefusal
{
  public:
    ActionRefusal();
    ~ActionRefusal();
    ActionRefusal(const ActionRefusal&) = delete;
    ActionRefusal& operator=(const ActionRefusal&) = delete;

    // Whether actions are refused on the calling thread now.
    static bool Active();
};

} // namespace vestrel
