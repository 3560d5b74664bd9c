// Times the first opening of the name field's emoticon submenu, and of its gradient, frame and letter-style
// submenus (each item drawn with what it would make of the name), against the first opening of its colour
// submenu, side by side in the same run: each submenu is made when it first opens, so each round builds a new
// window and opens one of them once, from the call that opens it until the menu, drawn, waits for input (the
// first WM_ENTERIDLE its owner receives). The rounds take the submenus in turn. Prints the medians and their
// differences; the aim is at most 50 ms more than the colours for each. Then the same rounds again with what
// reads the open menus to assistive technology living around the opening, as it does when the window opens
// its menu itself.
// Usage: MenuOpening [folder holding the emoticons folder] (default: this program's folder).
#include "BenchClock.h"
#include "BenchWindow.h"
#include "Form1.h"
#include "access/MenuAccessible.h"
#include "namefield/NameFieldMenu.h"
#include "namefield/StretchChanges.h"
#include "Subclass.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace vestrel;

namespace
{

constexpr int kRounds = 9; // of each submenu
constexpr double kAimMs = 50.0;
// A submenu that never waits for input is given up on after this long.
constexpr UINT kGiveUpMs = 5000;

using bench::NowMs;

constexpr const wchar_t* kName = L"(!FB)Sammy \u00B7$12the :) sailor";

// The submenus timed, the colours' first: what each is, and where it stands in the menu.
struct Timed
{
    const char* what;
    int position;
};
const Timed kTimed[] = {
    {"colour submenu (16 swatches)", NameFieldMenu::kColourPosition},
    {"emoticon submenu (79 pictures)", NameFieldMenu::kEmoticonPosition},
    {"gradient submenu (6 gradients drawn)", NameFieldMenu::StretchPosition(1)},
    {"frame submenu (8 frames drawn)", NameFieldMenu::StretchPosition(2)},
    {"letters submenu (4 styles drawn)", NameFieldMenu::StretchPosition(3)},
};

double g_openedAt = 0;

// The owner of the open menu hears when it waits for input: the menu is drawn; note the time and close it.
LRESULT NoteIdle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && g_openedAt == 0)
    {
        g_openedAt = NowMs();
        ::EndMenu();
    }
    return common::DefSubclass(hwnd, message, wParam, lParam);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

// The name field's menu as its window holds it while it is open: read, then the menu closed.
HMENU g_nameMenu = nullptr;

void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = ::FindWindowW(L"#32768", nullptr);
    if (!window || !::IsWindowVisible(window))
        return;
    g_nameMenu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

HMENU NameMenu(HWND field)
{
    g_nameMenu = nullptr;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ReadMenu);
    ::SendMessageW(field, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(field), MAKELPARAM(-1, -1));
    ::KillTimer(nullptr, timer);
    return g_nameMenu;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A new window, its name field focused, and one submenu opened there for the first time: how long it took;
// a negative time when it never waited for input.
double FirstOpening(const Form1Services& services, int position, bool read)
{
    Form1 form(services);
    if (!form.Create())
        return -1;
    form.Show();
    // A name for the changes' items to show changed.
    form.txtNickName().SetText(kName);
    HWND field = form.txtNickName().hwnd();
    form.txtNickName().SetFocus();
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The menu opened once from the keyboard, as a user opens it: its submenus are made when they first open.
    HMENU submenu = ::GetSubMenu(NameMenu(field), position);
    if (!submenu)
        return -1;
    RECT place{};
    ::GetWindowRect(field, &place);
    common::Subclass<&NoteIdle>(field, 1, 0);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kGiveUpMs, GiveUp);
    g_openedAt = 0;
    std::optional<MenuAccessibility> reader;
    if (read)
        reader.emplace();
    const double start = NowMs();
    ::TrackPopupMenuEx(submenu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, place.left, place.bottom, field,
                       nullptr);
    reader.reset();
    ::KillTimer(nullptr, timer);
    common::Unsubclass<&NoteIdle>(field, 1);
    return g_openedAt > 0 ? g_openedAt - start : -1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    testing::RecordingSender sender;
    const Form1Services services = bench::WindowServices(sender, L"menu bench", argc, argv);

    // One opening of each first, unmeasured: the system's menu code and fonts are loaded by then.
    for (const Timed& timed : kTimed)
        FirstOpening(services, timed.position, false);
    for (const bool read : {false, true})
    {
        std::vector<std::vector<double>> times(std::size(kTimed));
        for (int round = 0; round < kRounds; ++round)
            for (size_t i = 0; i < std::size(kTimed); ++i)
            {
                const double time = FirstOpening(services, kTimed[i].position, read);
                if (time < 0)
                {
                    std::fprintf(stderr, "menu bench: a submenu never waited for input\n");
                    return 1;
                }
                times[i].push_back(time);
            }
        if (!read)
            std::printf(
                "menu: the name field's submenus opened for the first time, medians of %d rounds each\n",
                kRounds);
        const double colour = Median(times[0]);
        std::printf("    %s%s %.2f ms (the floor)\n", read ? "with the menu reader: " : "", kTimed[0].what,
                    colour);
        for (size_t i = 1; i < std::size(kTimed); ++i)
        {
            const double time = Median(times[i]);
            std::printf("    %s%s %.2f ms: %.2f ms more (aim at most %.0f ms: %s)\n",
                        read ? "with the menu reader: " : "", kTimed[i].what, time, time - colour, kAimMs,
                        time - colour <= kAimMs ? "met" : "not met");
        }
    }
    return 0;
}
