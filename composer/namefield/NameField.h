// The name field txtNickName: everything it does beyond an edit control.
#pragma once

#include "access/AccessibleAnnotation.h"
#include "namefield/EditHistory.h"
#include "namefield/TextField.h"

#include <windows.h>

#include <functional>
#include <string>

namespace vestrel
{

class NameFieldMenu;

// The one owner of the name field, behind its one subclass:
// - what text may be in it: never a control character (IsNameCharacter), however the text comes in (typed,
//   pasted by Ctrl+V, Shift+Insert, the menu or WM_PASTE, assigned, put in by EM_REPLACESEL, WM_CHAR or
//   WM_IME_CHAR from another program, undone or redone); the rest of such a text is kept;
// - its shortcut keys: Ctrl+B, Ctrl+I and Ctrl+U put their style's code in through insert, Ctrl+A selects the
//   whole text, Ctrl+Z (and Alt+Backspace) undoes, Ctrl+Y and Ctrl+Shift+Z redo;
// - its context menu (right-click, Shift+F10, the Menu key), whose owner's messages it hands the menu;
// - the placeholder rule: the placeholder is ordinary text that the field's focus takes away while it is the
//   whole text, and no part of a name;
// - the name assistive technology reads for it;
// - its undo history (EditHistory), which the control's own one-step undo never stands in for: EM_UNDO,
//   WM_UNDO, EM_CANUNDO, EM_EMPTYUNDOBUFFER and the rich edit control's EM_REDO and EM_CANREDO all act on it.
//   Assigning a text (WM_SETTEXT, EM_REPLACESEL that may not be undone) starts the history afresh, as the
//   control's own undo does; so nothing brings back the placeholder once its rule took it away.
// While busy() holds (the name is being set), the field takes no key, character, paste, assigned text
// (WM_SETTEXT, EM_REPLACESEL sent by another program), undo or menu.
class NameField : public TextField
{
  public:
    NameField(std::wstring placeholder, NameFieldMenu& menu,
              std::function<void(const std::wstring& code)> insert, std::function<bool()> busy = nullptr);
    ~NameField();

    // Takes over the EDIT control for the life of this object or of the window, whichever ends first.
    bool Attach(HWND edit);

    // What assistive technology reads as the field's name.
    void SetAccessibleName(const std::wstring& name) { m_annotation.name = name; }

    // The placeholder rule: whether the whole text is exactly the placeholder, and the field emptied if so.
    bool ShowsPlaceholder() const;
    void ClearPlaceholder() const;
    // The name the field holds: its text, or nothing while that is the placeholder.
    std::wstring Name() const;

    // Replaces the characters of range (or the whole text) with text, without its control characters, as one
    // step that one undo takes back, then selects after (positions in the new text) and scrolls the caret
    // into view. The text, the change notification and the length limit are those of the field's own editing.
    void Replace(Selection range, const std::wstring& text, Selection after);
    void Replace(const std::wstring& text, Selection after);

    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // The newest step taken back, text, caret and selection as before it; false when there was none.
    bool Undo();
    // The step undone last put back, text, caret and selection as after it; false when there was none.
    bool Redo();

    // Whether the key pressed now (as the thread's key state tells) edits the field or moves its caret, as
    // the field takes it: its shortcuts, Shift+Insert, Delete, Home, End and the arrows.
    static bool TakesKey(WPARAM key);

  private:
    static LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM key, LPARAM lParam);
    LRESULT OnChar(UINT message, WPARAM character, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, const wchar_t* text);
    LRESULT OnReplaceSel(WPARAM canUndo, const wchar_t* text);
    void Paste();
    void Cut();
    // Lets the control make an edit (edit, which calls the control), and records what it changed as a step
    // of kind in the history. The change starts no later than at, or than the selection before and after it
    // when at is negative.
    template <class ControlEdit> LRESULT RecordEdit(EditStep::Kind kind, ControlEdit&& edit, int at = -1);
    // Replays a step of the history on the control: takes it back, or puts it back (forward).
    bool ReplayStep(const EditStep* step, bool forward);
    // Has the control put text in place of the length characters at position and select selection, past the
    // subclass and unrecorded: the history's own replays.
    void ReplaceInControl(int position, size_t length, const std::wstring& text, Selection selection);
    // Hands a message to the control itself, past the subclass.
    LRESULT CallControl(UINT message, WPARAM wParam, LPARAM lParam) const;

    std::wstring m_placeholder;
    NameFieldMenu& m_menu;
    std::function<void(const std::wstring&)> m_insert;
    std::function<bool()> m_busy;
    Annotation m_annotation;
    EditHistory m_history;
};

} // namespace vestrel
