#include "access/ActionRefusal.h"

namespace vestrel
{
namespace
{

// How many scopes are open on this thread. The accessible objects live on the window's thread, which is the
// one that opens the scopes: a count of the thread's own is all they read.
thread_local int t_refusals = 0;

} // namespace

ActionRefusal::ActionRefusal()
{
    ++t_refusals;
}

ActionRefusal::~ActionRefusal()
{
    --t_refusals;
}

bool ActionRefusal::Active()
{
    return t_refusals > 0;
}

} // namespace vestrel
