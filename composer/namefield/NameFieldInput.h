// What the name field does beyond an edit control: its shortcut keys, its context menu, and insertions that
// Ctrl+Z takes back.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vestrel
{

class NameFieldMenu;

// The name field's own keys and menu. Ctrl+B, Ctrl+I and Ctrl+U put their style's code in through insert
// (and their control characters never reach the text); Ctrl+A selects the whole text; the context menu
// (right-click, Shift+F10, the Menu key) is the field's NameFieldMenu, and the field passes it the messages a
// menu's owner receives. ReplaceText puts a whole new text in as one step that the field's undo takes back;
// undoing it puts the caret back where it was before, as undoing typing does.
class NameFieldInput
{
  public:
    // While busy() holds (the name is being set), the field takes no key, character, paste, undo or menu.
    NameFieldInput(NameFieldMenu& menu, std::function<void(const std::wstring& code)> insert,
                   std::function<bool()> busy = nullptr);
    NameFieldInput(const NameFieldInput&) = delete;
    NameFieldInput& operator=(const NameFieldInput&) = delete;
    ~NameFieldInput();

    // Takes over field's keys and menu for as long as both live.
    bool Attach(HWND field);

    // Whether the key pressed now (as the thread's key state tells) is one of the field's shortcuts: Ctrl,
    // without Alt or Shift, with A or a style's letter.
    static bool IsShortcut(WPARAM key);

    // Replaces the field's whole text: the whole text selected, then replaced with undo allowed, so the text,
    // the change notification and the length limit are those of setting the text.
    void ReplaceText(const std::wstring& text);

  private:
    static LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnUndo(UINT message, WPARAM wParam, LPARAM lParam);
    void SealReplacement();
    std::wstring Text() const;

    NameFieldMenu& m_menu;
    std::function<void(const std::wstring&)> m_insert;
    std::function<bool()> m_busy;
    HWND m_field = nullptr;

    // The latest replacement: the text and selection before it, the text after it, and the selection it was
    // undone from (where a second undo, which redoes it, puts the caret).
    struct Replacement
    {
        bool made = false;
        std::wstring before;
        std::wstring after;
        DWORD beforeStart = 0;
        DWORD beforeEnd = 0;
        DWORD afterStart = 0;
        DWORD afterEnd = 0;
    } m_last;
};

} // namespace vestrel
