#include "namefield/NameFieldMenu.h"

#include "Codes.h"
#include "Form1Services.h"
#include "palettes/ItemTips.h"
#include "access/MenuAccessible.h"
#include "namefield/MenuColumns.h"
#include "window/MonitorDpi.h"
#include "resource.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>

namespace vestrel
{
namespace
{

// The editing items, in their order; a zero command is a separator.
struct EditItem
{
    UINT command;
    UINT textId;
};
constexpr EditItem kEditItems[] = {
    {NameFieldMenu::kUndo, IDS_MENU_UNDO},
    {NameFieldMenu::kRedo, IDS_MENU_REDO},
    {0, 0},
    {NameFieldMenu::kCut, IDS_MENU_CUT},
    {NameFieldMenu::kCopy, IDS_MENU_COPY},
    {NameFieldMenu::kPaste, IDS_MENU_PASTE},
    {NameFieldMenu::kDelete, IDS_MENU_DELETE},
    {0, 0},
    {NameFieldMenu::kSelectAll, IDS_MENU_SELECT_ALL},
    {0, 0},
};

// A menu string shows "&" as an access key: a code's own "&" (the dog's "(&)") is written doubled.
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

// One item: its text, and a picture that the owner draws (HBMMENU_CALLBACK) beside it.
bool AppendItem(HMENU popup, UINT command, const std::wstring& text, bool drawn, UINT breakType = 0)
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

std::pair<DWORD, DWORD> Selection(HWND field)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// As the edit control's own menu has it: Undo while there is something to undo, Redo while there is something
// to redo (the field answers the rich edit control's question for it), Cut, Copy and Delete while
// something is selected, Paste while the clipboard holds text, Select All unless all of it is selected.
bool Enabled(UINT command, HWND field)
{
    const auto [start, end] = Selection(field);
    switch (command)
    {
    case NameFieldMenu::kUndo: return ::SendMessageW(field, EM_CANUNDO, 0, 0) != 0;
    case NameFieldMenu::kRedo: return ::SendMessageW(field, EM_CANREDO, 0, 0) != 0;
    case NameFieldMenu::kCut:
    case NameFieldMenu::kCopy:
    case NameFieldMenu::kDelete: return start != end;
    case NameFieldMenu::kPaste: return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    case NameFieldMenu::kSelectAll:
        return start != 0 || end != static_cast<DWORD>(::GetWindowTextLengthW(field));
    }
    return true;
}

// Keyboard-opened menus appear at the caret, just below its line; the field's own place stands in when the
// field shows no caret.
POINT CaretPoint(HWND field)
{
    POINT caret{};
    RECT client{};
    ::GetClientRect(field, &client);
    if (::GetFocus() != field || !::GetCaretPos(&caret))
        caret = POINT{0, 0};
    caret.x = std::clamp<LONG>(caret.x, 0, client.right);
    caret.y = client.bottom;
    ::ClientToScreen(field, &caret);
    return caret;
}

// The screen's work area where the field is, which the emoticon submenu must fit.
RECT WorkArea(HWND field)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromWindow(field, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    return screen;
}

// The height of a line of the menu's font at a DPI.
int MenuTextHeight(HWND field, int dpi)
{
    const LOGFONTW menuFont = MonitorDpi::MenuFont(dpi);
    common::UniqueFont font(::CreateFontIndirectW(&menuFont));
    common::WindowDc dc(field);
    common::SelectScope keep(dc.get(), font.get());
    TEXTMETRICW text{};
    ::GetTextMetricsW(dc.get(), &text);
    return text.tmHeight;
}

// A swatch is a square as high as a menu's check mark at a DPI.
int SwatchSide(int dpi)
{
    return MonitorDpi::Metric(SM_CYMENUCHECK, dpi) + 2;
}

} // namespace

int EmoticonItemHeight(int pictureHeight, int textHeight, int systemItemHeight)
{
    return std::max({pictureHeight + 2, textHeight, systemItemHeight - 1});
}

NameFieldMenu::NameFieldMenu(HINSTANCE instance, std::function<void(const std::wstring& code)> insert,
                             std::function<HBITMAP(int)> picture, std::function<bool()> emoticonsEnabled)
    : m_instance(instance), m_insert(std::move(insert)), m_picture(std::move(picture)),
      m_emoticonsEnabled(std::move(emoticonsEnabled)), m_dpi(MonitorDpi::System()), m_menuDpi(m_dpi)
{
}

void NameFieldMenu::SetDpi(int dpi)
{
    m_dpi = dpi;
    if (!m_open)
        DropIfStale();
}

// A menu made at another DPI than the window's goes with its submenus; the next opening makes it anew.
void NameFieldMenu::DropIfStale()
{
    if (m_menu && m_menuDpi != m_dpi)
        m_menu.reset();
}

std::wstring NameFieldMenu::Text(UINT id) const
{
    return LoadStringResource(m_instance, id);
}

HMENU NameFieldMenu::Menu()
{
    if (m_menu)
        return m_menu.get();
    common::UniqueMenu menu(::CreatePopupMenu());
    if (!menu)
        return nullptr;
    for (const EditItem& item : kEditItems)
    {
        if (item.command)
            ::AppendMenuW(menu.get(), MF_STRING, item.command, Text(item.textId).c_str());
        else
            ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    }
    // The submenus stay empty until they first open.
    for (UINT captionId : {IDS_INSERT_STYLE, IDS_INSERT_COLOUR, IDS_INSERT_EMOTICON})
    {
        HMENU submenu = ::CreatePopupMenu();
        if (!submenu || !::AppendMenuW(menu.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                                       Text(captionId).c_str()))
        {
            if (submenu)
                ::DestroyMenu(submenu);
            return nullptr;
        }
    }
    m_menu = std::move(menu);
    m_menuDpi = m_dpi;
    return m_menu.get();
}

void NameFieldMenu::Show(HWND field, LPARAM at)
{
    HMENU menu = Menu();
    if (!menu)
        return;
    // The menu acts on the name field: it takes the focus first, as a click into it would.
    if (::GetFocus() != field)
        ::SetFocus(field);
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (point.x == -1 && point.y == -1)
        point = CaretPoint(field);
    // Assistive technology reads the items of the menus while they are open.
    MenuAccessibility reader;
    m_open = true;
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, point.x,
                           point.y, field, nullptr));
    m_open = false;
    // The DPI changed while the menu was open.
    DropIfStale();
    if (command)
        Run(command, field);
}

void NameFieldMenu::Prepare(HMENU popup, HWND field)
{
    if (!popup || !Menu())
        return;
    if (popup == m_menu.get())
    {
        for (const EditItem& item : kEditItems)
            if (item.command)
                ::EnableMenuItem(popup, item.command,
                                 MF_BYCOMMAND | (Enabled(item.command, field) ? MF_ENABLED : MF_GRAYED));
        // Without their pictures the emoticons insert nothing, as the palette's do not.
        const bool emoticons = !m_emoticonsEnabled || m_emoticonsEnabled();
        ::EnableMenuItem(popup, kEmoticonPosition, MF_BYPOSITION | (emoticons ? MF_ENABLED : MF_GRAYED));
        return;
    }
    if (::GetMenuItemCount(popup) > 0)
        return;
    if (popup == ::GetSubMenu(m_menu.get(), kStylePosition))
        FillStyles(popup);
    else if (popup == ::GetSubMenu(m_menu.get(), kColourPosition))
        FillColours(popup);
    else if (popup == ::GetSubMenu(m_menu.get(), kEmoticonPosition))
        FillEmoticons(popup, field);
}

// "Bold  (!FB)", with its shortcut right-aligned after a tab as menus show them.
void NameFieldMenu::FillStyles(HMENU popup) const
{
    const std::wstring ctrl = Text(IDS_MENU_CTRL);
    for (size_t i = 0; i < kStyleCodes.size(); ++i)
    {
        const StyleCode& style = kStyleCodes[i];
        std::wstring text = MenuString(TipText(style.name, style.code));
        if (style.ctrlKey)
            text += L"\t" + ctrl + style.Letter();
        AppendItem(popup, kFirstStyle + static_cast<UINT>(i), text, false);
    }
}

// "Red  ·$4" beside its swatch.
void NameFieldMenu::FillColours(HMENU popup) const
{
    for (size_t i = 0; i < kColourCodes.size(); ++i)
    {
        const ColourCode& colour = kColourCodes[i];
        AppendItem(popup, kFirstColour + static_cast<UINT>(i), MenuString(TipText(colour.name, colour.code)),
                   true);
    }
}

// "Smile  :)" beside its picture, in as many columns as the screen's height asks for.
void NameFieldMenu::FillEmoticons(HMENU popup, HWND field) const
{
    int pictureHeight = 0;
    for (int i = 0; i < kEmoticonCount; ++i)
        if (HBITMAP picture = m_picture ? m_picture(i) : nullptr)
            pictureHeight = std::max<int>(pictureHeight, PictureSheet::SizeOf(picture).cy);
    // The pictures stand where a check mark would: the emoticons are never checked.
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = MNS_NOCHECK;
    ::SetMenuInfo(popup, &info);
    const RECT work = WorkArea(field);
    const int frame = 2 * MonitorDpi::Metric(SM_CYFIXEDFRAME, m_menuDpi);
    const MenuColumns columns =
        MenuColumns::Fit(kEmoticonCount,
                         EmoticonItemHeight(pictureHeight, MenuTextHeight(field, m_menuDpi),
                                            MonitorDpi::Metric(SM_CYMENU, m_menuDpi)),
                         frame, work.bottom - work.top);
    for (int i = 0; i < kEmoticonCount; ++i)
    {
        const EmoticonCode& emoticon = kEmoticonCodes[static_cast<size_t>(i)];
        AppendItem(popup, kFirstEmoticon + static_cast<UINT>(i),
                   MenuString(TipText(emoticon.name, emoticon.shortcut)), true,
                   columns.StartsColumn(i) ? MFT_MENUBARBREAK : 0);
    }
}

void NameFieldMenu::Run(UINT command, HWND field)
{
    switch (command)
    {
    case kUndo: ::SendMessageW(field, WM_UNDO, 0, 0); return;
    case kRedo: ::SendMessageW(field, EM_REDO, 0, 0); return;
    case kCut: ::SendMessageW(field, WM_CUT, 0, 0); return;
    case kCopy: ::SendMessageW(field, WM_COPY, 0, 0); return;
    case kPaste: ::SendMessageW(field, WM_PASTE, 0, 0); return;
    case kDelete: ::SendMessageW(field, WM_CLEAR, 0, 0); return;
    case kSelectAll: ::SendMessageW(field, EM_SETSEL, 0, -1); return;
    }
    if (!m_insert)
        return;
    if (command >= kFirstStyle && command < kFirstStyle + kStyleCodes.size())
        m_insert(kStyleCodes[command - kFirstStyle].code);
    else if (command >= kFirstColour && command < kFirstColour + kColourCodes.size())
        m_insert(kColourCodes[command - kFirstColour].code);
    else if (command >= kFirstEmoticon && command < kFirstEmoticon + kEmoticonCodes.size() &&
             (!m_emoticonsEnabled || m_emoticonsEnabled()))
        m_insert(kEmoticonCodes[command - kFirstEmoticon].shortcut);
}

bool NameFieldMenu::Measure(MEASUREITEMSTRUCT& item) const
{
    if (item.CtlType != ODT_MENU)
        return false;
    const UINT command = item.itemID;
    if (command >= kFirstColour && command < kFirstColour + kColourCodes.size())
    {
        item.itemWidth = item.itemHeight = static_cast<UINT>(SwatchSide(m_menuDpi));
        return true;
    }
    if (command >= kFirstEmoticon && command < kFirstEmoticon + kEmoticonCodes.size())
    {
        const SIZE size =
            PictureSheet::SizeOf(m_picture ? m_picture(static_cast<int>(command - kFirstEmoticon)) : nullptr);
        item.itemWidth = static_cast<UINT>(size.cx);
        item.itemHeight = static_cast<UINT>(size.cy);
        return true;
    }
    return false;
}

bool NameFieldMenu::Draw(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_MENU)
        return false;
    const UINT command = item.itemID;
    const RECT& area = item.rcItem;
    if (command >= kFirstColour && command < kFirstColour + kColourCodes.size())
    {
        // The swatch as the palette draws it: its colour inside a one-pixel line.
        const int side = SwatchSide(m_menuDpi);
        RECT swatch{area.left, area.top + (area.bottom - area.top - side) / 2, 0, 0};
        swatch.right = swatch.left + side;
        swatch.bottom = swatch.top + side;
        ::FrameRect(item.hDC, &swatch, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&swatch, -1, -1);
        common::UniqueBrush fill(::CreateSolidBrush(kColourCodes[command - kFirstColour].Colour()));
        ::FillRect(item.hDC, &swatch, fill.get());
        return true;
    }
    if (command >= kFirstEmoticon && command < kFirstEmoticon + kEmoticonCodes.size())
    {
        HBITMAP picture = m_picture ? m_picture(static_cast<int>(command - kFirstEmoticon)) : nullptr;
        const SIZE size = PictureSheet::SizeOf(picture);
        if (picture)
            m_sheet.Draw(item.hDC, area.left, area.top + (area.bottom - area.top - size.cy) / 2, picture);
        return true;
    }
    return false;
}

} // namespace vestrel
