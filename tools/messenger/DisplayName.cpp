/*
 * Turns a display name containing formatting codes into styled runs and draws them on one line.
 * ParseDisplayName reads the name once from left to right, trying a format code, a colour code and
 * an emoticon shortcut before taking a character as plain text. NameRenderer::Draw then walks the
 * runs, taking a font for each style and a picture for each emoticon, both made on first use and
 * kept. An emoticon's index ties everything together: its place in the shortcut table, the number
 * in its run and the picture file loaded for it.
 */
#include "DisplayName.h"

#include <algorithm>
#include <cwchar>

namespace messenger
{

// The order is fixed by the picture files: entry 0, ":)", is drawn from 1.gif and entry 1, ":D",
// from 2.gif. The table must fill the whole array, as a missing entry would be a null pointer
// passed to wcslen.
const std::array<const wchar_t*, kEmoticonCount> kShortcuts = {
    L":)",   L":D",    L":O",   L":P",   L";)",   L":-#",  L"(H)",  L"8-|",  L"<:o)", L"(brb)",
    L"^o)",  L":-S",   L"*-)",  L":-|",  L"8-)",  L":^)",  L":-(",  L":'(",  L"|-)",  L":-*",
    L":-$",  L":@",    L"+o(",  L"8o|",  L"(a)",  L"(6)",  L"(co)", L":-[",  L"(^)",  L"(pi)",
    L"(pl)", L"(||)",  L"(b)",  L"(d)",  L"(c)",  L"(l)",  L"(u)",  L"(k)",  L"(g)",  L"(e)",
    L"(f)",  L"(w)",   L"(y)",  L"(n)",  L"(t)",  L"(i)",  L"(yn)", L"(z)",  L"(x)",  L"({)",
    L"(})",  L"(m)",   L"(h5)", L"(mp)", L"(&)",  L"(@)",  L"(tu)", L"(p)",  L"(~)",  L"(8)",
    L"(o)",  L"(ci)",  L"(ip)", L"(#)",  L"(r)",  L"(s)",  L"(*)",  L"(st)", L"(li)", L"(um)",
    L"(sn)", L"(bah)", L"(%)",  L"(?)",  L"(xx)", L"(au)", L"(ap)", L"(mo)", L"(so)",
};

namespace
{

constexpr wchar_t kColourMark = L'\u00B7';

struct ColourEntry
{
    int number;
    COLORREF colour;
};

// Number 0 is absent: it is the window colour, read from the system each time.
constexpr ColourEntry kColours[] = {
    {1, RGB(0, 0, 0)},      {2, RGB(0, 0, 128)},      {3, RGB(0, 128, 0)},      {4, RGB(255, 0, 0)},
    {5, RGB(128, 64, 0)},   {6, RGB(128, 0, 128)},    {7, RGB(255, 128, 0)},    {8, RGB(255, 255, 0)},
    {9, RGB(0, 255, 0)},    {10, RGB(0, 128, 128)},   {11, RGB(0, 255, 255)},   {12, RGB(0, 0, 255)},
    {13, RGB(255, 0, 255)}, {19, RGB(255, 192, 192)}, {20, RGB(255, 192, 255)},
};

// Decides whether a character may join the previous run, so a new style field that affects drawing
// has to be compared here too.
bool SameStyle(const NameStyle& a, const NameStyle& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike &&
           a.colour == b.colour;
}

// Number 0 needs its own test because the table does not hold it.
bool IsColourNumber(int number)
{
    return number == 0 || std::any_of(std::begin(kColours), std::end(kColours),
                                      [number](const ColourEntry& e) { return e.number == number; });
}

bool StartsWith(const std::wstring& text, size_t at, const wchar_t* prefix)
{
    const size_t length = std::wcslen(prefix);
    // The length test comes first, so a prefix that would run past the end is refused before the
    // comparison.
    return at + length <= text.size() && text.compare(at, length, prefix) == 0;
}

// The length of a colour code at `at` (the longest valid number wins), or 0.
size_t ColourCodeAt(const std::wstring& text, size_t at, int& number)
{
    // The caller guarantees that `at` lies inside the text. A code needs the mark, the dollar sign
    // and at least one more character.
    if (text[at] != kColourMark || at + 2 >= text.size() || text[at + 1] != L'$')
        return 0;
    // Two digits are tried before one: "·$12" is colour 12, while "·$14" is no known number and so
    // becomes colour 1 followed by the text "4".
    for (size_t digits = 2; digits >= 1; --digits)
    {
        if (at + 2 + digits > text.size())
            continue;
        int value = 0;
        bool allDigits = true;
        for (size_t i = 0; i < digits; ++i)
        {
            const wchar_t c = text[at + 2 + i];
            allDigits = allDigits && c >= L'0' && c <= L'9';
            // May be meaningless after a character that is no digit, but allDigits then keeps it
            // from being used.
            value = value * 10 + (c - L'0');
        }
        // "·$05" is no code: numbers are written without leading zeros.
        if (allDigits && IsColourNumber(value) && !(digits == 2 && text[at + 2] == L'0'))
        {
            number = value;
            return 2 + digits;
        }
    }
    return 0;
}

// The index of the longest shortcut at `at`, or -1.
int ShortcutAt(const std::wstring& text, size_t at, size_t& length)
{
    int best = -1;
    length = 0;
    for (int i = 0; i < kEmoticonCount; ++i)
    {
        const size_t n = std::wcslen(kShortcuts[i]);
        // Only a longer match replaces the one found so far. The comparison is case-sensitive:
        // "(H)" is a shortcut, "(h)" is plain text.
        if (n > length && StartsWith(text, at, kShortcuts[i]))
        {
            best = i;
            length = n;
        }
    }
    return best;
}

} // namespace

// Any number outside the table gives the window colour, 0 among them. Draw deals with negative
// numbers, which mean that no colour was set, before calling this.
COLORREF ColourOfNumber(int number)
{
    for (const ColourEntry& entry : kColours)
        if (entry.number == number)
            return entry.colour;
    return ::GetSysColor(COLOR_WINDOW);
}

// Codes leave no run of their own; they change the style of what follows. Formats are only
// switched on, and a later colour replaces an earlier one. "(!FB)Hi:)" gives a bold run "Hi" and
// then an emoticon run with index 0 that holds the text ":)".
std::vector<NameRun> ParseDisplayName(const std::wstring& name)
{
    std::vector<NameRun> runs;
    NameStyle style;
    auto appendText = [&](wchar_t c) {
        // Text starts a new run at the beginning, after an emoticon or when the style differs from
        // the last run's. Repeating a code already in force therefore does not split the text.
        if (runs.empty() || runs.back().emoticon >= 0 || !SameStyle(runs.back().style, style))
            runs.push_back(NameRun{std::wstring(), -1, style});
        runs.back().text.push_back(c);
    };

    size_t at = 0;
    while (at < name.size())
    {
        // The length is checked first because the letter and the closing bracket are read by
        // index. An unknown letter, as in "(!FX)", falls through and ends up as plain text.
        if (at + 5 <= name.size() && StartsWith(name, at, L"(!F") && name[at + 4] == L')')
        {
            const wchar_t letter = name[at + 3];
            bool* flag = letter == L'B'   ? &style.bold
                         : letter == L'I' ? &style.italic
                         : letter == L'U' ? &style.underline
                         : letter == L'S' ? &style.strike
                                          : nullptr;
            if (flag)
            {
                *flag = true;
                at += 5;
                continue;
            }
        }
        int number = 0;
        if (const size_t length = ColourCodeAt(name, at, number))
        {
            style.colour = number;
            at += length;
            continue;
        }
        size_t length = 0;
        const int emoticon = ShortcutAt(name, at, length);
        if (emoticon >= 0)
        {
            // The shortcut's own text is kept, so Draw can show it when there is no picture.
            runs.push_back(NameRun{name.substr(at, length), emoticon, style});
            at += length;
            continue;
        }
        appendText(name[at]);
        ++at;
    }
    return runs;
}

NameRenderer::NameRenderer(int pointSize) : m_pointSize(pointSize) {}

// Each combination of the four flags has its own slot from 0 to 15, for example 1 + 4 = 5 for bold
// and underlined. Colour is no part of the key, as it is set on the DC. The cache owns the font,
// so callers must not delete it.
HFONT NameRenderer::FontFor(const NameStyle& style)
{
    const int key =
        (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0) | (style.strike ? 8 : 0);
    if (!m_fonts[key])
    {
        common::WindowDc screen(nullptr);
        // Negative for a character height: 14 points at 96 DPI give -19.
        const int height = -::MulDiv(m_pointSize, ::GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
        m_fonts[key].reset(::CreateFontW(height, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic,
                                         style.underline, style.strike, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    }
    return m_fonts[key].get();
}

// Loads picture n + 1 from the "emoticons" folder beside the program the first time it is needed.
IPicture* NameRenderer::Picture(int index)
{
    if (m_tried[index])
        return m_pictures[index].get();
    // Set before the attempt, so a missing or unreadable file is tried once and not again at each
    // repaint.
    m_tried[index] = true;

    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring path(module);
    path.erase(path.find_last_of(L'\\') + 1);
    path += L"emoticons\\" + std::to_wstring(index + 1) + L".gif";

    common::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return nullptr;
    const DWORD size = ::GetFileSize(file.get(), nullptr);
    if (size == 0 || size == INVALID_FILE_SIZE)
        return nullptr;
    // CreateStreamOnHGlobal needs movable memory, which is why it has to be locked for reading the
    // file into it.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return nullptr;
    DWORD read = 0;
    void* bytes = ::GlobalLock(memory);
    const BOOL ok = ::ReadFile(file.get(), bytes, size, &read, nullptr);
    ::GlobalUnlock(memory);
    common::ComPtr<IStream> stream;
    // The stream owns the memory from here on and frees it when it goes.
    if (!ok || read != size || FAILED(::CreateStreamOnHGlobal(memory, TRUE, stream.put())))
    {
        ::GlobalFree(memory);
        return nullptr;
    }
    if (FAILED(::OleLoadPicture(stream.get(), static_cast<LONG>(size), FALSE, IID_IPicture,
                                m_pictures[index].put_void())))
        m_pictures[index].reset();
    return m_pictures[index].get();
}

// Measured in the plain style only, so the height is the same whatever styles a name uses.
int NameRenderer::LineHeight(HDC dc)
{
    common::SelectScope keep(dc, FontFor(NameStyle{}));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// Places the runs side by side from x and returns the line height. maxX is tested before each run,
// so a run that starts before it can still extend beyond it.
int NameRenderer::Draw(HDC dc, int x, int y, int maxX, const std::vector<NameRun>& runs)
{
    const int lineHeight = LineHeight(dc);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    // Transparent, because the text is drawn over its own shadow and an opaque background would
    // wipe the shadow out.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    for (const NameRun& run : runs)
    {
        if (x >= maxX)
            break;
        // Without a picture the emoticon run goes on to the text part below and shows its
        // shortcut.
        IPicture* picture = run.emoticon >= 0 ? Picture(run.emoticon) : nullptr;
        if (picture)
        {
            // Picture sizes come in hundredths of a millimetre, 2540 to the inch: 503 at 96 DPI is
            // 19 pixels. Their vertical axis points up, so Render starts at hmHeight and takes a
            // negative height.
            OLE_XSIZE_HIMETRIC hmWidth = 0;
            OLE_YSIZE_HIMETRIC hmHeight = 0;
            picture->get_Width(&hmWidth);
            picture->get_Height(&hmHeight);
            const int width = ::MulDiv(hmWidth, dpi, 2540);
            const int height = ::MulDiv(hmHeight, dpi, 2540);
            // Pictures are drawn at their own size, centred on the text line; the mask keeps them
            // transparent.
            picture->Render(dc, x + 1, y + (lineHeight - height) / 2, width, height, 0, hmHeight, hmWidth,
                            -hmHeight, nullptr);
            // One free pixel on each side: a picture 19 pixels wide moves x on by 21.
            x += width + 2;
            continue;
        }
        common::SelectScope keep(dc, FontFor(run.style));
        // The sum of the parts decides on the shadow below: colour 19 reaches 639 and gets one,
        // colour 8 with 510 does not.
        const COLORREF colour =
            run.style.colour < 0 ? ::GetSysColor(COLOR_WINDOWTEXT) : ColourOfNumber(run.style.colour);
        const std::wstring& text = run.text;
        // Never measure more than fits: a name can be thousands of characters long.
        const int count = static_cast<int>(std::min<size_t>(text.size(), 512));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), count, &extent);
        // Light colours (the window colour among them) get a thin shadow so they stay readable.
        if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) > 3 * 200)
        {
            ::SetTextColor(dc, RGB(128, 136, 150));
            ::ExtTextOutW(dc, x + 1, y + 1, 0, nullptr, text.c_str(), count, nullptr);
        }
        ::SetTextColor(dc, colour);
        ::ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), count, nullptr);
        x += extent.cx;
    }
    ::SetBkMode(dc, oldMode);
    return lineHeight;
}

} // namespace messenger
