#include "NameRenderer.h"

#include <algorithm>

namespace vestrel
{
namespace
{

constexpr wchar_t kEllipsis[] = L"\u2026";
// A picture keeps one pixel of room on either side, so it never touches the text beside it.
constexpr int kPictureMargin = 1;
// Never measure more of a run at once than a line can hold: a name can be thousands of characters long.
constexpr int kMeasureChunk = 256;

int StyleKey(const NameStyle& style)
{
    return (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0) | (style.strike ? 8 : 0);
}

bool IsHighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

NameRenderer::NameRenderer(std::wstring face, int fontHeight, NamePictures pictures)
    : m_face(std::move(face)), m_fontHeight(fontHeight), m_pictures(std::move(pictures))
{
}

HFONT NameRenderer::FontFor(const NameStyle& style)
{
    common::UniqueFont& font = m_fonts[static_cast<size_t>(StyleKey(style))];
    if (!font)
        font.reset(::CreateFontW(m_fontHeight, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, style.italic,
                                 style.underline, style.strike, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, m_face.c_str()));
    return font.get();
}

HBITMAP NameRenderer::PictureOf(const NameRun& run) const
{
    return run.emoticon >= 0 && m_pictures ? m_pictures(run.emoticon) : nullptr;
}

SIZE NameRenderer::PictureSize(HBITMAP picture)
{
    BITMAP info{};
    if (!picture || !::GetObjectW(picture, sizeof(info), &info))
        return SIZE{};
    return SIZE{info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

// The pictures are all of one size, so the first one gives the height a line keeps for them.
int NameRenderer::LineHeight(HDC dc)
{
    common::SelectScope keep(dc, FontFor(NameStyle{}));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const SIZE picture = PictureSize(m_pictures ? m_pictures(0) : nullptr);
    return std::max<int>(metrics.tmHeight, picture.cy);
}

// The room an ellipsis needs in the widest style, so it fits whichever style it takes.
int NameRenderer::EllipsisWidth(HDC dc)
{
    NameStyle widest;
    widest.bold = widest.italic = true;
    common::SelectScope keep(dc, FontFor(widest));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, kEllipsis, 1, &extent);
    return extent.cx;
}

// Lays out one line from the cursor; true when the name ended on it, false when the rest goes on.
bool NameRenderer::FillLine(HDC dc, int width, const std::vector<NameRun>& runs, int line, bool breakAtSpaces,
                            Cursor& cursor, std::vector<NamePiece>& pieces)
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
        common::SelectScope keep(dc, FontFor(run.style));
        const int count = static_cast<int>(std::min<size_t>(text.size() - cursor.offset, kMeasureChunk));
        int extents[kMeasureChunk] = {};
        int fit = 0;
        SIZE whole{};
        ::GetTextExtentExPointW(dc, text.c_str() + cursor.offset, count, std::max(0, width - x), &fit,
                                extents, &whole);
        if (fit >= count)
        {
            pieces.push_back(NamePiece{NamePiece::Kind::Text, cursor.run, cursor.offset,
                                       static_cast<size_t>(count), line, x, extents[count - 1]});
            x += extents[count - 1];
            cursor.offset += static_cast<size_t>(count);
            if (cursor.offset >= text.size())
            {
                ++cursor.run;
                cursor.offset = 0;
            }
            continue;
        }

        // The line is full inside this run.
        int cut = fit;
        if (cut > 0 && IsHighSurrogate(text[cursor.offset + static_cast<size_t>(cut) - 1]))
            --cut;
        if (breakAtSpaces)
            for (int i = cut - 1; i > 0; --i)
                if (text[cursor.offset + static_cast<size_t>(i)] == L' ')
                {
                    cut = i + 1;
                    break;
                }
        // A line narrower than one character still takes one, so the layout always moves on.
        if (cut == 0 && x == 0)
            cut = count > 1 && IsHighSurrogate(text[cursor.offset]) ? 2 : 1;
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

std::vector<NamePiece> NameRenderer::Lay(HDC dc, int width, const std::vector<NameRun>& runs, int maxLines)
{
    std::vector<NamePiece> pieces;
    Cursor cursor;
    for (int line = 0; line < maxLines; ++line)
    {
        const Cursor lineStart = cursor;
        const size_t firstPiece = pieces.size();
        if (FillLine(dc, width, runs, line, true, cursor, pieces))
            return pieces;
        if (line + 1 < maxLines)
            continue;
        // The name goes on past the last line: lay that line again with room kept for the ellipsis, cut
        // wherever it fills, and end it with the ellipsis in the style of what it cuts.
        pieces.resize(firstPiece);
        cursor = lineStart;
        const int ellipsis = EllipsisWidth(dc);
        FillLine(dc, std::max(0, width - ellipsis), runs, line, false, cursor, pieces);
        const int x = pieces.size() > firstPiece ? pieces.back().x + pieces.back().width : 0;
        const size_t styleRun = std::min(cursor.run, runs.size() - 1);
        pieces.push_back(NamePiece{NamePiece::Kind::Ellipsis, styleRun, 0, 0, line, x, ellipsis});
    }
    return pieces;
}

void NameRenderer::Draw(HDC dc, const RECT& box, const std::vector<NameRun>& runs, int maxLines)
{
    if (runs.empty() || maxLines < 1)
        return;
    const int pitch = LineHeight(dc);
    const std::vector<NamePiece> pieces = Lay(dc, box.right - box.left, runs, maxLines);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    common::UniqueMemoryDc source;
    for (const NamePiece& piece : pieces)
    {
        const NameRun& run = runs[piece.run];
        const int x = box.left + piece.x;
        const int lineTop = box.top + piece.line * pitch;
        if (piece.kind == NamePiece::Kind::Picture)
        {
            HBITMAP picture = PictureOf(run);
            const SIZE size = PictureSize(picture);
            if (!source)
                source.reset(::CreateCompatibleDC(dc));
            common::SelectScope keepPicture(source.get(), picture);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::GdiAlphaBlend(dc, x + kPictureMargin, lineTop + (pitch - size.cy) / 2, size.cx, size.cy,
                            source.get(), 0, 0, size.cx, size.cy, blend);
            continue;
        }
        common::SelectScope keep(dc, FontFor(run.style));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        const int y = lineTop + (pitch - metrics.tmHeight) / 2;
        const wchar_t* text =
            piece.kind == NamePiece::Kind::Ellipsis ? kEllipsis : run.text.c_str() + piece.first;
        const UINT count = piece.kind == NamePiece::Kind::Ellipsis ? 1u : static_cast<UINT>(piece.count);
        const COLORREF colour =
            run.style.colour < 0 ? ::GetSysColor(COLOR_WINDOWTEXT) : ColourOfNumber(run.style.colour);
        // Light colours (the window colour among them) get a thin shadow so they stay readable.
        if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) > 3 * 200)
        {
            ::SetTextColor(dc, RGB(128, 136, 150));
            ::ExtTextOutW(dc, x + 1, y + 1, ETO_CLIPPED, &box, text, count, nullptr);
        }
        ::SetTextColor(dc, colour);
        ::ExtTextOutW(dc, x, y, ETO_CLIPPED, &box, text, count, nullptr);
    }
    ::SetBkMode(dc, oldMode);
}

} // namespace vestrel
