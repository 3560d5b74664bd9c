// Windowless content for the tests of accessible objects: three items that record their default actions.
#pragma once

#include "access/WindowlessContent.h"

#include <string>
#include <vector>

namespace vestrel::testing
{

// Three items in a row, 20 pixels square and 30 apart; the middle one can be hidden. Records default actions.
class ThreeItems final : public WindowlessContent
{
  public:
    void Paint(HDC, const RECT&) const override {}
    void Mouse(const MSG&) override {}
    int ItemCount() const override { return 3; }
    ContentItem Item(int index) const override
    {
        ContentItem item;
        item.name = L"Item " + std::to_wstring(index + 1);
        item.description = L"d" + std::to_wstring(index + 1);
        item.defaultAction = L"Press";
        item.role = index == 2 ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_PUSHBUTTON;
        item.invisible = index == 1 && middleHidden;
        item.unavailable = index == 0;
        item.place = RECT{10 + 30 * index, 40, 30 + 30 * index, 60};
        return item;
    }
    void DoDefaultAction(int index) override { actions.push_back(index); }

    bool middleHidden = false;
    std::vector<int> actions;
};

} // namespace vestrel::testing
