// What a window that holds windowless content passes on to it.
#pragma once

#include <windows.h>

namespace vestrel
{

class WindowlessContent;

// Hands a mouse message over the container's client area to the content it holds (nullptr: none); false for
// any other message or without content.
bool PassMouseToContent(WindowlessContent* content, HWND container, UINT message, WPARAM wParam,
                        LPARAM lParam);

// Answers the messages of a container window that belong to the content its owner holds (nullptr: none): the
// paint, the mouse, the question for the content (WindowlessContent::kContentMessage), and what assistive
// technology asks of it and its items. True when it answered, with the answer in result; the content paints,
// hit-tests and takes its clicks itself, the container knows nothing of it.
bool HostContent(WindowlessContent* content, HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result);

} // namespace vestrel
