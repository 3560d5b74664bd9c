// Times one keystroke into a 30,000-character name in Vestrel's name field, where every change also reaches
// the live preview, against the same keystroke into a plain EDIT control holding the same text, in a plain
// window of the same kind, with the same font, in the same run. A keystroke is the key's down and up posted
// to the focused field and every message they lead to handled (the character, the field's change, its paint
// and the preview's) through the program's own loop: the dialog manager first, then translate and dispatch.
// Typing a character and Backspace taking it away again alternate, so the name stays as long: at the end of
// the name, where the preview shows nothing new, and at its front, where everything the preview shows moves.
// Prints the medians and their ratios; the aim is at most 1.1 for both keys.
// Usage: PreviewKeystroke [folder holding the emoticons folder] (default: this program's folder).
#include "BenchClock.h"
#include "BenchWindow.h"
#include "Form1.h"
#include "Subclass.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

using namespace vestrel;

namespace
{

constexpr size_t kNameLength = 30000;
constexpr int kRounds = 80; // of one pair of keys, typing and Backspace, in each field and place
constexpr double kTarget = 1.1;

using bench::NowMs;

// What the name field's change cost its window during the last keystroke: the handler that reads the name
// and hands it to the preview, the preview's paint included.
double g_changeMs = 0;

LRESULT TimeChange(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR field)
{
    if (message != WM_COMMAND || HIWORD(wParam) != EN_CHANGE || lParam != static_cast<LPARAM>(field))
        return common::DefSubclass(hwnd, message, wParam, lParam);
    const double start = NowMs();
    const LRESULT result = common::DefSubclass(hwnd, message, wParam, lParam);
    ::GdiFlush();
    g_changeMs += NowMs() - start;
    return result;
}

// Handles every message there is, as the program's loop does; true when there was any.
bool Drain(HWND dialog)
{
    bool any = false;
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        any = true;
        if (::IsDialogMessageW(dialog, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return any;
}

// One key pressed and released on the focused field, and everything it leads to handled: the time it took.
double Keystroke(HWND dialog, HWND field, UINT key)
{
    const UINT scan = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    const LPARAM down = 1 | static_cast<LPARAM>(scan << 16);
    const LPARAM up = down | (1 << 30) | static_cast<LPARAM>(1u << 31);
    const double start = NowMs();
    ::PostMessageW(field, WM_KEYDOWN, key, down);
    ::PostMessageW(field, WM_KEYUP, key, up);
    Drain(dialog);
    ::GdiFlush();
    return NowMs() - start;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A name of the kind users decorate, a code or a picture every twenty characters or so, kNameLength long.
std::wstring LongName()
{
    const wchar_t* pieces[] = {L"(!FB)\u00B7$4Sam the Great :) ", L"\u00B7$12of the Far Fields ",
                               L"(!FI)and the Long Roads (brb) ", L"\u00B7$3who rides at night "};
    std::wstring name;
    while (name.size() < kNameLength)
        for (const wchar_t* piece : pieces)
            name += piece;
    name.resize(kNameLength);
    return name;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Times
{
    std::vector<double> typing;
    std::vector<double> backspace;
    std::vector<double> typingChange;
    std::vector<double> backspaceChange;
};

struct Field
{
    HWND dialog;
    HWND edit;
    Times atEnd;
    Times atFront;
};

// Gives the field the focus with the caret at the end of its text or at its front, then times a pair of keys.
void Round(Field& field, bool atEnd)
{
    ::SetForegroundWindow(field.dialog);
    ::SetActiveWindow(field.dialog);
    ::SetFocus(field.edit);
    const int caret = atEnd ? ::GetWindowTextLengthW(field.edit) : 0;
    ::SendMessageW(field.edit, EM_SETSEL, static_cast<WPARAM>(caret), caret);
    ::SendMessageW(field.edit, EM_SCROLLCARET, 0, 0);
    while (Drain(field.dialog))
        ;
    Times& times = atEnd ? field.atEnd : field.atFront;
    g_changeMs = 0;
    times.typing.push_back(Keystroke(field.dialog, field.edit, 'X'));
    times.typingChange.push_back(g_changeMs);
    g_changeMs = 0;
    times.backspace.push_back(Keystroke(field.dialog, field.edit, VK_BACK));
    times.backspaceChange.push_back(g_changeMs);
}

void PrintRatio(const char* what, const std::vector<double>& vestrel, const std::vector<double>& plain,
                const std::vector<double>& change)
{
    const double ours = Median(vestrel);
    const double floor = Median(plain);
    std::printf(
        "    %s: the name field with its preview %.2f ms, a plain edit control %.2f ms, ratio %.2f (aim at "
        "most %.1f: %s)\n      of it the change of the field handled by the window, the preview's paint "
        "included: %.3f ms a keystroke\n",
        what, ours, floor, ours / floor, kTarget, ours / floor <= kTarget ? "met" : "not met",
        Median(change));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    testing::RecordingSender sender;
    const Form1Services services = bench::WindowServices(sender, L"keystroke bench", argc, argv);
    Form1 form(services);
    if (!form.Create())
        return 1;
    form.Show();
    HWND nameField = form.txtNickName().hwnd();
    const std::wstring name = LongName();
    ::SetFocus(nameField); // the placeholder goes
    ::SetWindowTextW(nameField, name.c_str());

    // The plain field: the same class, place, styles, font and text, in a window of the same kind.
    RECT place{};
    ::GetWindowRect(nameField, &place);
    RECT outer{};
    ::GetWindowRect(form.hwnd(), &outer);
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = services.instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KeystrokeBenchPlain";
    ::RegisterClassW(&wc);
    HWND plain = ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, wc.lpszClassName, L"Plain",
                                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, outer.left,
                                   outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                   nullptr, services.instance, nullptr);
    ::MapWindowPoints(nullptr, form.hwnd(), reinterpret_cast<POINT*>(&place), 2);
    HWND edit =
        ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                          place.left, place.top, place.right - place.left, place.bottom - place.top, plain,
                          nullptr, services.instance, nullptr);
    ::SendMessageW(edit, WM_SETFONT, ::SendMessageW(nameField, WM_GETFONT, 0, 0), FALSE);
    ::SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextW(edit, name.c_str());
    ::ShowWindow(plain, SW_SHOW);
    ::UpdateWindow(plain);

    common::Subclass<&TimeChange>(::GetParent(nameField), 1, reinterpret_cast<DWORD_PTR>(nameField));
    Field vestrelField{form.hwnd(), nameField, {}, {}};
    Field plainField{plain, edit, {}, {}};
    // The two fields take turns at every pair of keys, so a change in the machine's load reaches both alike.
    // Each goes first in every other round, as the one that follows the other's keys is often the slower.
    for (int round = 0; round < kRounds; ++round)
        for (bool atEnd : {true, false})
        {
            Field& first = round % 2 == 0 ? vestrelField : plainField;
            Field& second = round % 2 == 0 ? plainField : vestrelField;
            Round(first, atEnd);
            Round(second, atEnd);
        }
    if (::GetWindowTextLengthW(nameField) != static_cast<int>(kNameLength) ||
        ::GetWindowTextLengthW(edit) != static_cast<int>(kNameLength))
    {
        std::fprintf(stderr, "keystroke bench: a field did not take the keys\n");
        return 1;
    }

    std::printf("one keystroke into a %zu-character name with codes (medians of %d):\n", kNameLength,
                kRounds);
    std::printf("  at the end of the name:\n");
    PrintRatio("typing a character", vestrelField.atEnd.typing, plainField.atEnd.typing,
               vestrelField.atEnd.typingChange);
    PrintRatio("Backspace", vestrelField.atEnd.backspace, plainField.atEnd.backspace,
               vestrelField.atEnd.backspaceChange);
    std::printf("  at its front:\n");
    PrintRatio("typing a character", vestrelField.atFront.typing, plainField.atFront.typing,
               vestrelField.atFront.typingChange);
    PrintRatio("Backspace", vestrelField.atFront.backspace, plainField.atFront.backspace,
               vestrelField.atFront.backspaceChange);
    ::DestroyWindow(plain);
    return 0;
}
