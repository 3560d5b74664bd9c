#include "BusyCall.h"

namespace vestrel
{

BusyCall::BusyCall() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

// The next mouse move over a window sets its own cursor again; until then the one from before the call shows.
BusyCall::~BusyCall()
{
    ::SetCursor(m_previous);
}

} // namespace vestrel
