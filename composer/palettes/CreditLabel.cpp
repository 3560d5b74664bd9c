#include "palettes/CreditLabel.h"

#include "Unique.h"

#include <oleacc.h>
#include <windowsx.h>

namespace vestrel
{

void CreditLabel::SetCaption(HWND form, const std::wstring& caption)
{
    m_caption = caption;
    Measure(form);
}

void CreditLabel::Place(HWND form, HFONT font, POINT topLeft)
{
    m_font = font;
    m_topLeft = topLeft;
    Measure(form);
}

void CreditLabel::Measure(HWND form)
{
    // Without a caption there is nothing to measure: the label has no place until it has one.
    if (m_caption.empty())
        return;
    common::WindowDc screen(form);
    common::SelectScope keep(screen.get(), m_font);
    SIZE extent{};
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen.get(), &metrics);
    ::GetTextExtentPoint32W(screen.get(), m_caption.c_str(), static_cast<int>(m_caption.size()), &extent);
    ::InvalidateRect(form, &m_place, TRUE);
    m_place = RECT{m_topLeft.x, m_topLeft.y, m_topLeft.x + extent.cx, m_topLeft.y + metrics.tmHeight};
    ::InvalidateRect(form, &m_place, TRUE);
}

// The text on white, from the label's top-left corner, in its font and the system's button-text colour, as a
// label with a transparent background on the white form shows it.
void CreditLabel::Paint(HDC dc, const RECT& dirty) const
{
    RECT overlap{};
    if (m_caption.empty() || !::IntersectRect(&overlap, &m_place, &dirty))
        return;
    RECT place = m_place;
    ::FillRect(dc, &place, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    common::SelectScope keep(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextW(dc, m_caption.c_str(), static_cast<int>(m_caption.size()), &place,
                DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX);
}

// A label reports the press of the button.
void CreditLabel::Mouse(const MSG& mouse)
{
    if (mouse.message == WM_LBUTTONDOWN &&
        ItemAt(POINT{GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam)}) == 0)
        DoDefaultAction(0);
}

ContentItem CreditLabel::Item(int index) const
{
    ContentItem item;
    if (index != 0)
        return item;
    item.name = m_caption;
    item.defaultAction = L"About";
    item.role = ROLE_SYSTEM_LINK;
    item.place = m_place;
    return item;
}

void CreditLabel::DoDefaultAction(int index)
{
    if (index == 0 && m_click)
        m_click();
}

} // namespace vestrel
