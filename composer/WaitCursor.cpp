#include "WaitCursor.h"

namespace vestrel
{

WaitCursor::WaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

// The next mouse move over a window sets its own cursor again; until then the one from before the call shows.
WaitCursor::~WaitCursor()
{
    ::SetCursor(m_previous);
}

} // namespace vestrel
