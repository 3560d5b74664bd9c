// The program's one window: the name field, the palettes, Set and the credit line.
#pragma once

#include "window/ControlFactory.h"
#include "palettes/CreditLabel.h"
#include "window/DialogBehaviour.h"
#include "palettes/EmoticonPalette.h"
#include "Form1Services.h"
#include "access/WindowMessages.h"
#include "Form1Texts.h"
#include "palettes/ItemTips.h"
#include "window/Layout.h"
#include "namefield/NameField.h"
#include "namefield/NameFieldMenu.h"
#include "palettes/Preview.h"
#include "palettes/SwatchPalette.h"
#include "namefield/ScratchField.h"
#include "palettes/WheelSteps.h"
#include "Unique.h"

#include <Talbrook.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vestrel
{

// The main window. Create() builds it hidden with all its controls and runs the load sequence; Show() then
// shows it centred with the focus in txtHidden. The handlers carry the names of their control and event.
class Form1
{
  public:
    static constexpr const wchar_t* kClassName = L"VestrelForm1";

    explicit Form1(Form1Services services);
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    ~Form1();

    // Creates the window and runs the load sequence. False when start-up ended there (no sender): the user
    // has been told and the window is gone.
    bool Create();
    // Shows the window centred on the screen, with the focus in txtHidden.
    void Show();

    HWND hwnd() const { return m_hwnd; }

    // Event handlers.
    void cmdSet_Click();
    void txtNickName_GotFocus();
    // Every change of the name's text: the preview shows it.
    void txtNickName_Change();
    void cmdBold_Click() { StyleButton_Click(kCmdBoldId); }
    void cmdItalic_Click() { StyleButton_Click(kCmdItalicId); }
    void cmdUnderline_Click() { StyleButton_Click(kCmdUnderlineId); }
    void cmdStrike_Click() { StyleButton_Click(kCmdStrikeId); }
    // A colour swatch, Label1 ... Label16 by index from 0: its code at the caret; the focus stays where it
    // is.
    void Label_Click(int index);
    void Image1_Click(short index);
    void VScroll1_Change();
    // Dragging the thumb does what a change of value does.
    void VScroll1_Scroll() { VScroll1_Change(); }
    void Label18_Click();
    // A code chosen in the name field's menu or put in by its shortcut key: at the caret, the focus staying
    // in the field.
    void txtNickName_InsertCode(const std::wstring& code);
    void txtNickName_ReplaceName(const std::wstring& name, DWORD selStart, DWORD selEnd);

    // The controls with windows of their own, by their names.
    const NameField& txtNickName() const { return m_txtNickName; }
    // The name field's menu, whose commands run on the field as choosing them does.
    NameFieldMenu& nameMenu() { return m_nameMenu; }
    HWND txtHidden() const { return m_txtHidden.hwnd(); }
    HWND txtHidden2() const { return m_txtHidden2.hwnd(); }
    HWND fColour() const { return Control(kFColourId); }
    HWND fIcons() const { return Control(kFIconsId); }
    HWND VScroll1() const { return Control(kVScroll1Id); }
    // A control of the table by identifier (buttons, frames, fields, the scroll bar).
    HWND Control(int id) const { return m_controls.Of(id); }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Load handler: the load sequence, run once before the window is first shown.
    bool Form_Load();
    void LoadEmoticons();
    // A style button: its code at the caret, then the focus back to the name field.
    void StyleButton_Click(int id);
    // Puts code at the caret of txtNickName and leaves the caret directly after it.
    void InsertAtCursor(const std::wstring& code);

    LRESULT OnCreate();
    // Every place, size and font at a DPI; false when the controls could not be made.
    bool LayOut(int dpi);
    LRESULT OnDpiChanged(int dpi, const RECT* suggested);
    LRESULT OnGetDpiScaledSize(int dpi, SIZE* size) const;
    LRESULT OnCommand(int id, int code);
    LRESULT OnVScroll(WORD code, HWND control);
    LRESULT OnMouseWheel(int delta, POINT screen);
    LRESULT OnSysCommand(WPARAM command, LPARAM lParam);
    LRESULT OnDestroy();
    // A close asked for (WM_CLOSE, the system menu, Alt+F4, the end of the session): the window goes, or,
    // while Set's call is on the stack, goes as soon as the call has returned.
    LRESULT OnClose();

    bool CreateControls(const ControlFonts& fonts);
    // Shows a modal message box through the window's services; before the window is shown it has no owner.
    int ShowMessage(const std::wstring& text, const std::wstring& title, UINT style);

    Form1Services m_services;
    HWND m_hwnd = nullptr;
    bool m_shown = false;
    // Set's call to the sender is on the stack. Its waits handle what other threads send to this thread, so
    // the window's procedures run meanwhile: while it is, the window starts no command of its own.
    bool m_setRunning = false;
    // Set's call has returned, and the presses of Set posted while it ran are still in the queue: until the
    // window's own kSetCallReturned, posted after the call, comes back, a press of Set is dropped.
    bool m_queuedPressesDropped = false;
    static constexpr UINT kSetCallReturned = kSetCallReturnedMessage;
    bool m_closeAsked = false;
    // The DPI every place, size and font is made at: the monitor's.
    int m_dpi = 0;
    DialogBehaviour m_dialog;

    // Window-level variables; currentRow and emoticonsEnabled belong to the emoticon palette.
    std::int32_t m_cursorPos = 0;
    common::ComPtr<_Class1> m_sender;

    ScratchField m_txtHidden;
    ScratchField m_txtHidden2;
    ControlWindows m_controls;

    SwatchPalette m_colours;
    EmoticonPalette m_icons;
    CreditLabel m_label18;
    // The form's own windowless content, the credit line, from its creation until it goes.
    WindowlessContent* m_content = nullptr;
    NameFieldMenu m_nameMenu;
    // Made after its menu, which it hands the menu owner's messages.
    NameField m_txtNickName;

    std::unique_ptr<Preview> m_preview;
    WindowTips m_styleTips;
    WheelSteps m_wheel;

    ControlFonts m_fonts;
    // The look of the tooltip the window's tips share, made when the pointer first comes over the window.
    TooltipLook m_tipLook;
};

} // namespace vestrel
