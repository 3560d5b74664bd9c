#include "Decorations.h"

#include "StretchRewrite.h"

namespace vestrel
{

// Written as escapes so that the source stays ASCII; each line shows the frame around "Sam". Every character
// is in code page 1252.
const std::array<NameFrame, kFrameCount> kFrames{{
    // (¯`·._.·[ Sam ]·._.·´¯)
    {L"(\u00AF`\u00B7._.\u00B7[", L"]\u00B7._.\u00B7\u00B4\u00AF)"},
    // ¸.·´¯`·.¸ Sam ¸.·´¯`·.¸
    {L"\u00B8.\u00B7\u00B4\u00AF`\u00B7.\u00B8", L"\u00B8.\u00B7\u00B4\u00AF`\u00B7.\u00B8"},
    // »-(¯`v´¯)-» Sam «-(¯`v´¯)-«
    {L"\u00BB-(\u00AF`v\u00B4\u00AF)-\u00BB", L"\u00AB-(\u00AF`v\u00B4\u00AF)-\u00AB"},
    // •.¸¸.•´¯`•.¸¸.• Sam •.¸¸.•´¯`•.¸¸.•
    {L"\u2022.\u00B8\u00B8.\u2022\u00B4\u00AF`\u2022.\u00B8\u00B8.\u2022",
     L"\u2022.\u00B8\u00B8.\u2022\u00B4\u00AF`\u2022.\u00B8\u00B8.\u2022"},
    // ×º°”˜`”°º× Sam ×º°”˜`”°º×
    {L"\u00D7\u00BA\u00B0\u201D\u02DC`\u201D\u00B0\u00BA\u00D7",
     L"\u00D7\u00BA\u00B0\u201D\u02DC`\u201D\u00B0\u00BA\u00D7"},
    // «¤» Sam «¤»
    {L"\u00AB\u00A4\u00BB", L"\u00AB\u00A4\u00BB"},
    // -=[ Sam ]=-
    {L"-=[", L"]=-"},
    // ~*~ Sam ~*~
    {L"~*~", L"~*~"},
}};

// The frame's parts stand outside the stretch's codes, so they take the colour and the styles in effect
// where they stand; the spaces keep any shortcut from reading across the stretch's edges.
NameChange FrameStretch(const std::wstring& name, size_t start, size_t end, const NameFrame& frame)
{
    const NameChange stretch = Unchanged(name, start, end);
    if (stretch.start == stretch.end)
        return stretch;
    NameChange change;
    change.name.reserve(name.size() + 64);
    change.name.assign(name, 0, stretch.start);
    change.start = stretch.start;
    change.name.append(frame.left).append(1, L' ');
    change.name.append(name, stretch.start, stretch.end - stretch.start);
    change.name.append(1, L' ').append(frame.right);
    change.end = change.name.size();
    change.name.append(name, stretch.end, std::wstring::npos);
    return change;
}

} // namespace vestrel
