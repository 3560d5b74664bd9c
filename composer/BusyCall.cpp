#include "BusyCall.h"

namespace vestrel
{

namespace
{

// The messages of the mouse over the client and the non-client area, and of the keyboard.
constexpr struct
{
    UINT first;
    UINT last;
} kInputRanges[] = {
    {WM_KEYFIRST, WM_KEYLAST},
    {WM_MOUSEFIRST, WM_MOUSELAST},
    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK},
};

} // namespace

BusyCall::BusyCall() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}

// The next mouse move over a window sets its own cursor again; until then the one from before the call shows.
BusyCall::~BusyCall()
{
    MSG message;
    for (const auto& range : kInputRanges)
        while (::PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE))
        {
        }
    ::SetCursor(m_previous);
}

} // namespace vestrel
