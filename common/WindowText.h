// A window's text, read whole.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace common
{

// The whole text of a window (a caption, an edit control's contents), however long; empty when it has none.
inline std::wstring WindowText(HWND hwnd)
{
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const int copied = ::GetWindowTextW(hwnd, buffer.data(), length + 1);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

} // namespace common
