#include "namefield/NameField.h"

#include "Codes.h"
#include "namefield/FieldInset.h"
#include "namefield/NameCharacters.h"
#include "namefield/NameFieldMenu.h"
#include "Subclass.h"
#include "WindowThunk.h"

#include <richedit.h>

#include <algorithm>
#include <cwchar>

namespace vestrel
{
namespace
{

constexpr UINT_PTR kSubclassId = 0x4E46; // "NF"

bool IsDown(int key)
{
    return (::GetKeyState(key) & 0x8000) != 0;
}

// The code Ctrl with a letter puts in; nullptr for a letter that is no style's shortcut.
const wchar_t* StyleOfKey(WPARAM key)
{
    for (const StyleCode& style : kStyleCodes)
        if (style.ctrlKey && static_cast<WPARAM>(style.Letter()) == key)
            return style.code;
    return nullptr;
}

// The field's commands on Ctrl with a letter.
enum class Shortcut
{
    None,
    SelectAll,
    Style,
    Undo,
    Redo,
};

// The shortcut of a key with the modifiers held now: Ctrl without Alt, with A, a style's letter, Z or Y, and
// Ctrl+Shift+Z.
Shortcut ShortcutOf(WPARAM key)
{
    if (!IsDown(VK_CONTROL) || IsDown(VK_MENU))
        return Shortcut::None;
    if (IsDown(VK_SHIFT))
        return key == L'Z' ? Shortcut::Redo : Shortcut::None;
    if (key == L'A')
        return Shortcut::SelectAll;
    if (key == L'Z')
        return Shortcut::Undo;
    if (key == L'Y')
        return Shortcut::Redo;
    return StyleOfKey(key) ? Shortcut::Style : Shortcut::None;
}

// The character a shortcut's key press also brings: Ctrl with a letter types the letter's control code, which
// the key has done its work for.
bool IsShortcutCharacter(WPARAM character)
{
    return character >= 1 && character <= 26 && ShortcutOf(L'A' + character - 1) != Shortcut::None;
}

bool IsPasteKey(WPARAM key)
{
    return key == VK_INSERT && IsDown(VK_SHIFT) && !IsDown(VK_CONTROL);
}

// The keys that move the caret (and, with Shift, the selection's end).
bool IsCaretKey(WPARAM key)
{
    switch (key)
    {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    }
    return false;
}

// What edits the field or opens its menu on the user's behalf, or on another program's (an assigned text, a
// replaced selection), which a busy field does not take. The program's own changes go past the field's
// handler to the control.
bool IsUserEdit(UINT message)
{
    switch (message)
    {
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REDO: return true;
    }
    return false;
}

// The clipboard's text; empty when there is none or the clipboard cannot be opened.
std::wstring ClipboardText(HWND owner)
{
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(owner))
        return std::wstring();
    std::wstring text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT))
    {
        if (const auto* locked = static_cast<const wchar_t*>(::GlobalLock(data)))
        {
            text.assign(locked, ::wcsnlen(locked, ::GlobalSize(data) / sizeof(wchar_t)));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

} // namespace

NameField::NameField(std::wstring placeholder, NameFieldMenu& menu,
                     std::function<void(const std::wstring& code)> insert, std::function<bool()> busy)
    : m_placeholder(std::move(placeholder)), m_menu(menu), m_insert(std::move(insert)),
      m_busy(std::move(busy))
{
}

NameField::~NameField()
{
    if (hwnd() && ::IsWindow(hwnd()))
        common::Unsubclass<&NameField::Handle>(hwnd(), kSubclassId);
}

bool NameField::Attach(HWND edit)
{
    if (!common::Subclass<&NameField::Handle>(edit, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    Take(edit);
    // The window was made before the subclass that keeps its line in the middle.
    FieldInset::Refresh(edit);
    m_history.Clear();
    return true;
}

bool NameField::ShowsPlaceholder() const
{
    return Text() == m_placeholder;
}

void NameField::ClearPlaceholder() const
{
    if (ShowsPlaceholder())
        SetText(L"");
}

std::wstring NameField::Name() const
{
    std::wstring text = Text();
    return text == m_placeholder ? std::wstring() : text;
}

void NameField::Replace(Selection range, const std::wstring& text, Selection after)
{
    if (!hwnd())
        return;
    const std::wstring kept = WithoutControlCharacters(text);
    RecordEdit(
        EditStep::Kind::Insertion,
        [&] {
            // A whole text is replaced by emptying the field past the subclass, which keeps the history, then
            // putting the new text in: the control lays out a long text put into an empty field far faster
            // than one that replaces a long selection.
            if (range.start == 0 && range.end < 0)
                CallControl(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
            else
                CallControl(EM_SETSEL, static_cast<WPARAM>(range.start), range.end);
            CallControl(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
            CallControl(EM_SETSEL, static_cast<WPARAM>(after.start), after.end);
            return CallControl(EM_SCROLLCARET, 0, 0);
        },
        range.start);
}

// Only what differs is replaced: the control then lays out and repaints no more than it must, and the step
// holds no more than the change.
void NameField::Replace(const std::wstring& text, Selection after)
{
    const std::wstring current = Text();
    const EditStep change =
        Difference(current, WithoutControlCharacters(text), static_cast<int>(current.size()));
    const int start = change.position;
    Replace(Selection{start, start + static_cast<int>(change.removed.size())}, change.inserted, after);
}

template <class ControlEdit> LRESULT NameField::RecordEdit(EditStep::Kind kind, ControlEdit&& edit, int at)
{
    const std::wstring before = Text();
    const Selection selectionBefore = GetSelection();
    const LRESULT result = edit();
    const std::wstring after = Text();
    const Selection selectionAfter = GetSelection();
    EditStep step =
        Difference(before, after, at >= 0 ? at : std::min(selectionBefore.start, selectionAfter.start));
    step.kind = kind;
    step.before = selectionBefore;
    step.after = selectionAfter;
    m_history.Record(std::move(step));
    return result;
}

LRESULT NameField::CallControl(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return common::DefSubclass(hwnd(), message, wParam, lParam);
}

void NameField::ReplaceInControl(int position, size_t length, const std::wstring& text, Selection selection)
{
    CallControl(EM_SETSEL, static_cast<WPARAM>(position), position + static_cast<LPARAM>(length));
    CallControl(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    CallControl(EM_SETSEL, static_cast<WPARAM>(selection.start), selection.end);
    CallControl(EM_SCROLLCARET, 0, 0);
}

bool NameField::Undo()
{
    return ReplayStep(m_history.Undo(), false);
}

bool NameField::Redo()
{
    return ReplayStep(m_history.Redo(), true);
}

// A step applies only to the text it was made on: where the text was changed past the history (an input
// method's composition), the history is stale and goes.
bool NameField::ReplayStep(const EditStep* step, bool forward)
{
    if (!step)
        return false;
    const std::wstring& present = forward ? step->removed : step->inserted;
    const std::wstring text = Text();
    const auto position = static_cast<size_t>(step->position);
    if (position > text.size() || text.compare(position, present.size(), present) != 0)
    {
        m_history.Clear();
        return false;
    }
    ReplaceInControl(step->position, present.size(), forward ? step->inserted : step->removed,
                     forward ? step->after : step->before);
    return true;
}

bool NameField::TakesKey(WPARAM key)
{
    return ShortcutOf(key) != Shortcut::None || IsPasteKey(key) || key == VK_DELETE || IsCaretKey(key);
}

LRESULT NameField::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    auto* self = reinterpret_cast<NameField*>(data);
    if (message == WM_NCDESTROY)
    {
        self->Forget();
        self->m_history.Clear();
    }
    if (!self->hwnd())
        return common::DefSubclass(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

LRESULT NameField::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_busy && IsUserEdit(message) && m_busy())
        return 0;
    LRESULT shared = 0;
    // The field's border and the bands that keep its line in the middle, at every font it is given.
    if (FieldInset::Handle(hwnd(), message, wParam, lParam, shared) ||
        AnswerShared(hwnd(), message, wParam, lParam, shared))
        return shared;
    switch (message)
    {
    case WM_SETFONT:
        shared = CallControl(message, wParam, lParam);
        FieldInset::Refresh(hwnd());
        return shared;
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    // Alt+Backspace is the control's other undo key.
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK && (lParam & (1 << 29)))
        {
            Undo();
            return 0;
        }
        break;
    case WM_CHAR:
    case WM_IME_CHAR: return OnChar(message, wParam, lParam);
    case WM_SETTEXT:
        if (lParam)
            return OnSetText(wParam, reinterpret_cast<const wchar_t*>(lParam));
        break;
    case EM_REPLACESEL:
        if (lParam)
            return OnReplaceSel(wParam, reinterpret_cast<const wchar_t*>(lParam));
        break;
    case WM_PASTE: Paste(); return 0;
    case WM_CUT: Cut(); return 0;
    case WM_CLEAR:
        return RecordEdit(EditStep::Kind::Deletion, [&] { return CallControl(message, wParam, lParam); });
    case WM_UNDO:
    case EM_UNDO: return Undo();
    case EM_REDO: return Redo();
    case EM_CANUNDO: return CanUndo();
    case EM_CANREDO: return CanRedo();
    case EM_EMPTYUNDOBUFFER: m_history.Clear(); break;
    // The caret moved: the next character typed starts a step of its own.
    case EM_SETSEL:
    case WM_LBUTTONDOWN: m_history.Seal(); break;
    case WM_CONTEXTMENU: m_menu.Show(hwnd(), lParam); return 0;
    case WM_INITMENUPOPUP: m_menu.Prepare(reinterpret_cast<HMENU>(wParam), hwnd()); return 0;
    case WM_MEASUREITEM:
        if (m_menu.Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (m_menu.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_GETOBJECT:
        return AnswerAnnotated(hwnd(), wParam, lParam, m_annotation,
                               [&] { return CallControl(message, wParam, lParam); });
    }
    return CallControl(message, wParam, lParam);
}

// The shortcuts, and the keys with which the control would edit the text past the history and the character
// rule: Shift+Insert pastes and Shift+Delete cuts inside the control, without WM_PASTE or WM_CUT.
LRESULT NameField::OnKeyDown(WPARAM key, LPARAM lParam)
{
    switch (ShortcutOf(key))
    {
    case Shortcut::SelectAll:
        m_history.Seal();
        CallControl(EM_SETSEL, 0, -1);
        return 0;
    case Shortcut::Style:
        if (m_insert)
            m_insert(StyleOfKey(key));
        return 0;
    case Shortcut::Undo: Undo(); return 0;
    case Shortcut::Redo: Redo(); return 0;
    case Shortcut::None: break;
    }
    if (IsPasteKey(key))
    {
        Paste();
        return 0;
    }
    if (key == VK_DELETE)
    {
        const Selection selection = GetSelection();
        if (IsDown(VK_SHIFT) && !IsDown(VK_CONTROL) && selection.start != selection.end)
        {
            Cut();
            return 0;
        }
        return RecordEdit(EditStep::Kind::Deletion, [&] { return CallControl(WM_KEYDOWN, key, lParam); });
    }
    if (IsCaretKey(key))
        m_history.Seal();
    return CallControl(WM_KEYDOWN, key, lParam);
}

// A character of a name is typed; Backspace deletes; the clipboard's keys and Ctrl+Z act as the control's
// own do, through the field's paste, cut and undo; every other control character is dropped.
LRESULT NameField::OnChar(UINT message, WPARAM character, LPARAM lParam)
{
    if (IsShortcutCharacter(character))
        return 0;
    switch (character)
    {
    case 0x16: Paste(); return 0;
    case 0x18: Cut(); return 0;
    case 0x1A: Undo(); return 0;
    case L'\b':
        return RecordEdit(EditStep::Kind::Deletion, [&] { return CallControl(message, character, lParam); });
    }
    if (IsNameCharacter(static_cast<wchar_t>(character)))
        return RecordEdit(EditStep::Kind::Typing, [&] { return CallControl(message, character, lParam); });
    if (IsEditingCommand(static_cast<wchar_t>(character)))
        return CallControl(message, character, lParam);
    return 0;
}

// Text assigned to the field: without control characters and no longer than its limit, and a new start of
// the history.
LRESULT NameField::OnSetText(WPARAM wParam, const wchar_t* text)
{
    m_history.Clear();
    return AssignText(hwnd(), wParam, WithoutControlCharacters(text));
}

// Text put in place of the selection from outside: an insertion that can be undone if the sender asks so, and
// otherwise a new start of the history.
LRESULT NameField::OnReplaceSel(WPARAM canUndo, const wchar_t* text)
{
    const std::wstring kept = WithoutControlCharacters(text);
    if (!canUndo)
    {
        m_history.Clear();
        return CallControl(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(kept.c_str()));
    }
    return RecordEdit(EditStep::Kind::Insertion, [&] {
        return CallControl(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
    });
}

// A paste is one step, without the clipboard text's control characters; without text on the clipboard it
// does nothing.
void NameField::Paste()
{
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT))
        return;
    const std::wstring kept = WithoutControlCharacters(ClipboardText(hwnd()));
    RecordEdit(EditStep::Kind::Paste,
               [&] { return CallControl(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str())); });
}

void NameField::Cut()
{
    const Selection selection = GetSelection();
    if (selection.start == selection.end)
        return;
    RecordEdit(EditStep::Kind::Cut, [&] { return CallControl(WM_CUT, 0, 0); });
}

} // namespace vestrel
