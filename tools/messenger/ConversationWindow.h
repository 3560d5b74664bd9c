// One conversation of the demo messenger: the display name on top, the history, and the input pane.
#pragma once

#include "EventLog.h"
#include "FolderPictures.h"
#include "InputPane.h"
#include "NameRenderer.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace messenger
{

// The face the messenger writes everything in: the header, the history and the input line.
constexpr const wchar_t* kTextFace = L"Tahoma";

// A top-level conversation window; its class name is chosen at start so tests can register it in any case.
class ConversationWindow
{
  public:
    static bool Register(HINSTANCE instance, const std::wstring& className);

    ConversationWindow(EventLog& log, std::string logPrefix);
    ConversationWindow(const ConversationWindow&) = delete;
    ConversationWindow& operator=(const ConversationWindow&) = delete;

    // The DPI the messenger's windows start at: the screen's.
    static int ScreenDpi();

    // Makes the window laid out at a DPI; the system's WM_DPICHANGED lays it out again at another.
    bool Create(HINSTANCE instance, const std::wstring& className, const std::wstring& title, bool withPane,
                POINT place, int dpi);
    HWND hwnd() const { return m_hwnd; }
    HWND pane() const { return m_pane ? m_pane->hwnd() : nullptr; }

    // A line the pane took on Enter: "/nick " and a name changes the display name, anything else is a
    // message.
    void OnLine(const std::wstring& line);

  private:
    struct Entry
    {
        bool nick;
        std::wstring text;
        std::vector<vestrel::NameRun> runs;
    };

    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT OnCreate();
    LRESULT OnSize(int width, int height);
    LRESULT OnDpiChanged(int dpi, const RECT* suggested);
    LRESULT OnPaint();
    LRESULT OnPrintClient(HDC dc);
    LRESULT OnActivate(WORD state);
    LRESULT OnSetFocus();
    LRESULT OnDestroy();

    // The fonts and the name's renderers at a DPI, the pane's too.
    void SetDpi(int dpi);
    void Paint(HDC dc, const RECT& client);
    RECT PanePlace(int width, int height) const;
    int Scale(int pixels) const;

    EventLog& m_log;
    std::string m_logPrefix;
    HWND m_hwnd = nullptr;
    bool m_withPane = true;
    std::unique_ptr<InputPane> m_pane;
    std::wstring m_displayName;
    std::vector<vestrel::NameRun> m_nameRuns;
    std::deque<Entry> m_history;
    FolderPictures m_pictures;
    std::unique_ptr<vestrel::NameRenderer> m_headerName;
    std::unique_ptr<vestrel::NameRenderer> m_historyName;
    common::UniqueFont m_captionFont;
    common::UniqueFont m_textFont;
    int m_dpi = 96;

    static int s_open;
};

} // namespace messenger
