// What the window draws at 96 and at 192 DPI: the preview draws a name as the messenger's history does, the
// frames' captions keep their gaps to the frame line, the name field's text sits in the middle of the field.
#include "ComposerFixture.h"
#include "NameRenderer.h"
#include "PixelBitmap.h"
#include "WindowText.h"
#include "window/Layout.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vestrel::testing
{
namespace
{

// A printed client area (PrintedPixels) read by rows and columns.
class Printed
{
  public:
    explicit Printed(std::vector<std::uint32_t> pixels) : m_pixels(std::move(pixels))
    {
        m_width = m_pixels.empty() ? 0 : static_cast<int>(m_pixels.back());
        m_height = m_width > 0 ? static_cast<int>((m_pixels.size() - 1) / static_cast<size_t>(m_width)) : 0;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool Inked(int x, int y) const
    {
        return (m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] &
                0xFFFFFF) != 0xFFFFFF;
    }
    // Whether any pixel of the column between the rows (top inclusive, bottom exclusive) is inked.
    bool ColumnInked(int x, int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            if (Inked(x, y))
                return true;
        return false;
    }
    // Whether any pixel of the row inside a one-pixel border is inked.
    bool RowInkedInside(int y) const
    {
        for (int x = 1; x + 1 < m_width; ++x)
            if (Inked(x, y))
                return true;
        return false;
    }
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }

  private:
    std::vector<std::uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

// The window made at a DPI, as if its monitor had it.
class AtDpi : public ComposerFixture, public ::testing::WithParamInterface<int>
{
  protected:
    AtDpi() { dpi = GetParam(); }

    HWND Preview() const { return ::GetDlgItem(form->hwnd(), kPreviewId); }

    // The name typed into the field, and what the preview then shows.
    Printed PreviewOf(const std::wstring& name)
    {
        ::SendMessageW(form->txtNickName().hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Pump();
        return Printed(PrintedPixels(Preview()));
    }

    // What the demo messenger's history draws of a name, a line in the history's face and size at this DPI,
    // in a box of the preview's size on white.
    Printed HistoryOf(const std::wstring& name) const
    {
        RECT box{};
        ::GetClientRect(Preview(), &box);
        std::uint32_t* bits = nullptr;
        common::UniqueBitmap bitmap = MakePixelBitmap(box.right, box.bottom, &bits);
        common::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        {
            common::SelectScope keep(dc.get(), bitmap.get());
            ::FillRect(dc.get(), &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            NameRenderer history(L"Tahoma", -::MulDiv(9, dpi, 72), nullptr);
            history.Draw(dc.get(), box, ParseName(name), 1);
            ::GdiFlush();
        }
        std::vector<std::uint32_t> pixels(bits, bits + box.right * box.bottom);
        pixels.push_back(static_cast<std::uint32_t>(box.right));
        return Printed(std::move(pixels));
    }

    // The widest run of blank columns between the first and the last inked column: the widest gap between
    // two letters of a name drawn on one line.
    static int WidestGap(const Printed& printed)
    {
        int widest = 0;
        int run = 0;
        bool started = false;
        for (int x = 0; x < printed.width(); ++x)
        {
            if (printed.ColumnInked(x, 0, printed.height()))
            {
                if (started)
                    widest = std::max(widest, run);
                started = true;
                run = 0;
            }
            else
                ++run;
        }
        return widest;
    }
};

// Names whose styles change between two words or inside one.
const wchar_t* const kStyledNames[] = {
    L"Sam(!FI)Sky", L"(!FB)Sam(!FI)Sky", L"Sam(!FB)Sky", L"S(!FI)a(!FU)m(!FS)Sky", L"Sam\u00B7$4Sky",
};

TEST_P(AtDpi, ThePreviewDrawsANameAsTheMessengersHistoryDoes)
{
    for (const wchar_t* name : kStyledNames)
    {
        const Printed preview = PreviewOf(name);
        const Printed history = HistoryOf(name);
        ASSERT_GT(preview.width(), 0);
        EXPECT_TRUE(preview.pixels() == history.pixels())
            << "name " << ::testing::PrintToString(std::wstring(name));
    }
}

TEST_P(AtDpi, AnItalicRunLeavesNoWiderGapThanTheSameWordsInOneStyle)
{
    const int styled = WidestGap(PreviewOf(L"Sam(!FI)Sky"));
    const int plain = WidestGap(PreviewOf(L"SamSky"));
    EXPECT_GT(plain, 0);
    EXPECT_LE(styled, plain) << "the widest gap of the styled name is " << styled
                             << " columns, of the plain one " << plain;
}

// The rows of the name field inside its border above the text's ink and below it.
struct TextRoom
{
    int above = -1;
    int below = -1;
};

// Where the field draws its text, measured from its window's edges: the client area's ink placed by the
// client area's offset in the window, whose first and last rows are the field's border.
TextRoom RoomAroundText(HWND field)
{
    const Printed printed(PrintedPixels(field));
    RECT window{};
    ::GetWindowRect(field, &window);
    POINT origin{0, 0};
    ::ClientToScreen(field, &origin);
    const int offset = origin.y - window.top;
    const int height = window.bottom - window.top;
    TextRoom room;
    int top = 0;
    while (top < printed.height() && !printed.RowInkedInside(top))
        ++top;
    int bottom = printed.height() - 1;
    while (bottom > top && !printed.RowInkedInside(bottom))
        --bottom;
    if (top >= printed.height())
        return room;
    // Rows of the border that the field draws inside its client area are no ink of the text.
    const bool borderInside = offset == 0 && printed.RowInkedInside(0);
    if (borderInside)
    {
        top = 1;
        while (top < printed.height() && !printed.RowInkedInside(top))
            ++top;
        bottom = printed.height() - 2;
        while (bottom > top && !printed.RowInkedInside(bottom))
            --bottom;
    }
    room.above = offset + top - 1;
    room.below = height - 2 - (offset + bottom);
    return room;
}

TEST_P(AtDpi, TheNameFieldsTextSitsInTheMiddleOfTheField)
{
    // Letters that reach from the top of the capitals to the bottom of the descenders.
    ::SendMessageW(form->txtNickName().hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Shy Jay"));
    Pump();
    const TextRoom room = RoomAroundText(form->txtNickName().hwnd());
    ASSERT_GT(room.above, 0);
    // At 96 DPI the line's ink lies a row off the middle; at twice the DPI, two rows and the rounding.
    EXPECT_NEAR(room.above, room.below, dpi / 96 + 1)
        << "rows above the text " << room.above << ", below " << room.below;
}

// The frame line's row in a frame's picture: the topmost row inked across most of the width.
int LineRow(const Printed& frame)
{
    for (int y = 0; y < frame.height(); ++y)
    {
        int inked = 0;
        for (int x = 0; x < frame.width(); ++x)
            inked += frame.Inked(x, y) ? 1 : 0;
        if (inked > frame.width() / 2)
            return y;
    }
    return -1;
}

// How a frame's line is broken for its caption: where the break starts (the caption's indent), and how much
// wider the break is than the caption's text (the gaps to the line on both sides).
struct CaptionBreak
{
    int indent = -1;
    int room = -1;
};

CaptionBreak BreakOf(HWND frame)
{
    const Printed printed(PrintedPixels(frame));
    CaptionBreak found;
    const int row = LineRow(printed);
    if (row < 0)
        return found;
    int lineEnd = 0;
    while (lineEnd < printed.width() && printed.Inked(lineEnd, row))
        ++lineEnd;
    // The caption's own ink on the row, if any, is inside the break: the line resumes after the last
    // blank column that follows it.
    int lineStart = printed.width() - 1;
    while (lineStart > lineEnd && printed.Inked(lineStart - 1, row))
        --lineStart;
    const std::wstring caption = common::WindowText(frame);
    common::WindowDc screen(frame);
    common::SelectScope keep(screen.get(), reinterpret_cast<HFONT>(::SendMessageW(frame, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32W(screen.get(), caption.c_str(), static_cast<int>(caption.size()), &extent);
    found.indent = lineEnd;
    found.room = lineStart - lineEnd - extent.cx;
    return found;
}

// The frames' captions in a window made at 96 DPI and in one made at 192.
class FrameCaptions : public ComposerFixture
{
};

TEST_F(FrameCaptions, KeepTheirGapsToTheFrameLineAtTwiceTheDpi)
{
    std::vector<CaptionBreak> at96;
    for (int id : {kFFontStylesId, kFColourId, kFIconsId})
        at96.push_back(BreakOf(form->Control(id)));
    form.reset();
    dpi = 192;
    form = std::make_unique<Form1>(Services());
    ASSERT_TRUE(form->Create());
    size_t i = 0;
    for (int id : {kFFontStylesId, kFColourId, kFIconsId})
    {
        const CaptionBreak small = at96[i++];
        const CaptionBreak large = BreakOf(form->Control(id));
        ASSERT_GT(small.indent, 0) << "frame " << id;
        ASSERT_GT(small.room, 0) << "frame " << id;
        EXPECT_EQ(large.indent, 2 * small.indent) << "frame " << id;
        EXPECT_EQ(large.room, 2 * small.room) << "frame " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpis, AtDpi, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

} // namespace
} // namespace vestrel::testing
