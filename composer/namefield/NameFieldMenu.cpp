#include "namefield/NameFieldMenu.h"

#include "Codes.h"
#include "TipText.h"
#include "palettes/SwatchPalette.h"
#include "access/MenuAccessible.h"
#include "namefield/FieldCommands.h"
#include "namefield/MenuColumns.h"
#include "namefield/MenuDrawing.h"
#include "namefield/MenuItems.h"
#include "namefield/StretchChanges.h"
#include "window/MonitorDpi.h"
#include "StringTable.h"
#include "resource.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>

namespace vestrel
{
namespace
{

// The items of commands, in their order; a zero command is a separator.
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

const wchar_t* StyleAt(size_t index)
{
    return kStyleCodes[index].code;
}

// The colour submenu lists the swatches as the palette shows them, row by row.
const ColourCode& ColourAt(size_t index)
{
    return kColourCodes[SwatchInReadingOrder(index)];
}

const wchar_t* ColourCodeAt(size_t index)
{
    return ColourAt(index).code;
}

const wchar_t* EmoticonAt(size_t index)
{
    return kEmoticonCodes[index].shortcut;
}

void AppendItems(HMENU popup, const EditItem* items, size_t count,
                 const std::function<std::wstring(UINT)>& text)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (items[i].command)
            ::AppendMenuW(popup, MF_STRING, items[i].command, text(items[i].textId).c_str());
        else
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
}

void EnableItems(HMENU popup, const EditItem* items, size_t count, HWND field)
{
    for (size_t i = 0; i < count; ++i)
        if (items[i].command)
            ::EnableMenuItem(popup, items[i].command,
                             MF_BYCOMMAND | (CanEdit(items[i].command, field) ? MF_ENABLED : MF_GRAYED));
}

// A submenu, empty until it first opens, with its caption.
bool AppendSubmenu(HMENU menu, const std::wstring& caption)
{
    HMENU submenu = ::CreatePopupMenu();
    if (submenu &&
        ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), caption.c_str()))
        return true;
    if (submenu)
        ::DestroyMenu(submenu);
    return false;
}

} // namespace

// One Insert submenu: its caption, its items' commands, how they are made and drawn, and what they insert.
struct NameFieldMenu::Submenu
{
    Family family;
    UINT captionId;
    UINT firstCommand;
    size_t count;
    // Makes the items, the first time the submenu opens.
    void (NameFieldMenu::*fill)(HMENU popup, HWND field) const;
    // The size and the drawing of what stands beside an item's text; none for text alone.
    void (NameFieldMenu::*measure)(size_t index, MEASUREITEMSTRUCT& item) const;
    void (NameFieldMenu::*draw)(size_t index, const DRAWITEMSTRUCT& item);
    // The code an item inserts.
    const wchar_t* (*code)(size_t index);
    // Whether the items insert anything now; none: always.
    bool (NameFieldMenu::*available)() const;
};

const NameFieldMenu::Submenu NameFieldMenu::kSubmenus[kFamilyCount] = {
    {kStyles, IDS_INSERT_STYLE, kFirstStyle, kStyleCodes.size(), &NameFieldMenu::FillStyles, nullptr, nullptr,
     StyleAt, nullptr},
    {kColours, IDS_INSERT_COLOUR, kFirstColour, kColourCodes.size(), &NameFieldMenu::FillColours,
     &NameFieldMenu::MeasureSwatch, &NameFieldMenu::DrawSwatch, ColourCodeAt, nullptr},
    // Without their pictures the emoticons insert nothing, as the palette's do not.
    {kEmoticons, IDS_INSERT_EMOTICON, kFirstEmoticon, kEmoticonCodes.size(), &NameFieldMenu::FillEmoticons,
     &NameFieldMenu::MeasurePicture, &NameFieldMenu::DrawPicture, EmoticonAt,
     &NameFieldMenu::EmoticonsEnabled},
};

int NameFieldMenu::PositionOf(Family family)
{
    return static_cast<int>(std::size(kEditItems)) + static_cast<int>(family);
}

const int NameFieldMenu::kStylePosition = NameFieldMenu::PositionOf(NameFieldMenu::kStyles);
const int NameFieldMenu::kColourPosition = NameFieldMenu::PositionOf(NameFieldMenu::kColours);
const int NameFieldMenu::kEmoticonPosition = NameFieldMenu::PositionOf(NameFieldMenu::kEmoticons);

// Below the Insert submenus and a separator.
int NameFieldMenu::StretchPosition(size_t row)
{
    return PositionOf(kFamilyCount) + 1 + static_cast<int>(row);
}

const NameFieldMenu::Submenu* NameFieldMenu::SubmenuOf(UINT command)
{
    for (const Submenu& submenu : kSubmenus)
        if (command >= submenu.firstCommand && command < submenu.firstCommand + submenu.count)
            return &submenu;
    return nullptr;
}

NameFieldMenu::NameFieldMenu(HINSTANCE instance, std::function<void(const std::wstring& code)> insert,
                             std::function<void(const std::wstring& name, DWORD start, DWORD end)> replace,
                             std::function<HBITMAP(int)> picture, std::function<bool()> emoticonsEnabled,
                             std::function<void(const std::wstring& text)> showError)
    : m_instance(instance), m_insert(std::move(insert)), m_replace(std::move(replace)),
      m_picture(std::move(picture)), m_emoticonsEnabled(std::move(emoticonsEnabled)),
      m_dpi(MonitorDpi::System()), m_menuDpi(m_dpi), m_showError(std::move(showError))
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
    {
        m_menu.reset();
        m_renderer.reset();
    }
}

std::wstring NameFieldMenu::Text(UINT id) const
{
    return common::LoadStringResource(m_instance, id);
}

bool NameFieldMenu::EmoticonsEnabled() const
{
    return !m_emoticonsEnabled || m_emoticonsEnabled();
}

bool NameFieldMenu::Available(const Submenu& submenu) const
{
    return !submenu.available || (this->*submenu.available)();
}

HMENU NameFieldMenu::Menu()
{
    if (m_menu)
        return m_menu.get();
    common::UniqueMenu menu(::CreatePopupMenu());
    if (!menu)
        return nullptr;
    const auto text = [this](UINT id) { return Text(id); };
    AppendItems(menu.get(), kEditItems, std::size(kEditItems), text);
    // The submenus stay empty until they first open.
    for (const Submenu& row : kSubmenus)
        if (!AppendSubmenu(menu.get(), Text(row.captionId)))
            return nullptr;
    ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    for (const StretchRow& row : kStretchRows)
        if (row.count ? !AppendSubmenu(menu.get(), Text(row.captionId))
                      : !::AppendMenuW(menu.get(), MF_STRING, row.firstCommand, Text(row.captionId).c_str()))
            return nullptr;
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
    // Assistive technology reads the items of the menus while they are open, a submenu's before it first
    // opens too, and chooses them.
    MenuAccessibility reader([this, field](HMENU popup) { Prepare(popup, field); },
                             [this](UINT command) { return Describe(command); });
    m_open = true;
    const UINT tracked = static_cast<UINT>(
        ::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, point.x,
                           point.y, field, nullptr));
    m_open = false;
    // A menu ended by an item's default action returns no command of its own (under some systems not even
    // zero): the item's is the one chosen.
    const UINT command = reader.Chosen() ? reader.Chosen() : tracked;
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
        EnableItems(popup, kEditItems, std::size(kEditItems), field);
        for (const Submenu& row : kSubmenus)
            ::EnableMenuItem(popup, static_cast<UINT>(PositionOf(row.family)),
                             MF_BYPOSITION | (Available(row) ? MF_ENABLED : MF_GRAYED));
        const std::wstring name = FieldText(field);
        for (size_t row = 0; row < kStretchRows.size(); ++row)
            ::EnableMenuItem(popup, static_cast<UINT>(StretchPosition(row)),
                             MF_BYPOSITION | (StretchEnabled(row, name, field) ? MF_ENABLED : MF_GRAYED));
        return;
    }
    // A change's submenu shows what its items would make of the stretch as it is now, each time it opens.
    for (size_t row = 0; row < kStretchRows.size(); ++row)
        if (popup == ::GetSubMenu(m_menu.get(), StretchPosition(row)))
            return PrepareStretch(popup, row, field);
    if (::GetMenuItemCount(popup) > 0)
        return;
    for (const Submenu& row : kSubmenus)
        if (popup == ::GetSubMenu(m_menu.get(), PositionOf(row.family)))
            (this->*row.fill)(popup, field);
}

// "Bold  (!FB)", with its shortcut right-aligned after a tab as menus show them.
void NameFieldMenu::FillStyles(HMENU popup, HWND) const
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

// "Red  ·$4" beside its swatch, in the palette's order.
void NameFieldMenu::FillColours(HMENU popup, HWND) const
{
    for (size_t i = 0; i < kColourCodes.size(); ++i)
    {
        const ColourCode& colour = ColourAt(i);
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
    if (RunEdit(command, field))
        return;
    if (StretchRowOf(command))
        return RunStretch(command, field);
    const Submenu* submenu = SubmenuOf(command);
    if (submenu && m_insert && Available(*submenu))
        m_insert(submenu->code(command - submenu->firstCommand));
}

bool NameFieldMenu::Measure(MEASUREITEMSTRUCT& item)
{
    if (item.CtlType == ODT_MENU && m_results.count(item.itemID))
    {
        MeasureResult(item);
        return true;
    }
    const Submenu* submenu = item.CtlType == ODT_MENU ? SubmenuOf(item.itemID) : nullptr;
    if (!submenu || !submenu->measure)
        return false;
    (this->*submenu->measure)(item.itemID - submenu->firstCommand, item);
    return true;
}

bool NameFieldMenu::Draw(const DRAWITEMSTRUCT& item)
{
    if (item.CtlType == ODT_MENU && m_results.count(item.itemID))
    {
        DrawResult(item);
        return true;
    }
    const Submenu* submenu = item.CtlType == ODT_MENU ? SubmenuOf(item.itemID) : nullptr;
    if (!submenu || !submenu->draw)
        return false;
    (this->*submenu->draw)(item.itemID - submenu->firstCommand, item);
    return true;
}

void NameFieldMenu::MeasureSwatch(size_t, MEASUREITEMSTRUCT& item) const
{
    vestrel::MeasureSwatch(m_menuDpi, item);
}

void NameFieldMenu::MeasurePicture(size_t index, MEASUREITEMSTRUCT& item) const
{
    vestrel::MeasurePicture(m_picture ? m_picture(static_cast<int>(index)) : nullptr, m_menuDpi, item);
}

void NameFieldMenu::DrawSwatch(size_t index, const DRAWITEMSTRUCT& item)
{
    vestrel::DrawSwatch(item.hDC, item.rcItem, ColourAt(index).Colour(), m_menuDpi);
}

void NameFieldMenu::DrawPicture(size_t index, const DRAWITEMSTRUCT& item)
{
    vestrel::DrawPicture(m_sheet, item.hDC, item.rcItem,
                         m_picture ? m_picture(static_cast<int>(index)) : nullptr);
}

} // namespace vestrel
