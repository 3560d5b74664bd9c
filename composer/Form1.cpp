#include "Form1.h"

#include "access/AccessibleAnnotation.h"
#include "BusyCall.h"
#include "access/ContentAccessible.h"
#include "window/ControlFactory.h"
#include "Form1Texts.h"
#include "window/FormWindow.h"
#include "window/Frame.h"
#include "window/MonitorDpi.h"
#include "palettes/ScrollBarEvents.h"
#include "StartupFailure.h"
#include "window/Twips.h"
#include "WindowThunk.h"

#include <oleacc.h>
#include <windowsx.h>

#include <cstdlib>
#include <string>

namespace vestrel
{

namespace
{

constexpr const wchar_t* kNickCommand = L"/nick ";

std::wstring Reversed(const std::wstring& text)
{
    return std::wstring(text.rbegin(), text.rend());
}

// The places and sizes of what has no control row, at a DPI: Label18's top-left corner, the preview's place
// and its font's height.
POINT Label18TopLeft(int dpi)
{
    return POINT{Twips::ToPixelsX(kLabel18Left, dpi), Twips::ToPixelsY(kLabel18Top, dpi)};
}

RECT PreviewPlace(int dpi)
{
    return Twips::ToPixelsRect(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, dpi);
}

int PreviewFontHeight(int dpi)
{
    return -Twips::ToPixelsY(kPreviewFontHundredthsOfPoint / 5.0, dpi);
}

} // namespace

Form1::Form1(Form1Services services)
    : m_services(std::move(services)), m_colours([this](int index) { Label_Click(index); }),
      // The pictures start decoding before any control is made, so the decoding overlaps all the rest.
      m_icons(m_services.EmoticonsParent(), [this](short index) { Image1_Click(index); }),
      m_label18([this] { Label18_Click(); }),
      m_nameMenu(
          m_services.instance ? m_services.instance : ::GetModuleHandleW(nullptr),
          [this](const std::wstring& code) { txtNickName_InsertCode(code); },
          [this](const std::wstring& name, DWORD start, DWORD end) {
              txtNickName_ReplaceName(name, start, end);
          },
          [this](int k) { return m_icons.Picture(k); },
          [this] { return m_icons.emoticonsEnabled() != VARIANT_FALSE; }),
      m_txtNickName(
          kPlaceholder, m_nameMenu, [this](const std::wstring& code) { txtNickName_InsertCode(code); },
          [this] { return m_setRunning; })
{
    if (!m_services.instance)
        m_services.instance = ::GetModuleHandleW(nullptr);
    if (!m_services.dpiOf)
        m_services.dpiOf = MonitorDpi::OfWindow;
}

Form1::~Form1()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

bool Form1::Create()
{
    if (!RegisterFormClass(m_services.instance, kClassName, WindowProc, IDI_VESTREL))
        return false;
    // A fixed dialog border with a close box only; the load sequence sets the outer size.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The system places the window on the monitor it starts on, and the window is laid out at that monitor's
    // DPI. It is made at the outer size the load sequence gives it at the system's DPI, the DPI of the
    // monitor it most often starts on, so that setting the size there most often changes nothing: resizing a
    // window is far dearer than finding it already at its size.
    const SIZE outer = OuterSize(MonitorDpi::System());
    if (!::CreateWindowExW(exStyle, kClassName, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy,
                           nullptr, nullptr, m_services.instance, this))
        return false;
    return Form_Load();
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
    ::SetWindowTextW(m_hwnd, LoadResString(IDS_TITLE).c_str());
    m_txtNickName.SetText(LoadResString(IDS_PLACEHOLDER));
    ::SetWindowTextW(m_fFS, LoadResString(IDS_FONT_STYLES).c_str());
    for (const StyleButton& button : kStyleButtons)
        ::SetWindowTextW(Control(button.id), LoadResString(static_cast<UINT>(button.captionId)).c_str());
    ::SetWindowTextW(m_fColour, LoadResString(IDS_COLOURS).c_str());
    ::SetWindowTextW(m_cmdSet, LoadResString(IDS_SET).c_str());
    SetOuterHeight(m_hwnd, OuterTwips(SB_VERT), m_dpi);
    SetOuterWidth(m_hwnd, OuterTwips(SB_HORZ), m_dpi);
    ::SetWindowTextW(m_fIcons, LoadResString(IDS_EMOTICONS).c_str());
    m_label18.SetCaption(m_hwnd, LoadResString(IDS_CREDIT), m_fonts.credit.get(), Label18TopLeft(m_dpi));
    // The emoticon grid starts at its first row.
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
    ::EnableWindow(m_VScroll1, FALSE);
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
    // The handler owns the command and both flags; the sender only reads them.
    common::Bstr command(kNickCommand + text);
    BSTR commandText = command.get();
    VARIANT_BOOL bSend = VARIANT_TRUE;
    VARIANT_BOOL bKeepFocus = VARIANT_TRUE;
    HRESULT hr = E_OUTOFMEMORY;
    if (commandText)
    {
        // The call waits while another program types into the conversation window, up to a minute.
        BusyCall busy;
        m_setRunning = true;
        hr = m_sender->SendText(&commandText, &bSend, &bKeepFocus);
        m_setRunning = false;
    }
    // Nothing is destroyed while the call is on the stack: a close asked for meanwhile takes effect now.
    if (m_closeAsked)
    {
        ::DestroyWindow(m_hwnd);
        return;
    }
    // On a failure the name stays in the field, so the user can shorten it and press Set again.
    if (FAILED(hr))
        ShowMessage(SendFailureText(hr), kErrorTitle, MB_OK | MB_ICONSTOP);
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
            m_txtHidden2.SetText(Reversed(text));
            m_txtHidden2.SetText(Reversed(m_txtHidden2.Text()));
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

// The menu's changes to a stretch of the name: one step that Ctrl+Z takes back, the changed stretch selected.
void Form1::txtNickName_ReplaceName(const std::wstring& name, DWORD selStart, DWORD selEnd)
{
    if (m_setRunning)
        return;
    m_txtNickName.Replace(name, Selection{static_cast<int>(selStart), static_cast<int>(selEnd)});
    m_txtNickName.SetFocus();
}

void Form1::VScroll1_Change()
{
    m_icons.ScrollIcons(static_cast<short>(::GetScrollPos(m_VScroll1, SB_CTL)));
    m_txtHidden.SetFocus();
}

void Form1::Label18_Click()
{
    if (m_setRunning)
        return;
    ShowMessage(AboutText(LoadResString(IDS_CREDIT)), kAboutTitle, MB_OK | MB_ICONINFORMATION);
}

int Form1::ShowMessage(const std::wstring& text, const std::wstring& title, UINT style)
{
    if (!m_services.messageBox)
        return IDOK;
    return m_services.messageBox(m_shown ? m_hwnd : nullptr, text, title, style);
}

std::wstring Form1::LoadResString(UINT id) const
{
    return LoadStringResource(m_services.instance, id);
}

double Form1::OuterTwips(int side) const
{
    return std::wcstof(LoadResString(side == SB_VERT ? IDS_OUTER_HEIGHT : IDS_OUTER_WIDTH).c_str(), nullptr);
}

SIZE Form1::OuterSize(int dpi) const
{
    return SIZE{Twips::ToPixelsX(OuterTwips(SB_HORZ), dpi), Twips::ToPixelsY(OuterTwips(SB_VERT), dpi)};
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
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE: m_dialog.OnActivate(m_hwnd, LOWORD(wParam)); return 0;
    case WM_SETFOCUS: m_dialog.Restore(); return 0;
    // Label1 and the frames take the new system colours at their next paint.
    case WM_SYSCOLORCHANGE: return DialogBehaviour::OnSysColorChange(m_hwnd);
    case DM_GETDEFID: return DialogBehaviour::DefaultId(m_hwnd, kCmdSetId);
    case WM_MOUSEWHEEL:
        return OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam),
                            POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SYSCOMMAND: return OnSysCommand(wParam, lParam);
    case WM_SETCURSOR: AddStyleTips(); break;
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(m_hwnd, &client);
        m_label18.Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_LBUTTONDOWN:
        m_label18.Mouse(MSG{m_hwnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}});
        return 0;
    case WM_GETOBJECT: return AnswerGetObject(m_hwnd, wParam, lParam);
    case kDefaultActionMessage: return RunDefaultAction(m_hwnd, wParam);
    case WM_DPICHANGED: return OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    case MonitorDpi::kGetDpiScaledSize:
        return OnGetDpiScaledSize(static_cast<int>(wParam), reinterpret_cast<SIZE*>(lParam));
    case WM_CLOSE: return OnClose();
    case WM_ENDSESSION:
        if (wParam && m_setRunning)
            m_closeAsked = true;
        return 0;
    case WM_DESTROY: return OnDestroy();
    }
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT Form1::OnCreate()
{
    m_white.reset(::CreateSolidBrush(RGB(255, 255, 255)));
    WindowlessContent::Attach(m_hwnd, &m_label18);
    // Everything is laid out at the DPI of the monitor the system put the window on.
    m_dpi = m_services.dpiOf(m_hwnd);
    m_fonts = ControlFonts::Make(m_dpi);
    m_colours.SetDpi(m_dpi);
    m_icons.SetDpi(m_dpi);
    m_nameMenu.SetDpi(m_dpi);
    if (!CreateControls())
        return -1;
    AnnotateControls();
    m_preview =
        std::make_unique<Preview>(m_hwnd, kPreviewId, PreviewPlace(m_dpi), kPreviewFontFace,
                                  PreviewFontHeight(m_dpi), [this](int k) { return m_icons.Picture(k); });
    AppendSystemMenuItem(m_hwnd, kAboutCommand, L"About Vestrel\u2026");
    return 0;
}

// What assistive technology reads of the controls beyond their windows: the name field's name, which the
// unseen fields share (what is typed there goes to it) with the state that they lie off the screen; the
// style buttons named as their tooltips name them. (The frames answer for themselves, as groupings named by
// their captions.)
void Form1::AnnotateControls()
{
    const std::wstring nickname = LoadResString(IDS_NICKNAME_NAME);
    m_txtNickName.SetAccessibleName(nickname);
    m_txtHidden.SetAccessibleName(nickname);
    m_txtHidden2.SetAccessibleName(nickname);
    for (const StyleButton& button : kStyleButtons)
        Annotate(Control(button.id),
                 Annotation{StyleCodeOf(button.style).name, false, ROLE_SYSTEM_PUSHBUTTON});
}

// The window moved to a monitor of another DPI, or the user changed the scale: every place, size and font is
// made again at the new DPI from the same tables, and the window takes the place the system suggests at its
// outer size from the string table; the name field's menu is made again when it next opens. The pictures keep
// their own size; the name, its caret and selection and the grid's row stay.
LRESULT Form1::OnDpiChanged(int dpi, const RECT* suggested)
{
    if (dpi <= 0)
        return 0;
    m_dpi = dpi;
    // The new fonts are given to everything before the old ones go.
    ControlFonts fonts = ControlFonts::Make(m_dpi);
    for (const ControlRow& row : kControls)
        PlaceControl(row, Control(row.id), fonts, m_dpi);
    m_colours.SetDpi(m_dpi);
    m_icons.SetDpi(m_dpi);
    m_nameMenu.SetDpi(m_dpi);
    m_label18.SetCaption(m_hwnd, LoadResString(IDS_CREDIT), fonts.credit.get(), Label18TopLeft(m_dpi));
    if (m_preview)
        m_preview->SetPlace(PreviewPlace(m_dpi), PreviewFontHeight(m_dpi));
    m_fonts = std::move(fonts);
    if (m_tooltipFont)
        SetTooltipDpi();
    const SIZE outer = OuterSize(m_dpi);
    RECT place{};
    if (suggested)
        place = *suggested;
    else
        ::GetWindowRect(m_hwnd, &place);
    ::SetWindowPos(m_hwnd, nullptr, place.left, place.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return 0;
}

// Asked before a change of DPI, the window names its outer size at the new DPI, so the place the system then
// suggests already has it.
LRESULT Form1::OnGetDpiScaledSize(int dpi, SIZE* size) const
{
    if (!size || dpi <= 0)
        return FALSE;
    *size = OuterSize(dpi);
    return TRUE;
}

// The tooltip that the window's tips share takes the font the system gives tooltips at the window's DPI and
// wraps at its width. Reading the system's metrics is left out of the start-up: no tip shows before the
// pointer first comes over the window.
void Form1::SetTooltipDpi()
{
    const LOGFONTW font = MonitorDpi::TooltipFont(m_dpi);
    common::UniqueFont made(::CreateFontIndirectW(&font));
    SetTooltipLook(m_hwnd, made.get(), Twips::ToPixelsX(kTipWrapWidth, m_dpi));
    // The tooltip has the new font before the old one goes.
    m_tooltipFont = std::move(made);
}

// The style buttons' tooltip ("Bold  (!FB)") and the tooltip's look, made when the pointer first comes over
// the window.
void Form1::AddStyleTips()
{
    if (!m_tooltipFont)
        SetTooltipDpi();
    if (m_styleTips.hwnd())
        return;
    for (const StyleButton& button : kStyleButtons)
    {
        const StyleCode& style = StyleCodeOf(button.style);
        m_styleTips.Add(m_hwnd, Control(button.id), TipText(style.name, style.code));
    }
}

// The wheel over the Emoticons frame moves the grid a row a notch, through the scroll bar as its arrows do:
// the same Change handling, the same edge rules and the same focus move. Nothing moves a disabled bar.
LRESULT Form1::OnMouseWheel(int delta, POINT screen)
{
    RECT frame{};
    ::GetWindowRect(m_fIcons, &frame);
    if (!::PtInRect(&frame, screen) || !::IsWindowEnabled(m_VScroll1))
        return 0;
    const int notches = m_wheel.Add(delta);
    for (int i = 0; i < std::abs(notches); ++i)
        OnVScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, m_VScroll1);
    return 0;
}

// "About Vestrel…" in the system menu opens the about box of the credit line.
LRESULT Form1::OnSysCommand(WPARAM command, LPARAM lParam)
{
    if ((command & 0xFFF0) == kAboutCommand)
    {
        Label18_Click();
        return 0;
    }
    return ::DefWindowProcW(m_hwnd, WM_SYSCOMMAND, command, lParam);
}

HWND Form1::ContainerWindow(Container container) const
{
    switch (container)
    {
    case Container::Form1: return m_hwnd;
    case Container::fFS: return m_fFS;
    case Container::fColour: return m_fColour;
    case Container::fIcons: return m_fIcons;
    }
    return m_hwnd;
}

// A control with a window of its own, on the form or in one of its frames.
HWND Form1::Control(int id) const
{
    for (HWND parent : {m_hwnd, m_fFS, m_fColour, m_fIcons})
        if (HWND found = parent ? ::GetDlgItem(parent, id) : nullptr)
            return found;
    return nullptr;
}

// One loop creates every control in tab order, so the order of the windows is the tab order. The frames get
// the windowless content they hold.
bool Form1::CreateControls()
{
    for (const ControlRow& row : kControls)
        if (!CreateControl(row))
            return false;
    // Text, keys and menus aimed at an unseen scratch field go to the name field.
    m_txtHidden.Attach(Control(kTxtHiddenId), m_txtNickName.hwnd());
    m_txtHidden2.Attach(Control(kTxtHidden2Id), m_txtNickName.hwnd());
    Frame::SetContent(m_fColour, &m_colours);
    Frame::SetContent(m_fIcons, &m_icons);
    m_icons.SetFrame(m_fIcons);
    return true;
}

HWND Form1::CreateControl(const ControlRow& row)
{
    HWND hwnd = vestrel::CreateControl(row, ContainerWindow(row.container), m_fonts, m_dpi);
    switch (row.id)
    {
    case kTxtNickNameId: m_txtNickName.Attach(hwnd); break;
    case kFFSId: m_fFS = hwnd; break;
    case kFColourId: m_fColour = hwnd; break;
    case kFIconsId: m_fIcons = hwnd; break;
    case kCmdSetId: m_cmdSet = hwnd; break;
    case kVScroll1Id: m_VScroll1 = hwnd; break;
    default: break;
    }
    return hwnd;
}

// Enter and Escape reach the window as IDOK and IDCANCEL through the dialog manager; they do nothing here.
LRESULT Form1::OnCommand(int id, int code)
{
    if (id == kTxtNickNameId && code == EN_SETFOCUS)
        txtNickName_GotFocus();
    else if (id == kTxtNickNameId && code == EN_CHANGE)
        txtNickName_Change();
    else if (code == BN_CLICKED && m_setRunning)
        return 0;
    else if (id == kCmdSetId && code == BN_CLICKED)
        cmdSet_Click();
    else if (FindStyleButton(id) && code == BN_CLICKED)
        StyleButton_Click(id);
    return 0;
}

// The form's own paint draws Label18.
LRESULT Form1::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    m_label18.Paint(paint.dc(), paint.area());
    return 0;
}

LRESULT Form1::OnVScroll(WORD code, HWND control)
{
    if (!control || control != m_VScroll1)
        return 0;
    switch (TranslateScrollBar(m_VScroll1, code, EmoticonGrid::kScrollStep))
    {
    case ScrollBarEvent::Change: VScroll1_Change(); break;
    case ScrollBarEvent::Scroll: VScroll1_Scroll(); break;
    case ScrollBarEvent::End:
        // A click at either end changes nothing and raises no event; the bar still gives the focus away.
        if (::GetFocus() == m_VScroll1)
            m_txtHidden.SetFocus();
        break;
    case ScrollBarEvent::None: break;
    }
    return 0;
}

// The controls on the form stand on its white; the frames answer for their own.
LRESULT Form1::OnCtlColor(UINT message, HDC dc, HWND control)
{
    if (message == WM_CTLCOLORBTN)
        return reinterpret_cast<LRESULT>(m_white.get());
    return ::DefWindowProcW(m_hwnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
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
    // The credit line's and the tooltip's properties go before the window does.
    WindowlessContent::Attach(m_hwnd, nullptr);
    SetTooltipLook(m_hwnd, nullptr, 0);
    m_sender.reset();
    if (m_services.closed)
        m_services.closed();
    return 0;
}

} // namespace vestrel
