// Times what typing one character costs the live preview, for two 200-character names with style codes,
// colour codes and emoticon shortcuts: a code or a picture every twenty characters or so, as users decorate
// names, and the worst case of one every seven with every style on by the end. Two floors, measured in the
// same run into a buffer of the preview's size:
//   - plain text: one DrawTextW of the same 200 characters, plainly, in the preview's font;
//   - the drawing itself: the calls the preview's renderer makes for the name (the same fonts selected, the
//     same colours, text calls and lines, the pictures blended from one sheet), made directly, with nothing
//     read and nothing laid out: the work a repaint cannot avoid.
// Prints the medians and their ratios:
//   - the repaint: reading the name, laying it out and drawing it into the buffer, as the preview's paint
//     does (the preview's renderer, font, place and pictures), against both floors; the targets are at most
//     3 against plain text for the typical name, and at most 1.25 against the drawing itself for both;
//   - the whole change as the user meets it, the name handed to the preview and the paint copied to the
//     screen: typed at the end, where what shows past the ellipsis does not change, and typed at the front,
//     where everything moves.
// Usage: PreviewTyping [folder holding the emoticons folder] (default: this program's folder).
#include "window/Layout.h"
#include "BenchClock.h"
#include "BenchMessages.h"
#include "DirectDrawing.h"
#include "NameRenderer.h"
#include "PixelBitmap.h"
#include "GifDecoder.h"
#include "palettes/Preview.h"
#include "window/MonitorDpi.h"
#include "window/Twips.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <vector>

using namespace vestrel;

namespace
{

constexpr int kTypings = 400;
constexpr double kTarget = 3.0;
constexpr double kDirectTarget = 1.25;

using bench::Drain;
using bench::NowMs;

// The median time of kTypings calls of work(i); with windows, the messages each call left are handled
// between the calls.
double MedianMs(const std::function<void(int)>& work, bool withWindows = false)
{
    std::vector<double> times;
    for (int i = 0; i < kTypings; ++i)
    {
        const double start = NowMs();
        work(i);
        ::GdiFlush();
        times.push_back(NowMs() - start);
        if (withWindows)
            Drain();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 200 characters of name made of the pieces, over and over.
std::wstring LongName(std::initializer_list<const wchar_t*> pieces)
{
    std::wstring name;
    while (name.size() < 200)
        for (const wchar_t* piece : pieces)
            name += piece;
    name.resize(200);
    return name;
}

struct Figures
{
    double repaint;
    double atEnd;
    double atFront;
};

// What the renderer draws for a name into box, recorded in a metafile made for dc and learnt from it.
bool LearnDrawing(NameRenderer& renderer, HDC dc, const RECT& box, const std::wstring& name,
                  bench::DirectDrawing& drawing)
{
    HDC meta = ::CreateEnhMetaFileW(dc, nullptr, nullptr, nullptr);
    renderer.Draw(meta, box, ParseName(name), Preview::kLines);
    HENHMETAFILE recording = ::CloseEnhMetaFile(meta);
    std::wstring problem;
    const bool learnt = recording && drawing.Learn(recording, problem);
    if (recording)
        ::DeleteEnhMetaFile(recording);
    if (!learnt)
        std::fwprintf(stderr, L"preview bench: the drawing cannot be made directly: %ls\n", problem.c_str());
    return learnt;
}

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    common::ComApartment com(COINIT_APARTMENTTHREADED);
    const std::wstring folder = argc > 1 ? argv[1] : ProgramFolder();
    std::array<common::UniqueBitmap, 79> pictures;
    GifDecoder decoder;
    for (int n = 1; n <= 79; ++n)
        if (FAILED(decoder.Load(EmoticonPath(folder, n), pictures[static_cast<size_t>(n - 1)])))
        {
            std::fwprintf(stderr, L"preview bench: no picture %d in %ls\\emoticons\n", n, folder.c_str());
            return 1;
        }
    const PictureOfEmoticon shown = [&pictures](int emoticon) {
        return pictures[static_cast<size_t>(emoticon)].get();
    };

    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"PreviewBenchHost";
    ::RegisterClassW(&wc);
    HWND host = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"",
                                  WS_POPUP | WS_CLIPCHILDREN, 40, 40, 300, 120, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ::ShowWindow(host, SW_SHOWNOACTIVATE);
    Drain();

    // The preview's place and font in the main window: about 145 x 50 pixels at 96 DPI, 8 points.
    const int dpi = MonitorDpi::System();
    const RECT place{10, 10, 10 + Twips::ToPixelsX(kPreviewWidth, dpi),
                     10 + Twips::ToPixelsY(kPreviewHeight, dpi)};
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    const int fontHeight = HistoryNameFontHeight(dpi);
    // A decorated name as users make them, a code or a picture every twenty characters or so; and the worst
    // case, one every seven, with every style on by the end.
    const std::wstring names[] = {
        LongName({L"(!FB)\u00B7$4Sam the Great :) ", L"\u00B7$12of the Far Fields ",
                  L"(!FI)and the Long Roads (brb) ", L"\u00B7$3who rides at night "}),
        LongName({L"(!FB)Sam", L"\u00B7$4 the ", L"(!FI)Great :) ", L"\u00B7$12of (!FU)Far",
                  L"\u00B7$3 Fields (brb) ", L"(!FS)and (H) ", L"\u00B7$20more ", L";) words "}),
    };
    const wchar_t* kinds[] = {L"a code every twenty characters or so", L"a code every seven, every style on"};

    common::WindowDc screen(nullptr);
    common::UniqueBitmap buffer(::CreateCompatibleBitmap(screen.get(), width, height));
    common::UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
    common::SelectScope keepBuffer(memory.get(), buffer.get());
    const RECT box{0, 0, width, height};
    common::UniqueFont font(::CreateFontW(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          ANTIALIASED_QUALITY, DEFAULT_PITCH, kHistoryNameFace));

    std::printf("typing one character into a 200-character name with codes (medians of %d):\n", kTypings);
    bool met = true;
    for (size_t k = 0; k < 2; ++k)
    {
        const std::wstring& name = names[k];
        const std::wstring shorter = name.substr(0, name.size() - 1);
        const std::wstring typedAtFront = L"x" + shorter;

        double floor = 0;
        {
            common::SelectScope keepFont(memory.get(), font.get());
            floor = MedianMs([&](int) {
                RECT text = box;
                ::DrawTextW(memory.get(), name.c_str(), static_cast<int>(name.size()), &text,
                            DT_LEFT | DT_NOPREFIX);
            });
        }
        NameRenderer renderer(kHistoryNameFace, fontHeight, shown);
        double repaint = 0;
        double direct = 0;
        {
            // As in the preview's own buffer, the renderer's fonts stay in the DC between paints; the DC's
            // own font goes back before the renderer does.
            common::SelectScope keepFont(memory.get(), ::GetCurrentObject(memory.get(), OBJ_FONT));
            renderer.KeepFontsIn(memory.get());
            renderer.Draw(memory.get(), box, ParseName(name), Preview::kLines);
            repaint = MedianMs([&](int i) {
                ::FillRect(memory.get(), &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                renderer.Draw(memory.get(), box, ParseName(i % 2 == 0 ? typedAtFront : shorter),
                              Preview::kLines);
            });
            // The same two drawings made directly, the fonts staying in the DC between them as well.
            bench::DirectDrawing drawings[2];
            if (!LearnDrawing(renderer, memory.get(), box, typedAtFront, drawings[0]) ||
                !LearnDrawing(renderer, memory.get(), box, shorter, drawings[1]))
                return 1;
            // Made directly, the drawing leaves the same pixels as the renderer does.
            std::uint32_t* pixels = nullptr;
            common::UniqueBitmap check = testing::MakePixelBitmap(width, height, &pixels);
            common::UniqueMemoryDc checkDc(::CreateCompatibleDC(memory.get()));
            common::SelectScope keepCheck(checkDc.get(), check.get());
            const auto white = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
            ::FillRect(checkDc.get(), &box, white);
            renderer.Draw(checkDc.get(), box, ParseName(shorter), Preview::kLines);
            ::GdiFlush();
            const std::vector<std::uint32_t> drawn(pixels, pixels + width * height);
            ::FillRect(checkDc.get(), &box, white);
            drawings[1].Draw(checkDc.get());
            ::GdiFlush();
            if (!std::equal(drawn.begin(), drawn.end(), pixels))
            {
                std::fprintf(stderr,
                             "preview bench: the drawing made directly differs from the renderer's\n");
                return 1;
            }
            direct = MedianMs([&](int i) {
                ::FillRect(memory.get(), &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                drawings[i % 2].Draw(memory.get());
            });
        }
        Preview preview(host, 1, place, kHistoryNameFace, fontHeight, shown);
        preview.SetName(shorter);
        Drain();
        const double atEnd = MedianMs([&](int i) { preview.SetName(i % 2 == 0 ? name : shorter); }, true);
        const double atFront =
            MedianMs([&](int i) { preview.SetName(i % 2 == 0 ? typedAtFront : shorter); }, true);

        std::printf("%ls:\n", kinds[k]);
        std::printf(
            "  floor, one DrawTextW of the same characters plainly into the same buffer: %.3f ms a repaint\n",
            floor);
        std::printf("  the preview's repaint (read, laid out, drawn into the buffer): %.3f ms, ratio %.2f",
                    repaint, repaint / floor);
        if (k == 0)
        {
            met = repaint / floor <= kTarget;
            std::printf(" (target at most %.0f: %s)", kTarget, met ? "met" : "not met");
        }
        std::printf(
            "\n  floor, the same drawing made directly (the same fonts, text calls, lines and pictures, "
            "nothing read or laid out): %.3f ms a repaint\n",
            direct);
        std::printf("  the preview's repaint against it: ratio %.2f (target at most %.2f: %s)",
                    repaint / direct, kDirectTarget, repaint / direct <= kDirectTarget ? "met" : "not met");
        std::printf(
            "\n  the whole change, painted on the screen: typed at the end %.3f ms (%.2f x the floor), "
            "typed at the front %.3f ms (%.2f x)\n",
            atEnd, atEnd / floor, atFront, atFront / floor);
    }
    ::DestroyWindow(host);
    return 0;
}
