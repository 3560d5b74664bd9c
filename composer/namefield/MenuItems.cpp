#include "namefield/MenuItems.h"

namespace vestrel
{

std::wstring MenuString(const std::wstring& text)
{
    std::wstring escaped;
    for (wchar_t c : text)
    {
        if (c == L'&')
            escaped += L'&';
        escaped += c;
    }
    return escaped;
}

bool AppendItem(HMENU popup, UINT command, const std::wstring& text, bool drawn, UINT breakType)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_DATA | (drawn ? MIIM_BITMAP : 0);
    item.fType = MFT_STRING | breakType;
    item.wID = command;
    item.dwItemData = command;
    item.dwTypeData = const_cast<wchar_t*>(text.c_str());
    item.hbmpItem = drawn ? HBMMENU_CALLBACK : nullptr;
    return ::InsertMenuItemW(popup, ::GetMenuItemCount(popup), TRUE, &item) != FALSE;
}

} // namespace vestrel
