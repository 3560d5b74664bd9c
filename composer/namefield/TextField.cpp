#include "namefield/TextField.h"

#include "namefield/NameCharacters.h"
#include "WindowText.h"
#include "namefield/FieldInset.h"
#include "WindowThunk.h"

#include <cwchar>

namespace vestrel
{

namespace
{

constexpr UINT_PTR kSubclassId = 0x7458; // one subclass per field
// What EM_SETLIMITTEXT 0 gives a single-line field: the largest limit, that is none.
constexpr LRESULT kNoLimit = 0x7FFFFFFE;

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

// A paste whose text holds control characters puts in the rest of it, as one step the user can undo.
LRESULT Paste(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    const std::wstring pasted = ClipboardText(hwnd);
    if (!HasControlCharacters(pasted.c_str()))
        return ::DefSubclassProc(hwnd, WM_PASTE, wParam, lParam);
    const std::wstring kept = WithoutControlCharacters(pasted);
    ::SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kept.c_str()));
    return 0;
}

// Text assigned to the field: without control characters, and no longer than its limit.
LRESULT AssignText(HWND hwnd, WPARAM wParam, const wchar_t* text)
{
    const size_t limit = static_cast<size_t>(::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0));
    if (!HasControlCharacters(text) && std::wcslen(text) <= limit)
        return ::DefSubclassProc(hwnd, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text));
    std::wstring kept = WithoutControlCharacters(text);
    // Assigning a text longer than the field's limit keeps only its head.
    if (kept.size() > limit)
        kept.resize(limit);
    return ::DefSubclassProc(hwnd, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(kept.c_str()));
}

} // namespace

TextField::TextField(HWND edit) : m_hwnd(edit)
{
    if (!m_hwnd)
        return;
    // A new EDIT control stops typing at 32,767 characters; the fields have no limit until one is set.
    ::SendMessageW(m_hwnd, EM_SETLIMITTEXT, 0, 0);
    common::Subclass<HandleMessage>(m_hwnd, kSubclassId, 0);
    // The window was made before the subclass that keeps its line in the middle.
    FieldInset::Refresh(m_hwnd);
}

HWND TextField::Create(HWND parent, int id, const RECT& place, HFONT font)
{
    HWND edit =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, place.left,
                          place.top, place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    if (edit && font)
        ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return edit;
}

LRESULT TextField::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR /*data*/)
{
    // The field's border and the bands that keep its line in the middle.
    if (LRESULT inset = 0; FieldInset::Handle(hwnd, message, wParam, lParam, inset))
        return inset;
    switch (message)
    {
    case WM_SETFONT: {
        const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
        FieldInset::Refresh(hwnd);
        return result;
    }
    // A single-line field has nothing to scroll: the wheel goes on to the window it sits in.
    case WM_MOUSEWHEEL: return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    case WM_SETTEXT:
        if (lParam)
            return AssignText(hwnd, wParam, reinterpret_cast<const wchar_t*>(lParam));
        break;
    // A control character typed (Ctrl+letter, Ctrl+Backspace) is dropped, unless the field takes it as a
    // command; a pasted or inserted text keeps everything else.
    case WM_CHAR:
    case WM_IME_CHAR:
        if (!IsNameCharacter(static_cast<wchar_t>(wParam)) && !IsEditingCommand(static_cast<wchar_t>(wParam)))
            return 0;
        break;
    case WM_PASTE: return Paste(hwnd, wParam, lParam);
    case EM_REPLACESEL:
        if (lParam && HasControlCharacters(reinterpret_cast<const wchar_t*>(lParam)))
        {
            const std::wstring kept = WithoutControlCharacters(reinterpret_cast<const wchar_t*>(lParam));
            return ::DefSubclassProc(hwnd, message, wParam, reinterpret_cast<LPARAM>(kept.c_str()));
        }
        break;
    case WM_GETDLGCODE:
        // The caret stays where the user left it when the field is tabbed into.
        return ::DefSubclassProc(hwnd, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

std::wstring TextField::Text() const
{
    return common::WindowText(m_hwnd);
}

void TextField::SetText(const std::wstring& text) const
{
    ::SetWindowTextW(m_hwnd, text.c_str());
}

int TextField::MaxLength() const
{
    const LRESULT limit = ::SendMessageW(m_hwnd, EM_GETLIMITTEXT, 0, 0);
    return limit >= kNoLimit ? 0 : static_cast<int>(limit);
}

void TextField::SetMaxLength(int length) const
{
    ::SendMessageW(m_hwnd, EM_SETLIMITTEXT, length > 0 ? static_cast<WPARAM>(length) : 0, 0);
}

int TextField::SelStart() const
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TextField::SetSelStart(int position) const
{
    ::SendMessageW(m_hwnd, EM_SETSEL, static_cast<WPARAM>(position), static_cast<LPARAM>(position));
    ::SendMessageW(m_hwnd, EM_SCROLLCARET, 0, 0);
}

void TextField::SetFocus() const
{
    ::SetFocus(m_hwnd);
}

} // namespace vestrel
