// Label18, the credit line of the form.
#pragma once

#include "access/WindowlessContent.h"

#include <functional>
#include <string>

namespace vestrel
{

// A label that sizes itself to its caption, with a transparent background on the white form, and no window of
// its own: attached to the form as its windowless content, it paints, takes its clicks and is described to
// assistive technology as a link through the form's content hosting. A click, or the default action "About",
// calls the form's Label18_Click.
class CreditLabel final : public WindowlessContent
{
  public:
    explicit CreditLabel(std::function<void()> click) : m_click(std::move(click)) {}

    // Sets the caption; the label takes the size of the text, its top-left corner staying where it is. Both
    // old and new places are repainted.
    void SetCaption(HWND form, const std::wstring& caption);
    // Sets the font and the top-left corner (pixels of the form's client area), as made at a DPI; the label
    // takes the size of its caption in that font.
    void Place(HWND form, HFONT font, POINT topLeft);

    void Paint(HDC dc, const RECT& dirty) const override;
    void Mouse(const MSG& mouse) override;
    int ItemCount() const override { return 1; }
    ContentItem Item(int index) const override;
    void DoDefaultAction(int index) override;

  private:
    void Measure(HWND form);

    std::function<void()> m_click;
    std::wstring m_caption;
    HFONT m_font = nullptr;
    POINT m_topLeft{};
    RECT m_place{};
};

} // namespace vestrel
