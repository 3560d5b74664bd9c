#include "Form1.h"

#include "NickCommand.h"
#include "window/ContentHost.h"
#include "window/ControlFactory.h"
#include "Form1Texts.h"
#include "window/FormWindow.h"
#include "window/Frame.h"
#include "window/MonitorDpi.h"
#include "palettes/ScrollBarEvents.h"
#include "StartupFailure.h"
#include "WindowThunk.h"

#include <windowsx.h>

#include <cstdlib>

namespace vestrel
{

Form1::Form1(Form1Services services)
    : m_services(Form1Services::Completed(std::move(services))),
      m_colours([this](int index) { Label_Click(index); }),
      // The pictures start decoding before any control is made, so the decoding overlaps all the rest.
      m_icons(m_services.EmoticonsParent(), [this](short index) { Image1_Click(index); }),
      m_label18([this] { Label18_Click(); }),
      m_nameMenu(
          m_services.instance, [this](const std::wstring& code) { txtNickName_InsertCode(code); },
          [this](const std::wstring& name, DWORD start, DWORD end) {
              txtNickName_ReplaceName(name, start, end);
          },
          [this](int k) { return m_icons.Picture(k); },
          [this] { return m_icons.emoticonsEnabled() != VARIANT_FALSE; },
          [this](const std::wstring& text) { ShowMessage(text, kErrorTitle, MB_OK | MB_ICONSTOP); }),
      m_txtNickName(
          m_services.String(IDS_PLACEHOLDER), m_nameMenu,
          [this](const std::wstring& code) { txtNickName_InsertCode(code); }, [this] { return m_setRunning; })
{
}

Form1::~Form1()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

bool Form1::Create()
{
    // Made at the outer size the load sequence gives it at the system's DPI, the DPI of the monitor it most
    // often starts on, so that setting the size there most often changes nothing (resizing a window is far
    // dearer than finding it at its size). A window or control that cannot be made fails the start-up.
    if (RegisterFormClass(m_services.instance, kClassName, WindowProc, IDI_VESTREL) &&
        CreateFormWindow(m_services.instance, kClassName, m_services.OuterSize(MonitorDpi::System()), this))
        return Form_Load();
    ShowMessage(StartupFailureText(HRESULT_FROM_WIN32(::GetLastError())), kErrorTitle, MB_OK | MB_ICONSTOP);
    return false;
}

void Form1::Show()
{
    CentreOnScreen(m_hwnd);
    m_shown = true;
    m_dialog.Remember(m_txtHidden.hwnd());
    ::ShowWindow(m_hwnd, SW_SHOW);
    ::UpdateWindow(m_hwnd);
    // The lowest tab index: the unseen field, so the placeholder stays until the user reaches the name field.
    m_txtHidden.SetFocus();
}

bool Form1::Form_Load()
{
    // The sender comes first; without it the program cannot do its one job and ends here.
    HRESULT hr = m_services.createSender ? m_services.createSender(m_sender.put()) : E_NOTIMPL;
    if (SUCCEEDED(hr) && !m_sender)
        hr = E_NOINTERFACE;
    if (FAILED(hr))
    {
        // What lies where the sender should be tells the cause.
        const std::wstring folder = m_services.SenderFolder();
        ShowMessage(SenderCreationFailureText(hr, folder, ExamineSenderFile(folder)), kErrorTitle,
                    MB_OK | MB_ICONSTOP);
        // The program has not started, so closing this window ends nothing else.
        m_services.closed = nullptr;
        ::DestroyWindow(m_hwnd);
        return false;
    }
    // Every caption and the outer size from the string table.
    ::SetWindowTextW(m_hwnd, m_services.String(IDS_TITLE).c_str());
    m_txtNickName.SetText(m_services.String(IDS_PLACEHOLDER));
    ::SetWindowTextW(Control(kFFontStylesId), m_services.String(IDS_FONT_STYLES).c_str());
    for (const StyleButton& button : kStyleButtons)
        ::SetWindowTextW(Control(button.id), m_services.String(static_cast<UINT>(button.captionId)).c_str());
    ::SetWindowTextW(fColour(), m_services.String(IDS_COLOURS).c_str());
    ::SetWindowTextW(Control(kCmdSetId), m_services.String(IDS_SET).c_str());
    SetOuterHeight(m_hwnd, m_services.OuterTwips(SB_VERT), m_dpi);
    SetOuterWidth(m_hwnd, m_services.OuterTwips(SB_HORZ), m_dpi);
    ::SetWindowTextW(fIcons(), m_services.String(IDS_EMOTICONS).c_str());
    m_label18.SetCaption(m_hwnd, m_services.String(IDS_CREDIT));
    m_icons.SetCurrentRow(1);
    // The pictures; a failure there is reported and the window opens all the same.
    LoadEmoticons();
    return true;
}

// The end of the load sequence: the pictures, the visibility pass and emoticonsEnabled; on a failure the
// message, emoticonsEnabled false and VScroll1 disabled.
void Form1::LoadEmoticons()
{
    if (SUCCEEDED(m_icons.TakePictures()))
    {
        m_icons.SetEmoticonsEnabled(VARIANT_TRUE);
        return;
    }
    ShowMessage(EmoticonsNotFoundText(m_services.EmoticonsParent()), kErrorTitle, 0);
    m_icons.SetEmoticonsEnabled(VARIANT_FALSE);
    ::EnableWindow(VScroll1(), FALSE);
}

void Form1::cmdSet_Click()
{
    // A press of Set sent while Set runs would type the name a second time.
    if (m_setRunning)
        return;
    const std::wstring text = m_txtNickName.Name();
    if (text.empty())
    {
        ShowMessage(kBlankName, kErrorTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!m_sender)
        return;
    const HRESULT hr = SendNickCommand(*m_sender.get(), text, m_setRunning);
    // A press of Set posted during the call lies in the queue before this message and would type the name
    // again: presses of Set are dropped until it comes back, as the input of the wait is.
    m_queuedPressesDropped = ::PostMessageW(m_hwnd, kSetCallReturned, 0, 0) != FALSE;
    // Nothing is destroyed while the call is on the stack: a close asked for meanwhile takes effect now.
    if (m_closeAsked)
    {
        ::DestroyWindow(m_hwnd);
        return;
    }
    // On a failure the name stays in the field, so the user can shorten it and press Set again.
    if (FAILED(hr))
        ShowMessage(SendFailureText(hr, SenderFailureDescription(*m_sender.get())), kErrorTitle,
                    MB_OK | MB_ICONSTOP);
}

void Form1::txtNickName_GotFocus()
{
    m_txtNickName.ClearPlaceholder();
}

// The placeholder shows no preview; an empty name shows none either.
void Form1::txtNickName_Change()
{
    if (m_preview)
        m_preview->SetName(m_txtNickName.Name());
}

void Form1::InsertAtCursor(const std::wstring& code)
{
    // The name is not changed while it is being set.
    if (m_setRunning)
        return;
    // The placeholder is no part of a name: an insertion empties it first, as the focus does.
    m_txtNickName.ClearPlaceholder();
    m_cursorPos = m_txtNickName.SelStart();
    std::wstring newText;
    if (m_cursorPos == 0)
        newText = code + m_txtNickName.Text();
    else
    {
        const std::wstring text = m_txtNickName.Text();
        const std::int32_t length = static_cast<std::int32_t>(text.size());
        if (m_cursorPos == length)
            newText = text + code;
        else
        {
            // Assigning through a scratch field cuts the text at its maximum length; that is how the head is
            // taken, and the tail is the head of the reversed text, turned round again.
            m_txtHidden.SetMaxLength(m_cursorPos);
            m_txtHidden.SetText(text);
            m_txtHidden2.SetMaxLength(length - m_cursorPos);
            m_txtHidden2.SetText(std::wstring(text.rbegin(), text.rend()));
            const std::wstring reversedTail = m_txtHidden2.Text();
            m_txtHidden2.SetText(std::wstring(reversedTail.rbegin(), reversedTail.rend()));
            newText = m_txtHidden.Text() + code + m_txtHidden2.Text();
        }
    }
    // The new text and the caret after the code, as one step that Ctrl+Z takes back: the text, caret and
    // selection from before the insertion come back.
    const std::int32_t caret = m_cursorPos + static_cast<std::int32_t>(code.size());
    m_txtNickName.Replace(newText, Selection{caret, caret});
}

void Form1::StyleButton_Click(int id)
{
    const StyleButton* button = FindStyleButton(id);
    if (!button)
        return;
    // The click moved the focus to the button; the name field still holds its caret, and the code goes there.
    InsertAtCursor(StyleCodeOf(button->style).code);
    m_txtNickName.SetFocus();
}

void Form1::Label_Click(int index)
{
    if (index >= 0 && index < static_cast<int>(kColourCodes.size()))
        InsertAtCursor(kColourCodes[static_cast<size_t>(index)].code);
}

void Form1::Image1_Click(short index)
{
    if (m_icons.emoticonsEnabled() == VARIANT_FALSE)
        return;
    if (const wchar_t* shortcut = EmoticonShortcut(index))
        InsertAtCursor(shortcut);
}

void Form1::txtNickName_InsertCode(const std::wstring& code)
{
    InsertAtCursor(code);
    m_txtNickName.SetFocus();
}

// The menu's changes to a stretch: one step, the stretch selected; the whole text is replaced, as the edit
// control finds a place inside a long text far more slowly than its ends.
void Form1::txtNickName_ReplaceName(const std::wstring& name, DWORD selStart, DWORD selEnd)
{
    if (m_setRunning)
        return;
    m_txtNickName.Replace(Selection{0, -1}, name,
                          Selection{static_cast<int>(selStart), static_cast<int>(selEnd)});
    m_txtNickName.SetFocus();
}

void Form1::VScroll1_Change()
{
    m_icons.ScrollIcons(static_cast<short>(::GetScrollPos(VScroll1(), SB_CTL)));
    m_txtHidden.SetFocus();
}

void Form1::Label18_Click()
{
    if (m_setRunning)
        return;
    ShowMessage(AboutText(m_services.String(IDS_CREDIT)), kAboutTitle, MB_OK | MB_ICONINFORMATION);
}

int Form1::ShowMessage(const std::wstring& text, const std::wstring& title, UINT style)
{
    return m_services.messageBox ? m_services.messageBox(m_shown ? m_hwnd : nullptr, text, title, style)
                                 : IDOK;
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<Form1, &Form1::m_hwnd, &Form1::HandleMessage>(hwnd, message, wParam,
                                                                                lParam);
}

LRESULT Form1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE: return OnCreate();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_VSCROLL: return OnVScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MOUSEWHEEL:
        return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam),
                            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    // The tooltip's look and the style buttons' tips are made when the pointer first comes over the window
    // and over one of them: a window that opens under the pointer is not held up by tips nobody asked for.
    case WM_SETCURSOR:
        m_tipLook.Make(m_hwnd);
        m_styleTips.AddStyleButtonsUnder(reinterpret_cast<HWND>(wParam), m_hwnd, m_controls);
        break;
    case WM_DPICHANGED: return OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    case MonitorDpi::kGetDpiScaledSize:
        return OnGetDpiScaledSize(static_cast<int>(wParam), reinterpret_cast<SIZE*>(lParam));
    case kSetCallReturned: m_queuedPressesDropped = false; return 0;
    case WM_CLOSE: return OnClose();
    // The end of the session closes the window only where it would otherwise end inside Set's call.
    case WM_ENDSESSION: return wParam && m_setRunning ? OnClose() : 0;
    case WM_DESTROY: return OnDestroy();
    }
    // What a dialog answers; the credit line paints, takes its clicks and answers assistive technology as the
    // form's content.
    LRESULT result = 0;
    if (m_dialog.Handle(m_hwnd, message, wParam, kCmdSetId, result) ||
        HostContent(m_content, m_hwnd, message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT Form1::OnCreate()
{
    m_content = &m_label18;
    // Everything is laid out at the DPI of the monitor the system put the window on.
    if (!LayOut(m_services.dpiOf(m_hwnd)))
        return -1;
    AppendSystemMenuItem(m_hwnd, kAboutCommand, m_services.String(IDS_ABOUT_COMMAND).c_str());
    return 0;
}

// Every place, size and font at a DPI, from the same tables, at creation and on a change of DPI: the controls
// (made the first time, placed again after), the palettes, the name field's menu, the credit line, the
// preview and the tooltip's look. The new fonts are given to everything before the old ones go.
bool Form1::LayOut(int dpi)
{
    m_dpi = dpi;
    ControlFonts fonts = ControlFonts::Make(dpi);
    m_colours.SetDpi(dpi);
    m_icons.SetDpi(dpi);
    m_nameMenu.SetDpi(dpi);
    if (m_controls.made())
        m_controls.Place(fonts, dpi);
    else if (!CreateControls(fonts))
        return false;
    m_label18.Place(m_hwnd, fonts.credit.get(), Label18TopLeft(dpi));
    if (m_preview)
        m_preview->SetPlace(PreviewPlace(dpi), PreviewFontHeight(dpi));
    else
        m_preview =
            std::make_unique<Preview>(m_hwnd, kPreviewId, PreviewPlace(dpi), kHistoryNameFace,
                                      PreviewFontHeight(dpi), [this](int k) { return m_icons.Picture(k); });
    m_tipLook.SetDpi(m_hwnd, dpi);
    m_fonts = std::move(fonts);
    return true;
}

// The window moved to a monitor of another DPI, or the scale changed: everything is laid out again at the new
// DPI, at the place the system suggests and the outer size from the string table. The pictures keep their own
// size; the name, its caret and selection and the grid's row stay.
LRESULT Form1::OnDpiChanged(int dpi, const RECT* suggested)
{
    if (dpi <= 0 || !LayOut(dpi))
        return 0;
    TakeSuggestedPlace(m_hwnd, suggested, m_services.OuterSize(m_dpi));
    return 0;
}

// Asked before a change of DPI: the outer size at the new DPI, so that the place the system suggests has it.
LRESULT Form1::OnGetDpiScaledSize(int dpi, SIZE* size) const
{
    if (!size || dpi <= 0)
        return FALSE;
    *size = m_services.OuterSize(dpi);
    return TRUE;
}

// The wheel over the Emoticons frame moves the grid a row a notch, through the scroll bar as its arrows do:
// the same Change handling, the same edge rules and the same focus move.
LRESULT Form1::OnMouseWheel(int delta, POINT screen)
{
    const int notches = m_wheel.AddOver(fIcons(), VScroll1(), delta, screen);
    for (int i = 0; i < std::abs(notches); ++i)
        OnVScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, VScroll1());
    return 0;
}

// "About Vestrel…" in the system menu opens the about box of the credit line.
LRESULT Form1::OnSysCommand(WPARAM command, LPARAM lParam)
{
    if ((command & 0xFFF0) != kAboutCommand)
        return ::DefWindowProcW(m_hwnd, WM_SYSCOMMAND, command, lParam);
    Label18_Click();
    return 0;
}

// One loop creates every control in tab order, so the order of the windows is the tab order. The text fields
// are the name field and its scratch fields, which share its accessible name: what is typed there goes to it.
// (The buttons and the scroll bar are named where they are made; the frames answer for their content.)
bool Form1::CreateControls(const ControlFonts& fonts)
{
    if (!m_controls.Create(
            m_hwnd, fonts, m_dpi, [this](const MSG& mouse) { m_styleTips.Relay(mouse); },
            m_services.String(IDS_EMOTICON_ROWS_NAME)))
        return false;
    // A field without its rules would start silently wrong: it fails the start-up instead.
    if (!m_txtNickName.Attach(Control(kTxtNickNameId)) ||
        !m_txtHidden.Attach(Control(kTxtHiddenId), m_txtNickName.hwnd()) ||
        !m_txtHidden2.Attach(Control(kTxtHidden2Id), m_txtNickName.hwnd()))
        return false;
    const std::wstring nickname = m_services.String(IDS_NICKNAME_NAME);
    m_txtNickName.SetAccessibleName(nickname);
    m_txtHidden.SetAccessibleName(nickname);
    m_txtHidden2.SetAccessibleName(nickname);
    Frame::SetContent(fColour(), &m_colours);
    Frame::SetContent(fIcons(), &m_icons);
    m_icons.SetFrame(fIcons());
    return true;
}

// Enter and Escape reach the window as IDOK and IDCANCEL through the dialog manager; they do nothing here.
LRESULT Form1::OnCommand(int id, int code)
{
    if (id == kTxtNickNameId && code == EN_SETFOCUS)
        txtNickName_GotFocus();
    else if (id == kTxtNickNameId && code == EN_CHANGE)
        txtNickName_Change();
    else if (code == BN_CLICKED && (m_setRunning || (id == kCmdSetId && m_queuedPressesDropped)))
        return 0;
    else if (id == kCmdSetId && code == BN_CLICKED)
        cmdSet_Click();
    else if (FindStyleButton(id) && code == BN_CLICKED)
        StyleButton_Click(id);
    return 0;
}

LRESULT Form1::OnVScroll(WORD code, HWND control)
{
    if (!control || control != VScroll1())
        return 0;
    switch (TranslateScrollBar(control, code, EmoticonGrid::kScrollStep))
    {
    case ScrollBarEvent::Change: VScroll1_Change(); break;
    case ScrollBarEvent::Scroll: VScroll1_Scroll(); break;
    case ScrollBarEvent::End:
        // A click at either end changes nothing and raises no event; the bar still gives the focus away.
        if (::GetFocus() == control)
            m_txtHidden.SetFocus();
        break;
    case ScrollBarEvent::None: break;
    }
    return 0;
}

LRESULT Form1::OnClose()
{
    if (m_setRunning)
        m_closeAsked = true;
    else
        ::DestroyWindow(m_hwnd);
    return 0;
}

LRESULT Form1::OnDestroy()
{
    // The credit line and the tooltip's properties go before the window does.
    m_content = nullptr;
    m_tipLook.Clear(m_hwnd);
    m_sender.reset();
    if (m_services.closed)
        m_services.closed();
    return 0;
}

} // namespace vestrel
