// The name field menu's changes to a stretch of the name: their items enabled, filled, run and drawn.
#include "namefield/NameFieldMenu.h"

#include "Codes.h"
#include "Decorations.h"
#include "NameRuns.h"
#include "dialogs/GradientDialog.h"
#include "namefield/FieldCommands.h"
#include "namefield/MenuItems.h"
#include "namefield/StretchChanges.h"
#include "StringTable.h"
#include "resource.h"

#include <algorithm>

namespace vestrel
{
namespace
{

// The code units of a result read for its item: more than its one line shows.
constexpr size_t kShownHead = 256;
// The width of the result beside an item's caption at 96 DPI, where a longer one is cut with "…".
constexpr int kResultWidth = 160;

bool Offered(const StretchRow& row, size_t index)
{
    return !row.offered || row.offered(index);
}

// The window the field is in, which owns the boxes and dialogs the menu opens.
HWND OwnerOf(HWND field)
{
    HWND root = ::GetAncestor(field, GA_ROOT);
    return root ? root : field;
}

// A text of the string table with %1 and %2 put in.
std::wstring Formatted(const std::wstring& pattern, size_t first, size_t second)
{
    std::wstring text = pattern;
    const std::pair<const wchar_t*, size_t> values[] = {{L"%1", first}, {L"%2", second}};
    for (const auto& [mark, value] : values)
    {
        const size_t at = text.find(mark);
        if (at != std::wstring::npos)
            text.replace(at, 2, std::to_wstring(value));
    }
    return text;
}

} // namespace

// An item of the menu itself while its change would change something; a submenu while one of its items
// would.
bool NameFieldMenu::StretchEnabled(size_t rowIndex, const std::wstring& name, HWND field) const
{
    const StretchRow& row = kStretchRows[rowIndex];
    const auto [start, end] = FieldSelection(field);
    const Stretch stretch = StretchOf(start, end, name.size());
    for (size_t i = 0; i < std::max<size_t>(row.count, 1); ++i)
        if (Offered(row, i) && row.change(i, name, stretch.start, stretch.end).name != name)
            return true;
    return false;
}

// Made the first time it opens: the offered items, each drawn with its result beside its caption, and the
// item that asks for what the change takes after a separator. Each opening finds every item's result anew.
void NameFieldMenu::PrepareStretch(HMENU popup, size_t rowIndex, HWND field)
{
    const StretchRow& row = kStretchRows[rowIndex];
    if (::GetMenuItemCount(popup) == 0)
    {
        for (size_t i = 0; i < row.count; ++i)
            if (Offered(row, i))
                AppendItem(popup, row.firstCommand + static_cast<UINT>(i), row.caption(i, m_instance), true);
        if (row.chooseId)
        {
            ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            AppendItem(popup, row.chooseCommand, Text(row.chooseId), false);
        }
    }
    const std::wstring name = FieldText(field);
    const auto [start, end] = FieldSelection(field);
    const Stretch stretch = StretchOf(start, end, name.size());
    bool any = false;
    for (size_t i = 0; i < row.count; ++i)
    {
        if (!Offered(row, i))
            continue;
        const UINT command = row.firstCommand + static_cast<UINT>(i);
        const NameChange change = row.change(i, name, stretch.start, stretch.end);
        const bool changes = change.name != name;
        any = any || changes;
        ::EnableMenuItem(popup, command, MF_BYCOMMAND | (changes ? MF_ENABLED : MF_GRAYED));
        Result& result = m_results[command];
        result.shown = change.name.substr(change.start, change.end - change.start);
        result.runs.clear();
        ParseNameHead(result.shown, kShownHead, result.runs);
    }
    // A run of one's own can change the stretch whenever one of the presets can.
    if (row.chooseId)
        ::EnableMenuItem(popup, row.chooseCommand, MF_BYCOMMAND | (any ? MF_ENABLED : MF_GRAYED));
}

std::wstring NameFieldMenu::Describe(UINT command) const
{
    const auto found = m_results.find(command);
    return found == m_results.end() ? std::wstring() : PlainName(ParseName(found->second.shown));
}

void NameFieldMenu::RunStretch(UINT command, HWND field)
{
    size_t index = 0;
    const StretchRow* row = StretchRowOf(command, &index);
    const std::wstring name = FieldText(field);
    const auto [start, end] = FieldSelection(field);
    const Stretch stretch = StretchOf(start, end, name.size());
    if (!row || (index < row->count && !Offered(*row, index)))
        return;
    if (index < std::max<size_t>(row->count, 1))
        return Apply(row->change(index, name, stretch.start, stretch.end), name, stretch.selected, field);
    // "Choose colours…": the dialog starts with the run last applied through it.
    std::vector<int> colours = m_chosenColours;
    const std::wstring shown = name.substr(stretch.start, stretch.end - stretch.start);
    if (!ChooseGradient(m_instance, OwnerOf(field), shown, m_picture, colours))
        return;
    m_chosenColours = colours;
    Apply(ColourGradient(name, stretch.start, stretch.end, colours), name, stretch.selected, field);
}

// One step through the field's owner. A result longer than the field holds is not made: the field would cut
// it, and the letters past its limit would be gone without a word.
void NameFieldMenu::Apply(const NameChange& change, const std::wstring& name, bool selected, HWND field) const
{
    if (change.name == name || !m_replace)
        return;
    const size_t limit = static_cast<size_t>(::SendMessageW(field, EM_GETLIMITTEXT, 0, 0));
    if (change.name.size() > limit)
    {
        const std::wstring text = Formatted(Text(IDS_NAME_TOO_LONG), change.name.size(), limit);
        if (m_showError)
            m_showError(text);
        return;
    }
    // A selection stays on the stretch it became; a whole name changed leaves the caret at its end.
    m_replace(change.name, static_cast<DWORD>(selected ? change.start : change.name.size()),
              static_cast<DWORD>(selected ? change.end : change.name.size()));
}

NameRenderer& NameFieldMenu::Renderer()
{
    if (!m_renderer)
    {
        m_renderer.emplace(kHistoryNameFace, HistoryNameFontHeight(m_menuDpi), m_picture);
        common::WindowDc screen(nullptr);
        int height = m_renderer->LineHeight(screen.get(), {});
        for (int i = 0; i < kEmoticonCount; ++i)
            height = std::max(height, m_renderer->PictureHeight(i));
        m_resultHeight = height;
    }
    return *m_renderer;
}

// The room of the result: the width it is cut at, the height of a line of the preview's.
void NameFieldMenu::MeasureResult(MEASUREITEMSTRUCT& item)
{
    Renderer();
    item.itemWidth = static_cast<UINT>(::MulDiv(kResultWidth, m_menuDpi, 96) + TextGap(m_menuDpi));
    item.itemHeight = static_cast<UINT>(m_resultHeight);
}

// The result on one line, drawn as the preview draws names, ending in "…" where it does not fit.
void NameFieldMenu::DrawResult(const DRAWITEMSTRUCT& item)
{
    const auto found = m_results.find(item.itemID);
    if (found == m_results.end())
        return;
    NameRenderer& renderer = Renderer();
    const RECT& area = item.rcItem;
    const int lineHeight = renderer.LineHeight(item.hDC, found->second.runs);
    const int top = area.top + (area.bottom - area.top - lineHeight) / 2;
    const RECT box{area.left, top, area.left + ::MulDiv(kResultWidth, m_menuDpi, 96), top + lineHeight};
    renderer.Draw(item.hDC, box, found->second.runs, 1);
}

} // namespace vestrel
