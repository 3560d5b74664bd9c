#include "namefield/NameFieldMenu.h"

#include "Codes.h"
#include "NameTransforms.h"
#include "TipText.h"
#include "palettes/SwatchPalette.h"
#include "access/MenuAccessible.h"
#include "namefield/MenuColumns.h"
#include "window/MonitorDpi.h"
#include "StringTable.h"
#include "resource.h"

#include <richedit.h>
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
// Below the Insert submenus: the changes to a stretch of the name.
constexpr EditItem kStretchItems[] = {
    {0, 0},
    {NameFieldMenu::kRainbowLetters, IDS_MENU_RAINBOW},
    {NameFieldMenu::kRemoveCodes, IDS_MENU_REMOVE_CODES},
};

std::pair<DWORD, DWORD> Selection(HWND field)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::wstring FieldText(HWND field)
{
    const int length = ::GetWindowTextLengthW(field);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(0, ::GetWindowTextW(field, text.data(), length + 1))));
    return text;
}

// What a change to a stretch makes of the field's name: to the selection, or to the whole name when nothing
// is selected.
NameChange StretchChange(UINT command, const std::wstring& name, HWND field)
{
    auto [start, end] = Selection(field);
    if (start == end)
    {
        start = 0;
        end = static_cast<DWORD>(name.size());
    }
    return command == NameFieldMenu::kRainbowLetters ? RainbowLetters(name, start, end)
                                                     : RemoveCodes(name, start, end);
}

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
    case NameFieldMenu::kRainbowLetters:
    case NameFieldMenu::kRemoveCodes: {
        const std::wstring name = FieldText(field);
        return StretchChange(command, name, field).name != name;
    }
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

// The space between a swatch or a picture and its item's text, at a DPI: the picture's measured width takes
// it, so the text starts that far after it.
int TextGap(int dpi)
{
    return ::MulDiv(6, dpi, 96);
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
                             MF_BYCOMMAND | (Enabled(items[i].command, field) ? MF_ENABLED : MF_GRAYED));
}

} // namespace

int EmoticonItemHeight(int pictureHeight, int textHeight, int systemItemHeight)
{
    return std::max({pictureHeight + 2, textHeight, systemItemHeight - 1});
}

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

const NameFieldMenu::Submenu* NameFieldMenu::SubmenuOf(UINT command)
{
    for (const Submenu& submenu : kSubmenus)
        if (command >= submenu.firstCommand && command < submenu.firstCommand + submenu.count)
            return &submenu;
    return nullptr;
}

NameFieldMenu::NameFieldMenu(HINSTANCE instance, std::function<void(const std::wstring& code)> insert,
                             std::function<void(const std::wstring& name, DWORD start, DWORD end)> replace,
                             std::function<HBITMAP(int)> picture, std::function<bool()> emoticonsEnabled)
    : m_instance(instance), m_insert(std::move(insert)), m_replace(std::move(replace)),
      m_picture(std::move(picture)), m_emoticonsEnabled(std::move(emoticonsEnabled)),
      m_dpi(MonitorDpi::System()), m_menuDpi(m_dpi)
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
    {
        HMENU submenu = ::CreatePopupMenu();
        if (!submenu || !::AppendMenuW(menu.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                                       Text(row.captionId).c_str()))
        {
            if (submenu)
                ::DestroyMenu(submenu);
            return nullptr;
        }
    }
    AppendItems(menu.get(), kStretchItems, std::size(kStretchItems), text);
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
    MenuAccessibility reader([this, field](HMENU popup) { Prepare(popup, field); });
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
        EnableItems(popup, kStretchItems, std::size(kStretchItems), field);
        for (const Submenu& row : kSubmenus)
            ::EnableMenuItem(popup, static_cast<UINT>(PositionOf(row.family)),
                             MF_BYPOSITION | (Available(row) ? MF_ENABLED : MF_GRAYED));
        return;
    }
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
    switch (command)
    {
    case kUndo: ::SendMessageW(field, WM_UNDO, 0, 0); return;
    case kRedo: ::SendMessageW(field, EM_REDO, 0, 0); return;
    case kCut: ::SendMessageW(field, WM_CUT, 0, 0); return;
    case kCopy: ::SendMessageW(field, WM_COPY, 0, 0); return;
    case kPaste: ::SendMessageW(field, WM_PASTE, 0, 0); return;
    case kDelete: ::SendMessageW(field, WM_CLEAR, 0, 0); return;
    case kSelectAll: ::SendMessageW(field, EM_SETSEL, 0, -1); return;
    case kRainbowLetters:
    case kRemoveCodes: {
        const std::wstring name = FieldText(field);
        const NameChange change = StretchChange(command, name, field);
        if (change.name == name || !m_replace)
            return;
        // A selection stays on the stretch it became; a whole name changed leaves the caret at its end.
        const bool selected = Selection(field).first != Selection(field).second;
        m_replace(change.name, static_cast<DWORD>(selected ? change.start : change.name.size()),
                  static_cast<DWORD>(selected ? change.end : change.name.size()));
        return;
    }
    }
    const Submenu* submenu = SubmenuOf(command);
    if (submenu && m_insert && Available(*submenu))
        m_insert(submenu->code(command - submenu->firstCommand));
}

bool NameFieldMenu::Measure(MEASUREITEMSTRUCT& item) const
{
    const Submenu* submenu = item.CtlType == ODT_MENU ? SubmenuOf(item.itemID) : nullptr;
    if (!submenu || !submenu->measure)
        return false;
    (this->*submenu->measure)(item.itemID - submenu->firstCommand, item);
    return true;
}

bool NameFieldMenu::Draw(const DRAWITEMSTRUCT& item)
{
    const Submenu* submenu = item.CtlType == ODT_MENU ? SubmenuOf(item.itemID) : nullptr;
    if (!submenu || !submenu->draw)
        return false;
    (this->*submenu->draw)(item.itemID - submenu->firstCommand, item);
    return true;
}

void NameFieldMenu::MeasureSwatch(size_t, MEASUREITEMSTRUCT& item) const
{
    const int side = SwatchSide(m_menuDpi);
    item.itemWidth = static_cast<UINT>(side + TextGap(m_menuDpi));
    item.itemHeight = static_cast<UINT>(side);
}

void NameFieldMenu::MeasurePicture(size_t index, MEASUREITEMSTRUCT& item) const
{
    const SIZE size = PictureSheet::SizeOf(m_picture ? m_picture(static_cast<int>(index)) : nullptr);
    item.itemWidth = static_cast<UINT>(size.cx + TextGap(m_menuDpi));
    item.itemHeight = static_cast<UINT>(size.cy);
}

// The swatch as the palette draws it: its colour inside a one-pixel line.
void NameFieldMenu::DrawSwatch(size_t index, const DRAWITEMSTRUCT& item)
{
    const RECT& area = item.rcItem;
    const int side = SwatchSide(m_menuDpi);
    RECT swatch{area.left, area.top + (area.bottom - area.top - side) / 2, 0, 0};
    swatch.right = swatch.left + side;
    swatch.bottom = swatch.top + side;
    ::FrameRect(item.hDC, &swatch, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    ::InflateRect(&swatch, -1, -1);
    common::UniqueBrush fill(::CreateSolidBrush(ColourAt(index).Colour()));
    ::FillRect(item.hDC, &swatch, fill.get());
}

void NameFieldMenu::DrawPicture(size_t index, const DRAWITEMSTRUCT& item)
{
    const RECT& area = item.rcItem;
    HBITMAP picture = m_picture ? m_picture(static_cast<int>(index)) : nullptr;
    const SIZE size = PictureSheet::SizeOf(picture);
    if (picture)
        m_sheet.Draw(item.hDC, area.left, area.top + (area.bottom - area.top - size.cy) / 2, picture);
}

} // namespace vestrel
