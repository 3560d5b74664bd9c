// The window's controls, the style buttons and the colour swatches as tables: places in twips, tab order,
// codes.
#pragma once

#include "resource.h"

#include <windows.h>

#include <array>

namespace vestrel
{

enum class ControlKind
{
    TextField,
    Frame,
    Button,
    Swatch,
    ScrollBar,
    AutoLabel,
};

// Which window a control sits in: the form itself or one of its frames.
enum class Container
{
    Form1,
    fFS,
    fColour,
    fIcons,
};

// One control: where it sits, in twips of its container's client area, and its place in the tab order.
struct ControlRow
{
    const wchar_t* name;
    int id;
    ControlKind kind;
    Container container;
    int left;
    int top;
    int width;
    int height;
    int tabIndex;
};

// Every control but the emoticon images, in tab order; a container comes before what it holds.
constexpr std::array<ControlRow, 29> kControls{{
    {L"txtHidden", kTxtHiddenId, ControlKind::TextField, Container::Form1, 120, 7050, 4215, 285, 0},
    {L"txtNickName", kTxtNickNameId, ControlKind::TextField, Container::Form1, 120, 120, 4215, 285, 1},
    {L"txtHidden2", kTxtHidden2Id, ControlKind::TextField, Container::Form1, 120, 7320, 4215, 285, 2},
    {L"fFS", kFFSId, ControlKind::Frame, Container::Form1, 120, 480, 2055, 735, 3},
    {L"cmdStrike", kCmdStrikeId, ControlKind::Button, Container::fFS, 1560, 240, 375, 375, 4},
    {L"cmdUnderline", kCmdUnderlineId, ControlKind::Button, Container::fFS, 1080, 240, 375, 375, 5},
    {L"cmdItalic", kCmdItalicId, ControlKind::Button, Container::fFS, 600, 240, 375, 375, 6},
    {L"cmdBold", kCmdBoldId, ControlKind::Button, Container::fFS, 120, 240, 375, 375, 7},
    {L"fColour", kFColourId, ControlKind::Frame, Container::Form1, 2280, 480, 2175, 855, 8},
    {L"Label1", kLabel1Id + 0, ControlKind::Swatch, Container::fColour, 120, 240, 255, 255, 9},
    {L"Label2", kLabel1Id + 1, ControlKind::Swatch, Container::fColour, 360, 240, 255, 255, 10},
    {L"Label3", kLabel1Id + 2, ControlKind::Swatch, Container::fColour, 600, 240, 255, 255, 11},
    {L"Label4", kLabel1Id + 3, ControlKind::Swatch, Container::fColour, 840, 240, 255, 255, 12},
    {L"Label5", kLabel1Id + 4, ControlKind::Swatch, Container::fColour, 1080, 240, 255, 255, 13},
    {L"Label6", kLabel1Id + 5, ControlKind::Swatch, Container::fColour, 1320, 240, 255, 255, 14},
    {L"Label7", kLabel1Id + 6, ControlKind::Swatch, Container::fColour, 1560, 240, 255, 255, 15},
    {L"Label8", kLabel1Id + 7, ControlKind::Swatch, Container::fColour, 360, 480, 255, 255, 16},
    {L"Label9", kLabel1Id + 8, ControlKind::Swatch, Container::fColour, 600, 480, 255, 255, 17},
    {L"Label10", kLabel1Id + 9, ControlKind::Swatch, Container::fColour, 840, 480, 255, 255, 18},
    {L"Label11", kLabel1Id + 10, ControlKind::Swatch, Container::fColour, 1080, 480, 255, 255, 19},
    {L"Label12", kLabel1Id + 11, ControlKind::Swatch, Container::fColour, 1320, 480, 255, 255, 20},
    {L"Label13", kLabel1Id + 12, ControlKind::Swatch, Container::fColour, 1560, 480, 255, 255, 21},
    {L"Label14", kLabel1Id + 13, ControlKind::Swatch, Container::fColour, 1800, 480, 255, 255, 22},
    {L"Label15", kLabel1Id + 14, ControlKind::Swatch, Container::fColour, 120, 480, 255, 255, 23},
    {L"Label16", kLabel1Id + 15, ControlKind::Swatch, Container::fColour, 1800, 240, 255, 255, 24},
    {L"cmdSet", kCmdSetId, ControlKind::Button, Container::Form1, 3480, 1440, 975, 255, 26},
    {L"fIcons", kFIconsId, ControlKind::Frame, Container::Form1, 120, 1320, 2055, 1455, 27},
    {L"VScroll1", kVScroll1Id, ControlKind::ScrollBar, Container::fIcons, 1680, 240, 255, 375, 30},
    {L"Label18", kLabel18Id, ControlKind::AutoLabel, Container::Form1, 3240, 2610, 60, 195, 31},
}};

// The client area the controls are laid out for; the string table gives the outer size (4650 x 3255).
constexpr int kDesignClientWidth = 4530;
constexpr int kDesignClientHeight = 2835;

// The scroll bar beside the emoticon grid: one grid row per step, for a line and for a page.
constexpr int kVScroll1Minimum = 1;
constexpr int kVScroll1Maximum = 27;

// A style button: the code it inserts and the font its one-letter caption is drawn in.
struct StyleButton
{
    int id;
    int captionId;
    const wchar_t* code;
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
};

// Left to right in the style frame.
constexpr std::array<StyleButton, 4> kStyleButtons{{
    {kCmdBoldId, IDS_BOLD, L"(!FB)", FW_BOLD, false, false, false},
    {kCmdItalicId, IDS_ITALIC, L"(!FI)", FW_NORMAL, true, false, false},
    {kCmdUnderlineId, IDS_UNDERLINE, L"(!FU)", FW_NORMAL, false, true, false},
    {kCmdStrikeId, IDS_STRIKE, L"(!FS)", FW_NORMAL, false, false, true},
}};

// The style buttons' caption face and size: 8.25 points.
constexpr const wchar_t* kStyleFontFace = L"MS Sans Serif";
constexpr int kStyleFontHundredthsOfPoint = 825;
// The credit label's face and size.
constexpr const wchar_t* kCreditFontFace = L"Verdana";
constexpr int kCreditFontHundredthsOfPoint = 825;

// A colour swatch: the colour it shows (the system window colour for Label1) and the code it inserts.
struct Swatch
{
    int id;
    const wchar_t* name;
    bool systemWindowColour;
    COLORREF colour;
    const wchar_t* code;
};

// In the order Label1 ... Label16; each code is the middle dot, a dollar sign and the colour number.
constexpr std::array<Swatch, 16> kSwatches{{
    {kLabel1Id + 0, L"Label1", true, RGB(255, 255, 255), L"\u00B7$0"},
    {kLabel1Id + 1, L"Label2", false, RGB(0, 0, 0), L"\u00B7$1"},
    {kLabel1Id + 2, L"Label3", false, RGB(0, 0, 255), L"\u00B7$12"},
    {kLabel1Id + 3, L"Label4", false, RGB(255, 255, 0), L"\u00B7$8"},
    {kLabel1Id + 4, L"Label5", false, RGB(255, 0, 0), L"\u00B7$4"},
    {kLabel1Id + 5, L"Label6", false, RGB(128, 64, 0), L"\u00B7$5"},
    {kLabel1Id + 6, L"Label7", false, RGB(0, 0, 128), L"\u00B7$2"},
    {kLabel1Id + 7, L"Label8", false, RGB(0, 128, 0), L"\u00B7$3"},
    {kLabel1Id + 8, L"Label9", false, RGB(0, 255, 0), L"\u00B7$9"},
    {kLabel1Id + 9, L"Label10", false, RGB(255, 128, 0), L"\u00B7$7"},
    {kLabel1Id + 10, L"Label11", false, RGB(128, 0, 128), L"\u00B7$6"},
    {kLabel1Id + 11, L"Label12", false, RGB(255, 0, 255), L"\u00B7$13"},
    {kLabel1Id + 12, L"Label13", false, RGB(255, 192, 255), L"\u00B7$20"},
    {kLabel1Id + 13, L"Label14", false, RGB(255, 192, 192), L"\u00B7$19"},
    {kLabel1Id + 14, L"Label15", false, RGB(0, 255, 255), L"\u00B7$11"},
    {kLabel1Id + 15, L"Label16", false, RGB(0, 128, 128), L"\u00B7$10"},
}};

// The text that stands in the name field at start-up until the field first takes the focus.
constexpr const wchar_t* kPlaceholder = L"Enter your Nick Name here.";

} // namespace vestrel
