#include "Module1.h"

namespace kestrow
{

namespace
{

// The per-thread state of the library: this flag and the apartment's set below. Both are thread_local, which
// the compiler this library is built with emulates: there is no set-up code of ours, but the run-time makes a
// thread's block of them on the thread's first SendText (from the heap, under a system TLS slot it allocates
// once with TlsAlloc, and reads and writes with TlsGetValue and TlsSetValue), starting from the zeroed values
// given here, and frees the block when the thread ends. The run-time's slot and heap are never given back
// when the library unloads, which is why the library stays loaded once used (see Exports.cpp).
//
// Whether a call of SendText runs on this thread.
thread_local bool t_callRunning = false;

} // namespace

Module1& ApartmentModule()
{
    // One set a thread, made zeroed on the thread's first call and freed when the thread ends (see above).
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
