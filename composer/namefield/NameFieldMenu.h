// The name field's context menu: the editing items and the three Insert submenus.
#pragma once

#include "NameRenderer.h"
#include "NameTransforms.h"
#include "PictureSheet.h"
#include "namefield/MenuDrawing.h"
#include "Unique.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vestrel
{

// The menu that right-click, Shift+F10 and the Menu key open on the name field: Undo, Redo, Cut, Copy,
// Paste, Delete and Select All acting on the field as its own menu's do; then "Insert style", "Insert colour"
// and "Insert emoticon", whose items put a code in through the form; then the changes to the selected stretch
// of the name (the whole name when nothing is selected), each made in one step (StretchChanges): "Rainbow
// letters", the "Colour gradient", "Frame" and "Letters" submenus, whose items show what they would make of
// the stretch, and "Remove codes". A change is offered only while it would change something, and a result
// the field cannot hold is refused with a message. The menu is built when first opened and each submenu when
// it first opens. The field is the menu's
// owner: its window procedure hands the menu the owner's messages (WM_INITMENUPOPUP, WM_MEASUREITEM,
// WM_DRAWITEM). The swatches and pictures are drawn beside each item's text, which stays its menu string, so
// assistive technology reads every item's name. The menu is laid out at the window's DPI; when that changes,
// the menu is made again at its next opening.
class NameFieldMenu
{
  public:
    enum Command : UINT
    {
        kUndo = 1,
        kCut,
        kCopy,
        kPaste,
        kDelete,
        kSelectAll,
        kRedo,
        kRainbowLetters,
        kRemoveCodes,
        // The Insert items: the first of each family, one more for each item after it.
        kFirstStyle = 0x100,
        kFirstColour = 0x200,
        kFirstEmoticon = 0x300,
        // The changes to a stretch that have submenus: the first item of each, one more for each after it.
        kFirstGradient = 0x400,
        kChooseColours = 0x4F0,
        kFirstFrame = 0x500,
        kFirstLetters = 0x600,
    };
    // The Insert submenus, in their order below the editing items.
    enum Family
    {
        kStyles,
        kColours,
        kEmoticons,
        kFamilyCount,
    };
    // The place of a family's submenu in the menu, counted from the editing items above it.
    static int PositionOf(Family family);
    static const int kStylePosition;
    static const int kColourPosition;
    static const int kEmoticonPosition;
    // The place of a change to a stretch in the menu (its row of kStretchRows).
    static int StretchPosition(size_t row);

    // insert puts a code in at the field's caret; replace puts a whole new name in as one step, with the
    // selection from start to end; picture(k) is emoticon k's picture (nullptr for none); emoticonsEnabled
    // tells whether the emoticons insert anything.
    NameFieldMenu(HINSTANCE instance, std::function<void(const std::wstring& code)> insert,
                  std::function<void(const std::wstring& name, DWORD start, DWORD end)> replace,
                  std::function<HBITMAP(int)> picture, std::function<bool()> emoticonsEnabled,
                  std::function<void(const std::wstring& text)> showError = nullptr);
    NameFieldMenu(const NameFieldMenu&) = delete;
    NameFieldMenu& operator=(const NameFieldMenu&) = delete;

    // The DPI of the window the field is in. A menu made at another DPI is dropped, at once or, while it is
    // open, when it closes.
    void SetDpi(int dpi);

    // Opens the menu on field, as WM_CONTEXTMENU asks: at a screen point, or at the caret for (-1, -1) from
    // the keyboard; then runs the chosen item.
    void Show(HWND field, LPARAM at);

    // The menu, built when first asked for.
    HMENU Menu();
    // What the menu's owner does on WM_INITMENUPOPUP: the editing items enabled as the field allows, and a
    // submenu's items made the first time it opens.
    void Prepare(HMENU popup, HWND field);
    // Runs a command of the menu on field.
    void Run(UINT command, HWND field);
    // WM_MEASUREITEM and WM_DRAWITEM of the swatches and pictures; false for any other item.
    bool Measure(MEASUREITEMSTRUCT& item);
    bool Draw(const DRAWITEMSTRUCT& item);
    // What an item of a change's submenu would make of the stretch, as plain text; empty for other items.
    std::wstring Describe(UINT command) const;
    // The run of colours last applied through "Choose colours…", which the dialog starts with.
    const std::vector<int>& ChosenColours() const { return m_chosenColours; }

  private:
    struct Submenu;
    // The Insert submenus, one row a family, in the order of Family.
    static const Submenu kSubmenus[kFamilyCount];
    // The row whose items a command is of; nullptr for none.
    static const Submenu* SubmenuOf(UINT command);

    bool Available(const Submenu& submenu) const;
    void FillStyles(HMENU popup, HWND field) const;
    void FillColours(HMENU popup, HWND field) const;
    void FillEmoticons(HMENU popup, HWND field) const;
    void MeasureSwatch(size_t index, MEASUREITEMSTRUCT& item) const;
    void MeasurePicture(size_t index, MEASUREITEMSTRUCT& item) const;
    void DrawSwatch(size_t index, const DRAWITEMSTRUCT& item);
    void DrawPicture(size_t index, const DRAWITEMSTRUCT& item);
    bool EmoticonsEnabled() const;
    void PrepareStretch(HMENU popup, size_t row, HWND field);
    bool StretchEnabled(size_t row, const std::wstring& name, HWND field) const;
    void RunStretch(UINT command, HWND field);
    void Apply(const NameChange& change, const std::wstring& name, bool selected, HWND field) const;
    void MeasureResult(MEASUREITEMSTRUCT& item);
    void DrawResult(const DRAWITEMSTRUCT& item);
    NameRenderer& Renderer();
    std::wstring Text(UINT id) const;
    void DropIfStale();

    HINSTANCE m_instance;
    std::function<void(const std::wstring&)> m_insert;
    std::function<void(const std::wstring&, DWORD, DWORD)> m_replace;
    std::function<HBITMAP(int)> m_picture;
    std::function<bool()> m_emoticonsEnabled;
    common::UniqueMenu m_menu;
    int m_dpi;
    int m_menuDpi; // the DPI the menu was made at
    bool m_open = false;
    PictureSheet m_sheet;
    std::function<void(const std::wstring&)> m_showError;
    // What each item of the changes' submenus would make of the stretch, found when its submenu opens: the
    // changed stretch as a name, and its head as the renderer draws it.
    struct Result
    {
        std::wstring shown;
        std::vector<NameRun> runs;
    };
    std::unordered_map<UINT, Result> m_results;
    // The preview's renderer at the menu's DPI, made when an item first shows a result; its line's height.
    std::optional<NameRenderer> m_renderer;
    int m_resultHeight = 0;
    std::vector<int> m_chosenColours;
};

} // namespace vestrel
