// What a window that holds windowless content passes on to it.
#pragma once

#include <windows.h>

namespace vestrel
{

// Hands a mouse message over the container's client area to the content attached to it; false for any other
// message or when nothing is attached.
bool PassMouseToContent(HWND container, UINT message, WPARAM wParam, LPARAM lParam);

// Answers the messages of a container window that belong to the content attached to it (WindowlessContent):
// the paint, the mouse, and what assistive technology asks of it and its items. True when it answered, with
// the answer in result; the content paints, hit-tests and takes its clicks itself, the container knows
// nothing of it.
bool HostContent(HWND container, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace vestrel
