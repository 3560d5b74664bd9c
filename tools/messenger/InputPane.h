// The conversation window's text input: a custom-drawn child of class "DirectUIHWND".
#pragma once

#include "EventLog.h"

#include <string>

namespace messenger
{

class ConversationWindow;

// Takes characters one WM_CHAR at a time, shows the line being typed, and hands the line to its conversation
// window on Enter. Every WM_CHAR, WM_KEYDOWN and WM_KEYUP it receives goes to the log as it arrived.
class InputPane
{
  public:
    static constexpr const wchar_t* kClassName = L"DirectUIHWND";

    static bool Register(HINSTANCE instance);
    // The registered message a test or benchmark sends to learn how many key messages the pane has taken.
    static UINT ReceivedCountMessage();
    // The registered message a test posts behind other messages: the pane logs "MARK <wParam>" when it comes,
    // so the test knows that everything posted before it has been handled.
    static UINT MarkMessage();

    InputPane(ConversationWindow& owner, EventLog& log, std::string logPrefix);
    InputPane(const InputPane&) = delete;
    InputPane& operator=(const InputPane&) = delete;

    HWND Create(HWND parent, const RECT& place, int dpi);
    HWND hwnd() const { return m_hwnd; }
    // The font, the line's height and the padding at a DPI; the parent places the pane.
    void SetDpi(int dpi);

  private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint();
    LRESULT OnPrintClient(HDC dc);
    LRESULT OnSetFocus();
    LRESULT OnKillFocus();
    LRESULT OnLButtonDown();
    LRESULT OnGetText(size_t capacity, wchar_t* buffer);

    // Draws the pane; the caret's place at the end of the line, where it goes while the pane has the focus.
    POINT Paint(HDC dc);
    void Record(const char* name, WPARAM wParam, LPARAM lParam);
    void Changed();
    // The first character of the line that still fits in the pane, so the end of a long line stays in view.
    size_t VisibleStart(HDC dc, int width) const;

    ConversationWindow& m_owner;
    EventLog& m_log;
    std::string m_logPrefix;
    HWND m_hwnd = nullptr;
    std::wstring m_line;
    unsigned long m_received = 0;
    bool m_focused = false;
    common::UniqueFont m_font;
    int m_lineHeight = 16;
    int m_padding = 8;
};

} // namespace messenger
