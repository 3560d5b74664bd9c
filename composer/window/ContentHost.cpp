#include "window/ContentHost.h"

#include "access/ContentAccessible.h"
#include "access/WindowlessContent.h"
#include "Unique.h"

namespace vestrel
{

bool PassMouseToContent(WindowlessContent* content, HWND container, UINT message, WPARAM wParam,
                        LPARAM lParam)
{
    switch (message)
    {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_CAPTURECHANGED: break;
    default: return false;
    }
    if (!content)
        return false;
    content->Mouse(MSG{container, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}});
    return true;
}

bool HostContent(WindowlessContent* content, HWND container, UINT message, WPARAM wParam, LPARAM lParam,
                 LRESULT& result)
{
    result = 0;
    switch (message)
    {
    case WM_PAINT: {
        common::PaintScope paint(container);
        if (content)
            content->Paint(paint.dc(), paint.area());
        return true;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(container, &client);
        if (content)
            content->Paint(reinterpret_cast<HDC>(wParam), client);
        return true;
    }
    case WindowlessContent::kContentMessage: result = reinterpret_cast<LRESULT>(content); return true;
    case WM_GETOBJECT: result = AnswerGetObject(container, wParam, lParam); return true;
    case kDefaultActionMessage: result = RunDefaultAction(container, wParam); return true;
    }
    return PassMouseToContent(content, container, message, wParam, lParam);
}

} // namespace vestrel
