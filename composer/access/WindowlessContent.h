// What a container window draws itself: items without windows of their own (swatches, pictures, a credit
// line).
#pragma once

#include "access/WindowMessages.h"

#include <windows.h>

#include <string>

namespace vestrel
{

// What assistive technology reads of one windowless item.
struct ContentItem
{
    std::wstring name;
    std::wstring description;
    std::wstring defaultAction;
    LONG role = 0;
    bool invisible = false;
    bool unavailable = false;
    bool focused = false; // the item the container's keyboard focus is on, in a container that takes it
    RECT place{};         // pixels of the container's client area
};

// One family of windowless items inside a container window. The container draws them at its paint, hands them
// its mouse messages, and describes them to assistive technology (ContentAccessible); it knows nothing else
// of them. Items are numbered from 0 in the family's own order.
class WindowlessContent
{
  public:
    // Draws the items that meet dirty (pixels of the container's client area) into dc.
    virtual void Paint(HDC dc, const RECT& dirty) const = 0;
    // One mouse message of the container, its point in the container's client coordinates.
    virtual void Mouse(const MSG& mouse) = 0;
    // The item a click at a point of the container's client area lands on; -1 for none. Where visible items
    // overlap, the later one lies on top, as the later of two sibling windows would.
    virtual int ItemAt(POINT at) const
    {
        for (int i = ItemCount() - 1; i >= 0; --i)
        {
            const ContentItem item = Item(i);
            if (!item.invisible && ::PtInRect(&item.place, at))
                return i;
        }
        return -1;
    }
    virtual int ItemCount() const = 0;
    virtual ContentItem Item(int index) const = 0;
    // Runs exactly what a click on the item runs.
    virtual void DoDefaultAction(int index) = 0;

    // The container's owner object holds its content and hands it over itself at its paint and mouse
    // messages; what asks from outside (an accessible object, which may outlive the window) asks the
    // container with this message, which it answers with its content, or 0 for none. Neither keeps it in a
    // window property, which would cost every message a look-up.
    static constexpr UINT kContentMessage = kWindowlessContentMessage;
    static WindowlessContent* Of(HWND container)
    {
        return container && ::IsWindow(container)
                   ? reinterpret_cast<WindowlessContent*>(::SendMessageW(container, kContentMessage, 0, 0))
                   : nullptr;
    }

  protected:
    WindowlessContent() = default;
    WindowlessContent(const WindowlessContent&) = default;
    WindowlessContent& operator=(const WindowlessContent&) = default;
    ~WindowlessContent() = default;
};

} // namespace vestrel
