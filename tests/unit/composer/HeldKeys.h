// Keys as the keyboard delivers them to a window, with the thread's key state holding the modifiers.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace vestrel::testing
{

// Holds keys down in the thread's key state for as long as it lives, as a user holding Ctrl would.
class HeldKeys
{
  public:
    explicit HeldKeys(std::initializer_list<int> keys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        for (int key : keys)
            state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
    ~HeldKeys() { ::SetKeyboardState(m_saved); }

  private:
    BYTE m_saved[256];
};

// A key pressed in a window as TranslateMessage delivers it: the key, then its character, if it has one.
inline void Press(HWND hwnd, int key, wchar_t character)
{
    ::SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    if (character)
        ::SendMessageW(hwnd, WM_CHAR, character, 1);
}

// Ctrl with a letter: the letter's key and its control character.
inline void PressCtrl(HWND hwnd, wchar_t letter)
{
    HeldKeys ctrl{VK_CONTROL};
    Press(hwnd, letter, static_cast<wchar_t>(letter - L'A' + 1));
}

} // namespace vestrel::testing
