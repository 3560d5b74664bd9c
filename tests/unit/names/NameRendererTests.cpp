// How a display name is laid out and drawn: lines, wrapping, the closing ellipsis, pictures, colours.
#include "NameRenderer.h"
#include "PixelBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vestrel
{
namespace
{

// Has to be more than the height of a text line, or the line height test could not tell the two
// apart.
constexpr int kPictureSide = 19;

// A name renderer in the preview's face and size, over a white 32-bit buffer, with one opaque blue picture
// standing for every emoticon but the last, which has none.
class NameRendererTest : public ::testing::Test
{
  protected:
    // The picture is filled before a test runs, and the old bitmap of the DC is kept for TearDown.
    void SetUp() override
    {
        std::uint32_t* bits = nullptr;
        picture = testing::MakePixelBitmap(kPictureSide, kPictureSide, &bits);
        // Opaque blue as 0xAARRGGBB. With full alpha the drawn pixels come out as exactly
        // 0x0000FF, which the drawing test counts.
        std::fill_n(bits, kPictureSide * kPictureSide, 0xFF0000FFu);
        buffer = testing::MakePixelBitmap(kWidth, kHeight, &m_pixels);
        dc.reset(::CreateCompatibleDC(nullptr));
        m_keep = ::SelectObject(dc.get(), buffer.get());
        Clear();
    }

    // Puts the DC's first bitmap back before the members are destroyed, since GDI does not delete
    // a bitmap that is still selected into a DC.
    void TearDown() override { ::SelectObject(dc.get(), m_keep); }

    void Clear()
    {
        RECT all{0, 0, kWidth, kHeight};
        ::FillRect(dc.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }

    // Keeps the parsed runs in the fixture because pieces refer to them by index. A second call
    // replaces them, so TextOf and LineText only suit the pieces of the latest call.
    std::vector<NamePiece> Lay(const std::wstring& name, int width, int lines = 2)
    {
        runs = ParseName(name);
        return renderer.Lay(dc.get(), width, runs, lines);
    }

    // The text of a piece, or "[picture]" and "…".
    std::wstring TextOf(const NamePiece& piece) const
    {
        if (piece.kind == NamePiece::Kind::Picture)
            return L"[picture]";
        if (piece.kind == NamePiece::Kind::Ellipsis)
            return L"\u2026";
        // A piece holds no text of its own, only a run index and a range of UTF-16 units in that
        // run.
        return runs[piece.run].text.substr(piece.first, piece.count);
    }

    // Joins the pieces in the order Lay returned them, without looking at their x.
    std::wstring LineText(const std::vector<NamePiece>& pieces, int line) const
    {
        std::wstring text;
        for (const NamePiece& piece : pieces)
            if (piece.line == line)
                text += TextOf(piece);
        return text;
    }

    UINT32 Pixel(int x, int y) const
    {
        // A row is kWidth pixels of 32 bits, with no padding between rows. The top byte is masked
        // off because GDI drawing does not maintain alpha.
        return static_cast<const UINT32*>(m_pixels)[y * kWidth + x] & 0xFFFFFF;
    }

    // Pixels of a rectangle of the buffer that are not white.
    int Inked(const RECT& area) const
    {
        int count = 0;
        // Right and bottom are left out, as in GDI rectangles, so areas that share an edge count
        // no pixel twice.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += Pixel(x, y) != 0xFFFFFF ? 1 : 0;
        return count;
    }

    // The colour is 0xRRGGBB as the bitmap stores it, not a COLORREF, so red is 0xFF0000. Only
    // exact matches count; smoothed glyph edges of a mixed shade do not.
    int Count(const RECT& area, UINT32 colour) const
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += Pixel(x, y) == colour ? 1 : 0;
        return count;
    }

    static constexpr int kWidth = 300;
    static constexpr int kHeight = 80;
    common::UniqueBitmap picture;
    common::UniqueBitmap buffer;
    // Declared after the bitmaps, so it is destroyed before them.
    common::UniqueMemoryDc dc;
    std::vector<NameRun> runs;
    // The callback reads the picture when it is called, so it finds the one SetUp makes after this
    // member is constructed. Image 78, the shortcut (so), gets null to exercise the fallback to
    // text.
    NameRenderer renderer{L"Tahoma", -11,
                          [this](int emoticon) { return emoticon == 78 ? nullptr : picture.get(); }};

  private:
    // Points into the memory of the buffer bitmap, so it is valid only while that bitmap lives and
    // must not be freed here.
    std::uint32_t* m_pixels = nullptr;
    HGDIOBJ m_keep = nullptr;
};

TEST_F(NameRendererTest, LineHeightMakesRoomForThePicturesOfTheName)
{
    const int text = renderer.LineHeight(dc.get(), ParseName(L"Sam"));
    ASSERT_LT(text, kPictureSide);
    // An empty name still has the height of a line of text, not zero.
    EXPECT_EQ(renderer.LineHeight(dc.get(), {}), text);
    EXPECT_EQ(renderer.LineHeight(dc.get(), ParseName(L"Sam :)")), kPictureSide);
}

TEST_F(NameRendererTest, ANameThatFitsStaysOnOneLine)
{
    const std::vector<NamePiece> pieces = Lay(L"(!FB)Sam\u00B7$4 :)", 300);
    // The colour code splits the text: bold "Sam", then the space in red, then the picture.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(LineText(pieces, 0), L"Sam [picture]");
    for (const NamePiece& piece : pieces)
        EXPECT_EQ(piece.line, 0);
    EXPECT_EQ(pieces[0].x, 0);
    EXPECT_EQ(pieces[1].x, pieces[0].width);
    // A picture takes 2 pixels more than its side, 21 in all.
    EXPECT_EQ(pieces[2].width, kPictureSide + 2);
}

TEST_F(NameRendererTest, ANameThatDoesNotFitWrapsAfterItsLastSpace)
{
    const std::vector<NamePiece> pieces = Lay(L"Samuel the Great", 70);
    // The space at the break stays at the end of the first line, so the two lines joined give the
    // name unchanged.
    EXPECT_EQ(LineText(pieces, 0), L"Samuel the ");
    EXPECT_EQ(LineText(pieces, 1), L"Great");
}

TEST_F(NameRendererTest, AWordThatStartsInANewStyleWrapsWhole)
{
    // The style code makes two runs, "Sam the " and "Greatest". The break has to fall at the space
    // before the code, not inside the second run just because part of it would fit.
    const std::vector<NamePiece> pieces = Lay(L"Sam the (!FB)Greatest", 70);
    EXPECT_EQ(LineText(pieces, 0), L"Sam the ");
    EXPECT_EQ(LineText(pieces, 1), L"Greatest");
}

TEST_F(NameRendererTest, AWordAfterAPictureWrapsWhole)
{
    // There is no space here, so the edge of the picture itself has to serve as a place to break.
    const std::vector<NamePiece> pieces = Lay(L"Sam:)Greatest", 70);
    EXPECT_EQ(LineText(pieces, 0), L"Sam[picture]");
    EXPECT_EQ(LineText(pieces, 1), L"Greatest");
}

TEST_F(NameRendererTest, AWordLongerThanTheLineBreaksInside)
{
    const std::vector<NamePiece> pieces = Lay(L"Supercalifragilistic", 60);
    const std::wstring first = LineText(pieces, 0);
    ASSERT_FALSE(first.empty());
    // Both lines joined give the word back, which shows that no letter is lost or repeated at the
    // break and that no ellipsis was added.
    EXPECT_EQ(first + LineText(pieces, 1), L"Supercalifragilistic");
}

// With no space in the name, both lines break inside the word. The ellipsis counts as one
// character in LineText, so more than 3 on the second line means at least three letters stand
// before it.
TEST_F(NameRendererTest, ANameLongerThanTwoLinesEndsTheSecondWithAnEllipsis)
{
    const std::vector<NamePiece> pieces = Lay(std::wstring(200, L'm'), 100);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.back().kind, NamePiece::Kind::Ellipsis);
    EXPECT_EQ(pieces.back().line, 1);
    // Room for the ellipsis has to come out of the line's width, not be added to it.
    EXPECT_LE(pieces.back().x + pieces.back().width, 100);
    for (const NamePiece& piece : pieces)
        EXPECT_LT(piece.line, 2);
    // The second line holds as much as fits beside the ellipsis.
    EXPECT_GT(LineText(pieces, 1).size(), 3u);
}

TEST_F(NameRendererTest, OneLineOnlyEndsThatLineWithTheEllipsis)
{
    // The same name and width that wrap onto two lines above; with a limit of one, the rest is cut
    // instead.
    const std::vector<NamePiece> pieces = Lay(L"Samuel the Great", 70, 1);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.back().kind, NamePiece::Kind::Ellipsis);
    EXPECT_EQ(pieces.back().line, 0);
    const std::wstring line = LineText(pieces, 0);
    EXPECT_EQ(line.substr(0, 3), L"Sam");
}

TEST_F(NameRendererTest, ANameOnTwoLinesHasNoEllipsis)
{
    const std::vector<NamePiece> pieces = Lay(L"Samuel the Great", 70);
    for (const NamePiece& piece : pieces)
        EXPECT_NE(piece.kind, NamePiece::Kind::Ellipsis);
}

TEST_F(NameRendererTest, SurrogatePairsAreNeverCut)
{
    std::wstring name;
    // Each round adds three UTF-16 units, the letter and a surrogate pair, so a break counted in
    // units could land inside a pair.
    for (int i = 0; i < 60; ++i)
        name += L"a\U0001F600";
    // Fifteen widths, from 20 to 118, move the break to different places in the name.
    for (int width = 20; width <= 120; width += 7)
    {
        const std::vector<NamePiece> pieces = Lay(name, width);
        for (const NamePiece& piece : pieces)
        {
            if (piece.kind != NamePiece::Kind::Text)
                continue;
            const std::wstring text = TextOf(piece);
            ASSERT_FALSE(text.empty());
            // A piece that starts with a low surrogate or ends with a high one would mean a pair
            // was split.
            EXPECT_FALSE(IS_LOW_SURROGATE(text.front())) << "width " << width;
            EXPECT_FALSE(IS_HIGH_SURROGATE(text.back())) << "width " << width;
        }
    }
}

TEST_F(NameRendererTest, APictureThatDoesNotFitGoesToTheNextLineWhole)
{
    // The picture fits in 30 pixels alone but not after "Sam", and unlike a long word it cannot be
    // broken.
    const std::vector<NamePiece> pieces = Lay(L"Sam:)", 30);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].kind, NamePiece::Kind::Picture);
    EXPECT_EQ(pieces[1].line, 1);
    EXPECT_EQ(pieces[1].x, 0);
}

TEST_F(NameRendererTest, AnEmoticonWithoutItsPictureIsDrawnAsItsShortcut)
{
    const std::vector<NamePiece> pieces = Lay(L"(so)", 300);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].kind, NamePiece::Kind::Text);
    EXPECT_EQ(TextOf(pieces[0]), L"(so)");
}

TEST_F(NameRendererTest, DrawsTheTextInItsColourAndThePictureInside)
{
    // The box starts at 10, 10 rather than at the origin, so drawing that ignored its offset would
    // leave marks in the margins checked below.
    runs = ParseName(L"\u00B7$4MMMM:)");
    const RECT box{10, 10, 290, 70};
    renderer.Draw(dc.get(), box, runs, 2);
    const int pitch = renderer.LineHeight(dc.get(), runs);
    // Red text on the first line, the blue picture after it.
    EXPECT_GT(Count(RECT{10, 10, 290, 10 + pitch}, 0xFF0000), 10);
    // The exact count, 19 * 19 = 361, holds only if the picture is drawn whole, at its own size
    // and not covered by text.
    EXPECT_EQ(Count(RECT{10, 10, 290, 10 + pitch}, 0x0000FF), kPictureSide * kPictureSide);
    // Nothing outside the box, nothing on the second line.
    EXPECT_EQ(Inked(RECT{0, 0, kWidth, 10}), 0);
    EXPECT_EQ(Inked(RECT{0, 0, 10, kHeight}), 0);
    EXPECT_EQ(Inked(RECT{10, 10 + pitch, 290, 70}), 0);
}

// Text without a colour code, and a number no swatch has, take the colour the renderer was given; without
// one, the system's window-text colour.
TEST_F(NameRendererTest, DrawsTextWithoutAColourCodeInTheColourItWasGiven)
{
    constexpr COLORREF kGreen = RGB(0, 128, 0);
    NameRenderer green(L"Tahoma", -11, nullptr, kGreen);
    const RECT box{10, 10, 290, 70};
    // No colour number, and one that no swatch has (the parser gives none, the runs may hold one).
    for (const int number : {-1, 50})
    {
        runs = ParseName(L"MMMM");
        runs[0].style.colour = number;
        Clear();
        green.Draw(dc.get(), box, runs, 2);
        EXPECT_GT(Count(box, 0x008000), 10) << number;
        EXPECT_EQ(Count(box, 0x008000), Inked(box)) << number;
    }
    runs = ParseName(L"MMMM");
    Clear();
    renderer.Draw(dc.get(), box, runs, 2);
    const COLORREF system = ::GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_GT(Count(box, (GetRValue(system) << 16) | (GetGValue(system) << 8) | GetBValue(system)), 10);
}

TEST_F(NameRendererTest, DrawsUnderlineAndStrikeThroughAsLinesInTheTextsColour)
{
    runs = ParseName(L"\u00B7$4(!FU)(!FS)     ");
    const RECT box{10, 10, 290, 70};
    renderer.Draw(dc.get(), box, runs, 2);
    // Spaces alone show nothing but the two lines, each as wide as the spaces.
    const int red = Count(box, 0xFF0000);
    EXPECT_GT(red, 0);
    // Equal counts mean that every marked pixel is pure red.
    EXPECT_EQ(red, Inked(box));
    runs = ParseName(L"\u00B7$4     ");
    // Without this the lines of the first drawing would still be in the buffer and be counted
    // again.
    Clear();
    renderer.Draw(dc.get(), box, runs, 2);
    EXPECT_EQ(Inked(box), 0);
}

TEST_F(NameRendererTest, DrawsNothingOutsideTheBoxWhateverTheName)
{
    runs = ParseName(std::wstring(300, L'W'));
    const RECT box{10, 10, 110, 50};
    renderer.Draw(dc.get(), box, runs, 2);
    // Makes sure something was drawn, since the two checks after it would also pass on an empty
    // buffer.
    EXPECT_GT(Inked(box), 0);
    EXPECT_EQ(Inked(RECT{110, 0, kWidth, kHeight}), 0);
    EXPECT_EQ(Inked(RECT{0, 50, kWidth, kHeight}), 0);
}

} // namespace
} // namespace vestrel
