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
// where they stand; the spaces keep any code or shortcut from reading across the stretch's edges. Where a
// part would make one with the name's text beside it (":-" before "(" reads as a picture), a space more keeps
// them apart.
NameChange FrameStretch(const std::wstring& name, size_t start, size_t end, const NameFrame& frame)
{
    const NameChange stretch = Unchanged(name, start, end);
    if (stretch.start == stretch.end)
        return stretch;
    const std::wstring left = std::wstring(frame.left) + L' ';
    NameChange change;
    change.name.reserve(name.size() + 64);
    change.name.assign(name, 0, stretch.start);
    change.start = stretch.start;
    if (ReadsAcross(change.name, left, 0))
        change.name += L' ';
    change.name += left;
    change.name.append(name, stretch.start, stretch.end - stretch.start);
    change.name.append(1, L' ').append(frame.right);
    if (ReadsAcross(change.name, name, stretch.end))
        change.name += L' ';
    change.end = change.name.size();
    change.name.append(name, stretch.end, std::wstring::npos);
    return change;
}

} // namespace vestrel
