// Drawing a display name as the messaging client shows it: its runs in their styles and colours, the
// emoticons as pictures, wrapped over a few lines and ended with an ellipsis where it does not fit.
#pragma once

#include "FontWidths.h"
#include "NameRuns.h"
#include "PictureSheet.h"
#include "Unique.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vestrel
{

// The face and size the messaging client shows display names in, in a conversation's history. The preview
// shows a name in the same face and size: the renderer places each run by the advances it learns at that
// size, so a name is spaced alike only where it is drawn at the same size (at 8 points a synthesized italic
// run's first glyph lands two pixels further from the run before it than at 9).
constexpr const wchar_t* kHistoryNameFace = L"Tahoma";
constexpr int kHistoryNamePoints = 9;

// The colours the messaging client shows a name in where no colour code stands, whatever the system's colour
// scheme: black text on white.
constexpr COLORREF kClientTextColour = RGB(0, 0, 0);
constexpr COLORREF kClientBackground = RGB(255, 255, 255);

// The LOGFONT height of the history's names at a DPI.
inline int HistoryNameFontHeight(int dpi)
{
    return -::MulDiv(kHistoryNamePoints, dpi, 72);
}

// Where the renderer finds the picture of an emoticon (0 to 78): a 32-bit bitmap with premultiplied alpha,
// which it does not own, or nullptr when there is none; the shortcut is then drawn as text.
using PictureOfEmoticon = std::function<HBITMAP(int emoticon)>;

// One piece of a laid-out name: part of a run's text, a run's picture, or the closing ellipsis.
struct NamePiece
{
    enum class Kind
    {
        Text,
        Picture,
        Ellipsis,
    };
    Kind kind = Kind::Text;
    size_t run = 0;   // the run it belongs to (for the ellipsis: the run whose style it takes)
    size_t first = 0; // its first code unit in the run's text
    size_t count = 0; // its code units (0 for a picture or the ellipsis)
    int line = 0;     // counted from 0
    int x = 0;        // from the left edge of the box
    int width = 0;
};

// Lays out and draws parsed names in one typeface at one size, one font per style.
class NameRenderer
{
  public:
    // fontHeight is a LOGFONT height in pixels (negative: the characters' height). textColour is the colour
    // of text without a colour code (and of a number no swatch has); without one, the system's window-text
    // colour as it is at each drawing, for a name drawn on the system's window colour.
    NameRenderer(std::wstring face, int fontHeight, PictureOfEmoticon pictures,
                 std::optional<COLORREF> textColour = std::nullopt);
    NameRenderer(const NameRenderer&) = delete;
    NameRenderer& operator=(const NameRenderer&) = delete;

    // The height of one line of these runs: the text's, or their tallest picture's if that is taller.
    int LineHeight(HDC dc, const std::vector<NameRun>& runs);
    // Where each piece goes in a box `width` pixels wide with room for `maxLines` lines: a line that is full
    // wraps after its last space (inside a word when it has none), and when the name needs more lines than
    // there are, the last line ends with an ellipsis. A surrogate pair is never cut.
    std::vector<NamePiece> Lay(HDC dc, int width, const std::vector<NameRun>& runs, int maxLines);
    // Draws the runs into box, line by line from its top, clipped to it.
    void Draw(HDC dc, const RECT& box, const std::vector<NameRun>& runs, int maxLines);
    // Draws pieces Lay gave for these runs and the box's width; the lines are at least lineHeight apart.
    void DrawPieces(HDC dc, const RECT& box, const std::vector<NameRun>& runs,
                    const std::vector<NamePiece>& pieces, int lineHeight = 0);
    // The height of an emoticon's picture (0 when it has none).
    int PictureHeight(int emoticon);
    // Lets the renderer leave its fonts selected in dc between drawings: a buffer of the caller's own that
    // outlives no renderer font (delete the DC first). Selecting a font is dear, and a name's last font is
    // most often the next drawing's first.
    void KeepFontsIn(HDC dc) { m_keptDc = dc; }
    // Whether two laid-out names look the same: the same pieces, in the same places, showing the same.
    static bool SameLook(const std::vector<NameRun>& runsA, const std::vector<NamePiece>& piecesA,
                         const std::vector<NameRun>& runsB, const std::vector<NamePiece>& piecesB);

  private:
    struct Cursor
    {
        size_t run = 0;
        size_t offset = 0;
    };
    class FontSwitch;

    // What a font of one weight and slant tells of its lines: the text's height and ascent, and where the
    // underline and the strike-through line lie below the top of the text.
    struct FontLines
    {
        int height = 0;
        int underlineTop = 0;
        int underlineSize = 1;
        int strikeTop = 0;
        int strikeSize = 1;
    };

    HFONT FontFor(const NameStyle& style);
    FontWidths::Widths Advances(FontSwitch& fonts, const NameRun& run, size_t at, size_t& units);
    size_t AddEnds(FontSwitch& fonts, const NameRun& run, size_t at, std::vector<int>& extents);
    const FontLines& LinesFor(HDC dc, const NameStyle& style);
    void DrawLines(HDC dc, const RECT& box, const NameStyle& style, int x, int y, int width, COLORREF colour);
    HBITMAP PictureOf(const NameRun& run) const;
    SIZE PictureSize(HBITMAP picture);
    bool FillLine(FontSwitch& fonts, int width, const std::vector<NameRun>& runs, int line,
                  bool breakAtSpaces, Cursor& cursor, std::vector<NamePiece>& pieces);
    bool RestFits(FontSwitch& fonts, const std::vector<NameRun>& runs, Cursor cursor, int room);
    int EllipsisWidth(FontSwitch& fonts);

    COLORREF TextColour() const;

    std::wstring m_face;
    int m_fontHeight;
    PictureOfEmoticon m_pictures;
    std::optional<COLORREF> m_textColour;
    // One font per weight and slant, made when first needed, with its lines. Underline and strike-through
    // are drawn as lines of their own: a font that draws them costs the text's drawing twice over.
    std::array<common::UniqueFont, 4> m_fonts;
    std::array<FontLines, 4> m_lines{};
    // Each font's advance widths, learnt as characters are first laid out.
    std::array<FontWidths, 4> m_widths;
    // The pictures' sizes as first read, and their copies that are drawn.
    std::unordered_map<HBITMAP, SIZE> m_pictureSizes;
    PictureSheet m_sheet;
    HDC m_keptDc = nullptr;
    std::vector<int> m_extents; // where each code unit of a run ends on the line being laid, reused
    int m_ellipsisWidth = 0;
};

} // namespace vestrel
