// The accessible object of a container window that draws windowless items.
#pragma once

#include <windows.h>

namespace vestrel
{

// The answer of a container window to WM_GETOBJECT: for OBJID_CLIENT, when windowless content is attached to it
// (WindowlessContent::Attach), an IAccessible whose first simple children are the content's items, followed by
// the children the system reports for the container's real child windows; the container's own name, role,
// place and neighbours are the system's. Any other request goes to DefWindowProc.
LRESULT AnswerGetObject(HWND container, WPARAM wParam, LPARAM lParam);

} // namespace vestrel
