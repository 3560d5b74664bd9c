// The window's controls and the style buttons as tables: places in twips, tab order, styles.
#pragma once

#include "Codes.h"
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
    ScrollBar,
};

// Which window a control sits in: the form itself or one of its frames.
enum class Container
{
    Form1,
    fFS,
    fColour,
    fIcons,
};

// The control whose window each container is: 0 for the form itself, the frame's identifier otherwise. The
// one place that knows which control is which container.
constexpr int ContainerId(Container container)
{
    switch (container)
    {
    case Container::Form1: return 0;
    case Container::fFS: return kFFontStylesId;
    case Container::fColour: return kFColourId;
    case Container::fIcons: return kFIconsId;
    }
    return 0;
}

// One control: where it sits, in twips of its container's client area.
struct ControlRow
{
    int id;
    ControlKind kind;
    Container container;
    int left;
    int top;
    int width;
    int height;
};

// Every control with a window of its own, in tab order (the windows are made in this order, which is the
// order the dialog manager's Tab walks); a container comes before what it holds. The swatches
// (SwatchPalette), the emoticon images (EmoticonPalette) and Label18 (CreditLabel) have none.
constexpr std::array<ControlRow, 12> kControls{{
    {kTxtHiddenId, ControlKind::TextField, Container::Form1, 120, 7050, 4215, 285},
    {kTxtNickNameId, ControlKind::TextField, Container::Form1, 120, 120, 4215, 285},
    {kTxtHidden2Id, ControlKind::TextField, Container::Form1, 120, 7320, 4215, 285},
    {kFFontStylesId, ControlKind::Frame, Container::Form1, 120, 480, 2055, 735},
    {kCmdStrikeId, ControlKind::Button, Container::fFS, 1560, 240, 375, 375},
    {kCmdUnderlineId, ControlKind::Button, Container::fFS, 1080, 240, 375, 375},
    {kCmdItalicId, ControlKind::Button, Container::fFS, 600, 240, 375, 375},
    {kCmdBoldId, ControlKind::Button, Container::fFS, 120, 240, 375, 375},
    {kFColourId, ControlKind::Frame, Container::Form1, 2280, 480, 2175, 855},
    {kCmdSetId, ControlKind::Button, Container::Form1, 3480, 1440, 975, 255},
    {kFIconsId, ControlKind::Frame, Container::Form1, 120, 1320, 2055, 1455},
    {kVScroll1Id, ControlKind::ScrollBar, Container::fIcons, 1680, 240, 255, 375},
}};

// The scroll bar beside the emoticon grid: one grid row per step, for a line and for a page.
constexpr int kVScroll1Minimum = 1;
constexpr int kVScroll1Maximum = 27;

// A style button: the style whose code it inserts (its tooltip gives the style's name and code), and the font
// its one-letter caption is drawn in.
struct StyleButton
{
    int id;
    int captionId;
    Style style;
    int weight;
    bool italic;
    bool underline;
    bool strikeOut;
};

// Left to right in the style frame.
constexpr std::array<StyleButton, 4> kStyleButtons{{
    {kCmdBoldId, IDS_BOLD, Style::Bold, FW_BOLD, false, false, false},
    {kCmdItalicId, IDS_ITALIC, Style::Italic, FW_NORMAL, true, false, false},
    {kCmdUnderlineId, IDS_UNDERLINE, Style::Underline, FW_NORMAL, false, true, false},
    {kCmdStrikeId, IDS_STRIKE, Style::Strike, FW_NORMAL, false, false, true},
}};

// The style button of an identifier; nullptr for any other control.
inline const StyleButton* FindStyleButton(int id)
{
    for (const StyleButton& button : kStyleButtons)
        if (button.id == id)
            return &button;
    return nullptr;
}

// The style buttons' caption face and size: 8.25 points.
constexpr const wchar_t* kStyleFontFace = L"MS Sans Serif";
constexpr int kStyleFontHundredthsOfPoint = 825;
// The credit label Label18: its face and size, and its top-left corner in twips of the form (it sizes itself
// to its caption).
constexpr const wchar_t* kCreditFontFace = L"Verdana";
constexpr int kCreditFontHundredthsOfPoint = 825;
constexpr int kLabel18Left = 3240;
constexpr int kLabel18Top = 2610;

// The live preview of the name, in twips of the form: in the free area below Set, right of the Emoticons
// frame and above the credit line, aligned with the Colours frame; its text in the face and size of the
// messaging client's history (NameRenderer.h).
constexpr int kPreviewLeft = 2280;
constexpr int kPreviewTop = 1800;
constexpr int kPreviewWidth = 2175;
constexpr int kPreviewHeight = 750;

// A long tip (the preview's plain name) wraps at this width, in twips, instead of running across the screen.
constexpr int kTipWrapWidth = 4500;

} // namespace vestrel
