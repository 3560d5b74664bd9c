// The accessible object of a container window that draws windowless items.
#pragma once

#include "access/WindowMessages.h"

#include <windows.h>

namespace vestrel
{

// The answer of a container window to WM_GETOBJECT: for OBJID_CLIENT, when windowless content is attached to
// it (WindowlessContent::Of), an IAccessible whose first simple children are the content's items,
// followed by the container's real child windows with the system's objects; the container's own name, role,
// place and neighbours are the system's. Any other request goes to DefWindowProc.
LRESULT AnswerGetObject(HWND container, WPARAM wParam, LPARAM lParam);

// An item's default action is posted to its container as this message (wParam the item), as a click arrives
// through the queue: the caller of accDoDefaultAction does not wait for what the click opens (a message box).
// The container's window procedure hands it to RunDefaultAction (kDefaultActionMessage, WindowMessages.h).
LRESULT RunDefaultAction(HWND container, WPARAM item);

} // namespace vestrel
