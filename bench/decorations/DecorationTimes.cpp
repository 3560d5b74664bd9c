// Times each change to a stretch that the name field's menu offers (Rainbow letters, the six gradients, the
// eight frames, the four letter styles, Remove codes) over a name of 32,000 letters in Vestrel's real window,
// against pasting that name into the emptied field, in the same run. A change is the menu's command run on
// the field as choosing its item runs it (the name read, changed, and put in as one step through the field's
// owner), and every message it leads to handled (the field's change, the preview's); a paste is WM_PASTE with
// the name on the clipboard and the same messages handled. Prints the medians and their ratios against the
// paste; the aim is at most 2 for each. Beside them, the ratio against pasting the change's own result: what
// the edit control itself takes for a text of that length and width.
// Usage: DecorationTimes [folder holding the emoticons folder] (default: this program's folder).
#include "BenchClock.h"
#include "BenchMessages.h"
#include "BenchWindow.h"
#include "Decorations.h"
#include "Form1.h"
#include "namefield/NameFieldMenu.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

using namespace vestrel;

namespace
{

constexpr size_t kLetters = 32000;
constexpr int kRounds = 7;
constexpr double kAim = 2.0;

using bench::Drain;
using bench::NowMs;

// 32,000 letters in words of five to nine, a bold code in front so that Remove codes has one to take.
std::wstring LongName()
{
    std::wstring name = L"(!FB)";
    size_t letters = 0;
    for (size_t word = 0; letters < kLetters; ++word)
    {
        if (letters > 0)
            name += L' ';
        for (size_t i = 0; i < 5 + word % 5 && letters < kLetters; ++i, ++letters)
            name += static_cast<wchar_t>((word % 2 ? L'a' : L'A') + (letters % 26));
    }
    return name;
}

bool PutOnClipboard(HWND owner, const std::wstring& text)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    std::memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    // The clipboard owns the memory once it holds it.
    const bool put =
        ::OpenClipboard(owner) && ::EmptyClipboard() && ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
    if (!put)
        ::GlobalFree(memory);
    return put;
}

std::wstring FieldText(HWND field)
{
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
    return text;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What is timed: a command of the menu, or (0) the paste.
struct Timed
{
    const char* what;
    UINT command;
};

std::vector<Timed> Everything()
{
    static const char* const gradients[] = {"Sunset", "Ocean", "Forest", "Berry", "Fire", "Night"};
    static const char* const frames[] = {"frame 1", "frame 2", "frame 3", "frame 4",
                                         "frame 5", "frame 6", "frame 7", "frame 8"};
    static const char* const letters[] = {"UPPER CASE", "lower case", "aLtErNaTiNg", "S p a c e d"};
    std::vector<Timed> timed{{"paste", 0}, {"Rainbow letters", NameFieldMenu::kRainbowLetters}};
    for (UINT i = 0; i < kGradientPresetCount; ++i)
        timed.push_back({gradients[i], NameFieldMenu::kFirstGradient + i});
    for (UINT i = 0; i < kFrameCount; ++i)
        timed.push_back({frames[i], NameFieldMenu::kFirstFrame + i});
    for (UINT i = 0; i < 4; ++i)
        timed.push_back({letters[i], NameFieldMenu::kFirstLetters + i});
    timed.push_back({"Remove codes", NameFieldMenu::kRemoveCodes});
    return timed;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    testing::RecordingSender sender;
    const Form1Services services = bench::WindowServices(sender, L"decorations bench", argc, argv);
    Form1 form(services);
    if (!form.Create())
        return 1;
    form.Show();
    HWND field = form.txtNickName().hwnd();
    ::SetFocus(field);
    Drain();
    const std::wstring name = LongName();
    if (!PutOnClipboard(form.hwnd(), name))
    {
        std::fprintf(stderr, "decorations bench: the clipboard took no name\n");
        return 1;
    }
    const std::vector<Timed> timed = Everything();
    std::vector<std::vector<double>> times(timed.size());
    std::vector<std::vector<double>> resultPastes(timed.size());
    // One untimed round first: the fonts, the preview and the field's buffers are made by then.
    for (int round = -1; round < kRounds; ++round)
        for (size_t i = 0; i < timed.size(); ++i)
        {
            ::SetWindowTextW(field, timed[i].command ? name.c_str() : L"");
            Drain();
            const double start = NowMs();
            if (timed[i].command)
                form.nameMenu().Run(timed[i].command, field);
            else
                ::SendMessageW(field, WM_PASTE, 0, 0);
            Drain();
            const double took = NowMs() - start;
            if (FieldText(field) == (timed[i].command ? name : std::wstring()))
            {
                std::fprintf(stderr, "decorations bench: %s changed nothing\n", timed[i].what);
                return 1;
            }
            if (round < 0)
                continue;
            times[i].push_back(took);
            if (!timed[i].command)
                continue;
            // The result pasted into the emptied field, then the name put back on the clipboard.
            const std::wstring result = FieldText(field);
            if (!PutOnClipboard(form.hwnd(), result))
                return 1;
            ::SetWindowTextW(field, L"");
            Drain();
            const double pasteStart = NowMs();
            ::SendMessageW(field, WM_PASTE, 0, 0);
            Drain();
            resultPastes[i].push_back(NowMs() - pasteStart);
            if (!PutOnClipboard(form.hwnd(), name))
                return 1;
        }
    const double paste = Median(times[0]);
    std::printf(
        "decorations: each change over a name of %zu letters (%zu characters), medians of %d rounds\n",
        kLetters, name.size(), kRounds);
    std::printf("    paste of the name into the empty field: %.2f ms (the floor)\n", paste);
    bool met = true;
    for (size_t i = 1; i < timed.size(); ++i)
    {
        const double time = Median(times[i]);
        met = met && time <= kAim * paste;
        const double resultPaste = Median(resultPastes[i]);
        std::printf("    %-16s %8.2f ms  %.2f x the paste (its result pasted: %.2f ms, %.2f x that)\n",
                    timed[i].what, time, time / paste, resultPaste, time / resultPaste);
    }
    std::printf("    aim: each at most %.1f x the paste: %s\n", kAim, met ? "met" : "not met");
    return 0;
}
