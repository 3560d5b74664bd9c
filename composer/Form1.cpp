#include "Form1.h"

#include "Errors.h"
#include "Frame.h"
#include "WindowThunk.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace vestrel
{

namespace
{

// What SendText returns for a text beyond its length limit: the automation overflow error.
constexpr HRESULT kOverflowError = static_cast<HRESULT>(0x800A0006);

constexpr const wchar_t* kErrorTitle = L"Error:";
constexpr const wchar_t* kAboutTitle = L"About:";
constexpr const wchar_t* kBlankName = L"Your nickname cannot be blank.";
constexpr const wchar_t* kNickCommand = L"/nick ";

// Fonts are given in points; a point is 20 twips.
constexpr int kTwipsPerPoint = 20;
// The controls without a font of their own use the dialog font at 8 points.
constexpr const wchar_t* kDefaultFontFace = L"MS Shell Dlg";
constexpr int kDefaultFontHundredthsOfPoint = 800;

common::UniqueFont MakeFont(const wchar_t* face, int hundredthsOfPoint, int weight = FW_NORMAL,
                            bool italic = false, bool underline = false, bool strikeOut = false)
{
    LOGFONTW font{};
    font.lfHeight = -Twips::ToPixelsY(hundredthsOfPoint * kTwipsPerPoint / 100.0);
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    wcsncpy_s(font.lfFaceName, face, _TRUNCATE);
    return common::UniqueFont(::CreateFontIndirectW(&font));
}

std::wstring Reversed(const std::wstring& text)
{
    return std::wstring(text.rbegin(), text.rend());
}

std::wstring Hex(HRESULT hr)
{
    wchar_t number[16];
    std::swprintf(number, 16, L"0x%08X", static_cast<unsigned>(hr));
    return number;
}

// "0x80040154: Class not registered", or the number alone when the system has no description.
std::wstring NumberAndDescription(HRESULT hr)
{
    const std::wstring description = common::DescribeHresult(hr);
    return description.empty() ? Hex(hr) : Hex(hr) + L": " + description;
}

const StyleButton* FindStyleButton(int id)
{
    for (const StyleButton& button : kStyleButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

const Swatch* FindSwatch(int id)
{
    const int index = id - kLabel1Id;
    return index >= 0 && index < static_cast<int>(kSwatches.size()) ? &kSwatches[static_cast<size_t>(index)]
                                                                    : nullptr;
}

bool IsFrame(HWND hwnd)
{
    wchar_t name[32] = {};
    return hwnd && ::GetClassNameW(hwnd, name, 32) && std::wcscmp(name, Frame::kClassName) == 0;
}

BOOL CALLBACK TellSysColorChange(HWND child, LPARAM)
{
    ::SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

} // namespace

std::wstring AboutText(const std::wstring& credit)
{
    const std::wstring stars(37, L'*');
    const std::wstring lines[] = {stars, stars, L"*", L"*" + std::wstring(16, L' ') + credit,
                                  L"*",  stars, stars};
    std::wstring text;
    for (const std::wstring& line : lines)
    {
        if (!text.empty())
            text += L"\r\n";
        text += line;
    }
    return text;
}

std::wstring SendFailureText(HRESULT hr)
{
    if (hr == kOverflowError)
        return L"The nickname is too long to be set.\r\nA nickname can have at most 32,761 characters.";
    return L"The nickname could not be set.\r\nError " + NumberAndDescription(hr);
}

std::wstring SenderCreationFailureText(HRESULT hr)
{
    return L"The conversation sender could not be created, so Vestrel cannot start.\r\nError " +
           NumberAndDescription(hr);
}

Form1Services Form1Services::Shipped(HINSTANCE instance)
{
    Form1Services services;
    services.instance = instance;
    services.createSender = [](_Class1** created) {
        return ::CoCreateInstance(CLSID_Class1, nullptr, CLSCTX_INPROC_SERVER, IID__Class1,
                                  reinterpret_cast<void**>(created));
    };
    services.messageBox = [](HWND owner, const std::wstring& text, const std::wstring& title, UINT style) {
        return ::MessageBoxW(owner, text.c_str(), title.c_str(), style);
    };
    services.closed = [] { ::PostQuitMessage(0); };
    return services;
}

Form1::Form1(Form1Services services) : m_services(std::move(services))
{
    if (!m_services.instance)
        m_services.instance = ::GetModuleHandleW(nullptr);
}

Form1::~Form1()
{
    if (m_hwnd)
        ::DestroyWindow(m_hwnd);
}

bool Form1::Create()
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!::GetClassInfoExW(m_services.instance, kClassName, &existing))
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = m_services.instance;
        wc.hIcon = static_cast<HICON>(::LoadImageW(m_services.instance, MAKEINTRESOURCEW(IDI_VESTREL),
                                                   IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                                   ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        wc.hIconSm = static_cast<HICON>(::LoadImageW(m_services.instance, MAKEINTRESOURCEW(IDI_VESTREL),
                                                     IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                     ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // The form's background is white whatever the colour scheme.
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kClassName;
        if (!::RegisterClassExW(&wc))
            return false;
    }

    // A fixed dialog border with a close box only; the load sequence sets the outer size.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The window is made at the outer size the load sequence will give it, so that setting the size there
    // changes nothing: resizing a window is far dearer than finding it already at its size.
    const int width = Twips::ToPixelsX(std::wcstof(LoadResString(IDS_OUTER_WIDTH).c_str(), nullptr));
    const int height = Twips::ToPixelsY(std::wcstof(LoadResString(IDS_OUTER_HEIGHT).c_str(), nullptr));
    if (!::CreateWindowExW(exStyle, kClassName, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, width, height,
                           nullptr, nullptr, m_services.instance, this))
        return false;
    return Form_Load();
}

void Form1::Show()
{
    RECT outer{};
    ::GetWindowRect(m_hwnd, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    ::SetWindowPos(m_hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_shown = true;
    m_lastFocus = m_txtHidden.hwnd();
    ::ShowWindow(m_hwnd, SW_SHOW);
    ::UpdateWindow(m_hwnd);
    // The lowest tab index: the unseen field, so the placeholder stays until the user reaches the name field.
    m_txtHidden.SetFocus();
}

bool Form1::Form_Load()
{
    // The sender comes first; without it the program cannot do its one job and ends here.
    HRESULT hr = m_services.createSender ? m_services.createSender(sender.put()) : E_NOTIMPL;
    if (SUCCEEDED(hr) && !sender)
        hr = E_NOINTERFACE;
    if (FAILED(hr))
    {
        ShowMessage(SenderCreationFailureText(hr), kErrorTitle, MB_OK | MB_ICONSTOP);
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
    SetOuterHeight(std::wcstof(LoadResString(IDS_OUTER_HEIGHT).c_str(), nullptr));
    SetOuterWidth(std::wcstof(LoadResString(IDS_OUTER_WIDTH).c_str(), nullptr));
    ::SetWindowTextW(m_fIcons, LoadResString(IDS_EMOTICONS).c_str());
    m_label18Caption = LoadResString(IDS_CREDIT);
    AutoSizeLabel18();
    // The emoticon grid starts at its first row.
    currentRow = 1;
    // The pictures; a failure there is reported and the window opens all the same.
    LoadEmoticons();
    return true;
}

// The outer size is what is fixed: a taller title bar or wider border leaves a smaller client area.
void Form1::SetOuterHeight(double twips)
{
    RECT outer{};
    ::GetWindowRect(m_hwnd, &outer);
    if (outer.bottom - outer.top == Twips::ToPixelsY(twips))
        return;
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left, Twips::ToPixelsY(twips),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::SetOuterWidth(double twips)
{
    RECT outer{};
    ::GetWindowRect(m_hwnd, &outer);
    if (outer.right - outer.left == Twips::ToPixelsX(twips))
        return;
    ::SetWindowPos(m_hwnd, nullptr, 0, 0, Twips::ToPixelsX(twips), outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The credit label takes the size of its text; its left edge stays where it is.
void Form1::AutoSizeLabel18()
{
    RECT place{};
    for (const ControlRow& row : kControls)
        if (row.id == kLabel18Id)
            place = PixelRect(row.left, row.top, row.width, row.height);
    common::WindowDc screen(m_hwnd);
    common::SelectScope keep(screen.get(), m_creditFont.get());
    SIZE extent{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.get(), &metrics);
    ::GetTextExtentPoint32W(screen.get(), m_label18Caption.c_str(), static_cast<int>(m_label18Caption.size()),
                            &extent);
    ::InvalidateRect(m_hwnd, &m_label18Rect, TRUE);
    m_label18Rect = RECT{place.left, place.top, place.left + extent.cx, place.top + metrics.tmHeight};
    ::InvalidateRect(m_hwnd, &m_label18Rect, TRUE);
}

void Form1::cmdSet_Click()
{
    const std::wstring text = m_txtNickName.Text();
    if (text == kPlaceholder || text.empty())
    {
        ShowMessage(kBlankName, kErrorTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!sender)
        return;
    // The handler owns the command and both flags; the sender only reads them.
    common::Bstr command(kNickCommand + text);
    if (!command.get())
    {
        ReportSendFailure(E_OUTOFMEMORY);
        return;
    }
    BSTR commandText = command.get();
    VARIANT_BOOL bSend = VARIANT_TRUE;
    VARIANT_BOOL bKeepFocus = VARIANT_TRUE;
    const HRESULT hr = sender->SendText(&commandText, &bSend, &bKeepFocus);
    if (FAILED(hr))
        ReportSendFailure(hr);
}

// The name stays in the field, so the user can shorten it and press Set again.
void Form1::ReportSendFailure(HRESULT hr)
{
    ShowMessage(SendFailureText(hr), kErrorTitle, MB_OK | MB_ICONSTOP);
}

void Form1::txtNickName_GotFocus()
{
    if (m_txtNickName.Text() == kPlaceholder)
        m_txtNickName.SetText(L"");
}

void Form1::InsertAtCursor(const std::wstring& code)
{
    cursorPos = m_txtNickName.SelStart();
    std::wstring newText;
    if (cursorPos == 0)
        newText = code + m_txtNickName.Text();
    else
    {
        const std::wstring text = m_txtNickName.Text();
        const std::int32_t length = static_cast<std::int32_t>(text.size());
        if (cursorPos == length)
            newText = text + code;
        else
        {
            // Assigning through a scratch field cuts the text at its maximum length; that is how the head is
            // taken, and the tail is the head of the reversed text, turned round again.
            m_txtHidden.SetMaxLength(cursorPos);
            m_txtHidden.SetText(text);
            m_txtHidden2.SetMaxLength(length - cursorPos);
            m_txtHidden2.SetText(Reversed(text));
            m_txtHidden2.SetText(Reversed(m_txtHidden2.Text()));
            newText = m_txtHidden.Text() + code + m_txtHidden2.Text();
        }
    }
    m_txtNickName.SetText(newText);
    m_txtNickName.SetSelStart(cursorPos + static_cast<std::int32_t>(code.size()));
}

void Form1::StyleButton_Click(int id)
{
    const StyleButton* button = FindStyleButton(id);
    if (!button)
        return;
    // The click moved the focus to the button; the name field still holds its caret, and the code goes there.
    InsertAtCursor(button->code);
    m_txtNickName.SetFocus();
}

void Form1::Swatch_Click(int id)
{
    if (const Swatch* swatch = FindSwatch(id))
        InsertAtCursor(swatch->code);
}

void Form1::Label18_Click()
{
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
    const wchar_t* text = nullptr;
    const int length = ::LoadStringW(m_services.instance, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return common::ForwardMessage<Form1, &Form1::m_hwnd, &Form1::HandleMessage>(hwnd, message, wParam,
                                                                                lParam);
}

LRESULT Form1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT image1StateMessage = ::RegisterWindowMessageW(kImage1StateMessage);
    if (message == image1StateMessage)
        return Image1State(static_cast<int>(wParam));
    static const UINT label18TextMessage = ::RegisterWindowMessageW(kLabel18TextMessage);
    if (message == label18TextMessage)
        return wParam < m_label18Caption.size() ? static_cast<LRESULT>(m_label18Caption[wParam]) : -1;
    static const UINT labelRectMessage = ::RegisterWindowMessageW(kLabelRectMessage);
    if (message == labelRectMessage)
    {
        const RECT place = wParam == kLabel18Id ? m_label18Rect : SwatchRect(static_cast<int>(wParam));
        return lParam == 0 ? MAKELONG(place.left, place.top) : MAKELONG(place.right, place.bottom);
    }
    switch (message)
    {
    case WM_CREATE: return OnCreate();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL: return OnVScroll(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE: return OnActivate(LOWORD(wParam));
    case WM_SETFOCUS: return OnSetFocus();
    case WM_SYSCOLORCHANGE: return OnSysColorChange();
    case DM_GETDEFID: return OnGetDefId();
    case Frame::kPaintContent:
        return OnPaintContent(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case Frame::kMouseContent:
        return OnMouseContent(*reinterpret_cast<const MSG*>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: PaintLabel18(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_LBUTTONDOWN: return OnLButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_DESTROY: return OnDestroy();
    }
    return ::DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT Form1::OnCreate()
{
    m_white.reset(::CreateSolidBrush(RGB(255, 255, 255)));
    for (size_t i = 0; i < kSwatches.size(); ++i)
        if (!kSwatches[i].systemWindowColour)
            m_swatchBrushes[i].reset(::CreateSolidBrush(kSwatches[i].colour));
    CreateFonts();
    return CreateControls() ? 0 : -1;
}

void Form1::CreateFonts()
{
    m_defaultFont = MakeFont(kDefaultFontFace, kDefaultFontHundredthsOfPoint);
    for (size_t i = 0; i < kStyleButtons.size(); ++i)
    {
        const StyleButton& button = kStyleButtons[i];
        m_styleFonts[i] = MakeFont(kStyleFontFace, kStyleFontHundredthsOfPoint, button.weight, button.italic,
                                   button.underline, button.strikeOut);
    }
    m_creditFont = MakeFont(kCreditFontFace, kCreditFontHundredthsOfPoint);
}

RECT Form1::PixelRect(int left, int top, int width, int height) const
{
    const int x = Twips::ToPixelsX(left);
    const int y = Twips::ToPixelsY(top);
    return RECT{x, y, x + Twips::ToPixelsX(width), y + Twips::ToPixelsY(height)};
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

HWND Form1::ContainerOf(int id) const
{
    for (const ControlRow& row : kControls)
        if (row.id == id)
            return ContainerWindow(row.container);
    return m_hwnd;
}

// The emoticon images come first: they have no windows, and their pictures start decoding on a worker at
// once, so the decoding overlaps all the rest. Then one loop creates every control in tab order, so the
// order of the windows is the tab order. The swatches are lightweight labels that fColour draws and
// hit-tests (PaintSwatches, SwatchAt), and Label18 one that the form draws itself (OnPaint): they get no
// window.
bool Form1::CreateControls()
{
    CreateImage1();
    for (const ControlRow& row : kControls)
        if (row.kind != ControlKind::Swatch && row.kind != ControlKind::AutoLabel && !CreateControl(row))
            return false;
    return true;
}

HWND Form1::CreateControl(const ControlRow& row)
{
    HWND parent = ContainerWindow(row.container);
    const RECT place = PixelRect(row.left, row.top, row.width, row.height);
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id));
    auto child = [&](const wchar_t* className, DWORD style, HFONT font) {
        HWND hwnd = ::CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                      place.right - place.left, place.bottom - place.top, parent, menu,
                                      m_services.instance, nullptr);
        if (hwnd && font)
            ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return hwnd;
    };

    HWND hwnd = nullptr;
    switch (row.kind)
    {
    case ControlKind::TextField: {
        hwnd = TextField::Create(parent, row.id, place, m_defaultFont.get());
        TextField field(hwnd);
        if (row.id == kTxtNickNameId)
            m_txtNickName = field;
        else if (row.id == kTxtHiddenId)
            m_txtHidden = field;
        else
            m_txtHidden2 = field;
        break;
    }
    case ControlKind::Frame:
        hwnd = Frame::Create(parent, row.id, place, m_defaultFont.get());
        (row.id == kFFSId ? m_fFS : row.id == kFColourId ? m_fColour : m_fIcons) = hwnd;
        break;
    case ControlKind::Button: {
        const StyleButton* style = FindStyleButton(row.id);
        const HFONT font = style ? m_styleFonts[static_cast<size_t>(style - kStyleButtons.data())].get()
                                 : m_defaultFont.get();
        hwnd = child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, font);
        if (row.id == kCmdSetId)
            m_cmdSet = hwnd;
        break;
    }
    case ControlKind::Swatch: break; // no window: see CreateControls
    case ControlKind::ScrollBar: {
        hwnd = child(L"SCROLLBAR", WS_TABSTOP | SBS_VERT, nullptr);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nMin = kVScroll1Minimum;
        info.nMax = kVScroll1Maximum;
        info.nPos = kVScroll1Minimum;
        ::SetScrollInfo(hwnd, SB_CTL, &info, FALSE);
        m_VScroll1 = hwnd;
        break;
    }
    case ControlKind::AutoLabel: break; // no window: see CreateControls
    }
    return hwnd;
}

LRESULT Form1::OnCommand(int id, int code, HWND /*control*/)
{
    if (id == kTxtNickNameId)
    {
        if (code == EN_SETFOCUS)
            txtNickName_GotFocus();
        return 0;
    }
    if (id == kCmdSetId)
    {
        if (code == BN_CLICKED)
            cmdSet_Click();
        return 0;
    }
    if (FindStyleButton(id))
    {
        if (code == BN_CLICKED)
            StyleButton_Click(id);
        return 0;
    }
    // Enter and Escape reach the window as IDOK and IDCANCEL through the dialog manager; they do nothing
    // here.
    return 0;
}

// The frames draw the lightweight controls they hold through the form, and pass their clicks on.
LRESULT Form1::OnPaintContent(HDC dc, HWND frame)
{
    if (frame && frame == m_fIcons)
        PaintImage1(dc);
    else if (frame && frame == m_fColour)
        PaintSwatches(dc);
    return 0;
}

LRESULT Form1::OnMouseContent(const MSG& mouse, HWND frame)
{
    if (frame && frame == m_fIcons)
        Image1_Mouse(mouse);
    // A label reports the press of the button; a quick second click is a click all the same.
    else if (frame && frame == m_fColour &&
             (mouse.message == WM_LBUTTONDOWN || mouse.message == WM_LBUTTONDBLCLK))
    {
        if (const int id = SwatchAt(POINT{GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam)}))
            Swatch_Click(id);
    }
    return 0;
}

// The form's own paint draws Label18: its text on white, from its top-left corner, in the credit font and
// the system's button-text colour, as a label with a transparent background on the white form shows it.
LRESULT Form1::OnPaint()
{
    common::PaintScope paint(m_hwnd);
    RECT overlap{};
    if (::IntersectRect(&overlap, &m_label18Rect, &paint.area()))
        PaintLabel18(paint.dc());
    return 0;
}

void Form1::PaintLabel18(HDC dc)
{
    if (m_label18Caption.empty())
        return;
    RECT place = m_label18Rect;
    ::FillRect(dc, &place, m_white.get());
    common::SelectScope keep(dc, m_creditFont.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextW(dc, m_label18Caption.c_str(), static_cast<int>(m_label18Caption.size()), &place,
                DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX);
}

// A label reports the press of the button, as Label18 did when it was a window of its own.
LRESULT Form1::OnLButtonDown(POINT at)
{
    if (::PtInRect(&m_label18Rect, at))
        Label18_Click();
    return 0;
}

RECT Form1::SwatchRect(int id) const
{
    if (!FindSwatch(id))
        return RECT{};
    for (const ControlRow& row : kControls)
        if (row.id == id)
            return PixelRect(row.left, row.top, row.width, row.height);
    return RECT{};
}

// Where neighbours overlap on their shared border line, the later of the table lies on top, as the later of
// two sibling windows would.
int Form1::SwatchAt(POINT at) const
{
    for (auto row = kControls.rbegin(); row != kControls.rend(); ++row)
    {
        if (row->kind != ControlKind::Swatch)
            continue;
        const RECT place = SwatchRect(row->id);
        if (::PtInRect(&place, at))
            return row->id;
    }
    return 0;
}

// Each swatch: a single-line border in the system's window-frame colour around its colour; Label1 shows the
// system window colour, read now so it follows the colour scheme.
void Form1::PaintSwatches(HDC dc)
{
    for (const ControlRow& row : kControls)
    {
        const Swatch* swatch = row.kind == ControlKind::Swatch ? FindSwatch(row.id) : nullptr;
        if (!swatch)
            continue;
        const size_t index = static_cast<size_t>(swatch - kSwatches.data());
        RECT place = SwatchRect(row.id);
        ::FrameRect(dc, &place, ::GetSysColorBrush(COLOR_WINDOWFRAME));
        ::InflateRect(&place, -1, -1);
        ::FillRect(dc, &place,
                   swatch->systemWindowColour ? ::GetSysColorBrush(COLOR_WINDOW)
                                              : m_swatchBrushes[index].get());
    }
}

LRESULT Form1::OnVScroll(WORD code, HWND control)
{
    if (control && control == m_VScroll1)
        VScroll1_Message(code);
    return 0;
}

LRESULT Form1::OnCtlColor(UINT message, HDC dc, HWND control)
{
    if (message == WM_CTLCOLORSTATIC)
    {
    }
    // Whatever sits in a frame stands on the frame's colour; the rest on the white form.
    if (IsFrame(::GetParent(control)))
    {
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
    }
    if (message == WM_CTLCOLORBTN)
        return reinterpret_cast<LRESULT>(m_white.get());
    return ::DefWindowProcW(m_hwnd, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

// Like a dialog, the window gives the focus back to the control that had it when it was last active.
LRESULT Form1::OnActivate(WORD state)
{
    if (state == WA_INACTIVE)
    {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(m_hwnd, focus))
            m_lastFocus = focus;
    }
    else if (m_lastFocus && ::IsWindow(m_lastFocus))
        ::SetFocus(m_lastFocus);
    return 0;
}

// Enter on a focused push button clicks it, as in a dialog; elsewhere Enter does nothing.
LRESULT Form1::OnGetDefId()
{
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(m_hwnd, focus))
    {
        const int id = ::GetDlgCtrlID(focus);
        if (id == kCmdSetId || FindStyleButton(id))
            return MAKELRESULT(id, DC_HASDEFID);
    }
    return 0;
}

LRESULT Form1::OnSetFocus()
{
    if (m_lastFocus && ::IsWindow(m_lastFocus))
        ::SetFocus(m_lastFocus);
    return 0;
}

// Only top-level windows hear of a colour-scheme change: tell the controls, then repaint everything, so
// Label1 and the frames take the new system colours.
LRESULT Form1::OnSysColorChange()
{
    ::EnumChildWindows(m_hwnd, TellSysColorChange, 0);
    ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    return 0;
}

LRESULT Form1::OnDestroy()
{
    sender.reset();
    if (m_services.closed)
        m_services.closed();
    return 0;
}

} // namespace vestrel
