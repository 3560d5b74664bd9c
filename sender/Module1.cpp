#include "Module1.h"

namespace kestrow
{

Module1& ApartmentModule()
{
    // Plain data with constant initialisation: every thread gets a zeroed set without any set-up code.
    thread_local Module1 module;
    return module;
}

} // namespace kestrow
