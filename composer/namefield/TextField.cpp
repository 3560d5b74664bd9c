#include "namefield/TextField.h"

#include "Subclass.h"

namespace vestrel
{

namespace
{

// What EM_SETLIMITTEXT 0 gives a single-line field: the largest limit, that is none.
constexpr LRESULT kNoLimit = 0x7FFFFFFE;

} // namespace

void TextField::Take(HWND edit)
{
    m_hwnd = edit;
    // A new EDIT control stops typing at 32,767 characters; the fields have no limit until one is set.
    if (!m_hwnd)
        return;
    ::SendMessageW(m_hwnd, EM_SETLIMITTEXT, 0, 0);
}

bool TextField::AnswerShared(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message)
    {
    // A single-line field has nothing to scroll: the wheel goes on to the window it sits in.
    case WM_MOUSEWHEEL: result = ::SendMessageW(::GetParent(hwnd), message, wParam, lParam); return true;
    // The caret stays where the user left it when the field is tabbed into.
    case WM_GETDLGCODE:
        result = common::DefSubclass(hwnd, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        return true;
    }
    return false;
}

LRESULT TextField::AssignText(HWND hwnd, WPARAM wParam, std::wstring text)
{
    // Assigning a text longer than the field's limit keeps only its head.
    const size_t limit = static_cast<size_t>(::SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0));
    if (text.size() > limit)
        text.resize(limit);
    return common::DefSubclass(hwnd, WM_SETTEXT, wParam, reinterpret_cast<LPARAM>(text.c_str()));
}

// Read straight into the string: the name field reads its text around every edit.
std::wstring TextField::Text() const
{
    const int length = ::GetWindowTextLengthW(m_hwnd);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length), L'\0');
    const int copied = ::GetWindowTextW(m_hwnd, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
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

Selection TextField::GetSelection() const
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return Selection{static_cast<int>(start), static_cast<int>(end)};
}

int TextField::SelStart() const
{
    return GetSelection().start;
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
