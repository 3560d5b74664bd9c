#include "Module1.h"

namespace kestrow
{

namespace
{

// Whether a call of SendText runs on this thread. Plain data with constant initialisation, as the set is.
thread_local bool t_callRunning = false;

} // namespace

Module1& ApartmentModule()
{
    // Plain data with constant initialisation: every thread gets a zeroed set without any set-up code.
    thread_local Module1 module;
    return module;
}

ModuleCall::ModuleCall() : m_entered(!t_callRunning)
{
    t_callRunning = true;
}

ModuleCall::~ModuleCall()
{
    if (!m_entered)
        return;
    ApartmentModule() = variables;
    t_callRunning = false;
}

} // namespace kestrow
