// The sixteen colours of the gradient dialog, as the palette shows them, to pick from by key or click.
#pragma once

#include "palettes/SwatchPalette.h"

#include <windows.h>

#include <functional>

namespace vestrel
{

// A window that shows the palette's swatches, drawn and read as the palette's are (SwatchPalette), and takes
// the keyboard focus: one colour has it, shown by a focus rectangle and told to assistive technology. The
// arrows move it (Left and Right along a row, Up and Down between the two rows), Space adds the focused
// colour and a click adds the clicked one (add, with the colour's index in kColourCodes), Backspace takes the
// last colour off (removeLast).
class ColourGrid final : public WindowlessContent
{
  public:
    ColourGrid(std::function<void(size_t colour)> add, std::function<void()> removeLast);
    ColourGrid(const ColourGrid&) = delete;
    ColourGrid& operator=(const ColourGrid&) = delete;

    // Makes the window inside parent; nullptr when it could not be made.
    HWND Create(HWND parent, int id, const RECT& place, int dpi);
    void SetDpi(int dpi);
    // The place in reading order (row by row) that has the focus, from 0.
    size_t Focused() const { return m_focused; }

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG& mouse) override { m_palette.Mouse(mouse); }
    int ItemCount() const override { return m_palette.ItemCount(); }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int index) override { m_palette.DoDefaultAction(index); }

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM key);
    void MoveFocus(size_t place);
    void TellFocus() const;

    HWND m_hwnd = nullptr;
    SwatchPalette m_palette;
    std::function<void()> m_removeLast;
    size_t m_focused = 0;
    int m_dpi = 96;
};

} // namespace vestrel
