#include "namefield/NameFieldInput.h"

#include "Codes.h"
#include "namefield/NameFieldMenu.h"

#include "WindowThunk.h"

#include <vector>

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

// The character a shortcut's key press also brings: Ctrl with a letter types the letter's control code.
bool IsShortcutCharacter(WPARAM character)
{
    return character >= 1 && character <= 26 && NameFieldInput::IsShortcut(L'A' + character - 1);
}

std::pair<DWORD, DWORD> Selection(HWND field)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

} // namespace

NameFieldInput::NameFieldInput(NameFieldMenu& menu, std::function<void(const std::wstring& code)> insert,
                               std::function<bool()> busy)
    : m_menu(menu), m_insert(std::move(insert)), m_busy(std::move(busy))
{
}

NameFieldInput::~NameFieldInput()
{
    if (m_field && ::IsWindow(m_field))
        ::RemoveWindowSubclass(m_field, &common::SubclassProcedure<&NameFieldInput::Handle>, kSubclassId);
}

bool NameFieldInput::Attach(HWND field)
{
    if (!common::Subclass<&NameFieldInput::Handle>(field, kSubclassId, reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_field = field;
    return true;
}

bool NameFieldInput::IsShortcut(WPARAM key)
{
    if (!IsDown(VK_CONTROL) || IsDown(VK_MENU) || IsDown(VK_SHIFT))
        return false;
    return key == L'A' || StyleOfKey(key);
}

void NameFieldInput::ReplaceText(const std::wstring& text)
{
    if (!m_field)
        return;
    m_last.made = true;
    m_last.before = Text();
    std::tie(m_last.beforeStart, m_last.beforeEnd) = Selection(m_field);
    ::SendMessageW(m_field, EM_SETSEL, 0, -1);
    ::SendMessageW(m_field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    m_last.after = Text();
}

// The field joins an edit that carries on where its last undoable one ended into that one step: typed at the
// end of a replaced text, a character would be taken back together with the replacement. Typing and pasting
// after a replacement start a step of their own, as they did after a text was set.
void NameFieldInput::SealReplacement()
{
    if (!m_last.made || Text() != m_last.after)
        return;
    ::SendMessageW(m_field, EM_EMPTYUNDOBUFFER, 0, 0);
    m_last.made = false;
}

std::wstring NameFieldInput::Text() const
{
    const int length = ::GetWindowTextLengthW(m_field);
    std::vector<wchar_t> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    const int copied = ::GetWindowTextW(m_field, buffer.data(), length + 1);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

LRESULT NameFieldInput::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR data)
{
    auto* self = reinterpret_cast<NameFieldInput*>(data);
    if (message == WM_NCDESTROY)
        self->m_field = nullptr;
    if (!self->m_field)
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    return self->HandleMessage(message, wParam, lParam);
}

namespace
{

// What edits the field or opens its menu on the user's behalf, which a busy field does not take.
bool IsUserEdit(UINT message)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO: return true;
    }
    return false;
}

} // namespace

LRESULT NameFieldInput::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_busy && IsUserEdit(message) && m_busy())
        return 0;
    switch (message)
    {
    case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
    case WM_CHAR:
        if (IsShortcutCharacter(wParam))
            return 0;
        if (wParam >= L' ')
            SealReplacement();
        break;
    case WM_PASTE: SealReplacement(); break;
    case WM_CONTEXTMENU: m_menu.Show(m_field, lParam); return 0;
    case WM_INITMENUPOPUP: m_menu.Prepare(reinterpret_cast<HMENU>(wParam), m_field); return 0;
    case WM_MEASUREITEM:
        if (m_menu.Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (m_menu.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_UNDO:
    case EM_UNDO: return OnUndo(message, wParam, lParam);
    }
    return ::DefSubclassProc(m_field, message, wParam, lParam);
}

LRESULT NameFieldInput::OnKeyDown(WPARAM key, LPARAM lParam)
{
    if (IsShortcut(key))
    {
        if (key == L'A')
            ::SendMessageW(m_field, EM_SETSEL, 0, -1);
        else if (const wchar_t* code = StyleOfKey(key); code && m_insert)
            m_insert(code);
        return 0;
    }
    return ::DefSubclassProc(m_field, WM_KEYDOWN, key, lParam);
}

// The field undoes a replacement by selecting the whole text it gives back; the caret goes back where it was
// before the replacement instead, so the next insertion lands where the user left it. Undone a second time
// (the field's undo redoes), the caret goes where the first undo found it.
LRESULT NameFieldInput::OnUndo(UINT message, WPARAM wParam, LPARAM lParam)
{
    const std::wstring before = Text();
    const auto [start, end] = Selection(m_field);
    const LRESULT result = ::DefSubclassProc(m_field, message, wParam, lParam);
    if (!m_last.made)
        return result;
    const std::wstring after = Text();
    if (before == m_last.after && after == m_last.before)
    {
        m_last.afterStart = start;
        m_last.afterEnd = end;
        ::SendMessageW(m_field, EM_SETSEL, m_last.beforeStart, static_cast<LPARAM>(m_last.beforeEnd));
    }
    else if (before == m_last.before && after == m_last.after)
        ::SendMessageW(m_field, EM_SETSEL, m_last.afterStart, static_cast<LPARAM>(m_last.afterEnd));
    else
        m_last.made = false; // other edits came between: the field's own undo stands
    return result;
}

} // namespace vestrel
