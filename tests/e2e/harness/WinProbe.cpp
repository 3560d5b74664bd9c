// WinProbe: a console program that tells end-to-end tests facts about the windows on the desktop.
//
// Every command prints one line of JSON. Window handles are written and read as hexadecimal strings
// ("0x10058"); decimal is accepted too. Commands can be chained in one run with a ";" argument, and
// `WinProbe serve` reads one command a line from standard input (words split on blanks, "double quotes"
// group words) and answers each with one line, so a test pays the start-up of a Windows program once.
// The commands are listed in kCommands below and in the harness module's documentation.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Args = std::vector<std::wstring>;

// The API is called twice, first for the size and then for the bytes. It gets an explicit length,
// so no terminator is counted or written and null characters inside the text pass through.
std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                          nullptr);
    return bytes;
}

std::string Quote(const std::wstring& text)
{
    std::string out = "\"";
    // The byte must be unsigned: as a signed char, bytes from 0x80 up would be negative, pass the
    // test below 0x20 and be escaped one by one.
    for (const unsigned char c : Utf8(text))
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// A JSON object built field by field.
class Json
{
  public:
    // The other field methods end here. The value must already be JSON text, and the key is
    // written without escaping, so it has to be a plain name. A comma goes before each field but
    // the first: Num("a", 1) and then Bool("b", true) give {"a":1,"b":true}.
    Json& Raw(const char* key, const std::string& value)
    {
        m_text += (m_text.empty() ? "" : ",") + std::string("\"") + key + "\":" + value;
        return *this;
    }
    Json& Str(const char* key, const std::wstring& value) { return Raw(key, Quote(value)); }
    Json& Num(const char* key, long long value) { return Raw(key, std::to_string(value)); }
    Json& Bool(const char* key, bool value) { return Raw(key, value ? "true" : "false"); }
    Json& Handle(const char* key, HWND hwnd) { return Raw(key, HandleText(hwnd)); }
    Json& Rect(const char* key, const RECT& r) { return Raw(key, RectText(r)); }
    std::string Text() const { return "{" + m_text + "}"; }

    // Window handles carry 32 significant bits even in a 64-bit process, so the cut to unsigned
    // long loses nothing. The text is hexadecimal in quotes, a form ParseHandle can read back; no
    // window gives a bare null.
    static std::string HandleText(HWND hwnd)
    {
        if (!hwnd)
            return "null";
        char text[32];
        std::snprintf(text, sizeof text, "\"0x%lX\"",
                      static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
        return text;
    }
    static std::string RectText(const RECT& r)
    {
        char text[160];
        std::snprintf(text, sizeof text,
                      "{\"left\":%ld,\"top\":%ld,\"right\":%ld,\"bottom\":%ld,\"width\":%ld,\"height\":%ld}",
                      r.left, r.top, r.right, r.bottom, r.right - r.left, r.bottom - r.top);
        return text;
    }

  private:
    std::string m_text;
};

// Thrown by the argument readers and by commands that cannot go on. Run catches it and makes an
// error line of it, so one bad command ends neither a chain nor the serve loop.
struct UsageError
{
    std::string message;
};

// Base 0 lets the prefix choose the base: "0x10058" and "65624" name the same window, while a
// leading 0 alone means octal. The whole text must be used up, so "0x10058z" is refused; the empty
// text needs its own test because it ends at once without an error.
HWND ParseHandle(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text.c_str(), &end, 0);
    if (text.empty() || *end != L'\0')
        throw UsageError{"not a window handle: " + Utf8(text)};
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
}

// Reads through the unsigned conversion so that 0xFFFFFFFF is accepted as a 32-bit value; it comes
// back as -1, as does "-1" itself. Callers cast the result to the type they need, and in a 64-bit
// build the cast to WPARAM or LPARAM extends the sign.
long ParseNumber(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const long value = static_cast<long>(std::wcstoul(text.c_str(), &end, 0));
    if (text.empty() || *end != L'\0')
        throw UsageError{"not a number: " + Utf8(text)};
    return value;
}

// Index 0 is the command's own name, so the number in the message counts the arguments from 1, in
// the order of the usage text.
const std::wstring& Arg(const Args& args, size_t index)
{
    if (index >= args.size())
        throw UsageError{"missing argument " + std::to_string(index)};
    return args[index];
}

// Checks the handle at this moment only, so that a stale one gives a clear error instead of empty
// fields. The window can still go away before the command's next call.
HWND WindowArg(const Args& args, size_t index)
{
    const HWND hwnd = ParseHandle(Arg(args, index));
    if (!::IsWindow(hwnd))
        throw UsageError{"no such window: " + Utf8(args[index])};
    return hwnd;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

// The text a window reports through WM_GETTEXT, which also works across processes (edit controls, panes).
// The texts of a list-view control's items, one a line. The control may live in another process, which reads
// and writes the item through a pointer of its own: the item and its text buffer are lent in that process.
std::wstring ListItems(HWND list)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(list, &process);
    const HANDLE owner =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!owner)
        throw UsageError{"cannot open the process of the list"};
    constexpr int kTextLength = 1024;
    // One block holds the LVITEMW and, right behind it, room for 1024 characters of text. The
    // structure carries a pointer, so the probe and the list's process must have the same bitness
    // to agree on its layout.
    BYTE* lent = static_cast<BYTE*>(::VirtualAllocEx(
        owner, nullptr, sizeof(LVITEMW) + kTextLength * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE));
    std::wstring items;
    if (lent)
    {
        DWORD_PTR count = 0;
        ::SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 3000, &count);
        for (DWORD_PTR i = 0; i < count; ++i)
        {
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            // This is an address in the list's process: it means something to the control and to
            // ReadProcessMemory, and must never be followed here.
            item.pszText = reinterpret_cast<wchar_t*>(lent + sizeof(LVITEMW));
            item.cchTextMax = kTextLength;
            wchar_t text[kTextLength] = {};
            DWORD_PTR copied = 0;
            // The order matters: the item goes over, the control fills in the text, the text comes
            // back. The first step that fails ends the loop, and the items gathered so far are
            // returned. The last character of the local buffer is never read into, so its zero
            // ends even a text that fills the rest.
            if (!::WriteProcessMemory(owner, lent, &item, sizeof item, nullptr) ||
                !::SendMessageTimeoutW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(lent),
                                       SMTO_ABORTIFHUNG, 3000, &copied) ||
                !::ReadProcessMemory(owner, item.pszText, text, sizeof text - sizeof(wchar_t), nullptr))
                break;
            items += text;
            items += L"\n";
        }
        ::VirtualFreeEx(owner, lent, 0, MEM_RELEASE);
    }
    ::CloseHandle(owner);
    return items;
}

// Asks for the length and then for the text, each with a limit of 3000 ms so that a hung program
// cannot block the probe. A window that does not answer the first question gives an empty text.
std::wstring TextOf(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &length))
        return std::wstring();
    // One place more than the length, for the terminator WM_GETTEXT writes. The resize below cuts
    // the text to the characters copied: a length of 5 makes a buffer of 6 and a result of 5.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 3000, &copied);
    text.resize(copied);
    return text;
}

RECT WindowRect(HWND hwnd)
{
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    return r;
}

// GetClientRect puts the top-left corner at 0,0, so the mapping adds the client area's place on
// the screen. Passing both corners in one call, as two points, lets the system keep left below
// right for a window with a mirrored layout.
RECT ClientScreenRect(HWND hwnd)
{
    RECT r{};
    ::GetClientRect(hwnd, &r);
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam)
{
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Descendants(HWND parent)
{
    std::vector<HWND> found;
    ::EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Callers depend on the order: the enumeration starts at the top of the Z order, so the first
// match in this list is the topmost one.
std::vector<HWND> TopLevel()
{
    std::vector<HWND> found;
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

Json Describe(HWND hwnd)
{
    DWORD pid = 0;
    const DWORD thread = ::GetWindowThreadProcessId(hwnd, &pid);
    Json json;
    // Styles go through DWORD because WS_POPUP sets the top bit, which would print as a negative
    // number from a LONG; this way it adds 2147483648. The GA_PARENT of a top-level window is the
    // desktop window, which is reported as null; the owner has a field of its own.
    json.Handle("hwnd", hwnd)
        .Str("class", ClassOf(hwnd))
        .Str("text", TextOf(hwnd))
        .Num("id", ::GetDlgCtrlID(hwnd))
        .Num("style", static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)))
        .Num("exstyle", static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)))
        .Handle("parent", ::GetAncestor(hwnd, GA_PARENT) == ::GetDesktopWindow()
                              ? nullptr
                              : ::GetAncestor(hwnd, GA_PARENT))
        .Handle("root", ::GetAncestor(hwnd, GA_ROOT))
        .Handle("owner", ::GetWindow(hwnd, GW_OWNER))
        .Bool("visible", ::IsWindowVisible(hwnd) != FALSE)
        .Bool("enabled", ::IsWindowEnabled(hwnd) != FALSE)
        .Rect("rect", WindowRect(hwnd))
        .Rect("client", ClientScreenRect(hwnd))
        .Num("pid", pid)
        .Num("thread", thread);
    return json;
}

// An empty class name lets all windows through; otherwise names are compared without regard to
// case, as the system treats class names.
std::string List(const std::vector<HWND>& windows, const std::wstring& className)
{
    std::string items;
    for (HWND hwnd : windows)
    {
        if (!className.empty() && ::lstrcmpiW(ClassOf(hwnd).c_str(), className.c_str()) != 0)
            continue;
        items += (items.empty() ? "" : ",") + Describe(hwnd).Text();
    }
    return Json().Raw("windows", "[" + items + "]").Text();
}

// GetDlgItem sees direct children only, so it is tried first and the whole tree is searched after
// it. An id that occurs twice therefore goes to a direct child before a deeper one.
HWND FindDescendantById(HWND parent, int id)
{
    if (HWND direct = ::GetDlgItem(parent, id))
        return direct;
    for (HWND hwnd : Descendants(parent))
        if (::GetDlgCtrlID(hwnd) == id)
            return hwnd;
    return nullptr;
}

// Which system icon a static control shows. Icon handles are private to each process here, so the pixels on
// screen are compared with each system icon drawn the same way on the same background; the closest one wins.
std::wstring IconOnScreen(HWND iconStatic)
{
    // The pixels are taken from the screen, so the control has to be uncovered when this runs;
    // anything in front of it would be compared as well.
    const RECT r = ClientScreenRect(iconStatic);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return std::wstring();
    const HDC screen = ::GetDC(nullptr);
    const HDC shot = ::CreateCompatibleDC(screen);
    const HDC drawn = ::CreateCompatibleDC(screen);
    const HBITMAP shotBitmap = ::CreateCompatibleBitmap(screen, width, height);
    const HBITMAP drawnBitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The bitmaps the contexts came with are kept and selected back at the end, because a bitmap
    // cannot be deleted while a context holds it.
    const HGDIOBJ oldShot = ::SelectObject(shot, shotBitmap);
    const HGDIOBJ oldDrawn = ::SelectObject(drawn, drawnBitmap);
    ::BitBlt(shot, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // This relies on the icon leaving its top-left pixel transparent: that colour is then the
    // background on which the candidates are drawn.
    const COLORREF background = ::GetPixel(shot, 0, 0);

    struct Known
    {
        LPCWSTR id;
        const wchar_t* name;
    };
    const Known known[] = {{IDI_INFORMATION, L"information"},
                           {IDI_ERROR, L"error"},
                           {IDI_WARNING, L"warning"},
                           {IDI_QUESTION, L"question"}};
    std::wstring best = L"other";
    // A candidate has to differ in fewer than a tenth of the pixels to be named at all. For 32 by
    // 32 pixels the bound is 102: 101 differing pixels still give a name, 102 leave "other".
    long bestDifferent = width * height / 10;
    for (const Known& k : known)
    {
        // Each candidate starts from a surface filled anew, or the one drawn before would show
        // through its transparent parts. LoadIconW gives the system's shared icons, which must not
        // be destroyed here.
        const HBRUSH brush = ::CreateSolidBrush(background);
        RECT all{0, 0, width, height};
        ::FillRect(drawn, &all, brush);
        ::DeleteObject(brush);
        ::DrawIconEx(drawn, 0, 0, ::LoadIconW(nullptr, k.id), 0, 0, 0, nullptr, DI_NORMAL);
        long different = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const COLORREF a = ::GetPixel(shot, x, y);
                const COLORREF b = ::GetPixel(drawn, x, y);
                // The three channel differences are summed and up to 48 is tolerated, so slight
                // drawing differences do not count: white against 240,240,240 gives 45 and
                // matches, white against 238,238,238 gives 51 and does not.
                if (std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                        std::abs(GetBValue(a) - GetBValue(b)) >
                    48)
                    ++different;
            }
        if (different < bestDifferent)
        {
            bestDifferent = different;
            best = k.name;
        }
    }
    ::SelectObject(shot, oldShot);
    ::SelectObject(drawn, oldDrawn);
    ::DeleteObject(shotBitmap);
    ::DeleteObject(drawnBitmap);
    ::DeleteDC(shot);
    ::DeleteDC(drawn);
    ::ReleaseDC(nullptr, screen);
    return best;
}

// A message box is a top-level dialog whose text is the static control the system gives the number 0xFFFF,
// and which holds no dialog of its own. A wizard is a dialog too, and between two pages it holds no page: a
// test that waits for a box of the wizard's names the wizard as the box's owner, so the wizard is never taken
// for it.
bool IsMessageBox(HWND hwnd, HWND owner)
{
    // #32770 is the class of the system's dialogs in general, so it takes the checks of the
    // children below to tell a message box from the others.
    if (!::IsWindowVisible(hwnd) || ClassOf(hwnd) != L"#32770")
        return false;
    if (owner && (hwnd == owner || ::GetWindow(hwnd, GW_OWNER) != owner))
        return false;
    bool hasText = false;
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        const std::wstring cls = ClassOf(child);
        // A nested dialog rules the window out even if the text control was found before it, so
        // the loop goes on after finding the text.
        if (cls == L"#32770")
            return false;
        if (::lstrcmpiW(cls.c_str(), L"Static") == 0 && ::GetDlgCtrlID(child) == 0xFFFF)
            hasText = true;
    }
    return hasText;
}

// The topmost message box, of the given owner when there is one.
HWND FindMessageBox(HWND owner = nullptr)
{
    for (HWND hwnd : TopLevel())
        if (IsMessageBox(hwnd, owner))
            return hwnd;
    return nullptr;
}

std::string DescribeMessageBox(HWND dialog)
{
    // The count covers the visible message boxes of all owners and is given even without a dialog,
    // which tells "none of this owner's" from "none at all".
    int count = 0;
    for (HWND hwnd : TopLevel())
        if (IsMessageBox(hwnd, nullptr))
            ++count;
    if (!dialog)
        return Json().Raw("hwnd", "null").Num("count", count).Text();

    // The static with id 0xFFFF supplies the text wherever it stands among the children; until it
    // is met, the first other static with a text fills in.
    std::wstring text;
    HWND iconStatic = nullptr;
    bool hasIcon = false;
    std::string buttons;
    for (HWND child : Descendants(dialog))
    {
        const std::wstring cls = ClassOf(child);
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (::lstrcmpiW(cls.c_str(), L"Static") == 0)
        {
            // An icon is reported only from a visible static that really holds one, and the first
            // such control wins. The returned handle serves only as a sign that there is an icon;
            // IconOnScreen later works from the control's pixels.
            if ((style & SS_TYPEMASK) == SS_ICON)
            {
                DWORD_PTR result = 0;
                ::SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 3000, &result);
                if (::IsWindowVisible(child) && result != 0 && !hasIcon)
                {
                    hasIcon = true;
                    iconStatic = child;
                }
            }
            else if (text.empty() || ::GetDlgCtrlID(child) == 0xFFFF)
                text = TextOf(child);
        }
        else if (::lstrcmpiW(cls.c_str(), L"Button") == 0 && ::IsWindowVisible(child))
        {
            buttons += (buttons.empty() ? "" : ",") + Json()
                                                          .Num("id", ::GetDlgCtrlID(child))
                                                          .Str("text", TextOf(child))
                                                          .Handle("hwnd", child)
                                                          .Text();
        }
    }
    wchar_t title[512] = {};
    ::GetWindowTextW(dialog, title, 512);
    return Json()
        .Handle("hwnd", dialog)
        .Num("count", count)
        .Str("title", title)
        .Str("text", text)
        .Bool("has_icon", hasIcon)
        .Raw("icon", hasIcon ? Quote(IconOnScreen(iconStatic)) : "null")
        .Raw("buttons", "[" + buttons + "]")
        .Handle("owner", ::GetWindow(dialog, GW_OWNER))
        .Rect("rect", WindowRect(dialog))
        .Text();
}

// Polls every 20 ms. found is called before the time is checked, so a timeout of 0 still looks
// once. The unsigned difference of two tick counts stays right when the counter wraps: from
// 0xFFFFFFF0 to 0x10 is 32 ms.
template <class Found> std::string WaitFor(DWORD timeoutMs, Found found)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        if (HWND hwnd = found())
            return Json().Handle("hwnd", hwnd).Num("waited_ms", ::GetTickCount() - start).Text();
        if (::GetTickCount() - start >= timeoutMs)
            return Json().Raw("hwnd", "null").Num("waited_ms", ::GetTickCount() - start).Text();
        ::Sleep(20);
    }
}

// Gives null for an argument that is missing or "-", which FindWindowW takes as "any". The pointer
// leads into args and is good only while they live unchanged.
const wchar_t* OptionalArg(const Args& args, size_t index)
{
    return index < args.size() && args[index] != L"-" ? args[index].c_str() : nullptr;
}

// --- What assistive technology reads (Microsoft Active Accessibility) ---

// Owner of one interface pointer of the probe's own.
template <class T> class Held
{
  public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (p)
            p->Release();
    }
    // Public so that its address can go to calls that fill in a pointer. It must be null at that
    // moment, since an earlier pointer would be overwritten without being released.
    T* p = nullptr;
};

// Active Accessibility names a simple child by a VARIANT of type VT_I4: 0 is the object itself,
// and its children count from 1.
VARIANT ChildId(long id)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes over the string and frees it, so it may be called only once for each BSTR received. Null
// gives an empty text; the stored length is used, so a null character inside does not cut the text
// short.
std::wstring TakeBstr(BSTR text)
{
    std::wstring value = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return value;
}

// The client object of a window, as a screen reader asks for it.
void ClientObject(HWND hwnd, Held<IAccessible>& acc)
{
    const HRESULT hr = ::AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                    reinterpret_cast<void**>(&acc.p));
    if (FAILED(hr) || !acc.p)
        throw UsageError{"no accessible object for the window"};
}

// One child (or the object itself, id 0): name, description, value, role, state, default action, screen
// location; for a child with an object of its own, the window of that object.
std::string DescribeAccessible(IAccessible* acc, long id)
{
    const VARIANT child = ChildId(id);
    Json json;
    json.Num("id", id);
    BSTR text = nullptr;
    const HRESULT named = acc->get_accName(child, &text);
    json.Str("name", TakeBstr(text))
        .Num("name_hr", static_cast<long long>(static_cast<unsigned long>(named)));
    text = nullptr;
    acc->get_accDescription(child, &text);
    json.Str("description", TakeBstr(text));
    text = nullptr;
    acc->get_accValue(child, &text);
    json.Str("value", TakeBstr(text));
    text = nullptr;
    acc->get_accDefaultAction(child, &text);
    json.Str("action", TakeBstr(text));
    VARIANT value;
    ::VariantInit(&value);
    json.Num("role", acc->get_accRole(child, &value) == S_OK && value.vt == VT_I4 ? value.lVal : -1);
    ::VariantClear(&value);
    const bool stated = acc->get_accState(child, &value) == S_OK && value.vt == VT_I4;
    const long state = stated ? value.lVal : 0;
    ::VariantClear(&value);
    json.Num("state", state)
        .Bool("invisible", (state & STATE_SYSTEM_INVISIBLE) != 0)
        .Bool("unavailable", (state & STATE_SYSTEM_UNAVAILABLE) != 0);
    LONG x = 0, y = 0, cx = 0, cy = 0;
    if (acc->accLocation(&x, &y, &cx, &cy, child) == S_OK)
        json.Rect("location", RECT{x, y, x + cx, y + cy});
    else
        json.Raw("location", "null");
    HWND window = nullptr;
    if (id != CHILDID_SELF)
    {
        IDispatch* dispatch = nullptr;
        if (acc->get_accChild(child, &dispatch) == S_OK && dispatch)
        {
            Held<IAccessible> own;
            if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own.p))))
                ::WindowFromAccessibleObject(own.p, &window);
            dispatch->Release();
        }
    }
    json.Handle("window", window);
    return json.Text();
}

// Every child of a window's client object.
std::string DescribeChildren(HWND hwnd)
{
    Held<IAccessible> acc;
    ClientObject(hwnd, acc);
    LONG count = 0;
    // A failed call leaves count at 0 and so gives an empty list. Ids run from 1 to count; id 0 is
    // described apart, as "self".
    acc.p->get_accChildCount(&count);
    std::string children;
    for (long id = 1; id <= count; ++id)
        children += (children.empty() ? "" : ",") + DescribeAccessible(acc.p, id);
    return Json()
        .Num("count", count)
        .Raw("self", DescribeAccessible(acc.p, CHILDID_SELF))
        .Raw("children", "[" + children + "]")
        .Text();
}

// A screen reader's walk from a window down: the simple children of its client object, then the same for the
// window of every child that has an object of its own. Each item names the window whose object holds it.
void Walk(HWND hwnd, int depth, std::string& items, std::string& windows)
{
    Held<IAccessible> acc;
    ClientObject(hwnd, acc);
    windows += (windows.empty() ? "" : ",") + Json::HandleText(hwnd);
    LONG count = 0;
    acc.p->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id)
    {
        IDispatch* dispatch = nullptr;
        const HRESULT hr = acc.p->get_accChild(ChildId(id), &dispatch);
        // A child with an object of its own is no item; only its window is followed. The walk goes
        // down only if that window differs from the present one, which would otherwise be walked
        // again, and stops at depth 8, the ninth level. A child object without a window is passed
        // over.
        if (hr == S_OK && dispatch)
        {
            HWND child = nullptr;
            Held<IAccessible> own;
            if (SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own.p))))
                ::WindowFromAccessibleObject(own.p, &child);
            dispatch->Release();
            if (child && child != hwnd && depth < 8)
                Walk(child, depth + 1, items, windows);
            continue;
        }
        std::string item = DescribeAccessible(acc.p, id);
        // Position 1 is right after the opening brace, so container comes before the fields
        // DescribeAccessible wrote.
        item.insert(1, "\"container\":" + Json::HandleText(hwnd) + ",");
        items += (items.empty() ? "" : ",") + item;
    }
}

long NavigationArg(const std::wstring& word)
{
    const std::pair<const wchar_t*, long> names[] = {{L"up", NAVDIR_UP},
                                                     {L"down", NAVDIR_DOWN},
                                                     {L"left", NAVDIR_LEFT},
                                                     {L"right", NAVDIR_RIGHT},
                                                     {L"next", NAVDIR_NEXT},
                                                     {L"previous", NAVDIR_PREVIOUS},
                                                     {L"first", NAVDIR_FIRSTCHILD},
                                                     {L"last", NAVDIR_LASTCHILD}};
    for (const auto& [name, value] : names)
        if (word == name)
            return value;
    throw UsageError{"not a direction: " + Utf8(word)};
}

// A text given as its UTF-16 code units in hex, separated by commas ("53,8,9").
std::wstring CodeUnits(const std::wstring& list)
{
    std::wstring text;
    for (size_t at = 0; at < list.size();)
    {
        // Without a further comma find returns npos, which min turns into the end of the list; at
        // then passes the end and the loop stops. "53,8,9" gives S, a backspace and a tab. An
        // empty entry in the middle becomes "0x", which ParseNumber refuses, but a comma at the
        // very end is accepted.
        const size_t comma = std::min(list.find(L',', at), list.size());
        text += static_cast<wchar_t>(ParseNumber(L"0x" + list.substr(at, comma - at)));
        at = comma + 1;
    }
    return text;
}

// The text as the clipboard's only content, CF_UNICODETEXT.
bool PutOnClipboard(const std::wstring& text)
{
    // Another program may have the clipboard open; the answer is then false at once, without a
    // second try.
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // CF_UNICODETEXT needs its terminating null, so that is counted in and copied along: "ab"
    // takes 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (memory)
    {
        std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
        ::GlobalUnlock(memory);
        // On success the system owns the memory and it must not be freed here; on failure it still
        // belongs to this function.
        put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!put)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return put;
}

// name picks the command, usage is its line in the help, and run gets all the words, with the
// command's name as args[0].
struct Command
{
    const wchar_t* name;
    const char* usage;
    std::function<std::string(const Args&)> run;
};

// A screen rectangle's pixels, copied at once, row by row from the top, each as 0xRRGGBB (a 32-bit DIB keeps
// blue in the lowest byte).
std::vector<DWORD> ScreenPixels(long x, long y, long width, long height)
{
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes a DIB whose first row is the top one, the order by which the callers
    // index.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel the rows need no padding, so a pixel lies at row * width + column.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP surface = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = ::SelectObject(memory, surface);
    ::BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    ::GdiFlush();
    // The bits may be read only after GdiFlush has carried out any batched drawing, and only until
    // the bitmap is deleted, hence the copy. The loop then clears the top byte, which holds no
    // colour and would upset comparisons.
    const auto* pixels = static_cast<const DWORD*>(bits);
    std::vector<DWORD> copy(pixels, pixels + width * height);
    for (DWORD& pixel : copy)
        pixel &= 0xFFFFFF;
    ::SelectObject(memory, old);
    ::DeleteObject(surface);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return copy;
}

// The rows of a screen rectangle that show something on its background (the colour of its top-left pixel),
// grouped into runs of neighbouring rows: where the lines of a text or a picture lie.
std::string Bands(long x, long y, long width, long height)
{
    if (width <= 0 || height <= 0)
        return Json().Str("error", L"empty rectangle").Text();
    const std::vector<DWORD> pixels = ScreenPixels(x, y, width, height);
    const DWORD background = pixels[0];
    std::string runs;
    // The row within the rectangle where the open run began, or -1 while none is open.
    long first = -1;
    // Runs one row past the end: the extra row counts as unmarked without touching the pixels,
    // which closes a run that reaches the bottom edge.
    for (long row = 0; row <= height; ++row)
    {
        bool marked = false;
        for (long column = 0; row < height && column < width && !marked; ++column)
            marked = pixels[row * width + column] != background;
        if (marked && first < 0)
            first = row;
        // The current row is the first one after the run, hence row - 1. With y = 100 and marks in
        // rows 3 to 5, the run closes at row 6 as [103,105].
        if (!marked && first >= 0)
        {
            runs += (runs.empty() ? "[" : ",[") + std::to_string(y + first) + "," +
                    std::to_string(y + row - 1) + "]";
            first = -1;
        }
    }
    return Json().Raw("bands", "[" + runs + "]").Text();
}

// A digest of what a screen rectangle shows (64-bit FNV-1a over its pixels): two equal pictures give equal
// digests, and a picture that changed gives another.
std::string Digest(long x, long y, long width, long height)
{
    if (width <= 0 || height <= 0)
        return Json().Str("error", L"empty rectangle").Text();
    unsigned long long digest = 0xCBF29CE484222325ull;
    for (const DWORD pixel : ScreenPixels(x, y, width, height))
        for (int byte = 0; byte < 3; ++byte)
        {
            digest ^= (pixel >> (8 * byte)) & 0xFF;
            digest *= 0x100000001B3ull;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", digest);
    return Json().Str("digest", std::wstring(text, text + 16)).Text();
}

// The colours a screen rectangle shows on its background (its top-left pixel's colour), column by column
// from the left: for each column, the colours unlike the background from the top, each once, as 0xRRGGBB.
std::string Colours(long x, long y, long width, long height)
{
    if (width <= 0 || height <= 0)
        return Json().Str("error", L"empty rectangle").Text();
    const std::vector<DWORD> pixels = ScreenPixels(x, y, width, height);
    const DWORD background = pixels[0];
    std::string columns;
    for (long column = 0; column < width; ++column)
    {
        std::vector<DWORD> seen;
        for (long row = 0; row < height; ++row)
        {
            const DWORD pixel = pixels[row * width + column];
            if (pixel != background && std::find(seen.begin(), seen.end(), pixel) == seen.end())
                seen.push_back(pixel);
        }
        // The numbers come out in decimal, as JSON has no hexadecimal: pure red, 0xFF0000, is
        // 16711680.
        std::string colours;
        for (DWORD pixel : seen)
            colours += (colours.empty() ? "" : ",") + std::to_string(pixel);
        // A column of background alone still gives an empty pair of brackets, so an entry's
        // position is the column's offset from x.
        columns += (column ? ",[" : "[") + colours + "]";
    }
    return Json().Raw("columns", "[" + columns + "]").Text();
}

// A file's version resource read through the version API, as the file's properties show it: the fixed
// file and product versions, the file type, the translations, and the strings of the first translation.
std::string VersionOf(const std::wstring& file)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0)
        return Json().Str("error", L"no version resource").Text();
    // The pointers VerQueryValueW hands out below lead into this buffer, so it has to outlive
    // them, and none of them is freed.
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoW(file.c_str(), 0, size, data.data()))
        return Json().Str("error", L"GetFileVersionInfo failed").Text();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return Json().Str("error", L"no fixed version").Text();
    // Each DWORD holds two 16-bit parts, the high one first: 0x00010002 and 0x00030004 give
    // 1.2.3.4.
    const auto dotted = [](DWORD high, DWORD low) {
        return std::to_wstring(HIWORD(high)) + L"." + std::to_wstring(LOWORD(high)) + L"." +
               std::to_wstring(HIWORD(low)) + L"." + std::to_wstring(LOWORD(low));
    };
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    std::string list;
    // The first translation's language and code page as eight hexadecimal digits, which name its
    // string block: 0x0409 with 0x04B0 gives 040904B0.
    std::wstring block;
    // For this table length is in bytes, so dividing by the entry's size gives the number of
    // entries; for the strings further down it is in characters.
    if (::VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                         &length))
        for (UINT i = 0; i < length / sizeof(Translation); ++i)
        {
            wchar_t name[16];
            std::swprintf(name, 16, L"%04X%04X", translations[i].language, translations[i].codePage);
            if (block.empty())
                block = name;
            list += (list.empty() ? "" : ",") + Quote(name);
        }
    Json strings;
    // A string the resource does not have is left out of the object rather than given as empty.
    // Without a translation block stays empty, and no string is looked up.
    for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                               L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"})
    {
        wchar_t* value = nullptr;
        // The length may count the terminating null, which is dropped when it is there: "1.0"
        // reported with length 4 gives 3 characters.
        const std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + key;
        if (!block.empty() &&
            ::VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value)
            strings.Str(Utf8(key).c_str(),
                        std::wstring(value, length && !value[length - 1] ? length - 1 : length));
    }
    return Json()
        .Str("file_version", dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS))
        .Str("product_version", dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS))
        .Num("file_type", fixed->dwFileType)
        .Num("file_flags", fixed->dwFileFlags & fixed->dwFileFlagsMask)
        .Raw("translations", "[" + list + "]")
        .Raw("strings", strings.Text())
        .Text();
}

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {L"find", "find <class|-> [title]: the first top-level window in Z order",
         [](const Args& a) {
             return Json().Handle("hwnd", ::FindWindowW(OptionalArg(a, 1), OptionalArg(a, 2))).Text();
         }},
        {L"wait", "wait <class|-> <timeout-ms> [title]: find, waiting until it appears",
         [](const Args& a) {
             const std::wstring cls = Arg(a, 1);
             const DWORD timeout = static_cast<DWORD>(ParseNumber(Arg(a, 2)));
             return WaitFor(timeout, [&] { return ::FindWindowW(OptionalArg(a, 1), OptionalArg(a, 3)); });
         }},
        {L"list", "list [class]: top-level windows from the top of the Z order",
         [](const Args& a) { return List(TopLevel(), a.size() > 1 ? a[1] : std::wstring()); }},
        {L"children", "children <hwnd> [class]: all descendants",
         [](const Args& a) {
             return List(Descendants(WindowArg(a, 1)), a.size() > 2 ? a[2] : std::wstring());
         }},
        {L"info", "info <hwnd>: class, text, id, styles, parent, root, owner, visibility, rects, process",
         [](const Args& a) { return Describe(WindowArg(a, 1)).Text(); }},
        {L"rect", "rect <hwnd>: the window rectangle in screen coordinates",
         [](const Args& a) { return Json::RectText(WindowRect(WindowArg(a, 1))); }},
        {L"client", "client <hwnd>: the client rectangle in screen coordinates",
         [](const Args& a) { return Json::RectText(ClientScreenRect(WindowArg(a, 1))); }},
        {L"text", "text <hwnd>: the window's text (WM_GETTEXT)",
         [](const Args& a) { return Json().Str("text", TextOf(WindowArg(a, 1))).Text(); }},
        {L"items", "items <hwnd>: the texts of a list-view control's items, one a line",
         [](const Args& a) { return Json().Str("items", ListItems(WindowArg(a, 1))).Text(); }},
        {L"child", "child <hwnd> <control-id>: the descendant with that id (direct children first)",
         [](const Args& a) {
             return Json().Handle("hwnd", FindDescendantById(WindowArg(a, 1), ParseNumber(Arg(a, 2)))).Text();
         }},
        {L"childclass", "childclass <hwnd> <class>: the first direct child of that class",
         [](const Args& a) {
             return Json()
                 .Handle("hwnd", ::FindWindowExW(WindowArg(a, 1), nullptr, Arg(a, 2).c_str(), nullptr))
                 .Text();
         }},
        {L"style", "style <hwnd>: style and extended style bits",
         [](const Args& a) {
             const HWND hwnd = WindowArg(a, 1);
             return Json()
                 .Num("style", static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)))
                 .Num("exstyle", static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)))
                 .Text();
         }},
        {L"sel", "sel <hwnd>: EM_GETSEL of an edit control (start, end)",
         [](const Args& a) {
             DWORD_PTR result = 0;
             ::SendMessageTimeoutW(WindowArg(a, 1), EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 3000, &result);
             return Json().Num("start", LOWORD(result)).Num("end", HIWORD(result)).Text();
         }},
        {L"foreground", "foreground: the foreground window",
         [](const Args&) {
             const HWND hwnd = ::GetForegroundWindow();
             wchar_t title[512] = {};
             if (hwnd)
                 ::GetWindowTextW(hwnd, title, 512);
             return Json()
                 .Handle("hwnd", hwnd)
                 .Str("class", hwnd ? ClassOf(hwnd) : L"")
                 .Str("title", title)
                 .Text();
         }},
        {L"focus", "focus <hwnd>: the GUI state of that window's thread: focus, active, caret",
         [](const Args& a) {
             const DWORD thread = ::GetWindowThreadProcessId(WindowArg(a, 1), nullptr);
             GUITHREADINFO info{};
             info.cbSize = sizeof info;
             if (!::GetGUIThreadInfo(thread, &info))
                 return Json().Str("error", L"GetGUIThreadInfo failed").Text();
             RECT caret = info.rcCaret;
             if (info.hwndCaret)
                 ::MapWindowPoints(info.hwndCaret, nullptr, reinterpret_cast<POINT*>(&caret), 2);
             return Json()
                 .Handle("focus", info.hwndFocus)
                 .Str("focus_class", info.hwndFocus ? ClassOf(info.hwndFocus) : L"")
                 .Num("focus_id", info.hwndFocus ? ::GetDlgCtrlID(info.hwndFocus) : 0)
                 .Handle("active", info.hwndActive)
                 .Handle("capture", info.hwndCapture)
                 .Handle("caret", info.hwndCaret)
                 .Rect("caret_rect", info.rcCaret)
                 .Rect("caret_screen", caret)
                 .Num("flags", info.flags)
                 .Text();
         }},
        {L"msgbox",
         "msgbox [owner]: the topmost visible message box (of that owner): title, text, icon, buttons",
         [](const Args& a) {
             return DescribeMessageBox(FindMessageBox(a.size() > 1 ? WindowArg(a, 1) : nullptr));
         }},
        {L"waitmsgbox", "waitmsgbox <timeout-ms> [owner]: msgbox, waiting until one appears",
         [](const Args& a) {
             const DWORD timeout = static_cast<DWORD>(ParseNumber(Arg(a, 1)));
             const HWND owner = a.size() > 2 ? WindowArg(a, 2) : nullptr;
             const DWORD start = ::GetTickCount();
             HWND dialog = nullptr;
             while (!(dialog = FindMessageBox(owner)) && ::GetTickCount() - start < timeout)
                 ::Sleep(20);
             // A box is shown before its controls are filled in; give it a moment to settle.
             if (dialog)
                 ::Sleep(100);
             return DescribeMessageBox(dialog ? FindMessageBox(owner) : nullptr);
         }},
        {L"press", "press <dialog> <button-id>: clicks a dialog button (WM_COMMAND, BN_CLICKED)",
         [](const Args& a) {
             const HWND dialog = WindowArg(a, 1);
             const int id = static_cast<int>(ParseNumber(Arg(a, 2)));
             const BOOL ok = ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                            reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
             return Json().Bool("ok", ok != FALSE).Text();
         }},
        {L"close", "close <hwnd>: posts WM_CLOSE",
         [](const Args& a) {
             return Json().Bool("ok", ::PostMessageW(WindowArg(a, 1), WM_CLOSE, 0, 0) != FALSE).Text();
         }},
        {L"setprop", "setprop <hwnd> <name> <value>: SetPropW, as any program may on any window",
         [](const Args& a) {
             const auto value = static_cast<ULONG_PTR>(std::wcstoull(Arg(a, 3).c_str(), nullptr, 0));
             const bool set =
                 ::SetPropW(WindowArg(a, 1), Arg(a, 2).c_str(), reinterpret_cast<HANDLE>(value)) != FALSE;
             return Json().Bool("ok", set).Text();
         }},
        {L"post", "post <hwnd> <message> <wParam> <lParam>: PostMessageW",
         [](const Args& a) {
             const BOOL ok = ::PostMessageW(WindowArg(a, 1), static_cast<UINT>(ParseNumber(Arg(a, 2))),
                                            static_cast<WPARAM>(ParseNumber(Arg(a, 3))),
                                            static_cast<LPARAM>(ParseNumber(Arg(a, 4))));
             return Json().Bool("ok", ok != FALSE).Text();
         }},
        {L"posta",
         "posta <hwnd> <message> <wParam> <lParam>: PostMessageA (characters in the ANSI code page)",
         [](const Args& a) {
             const BOOL ok = ::PostMessageA(WindowArg(a, 1), static_cast<UINT>(ParseNumber(Arg(a, 2))),
                                            static_cast<WPARAM>(ParseNumber(Arg(a, 3))),
                                            static_cast<LPARAM>(ParseNumber(Arg(a, 4))));
             return Json().Bool("ok", ok != FALSE).Text();
         }},
        {L"send", "send <hwnd> <message> <wParam> <lParam>: SendMessageTimeoutW, the result",
         [](const Args& a) {
             DWORD_PTR result = 0;
             const LRESULT ok = ::SendMessageTimeoutW(
                 WindowArg(a, 1), static_cast<UINT>(ParseNumber(Arg(a, 2))),
                 static_cast<WPARAM>(ParseNumber(Arg(a, 3))), static_cast<LPARAM>(ParseNumber(Arg(a, 4))),
                 SMTO_ABORTIFHUNG, 5000, &result);
             return Json().Bool("ok", ok != 0).Num("result", static_cast<long long>(result)).Text();
         }},
        {L"sendstr",
         "sendstr <hwnd> <message> <wParam> <text>: SendMessageTimeoutW with the text as lParam (WM_SETTEXT, "
         "EM_REPLACESEL: the system carries the text to the other process), the result",
         [](const Args& a) {
             const std::wstring text = Arg(a, 4);
             DWORD_PTR result = 0;
             const LRESULT ok = ::SendMessageTimeoutW(
                 WindowArg(a, 1), static_cast<UINT>(ParseNumber(Arg(a, 2))),
                 static_cast<WPARAM>(ParseNumber(Arg(a, 3))), reinterpret_cast<LPARAM>(text.c_str()),
                 SMTO_ABORTIFHUNG, 5000, &result);
             return Json().Bool("ok", ok != 0).Num("result", static_cast<long long>(result)).Text();
         }},
        {L"sendreg", "sendreg <hwnd> <registered-message-name> [wParam] [lParam]: sends a registered message",
         [](const Args& a) {
             const HWND hwnd = WindowArg(a, 1);
             const UINT message = ::RegisterWindowMessageW(Arg(a, 2).c_str());
             DWORD_PTR result = 0;
             const LRESULT ok = ::SendMessageTimeoutW(
                 hwnd, message, a.size() > 3 ? static_cast<WPARAM>(ParseNumber(a[3])) : 0,
                 a.size() > 4 ? static_cast<LPARAM>(ParseNumber(a[4])) : 0, SMTO_ABORTIFHUNG, 5000, &result);
             return Json().Bool("ok", ok != 0).Num("result", static_cast<long long>(result)).Text();
         }},
        {L"postreg", "postreg <hwnd> <registered-message-name> [wParam] [lParam]: posts a registered message",
         [](const Args& a) {
             const HWND hwnd = WindowArg(a, 1);
             const UINT message = ::RegisterWindowMessageW(Arg(a, 2).c_str());
             const BOOL ok =
                 ::PostMessageW(hwnd, message, a.size() > 3 ? static_cast<WPARAM>(ParseNumber(a[3])) : 0,
                                a.size() > 4 ? static_cast<LPARAM>(ParseNumber(a[4])) : 0);
             return Json().Bool("ok", ok != FALSE).Text();
         }},
        {L"clipboard",
         "clipboard <code units>: puts a text on the clipboard, each UTF-16 code unit in hex, "
         "separated by commas (so that control characters pass)",
         [](const Args& a) { return Json().Bool("ok", PutOnClipboard(CodeUnits(Arg(a, 1)))).Text(); }},
        {L"activate", "activate <hwnd>: SetForegroundWindow, then the foreground window",
         [](const Args& a) {
             const BOOL ok = ::SetForegroundWindow(WindowArg(a, 1));
             return Json().Bool("ok", ok != FALSE).Handle("foreground", ::GetForegroundWindow()).Text();
         }},
        {L"pixel", "pixel <x> <y>: the colour of a screen pixel (red, green, blue)",
         [](const Args& a) {
             const HDC screen = ::GetDC(nullptr);
             const COLORREF c = ::GetPixel(screen, ParseNumber(Arg(a, 1)), ParseNumber(Arg(a, 2)));
             ::ReleaseDC(nullptr, screen);
             return Json().Num("r", GetRValue(c)).Num("g", GetGValue(c)).Num("b", GetBValue(c)).Text();
         }},
        {L"bands",
         "bands <x> <y> <width> <height>: the runs of screen rows in that rectangle that hold a pixel unlike "
         "its top-left one (the background), as [first, last] row pairs",
         [](const Args& a) {
             return Bands(ParseNumber(Arg(a, 1)), ParseNumber(Arg(a, 2)), ParseNumber(Arg(a, 3)),
                          ParseNumber(Arg(a, 4)));
         }},
        {L"digest",
         "digest <x> <y> <width> <height>: a digest of the pixels the screen shows in that rectangle (equal "
         "pictures, equal digests)",
         [](const Args& a) {
             return Digest(ParseNumber(Arg(a, 1)), ParseNumber(Arg(a, 2)), ParseNumber(Arg(a, 3)),
                           ParseNumber(Arg(a, 4)));
         }},
        {L"colours",
         "colours <x> <y> <width> <height>: for each column of that rectangle from the left, the colours "
         "unlike "
         "its top-left pixel (the background), as 0xRRGGBB numbers",
         [](const Args& a) {
             return Colours(ParseNumber(Arg(a, 1)), ParseNumber(Arg(a, 2)), ParseNumber(Arg(a, 3)),
                            ParseNumber(Arg(a, 4)));
         }},
        {L"cursor", "cursor: the mouse position",
         [](const Args&) {
             POINT p{};
             ::GetCursorPos(&p);
             return Json().Num("x", p.x).Num("y", p.y).Text();
         }},
        {L"screen", "screen: the screen size and the logical DPI",
         [](const Args&) {
             const HDC screen = ::GetDC(nullptr);
             const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
             ::ReleaseDC(nullptr, screen);
             return Json()
                 .Num("width", ::GetSystemMetrics(SM_CXSCREEN))
                 .Num("height", ::GetSystemMetrics(SM_CYSCREEN))
                 .Num("dpi", dpi)
                 .Text();
         }},
        {L"acc",
         "acc <hwnd>: the window's client object and its children (name, value, role, state, location)",
         [](const Args& a) { return DescribeChildren(WindowArg(a, 1)); }},
        {L"accwalk", "accwalk <hwnd>: the simple children of every client object from that window down",
         [](const Args& a) {
             std::string items;
             std::string windows;
             Walk(WindowArg(a, 1), 0, items, windows);
             return Json().Raw("items", "[" + items + "]").Raw("windows", "[" + windows + "]").Text();
         }},
        // These two time what they do, from the request for the client object to the answer, as a screen
        // reader waiting for the answer would.
        {L"accdo",
         "accdo <hwnd> <child-id>: accDoDefaultAction on a child of the window's client object (ms: how "
         "long)",
         [](const Args& a) {
             const ULONGLONG start = ::GetTickCount64();
             Held<IAccessible> acc;
             ClientObject(WindowArg(a, 1), acc);
             const HRESULT hr = acc.p->accDoDefaultAction(ChildId(ParseNumber(Arg(a, 2))));
             return Json()
                 .Bool("ok", hr == S_OK)
                 .Num("hr", static_cast<long long>(static_cast<unsigned long>(hr)))
                 .Num("ms", static_cast<long long>(::GetTickCount64() - start))
                 .Text();
         }},
        {L"accname",
         "accname <hwnd> <child-id>: get_accName of a child of the window's client object (ms: how long)",
         [](const Args& a) {
             const ULONGLONG start = ::GetTickCount64();
             Held<IAccessible> acc;
             ClientObject(WindowArg(a, 1), acc);
             BSTR name = nullptr;
             const HRESULT hr = acc.p->get_accName(ChildId(ParseNumber(Arg(a, 2))), &name);
             return Json()
                 .Str("name", TakeBstr(name))
                 .Num("hr", static_cast<long long>(static_cast<unsigned long>(hr)))
                 .Num("ms", static_cast<long long>(::GetTickCount64() - start))
                 .Text();
         }},
        {L"accchild",
         "accchild <hwnd> <child-id>: the object get_accChild gives for a child of the window's client "
         "object, "
         "and that object's children",
         [](const Args& a) {
             Held<IAccessible> acc;
             ClientObject(WindowArg(a, 1), acc);
             IDispatch* dispatch = nullptr;
             const HRESULT hr = acc.p->get_accChild(ChildId(ParseNumber(Arg(a, 2))), &dispatch);
             if (hr != S_OK || !dispatch)
                 return Json().Num("hr", static_cast<long long>(static_cast<unsigned long>(hr))).Text();
             Held<IAccessible> own;
             const HRESULT asked =
                 dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&own.p));
             dispatch->Release();
             if (FAILED(asked) || !own.p)
                 throw UsageError{"the child object is no IAccessible"};
             LONG count = 0;
             own.p->get_accChildCount(&count);
             std::string children;
             for (long id = 1; id <= count; ++id)
                 children += (children.empty() ? "" : ",") + DescribeAccessible(own.p, id);
             return Json()
                 .Num("hr", 0)
                 .Num("count", count)
                 .Raw("self", DescribeAccessible(own.p, CHILDID_SELF))
                 .Raw("children", "[" + children + "]")
                 .Text();
         }},
        {L"accnav", "accnav <hwnd> <child-id> <up|down|left|right|next|previous|first|last>: accNavigate",
         [](const Args& a) {
             Held<IAccessible> acc;
             ClientObject(WindowArg(a, 1), acc);
             VARIANT end;
             ::VariantInit(&end);
             const HRESULT hr =
                 acc.p->accNavigate(NavigationArg(Arg(a, 3)), ChildId(ParseNumber(Arg(a, 2))), &end);
             const long found = hr == S_OK && end.vt == VT_I4 ? end.lVal : hr == S_OK ? -1 : 0;
             ::VariantClear(&end);
             return Json().Num("id", found).Text();
         }},
        {L"accpoint", "accpoint <x> <y>: AccessibleObjectFromPoint: the object's window and the child there",
         [](const Args& a) {
             Held<IAccessible> acc;
             VARIANT child;
             ::VariantInit(&child);
             const POINT at{ParseNumber(Arg(a, 1)), ParseNumber(Arg(a, 2))};
             if (FAILED(::AccessibleObjectFromPoint(at, &acc.p, &child)) || !acc.p)
                 throw UsageError{"no accessible object there"};
             HWND window = nullptr;
             ::WindowFromAccessibleObject(acc.p, &window);
             const long id = child.vt == VT_I4 ? child.lVal : 0;
             ::VariantClear(&child);
             return Json().Handle("object_window", window).Raw("child", DescribeAccessible(acc.p, id)).Text();
         }},
        {L"version",
         "version <file>: the version resource as the version API reads it: fixed versions, type, strings",
         [](const Args& a) { return VersionOf(Arg(a, 1)); }},
        {L"acp", "acp: the ANSI code page", [](const Args&) { return Json().Num("acp", ::GetACP()).Text(); }},
        {L"face",
         "face <name>: the face the system gives a font asked for by that name (its own, or a stand-in)",
         [](const Args& a) {
             LOGFONTW wanted{};
             wanted.lfHeight = -12;
             wanted.lfCharSet = DEFAULT_CHARSET;
             ::lstrcpynW(wanted.lfFaceName, Arg(a, 1).c_str(), LF_FACESIZE);
             const HFONT font = ::CreateFontIndirectW(&wanted);
             const HDC screen = ::GetDC(nullptr);
             const HGDIOBJ old = ::SelectObject(screen, font);
             wchar_t face[LF_FACESIZE] = {};
             ::GetTextFaceW(screen, LF_FACESIZE, face);
             ::SelectObject(screen, old);
             ::ReleaseDC(nullptr, screen);
             ::DeleteObject(font);
             return Json().Str("face", face).Text();
         }},
        {L"textwidth",
         "textwidth <hwnd> <code units>: the width in pixels of a text in the window's font (WM_GETFONT), "
         "each UTF-16 code unit in hex, separated by commas",
         [](const Args& a) {
             const HWND hwnd = WindowArg(a, 1);
             const std::wstring text = CodeUnits(Arg(a, 2));
             DWORD_PTR font = 0;
             ::SendMessageTimeoutW(hwnd, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 5000, &font);
             const HDC dc = ::GetDC(hwnd);
             const HGDIOBJ old = font ? ::SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
             SIZE size{};
             ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
             if (old)
                 ::SelectObject(dc, old);
             ::ReleaseDC(hwnd, dc);
             return Json().Num("width", size.cx).Text();
         }},
        // Named events let a test start programs' steps at the same moment: each program opens the event by
        // name (whoever comes first creates it) and waits for it or sets it.
        {L"setevent", "setevent <name>: sets a named manual-reset event (made if it does not exist yet)",
         [](const Args& a) {
             const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, Arg(a, 1).c_str());
             if (!event)
                 return Json().Str("error", L"CreateEvent failed").Text();
             const bool set = ::SetEvent(event) != FALSE;
             ::CloseHandle(event);
             return Json().Bool("ok", set).Text();
         }},
        {L"waitevent", "waitevent <name> <timeout-ms>: waits until a named manual-reset event is set",
         [](const Args& a) {
             const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, Arg(a, 1).c_str());
             if (!event)
                 return Json().Str("error", L"CreateEvent failed").Text();
             const DWORD start = ::GetTickCount();
             const DWORD result = ::WaitForSingleObject(event, static_cast<DWORD>(ParseNumber(Arg(a, 2))));
             ::CloseHandle(event);
             return Json()
                 .Bool("signalled", result == WAIT_OBJECT_0)
                 .Num("waited_ms", ::GetTickCount() - start)
                 .Text();
         }},
    };
    return commands;
}

std::string Run(const Args& args)
{
    // Reached through a ";" at the start or end of the command line, or two in a row; Serve skips
    // blank lines before they get here.
    if (args.empty())
        return Json().Str("error", L"no command").Text();
    try
    {
        // The name must match exactly, case included. Error objects start with the error key, by
        // which Main recognises them.
        for (const Command& command : Commands())
            if (args[0] == command.name)
                return command.run(args);
        return Json().Raw("error", Quote(L"unknown command: " + args[0])).Text();
    }
    catch (const UsageError& e)
    {
        return Json().Raw("error", Quote(std::wstring(e.message.begin(), e.message.end()))).Text();
    }
}

void Print(const std::string& line)
{
    // The line and its newline go out in one write, straight to the handle: no stdio buffer can
    // hold an answer back from a waiting test, and the newline is not turned into a carriage
    // return and newline.
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
}

// Splits one line of the serve mode into words: blanks separate, double quotes group, \" and \\ escape.
Args SplitLine(const std::wstring& line)
{
    Args words;
    std::wstring word;
    // Tells an empty word from no word: a pair of quotes with nothing between them sets it, so ""
    // becomes an argument of its own, while a run of blanks adds none.
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const wchar_t c = line[i];
        // A backslash escapes only a quote or another backslash, inside quotes and outside, and is
        // otherwise an ordinary character: C:\dir stays as it is, while two backslashes become
        // one.
        if (c == L'\\' && i + 1 < line.size() && (line[i + 1] == L'"' || line[i + 1] == L'\\'))
        {
            word += line[++i];
            inWord = true;
        }
        else if (c == L'"')
        {
            // A quote may open or close in mid-word: a"b c"d is the one word ab cd. If the closing
            // quote is missing, the rest of the line belongs to the word.
            quoted = !quoted;
            inWord = true;
        }
        else if ((c == L' ' || c == L'\t') && !quoted)
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        }
        else
        {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::wstring FromUtf8(const std::string& bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

int Serve()
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string pending;
    char buffer[4096];
    DWORD read = 0;
    // Goes out before any input is read, so the caller knows that the program is up.
    Print(Json().Bool("ready", true).Text());
    // Ends when the other side closes its end or a read fails, both with status 0. What is left in
    // pending without a newline is not run.
    while (::ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0)
    {
        // A read can end in mid-line or bring several lines. Bytes are gathered until a newline is
        // there and only then decoded, so a UTF-8 character split between two reads is whole again
        // by then.
        pending.append(buffer, read);
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const Args args = SplitLine(FromUtf8(line));
            if (args.empty())
                continue;
            // quit is known only here: it is not in the table of commands and gets no answer line.
            if (args[0] == L"quit")
                return 0;
            Print(Run(args));
        }
    }
    return 0;
}

void Usage()
{
    std::string text = "usage: WinProbe <command> [args] [; <command> [args]]...  |  WinProbe serve\n";
    for (const Command& command : Commands())
        text += std::string("  ") + command.usage + "\n";
    Print(text);
}

} // namespace

int Main(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv)
{
    // Accessibility asks other processes through COM.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Main returns before COM is closed, so the interface pointers held by its commands have been
    // released by then.
    const int status = Main(argc, argv);
    // CoUninitialize may only balance a call that succeeded.
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return status;
}

int Main(int argc, wchar_t** argv)
{
    if (argc < 2)
    {
        Usage();
        return 2;
    }
    if (std::wstring(argv[1]) == L"serve")
        return Serve();
    Args current;
    int status = 0;
    // Runs to argc itself, one past the last argument, so the last command needs no ";" after it:
    // "rect 0x10058 ; cursor" runs rect at the separator and cursor at the end.
    for (int i = 1; i <= argc; ++i)
    {
        if (i == argc || std::wstring(argv[i]) == L";")
        {
            const std::string line = Run(current);
            // Once a command has failed the status stays 1, though the later commands still run.
            // rfind from position 0 tests only the start of the line, so a field named error
            // further in does not count.
            status = line.rfind("{\"error\"", 0) == 0 ? 1 : status;
            Print(line);
            current.clear();
        }
        else
            current.push_back(argv[i]);
    }
    return status;
}
