#include "NameRenderer.h"

#include <algorithm>

namespace vestrel
{
namespace
{

constexpr wchar_t kEllipsis[] = L"\u2026";
// The thin shadow that keeps light colours readable on white.
constexpr COLORREF kShadow = RGB(128, 136, 150);
// A picture keeps one pixel of room on either side, so it never touches the text beside it.
constexpr int kPictureMargin = 1;
// Characters are learnt a line's worth at a time: a name can be thousands of characters long.
constexpr size_t kLearnChunk = 64;

int FontKey(const NameStyle& style)
{
    return (style.bold ? 1 : 0) | (style.italic ? 2 : 0);
}

// Whether the last piece laid out ends where a line may wrap: a picture, or text that ends in a space.
bool EndsAtWordBreak(const std::vector<NameRun>& runs, const std::vector<NamePiece>& pieces)
{
    if (pieces.empty())
        return false;
    const NamePiece& last = pieces.back();
    if (last.kind == NamePiece::Kind::Picture)
        return true;
    if (last.kind != NamePiece::Kind::Text || last.count == 0)
        return false;
    return runs[last.run].text[last.first + last.count - 1] == L' ';
}

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// Whether a piece of text is spaces alone, which leave no ink of their own.
bool OnlySpaces(const NameRun& run, const NamePiece& piece)
{
    for (size_t i = piece.first; i < piece.first + piece.count; ++i)
        if (run.text[i] != L' ')
            return false;
    return piece.kind == NamePiece::Kind::Text;
}

} // namespace

// Selects the fonts a drawing needs into its DC only when the font changes, and puts the DC's own back
// at the end unless the DC is one the renderer may keep them in: a name switches styles often, and
// selecting a font is dear.
class NameRenderer::FontSwitch
{
  public:
    FontSwitch(HDC dc, bool keep) : m_dc(dc), m_keep(keep) {}
    FontSwitch(const FontSwitch&) = delete;
    FontSwitch& operator=(const FontSwitch&) = delete;
    ~FontSwitch()
    {
        if (m_original && !m_keep)
            ::SelectObject(m_dc, m_original);
    }
    void Use(HFONT font)
    {
        if (!m_current)
            m_current = static_cast<HFONT>(::GetCurrentObject(m_dc, OBJ_FONT));
        if (font == m_current)
            return;
        HGDIOBJ previous = ::SelectObject(m_dc, font);
        if (!m_original)
            m_original = previous;
        m_current = font;
    }
    HDC dc() const { return m_dc; }

  private:
    HDC m_dc;
    bool m_keep;
    HGDIOBJ m_original = nullptr;
    HFONT m_current = nullptr;
};

NameRenderer::NameRenderer(std::wstring face, int fontHeight, PictureOfEmoticon pictures,
                           std::optional<COLORREF> textColour)
    : m_face(std::move(face)), m_fontHeight(fontHeight), m_pictures(std::move(pictures)),
      m_textColour(textColour)
{
}

COLORREF NameRenderer::TextColour() const
{
    return m_textColour ? *m_textColour : ::GetSysColor(COLOR_WINDOWTEXT);
}

HFONT NameRenderer::FontFor(const NameStyle& style)
{
    common::UniqueFont& font = m_fonts[static_cast<size_t>(FontKey(style))];
    if (!font)
        font.reset(::CreateFontW(m_fontHeight, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic, FALSE,
                                 FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH, m_face.c_str()));
    return font.get();
}

const NameRenderer::FontLines& NameRenderer::LinesFor(HDC dc, const NameStyle& style)
{
    FontLines& lines = m_lines[static_cast<size_t>(FontKey(style))];
    if (lines.height == 0)
    {
        common::SelectScope keep(dc, FontFor(style));
        OUTLINETEXTMETRICW outline{};
        outline.otmSize = sizeof outline;
        if (::GetOutlineTextMetricsW(dc, sizeof outline, &outline))
        {
            const int ascent = outline.otmTextMetrics.tmAscent;
            lines.height = outline.otmTextMetrics.tmHeight;
            lines.underlineSize = std::max<int>(1, static_cast<int>(outline.otmsUnderscoreSize));
            lines.underlineTop = ascent - outline.otmsUnderscorePosition - lines.underlineSize / 2;
            lines.strikeSize = std::max<int>(1, static_cast<int>(outline.otmsStrikeoutSize));
            lines.strikeTop = ascent - outline.otmsStrikeoutPosition;
        }
        else
        {
            // A font without outline metrics: lines where such fonts usually have them.
            TEXTMETRICW metrics{};
            ::GetTextMetricsW(dc, &metrics);
            lines.height = metrics.tmHeight;
            lines.underlineTop = metrics.tmAscent + 1;
            lines.strikeTop = metrics.tmAscent * 2 / 3;
        }
    }
    return lines;
}

// The underline and the strike-through line of a piece, in its colour and clipped to the box.
void NameRenderer::DrawLines(HDC dc, const RECT& box, const NameStyle& style, int x, int y, int width,
                             COLORREF colour)
{
    if (!style.underline && !style.strike)
        return;
    const FontLines& lines = LinesFor(dc, style);
    const COLORREF oldColour = ::SetBkColor(dc, colour);
    const auto fill = [&](int top, int size) {
        const RECT line{x, y + top, x + width, y + top + size};
        RECT clipped{};
        // An opaque text output of nothing fills its rectangle with the background colour, brush-free.
        if (::IntersectRect(&clipped, &line, &box))
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &clipped, nullptr, 0, nullptr);
    };
    if (style.underline)
        fill(lines.underlineTop, lines.underlineSize);
    if (style.strike)
        fill(lines.strikeTop, lines.strikeSize);
    ::SetBkColor(dc, oldColour);
}

HBITMAP NameRenderer::PictureOf(const NameRun& run) const
{
    return run.emoticon >= 0 && m_pictures ? m_pictures(run.emoticon) : nullptr;
}

int NameRenderer::PictureHeight(int emoticon)
{
    return PictureSize(emoticon >= 0 && m_pictures ? m_pictures(emoticon) : nullptr).cy;
}

SIZE NameRenderer::PictureSize(HBITMAP picture)
{
    if (!picture)
        return SIZE{};
    const auto found = m_pictureSizes.find(picture);
    if (found != m_pictureSizes.end())
        return found->second;
    return m_pictureSizes.emplace(picture, PictureSheet::SizeOf(picture)).first->second;
}

// The advances of the code units of the character at run.text[at] in the run's font, learnt from the
// font when the character is new; its units through units.
FontWidths::Widths NameRenderer::Advances(FontSwitch& fonts, const NameRun& run, size_t at, size_t& units)
{
    FontWidths& widths = m_widths[static_cast<size_t>(FontKey(run.style))];
    const wchar_t* text = run.text.c_str();
    FontWidths::Widths found{};
    if (widths.Find(text, run.text.size(), at, units, found))
        return found;
    fonts.Use(FontFor(run.style));
    widths.Learn(fonts.dc(), text, run.text.size(), at, kLearnChunk);
    return widths.Find(text, run.text.size(), at, units, found) ? found : FontWidths::Widths{};
}

// Adds where each code unit of the character at run.text[at] ends to extents, from the last end there;
// returns its code units.
size_t NameRenderer::AddEnds(FontSwitch& fonts, const NameRun& run, size_t at, std::vector<int>& extents)
{
    size_t units = 1;
    const FontWidths::Widths advances = Advances(fonts, run, at, units);
    int end = extents.empty() ? 0 : extents.back();
    for (size_t unit = 0; unit < units; ++unit)
    {
        end += advances[unit];
        extents.push_back(end);
    }
    return units;
}

int NameRenderer::LineHeight(HDC dc, const std::vector<NameRun>& runs)
{
    int height = LinesFor(dc, NameStyle{}).height;
    for (const NameRun& run : runs)
        if (HBITMAP picture = PictureOf(run))
            height = std::max<int>(height, PictureSize(picture).cy);
    return height;
}

// The room an ellipsis needs in the widest style, so it fits whichever style it takes.
int NameRenderer::EllipsisWidth(FontSwitch& fonts)
{
    if (m_ellipsisWidth == 0)
    {
        NameRun widest{kEllipsis, -1, NameStyle{}};
        widest.style.bold = widest.style.italic = true;
        size_t units = 1;
        m_ellipsisWidth = Advances(fonts, widest, 0, units)[0];
    }
    return m_ellipsisWidth;
}

// Lays out one line from the cursor; true when the name ended on it, false when the rest goes on.
bool NameRenderer::FillLine(FontSwitch& fonts, int width, const std::vector<NameRun>& runs, int line,
                            bool breakAtSpaces, Cursor& cursor, std::vector<NamePiece>& pieces)
{
    int x = 0;
    while (cursor.run < runs.size())
    {
        const NameRun& run = runs[cursor.run];
        if (HBITMAP picture = PictureOf(run))
        {
            const int pictureWidth = PictureSize(picture).cx + 2 * kPictureMargin;
            // A picture wider than the whole line still goes on a line of its own.
            if (x > 0 && x + pictureWidth > width)
                return false;
            pieces.push_back(NamePiece{NamePiece::Kind::Picture, cursor.run, 0, 0, line, x, pictureWidth});
            x += pictureWidth;
            ++cursor.run;
            cursor.offset = 0;
            continue;
        }

        const std::wstring& text = run.text;
        // A wrapped line does not start with the space it wrapped at.
        while (x == 0 && line > 0 && cursor.offset < text.size() && text[cursor.offset] == L' ')
            ++cursor.offset;
        if (cursor.offset >= text.size())
        {
            ++cursor.run;
            cursor.offset = 0;
            continue;
        }
        // Where each code unit of the rest of the run ends, as far as the line holds, and how many of them
        // end inside it.
        const int room = std::max(0, width - x);
        const int count = static_cast<int>(text.size() - cursor.offset);
        std::vector<int>& extents = m_extents;
        extents.clear();
        int fit = 0;
        for (size_t at = cursor.offset; at < text.size();)
        {
            at += AddEnds(fonts, run, at, extents);
            while (fit < static_cast<int>(extents.size()) && extents[static_cast<size_t>(fit)] <= room)
                ++fit;
            if (fit < static_cast<int>(extents.size()))
                break;
        }
        if (fit >= count)
        {
            pieces.push_back(NamePiece{NamePiece::Kind::Text, cursor.run, cursor.offset,
                                       static_cast<size_t>(count), line, x, extents[count - 1]});
            x += extents[count - 1];
            ++cursor.run;
            cursor.offset = 0;
            continue;
        }

        // The line is full inside this run.
        int cut = fit;
        // Not after half a pair, nor after a lone first half.
        if (cut > 0 && IsHighSurrogate(text[cursor.offset + static_cast<size_t>(cut) - 1]))
            --cut;
        if (breakAtSpaces)
        {
            int space = cut - 1;
            while (space >= 0 && text[cursor.offset + static_cast<size_t>(space)] != L' ')
                --space;
            if (space >= 0)
                cut = space + 1;
            // No space in this run's part of the line: when the word began in a run before it, after a space,
            // the whole word goes to the next line.
            else if (x > 0 && cursor.offset == 0 && EndsAtWordBreak(runs, pieces))
                cut = 0;
        }
        // A line narrower than one character still takes one, so the layout always moves on.
        if (cut == 0 && x == 0)
            cut = count > 1 && IsHighSurrogate(text[cursor.offset]) ? 2 : 1;
        // A lone first half goes with what follows it, which the line may not have measured yet.
        while (static_cast<int>(extents.size()) < cut)
            AddEnds(fonts, run, cursor.offset + extents.size(), extents);
        if (cut > 0)
        {
            pieces.push_back(NamePiece{NamePiece::Kind::Text, cursor.run, cursor.offset,
                                       static_cast<size_t>(cut), line, x, extents[cut - 1]});
            cursor.offset += static_cast<size_t>(cut);
        }
        return false;
    }
    return true;
}

// Whether everything from the cursor on takes no more than room pixels; it stops measuring once it does not.
bool NameRenderer::RestFits(FontSwitch& fonts, const std::vector<NameRun>& runs, Cursor cursor, int room)
{
    for (; cursor.run < runs.size(); ++cursor.run, cursor.offset = 0)
    {
        const NameRun& run = runs[cursor.run];
        if (HBITMAP picture = PictureOf(run))
        {
            room -= PictureSize(picture).cx + 2 * kPictureMargin;
            if (room < 0)
                return false;
            continue;
        }
        if (cursor.offset >= run.text.size())
            continue;
        for (size_t at = cursor.offset; at < run.text.size();)
        {
            size_t units = 1;
            const FontWidths::Widths advances = Advances(fonts, run, at, units);
            room -= advances[0] + advances[1];
            if (room < 0)
                return false;
            at += units;
        }
    }
    return true;
}

std::vector<NamePiece> NameRenderer::Lay(HDC dc, int width, const std::vector<NameRun>& runs, int maxLines)
{
    std::vector<NamePiece> pieces;
    FontSwitch fonts(dc, dc == m_keptDc);
    Cursor cursor;
    for (int line = 0; line + 1 < maxLines; ++line)
        if (FillLine(fonts, width, runs, line, true, cursor, pieces))
            return pieces;
    if (maxLines < 1)
        return pieces;
    // The last line keeps room for an ellipsis and is cut wherever it fills. When the rest then turns out to
    // fit in the whole width after all, the line is laid again without the ellipsis.
    const int line = maxLines - 1;
    const Cursor lineStart = cursor;
    const size_t firstPiece = pieces.size();
    const int ellipsis = EllipsisWidth(fonts);
    if (FillLine(fonts, std::max(0, width - ellipsis), runs, line, false, cursor, pieces))
        return pieces;
    const int x = pieces.size() > firstPiece ? pieces.back().x + pieces.back().width : 0;
    if (RestFits(fonts, runs, cursor, width - x))
    {
        pieces.resize(firstPiece);
        cursor = lineStart;
        FillLine(fonts, width, runs, line, false, cursor, pieces);
        return pieces;
    }
    const size_t styleRun = std::min(cursor.run, runs.size() - 1);
    pieces.push_back(NamePiece{NamePiece::Kind::Ellipsis, styleRun, 0, 0, line, x, ellipsis});
    return pieces;
}

void NameRenderer::Draw(HDC dc, const RECT& box, const std::vector<NameRun>& runs, int maxLines)
{
    if (!runs.empty() && maxLines >= 1)
        DrawPieces(dc, box, runs, Lay(dc, box.right - box.left, runs, maxLines));
}

bool NameRenderer::SameLook(const std::vector<NameRun>& runsA, const std::vector<NamePiece>& piecesA,
                            const std::vector<NameRun>& runsB, const std::vector<NamePiece>& piecesB)
{
    if (piecesA.size() != piecesB.size())
        return false;
    for (size_t i = 0; i < piecesA.size(); ++i)
    {
        const NamePiece& a = piecesA[i];
        const NamePiece& b = piecesB[i];
        const NameRun& runA = runsA[a.run];
        const NameRun& runB = runsB[b.run];
        if (a.kind != b.kind || a.line != b.line || a.x != b.x || a.width != b.width ||
            runA.style != runB.style || runA.emoticon != runB.emoticon || a.count != b.count ||
            runA.text.compare(a.first, a.count, runB.text, b.first, b.count) != 0)
            return false;
    }
    return true;
}

void NameRenderer::DrawPieces(HDC dc, const RECT& box, const std::vector<NameRun>& runs,
                              const std::vector<NamePiece>& pieces, int lineHeight)
{
    const int pitch = std::max(lineHeight, LineHeight(dc, runs));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    FontSwitch fonts(dc, dc == m_keptDc);
    for (const NamePiece& piece : pieces)
    {
        const NameRun& run = runs[piece.run];
        const int x = box.left + piece.x;
        const int lineTop = box.top + piece.line * pitch;
        if (piece.kind == NamePiece::Kind::Picture)
        {
            HBITMAP picture = PictureOf(run);
            m_sheet.Draw(dc, x + kPictureMargin, lineTop + (pitch - PictureSize(picture).cy) / 2, picture);
            continue;
        }
        // Spaces leave no ink of their own: only the lines through or under them show.
        const bool spaces = OnlySpaces(run, piece);
        if (spaces && !run.style.underline && !run.style.strike)
            continue;
        const int y = lineTop + (pitch - LinesFor(dc, run.style).height) / 2;
        const bool ellipsis = piece.kind == NamePiece::Kind::Ellipsis;
        const wchar_t* text = ellipsis ? kEllipsis : run.text.c_str() + piece.first;
        const UINT count = ellipsis ? 1u : static_cast<UINT>(piece.count);
        const auto drawText = [&](int atX, int atY, COLORREF colour) {
            if (spaces)
                return;
            fonts.Use(FontFor(run.style));
            ::SetTextColor(dc, colour);
            ::ExtTextOutW(dc, atX, atY, ETO_CLIPPED, &box, text, count, nullptr);
        };
        const COLORREF colour = ColourOfNumber(run.style.colour, TextColour());
        // Light colours (the window colour among them) get a thin shadow so they stay readable.
        if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) > 3 * 200)
        {
            drawText(x + 1, y + 1, kShadow);
            DrawLines(dc, box, run.style, x + 1, y + 1, piece.width, kShadow);
        }
        drawText(x, y, colour);
        DrawLines(dc, box, run.style, x, y, piece.width, colour);
    }
    ::SetBkMode(dc, oldMode);
}

} // namespace vestrel
